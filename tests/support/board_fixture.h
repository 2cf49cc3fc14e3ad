// Test fixture for the board: each test plays one headless game, on levels written inline.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "headless/headless_game.h"

namespace Brisvale::Tests {

// The game's own resources folder is made before the test body runs (a copy of the settings,
// catalogue, block and piece templates), so a test may change a copied file before opening a level.
class BoardFixture : public ::testing::Test, public Headless::HeadlessGame {
public:
    // The text of a one-field MOVES level with a star target out of reach; `field` holds the field
    // object's members, `extra` more members of the level, each followed by a comma.
    static std::string LevelJson(std::string_view field, int colorLimit = 5, std::string_view extra = {});

protected:
    BoardFixture();
};

}  // namespace Brisvale::Tests
