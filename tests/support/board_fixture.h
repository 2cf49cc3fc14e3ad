// Test harness for the board: a headless game opened on an inline level, real pointer swaps, and the
// board dump.
#pragma once

#include "platform/headless_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace Brisvale::Scripts::Blocks {
class Square;
}
namespace Brisvale::Scripts::Items {
class Item;
}
namespace Brisvale::Scripts::Level {
class FieldBoard;
}

namespace Brisvale::Tests {

// Each test gets its own engine, a seeded random source, an in-memory preference store and a temporary
// resources folder holding a copy of the game's settings, catalogue, block and piece templates; levels
// are written into it inline.
class BoardFixture : public ::testing::Test {
public:
    static constexpr float DefaultMaxSeconds = 30;

protected:
    BoardFixture();
    ~BoardFixture() override;

    // The text of a one-field MOVES level with a star target out of reach; `field` holds the field
    // object's members, `extra` more members of the level, each followed by a comma.
    static std::string LevelJson(std::string_view field, int colorLimit = 5, std::string_view extra = {});

    // Must come before OpenLevel.
    void Seed(int seed);
    // Writes Levels/Level_<levelNumber>.json into the temporary resources folder.
    void WriteLevel(int levelNumber, std::string_view json);
    // Opens the level the way a player does and runs until play has started on a still board.
    bool OpenLevel(int levelNumber, float maxSeconds = DefaultMaxSeconds);
    // Runs frames until the board is still (see IsStill); false when it is not within maxSeconds.
    bool RunUntilStill(float maxSeconds = DefaultMaxSeconds);
    // Playing, no resolution loop, input free, no fall blocker, nothing falling, claimed or being
    // destroyed, and no empty cell an enter point feeds.
    bool IsStill() const;
    // Drags the piece of (c1, r1) onto its neighbour (c2, r2) with press, moves and release, then runs
    // until the board is still.
    bool Swap(int c1, int r1, int c2, int r2);
    // The current field's board dump.
    std::string Dump() const;

    Scripts::Level::FieldBoard* Field() const;
    Scripts::Blocks::Square* Cell(int col, int row) const;
    Scripts::Items::Item* Piece(int col, int row) const;

    Platform::HeadlessDriver driver;
    std::filesystem::path resourcesRoot;

private:
    std::filesystem::path previousRoot;
};

}  // namespace Brisvale::Tests
