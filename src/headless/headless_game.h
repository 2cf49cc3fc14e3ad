// The game without a window: open a level, play it with real pointer input, read the board back.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/blocks_types.h"
#include "core/game_state.h"
#include "items/items_types.h"
#include "items/move.h"
#include "level/level_types.h"
#include "platform/headless_driver.h"

namespace Brisvale::Headless {

using Scripts::Items::Move;

// One game on its own engine, driven in fixed 1/60 s frames as fast as the CPU allows; the tests, the
// benchmarks and brisvale-autoplay all play through it. It starts with the game's statics reset (see
// Platform::StaticResets), uses an in-memory preference store, and
// resources from Resources::Root() until WriteLevel gives it a folder of its own. Everything here takes
// board coordinates: (column, row), rows counted down from the top, like Move. Main thread only, one
// at a time (the engine, the resources root and the random source are process-wide).
//
//     HeadlessGame game;
//     game.OpenLevel(3, /*seed*/ 7);
//     while (std::optional<Move> move = game.SearchMove()) game.Swap(*move);
class HeadlessGame {
public:
    static constexpr int FramesPerSecond = 60;
    // Game time a level start or a turn may take before the board counts as stuck.
    static constexpr float DefaultMaxSeconds = 60;
    static constexpr int DefaultSeed = 1;
    // Pointer moves between press and release, so the drag is seen on its way like a finger's.
    static constexpr int DragSteps = 4;

    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Seeds the random source, opens Levels/Level_<levelNumber> the way a player does (the level start
    // window, then its Play) and runs until play has started on a still board; false when it has not
    // within maxSeconds.
    bool OpenLevel(int levelNumber, int seed = DefaultSeed, float maxSeconds = DefaultMaxSeconds);
    // The same for a level given as its JSON text, written as Level_<levelNumber> by WriteLevel.
    bool OpenLevelJson(std::string_view json, int seed = DefaultSeed, int levelNumber = 1,
                       float maxSeconds = DefaultMaxSeconds);
    // Writes Levels/Level_<levelNumber>.json into the game's own resources folder, made on first use
    // from a copy of the settings, the target catalogue and the block and piece templates of the root
    // then in use; from then on every resource is read from there, until the game is destroyed.
    void WriteLevel(int levelNumber, std::string_view json);
    // That folder (made now if it does not exist yet), for changing a copied setting or template.
    const std::filesystem::path& OwnResources();

    // Runs frames until IsStill holds; false when it does not within maxSeconds (a level that has
    // ended is never still).
    bool RunUntilStill(float maxSeconds = DefaultMaxSeconds);
    void RunFrames(int count);
    // Called after every frame the game runs from here on (not after frames run on driver() directly);
    // an empty function stops the watch.
    void WatchFrames(std::function<void()> afterEachFrame) { frameWatch = std::move(afterEachFrame); }
    // Playing, no resolution loop, input free, no fall blocker, nothing falling, claimed or being
    // destroyed, and no empty cell an enter point feeds.
    bool IsStill() const;
    // The level controller's play state; GameState::Map when no level is open.
    Scripts::Core::GameState State() const;

    // Pointer input at cell centres, each taking effect in the frame it runs: a press on a cell, a
    // drag onto another in DragSteps frames, a release over a cell. A missing cell is refused (false).
    bool Press(int col, int row);
    bool DragTo(int col, int row);
    bool Release(int col, int row);
    // The same at any point of the board's plane, outside the field too (a drag off the edge).
    void PressAtPoint(Platform::Vector2 world);
    void DragToPoint(Platform::Vector2 world);
    void ReleaseAtPoint(Platform::Vector2 world);
    // Where cell (col, row) is or would be by the field's spacing, inside the grid or outside it; null
    // when no level is open.
    std::optional<Platform::Vector2> GridPoint(int col, int row) const;
    // Press, drag and release of `move`, then runs until the board is still; false when a cell is
    // missing or the board does not come to rest.
    bool Swap(const Move& move);
    bool Swap(int col1, int row1, int col2, int row2) { return Swap(Move{col1, row1, col2, row2}); }

    // The swap the move search proposes on the current board, searched now; nullopt when it finds none,
    // when no level is open, or when the board is not still.
    std::optional<Move> SearchMove() const;
    // Every neighbouring pair whose swap the game accepts now (Item::IsSwitchAccepted), row by row from
    // the top, the right neighbour before the one below.
    std::vector<Move> AcceptedSwaps() const;
    // The board dump of the current field (see FieldBoard::Dump); empty when no level is open.
    std::string Dump() const;

    Scripts::Level::FieldBoard* Field() const;
    Scripts::Blocks::Square* Cell(int col, int row) const;
    Scripts::Items::Item* Piece(int col, int row) const;
    Platform::HeadlessDriver& driver() { return headless; }

private:
    void RunFrame();

    Platform::HeadlessDriver headless;
    std::function<void()> frameWatch;
    std::filesystem::path previousRoot;
    std::filesystem::path ownRoot;             // empty until WriteLevel or OwnResources
    std::optional<Platform::Vector2> pointer;  // where the pointer is while pressed
};

}  // namespace Brisvale::Headless
