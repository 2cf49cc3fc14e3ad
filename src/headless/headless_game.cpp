// The game without a window: open a level, play it with real pointer input, read the board back.
#include "headless/headless_game.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "headless/board_dump.h"
#include "items/ai.h"
#include "items/item.h"
#include "level/board_level_checks.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene_manager.h"
#include "platform/static_resets.h"
#include "scenes/scenes.h"

namespace Brisvale::Headless {

namespace fs = std::filesystem;
using Platform::Vector2;
using Scripts::Blocks::Square;
using Scripts::Core::GameState;
using Scripts::Core::LevelManager;
using Scripts::Items::Item;
using Scripts::Level::FieldBoard;

namespace {

// The fraction is cut off: 60 s gives 3600 frames, 0.01 s gives none.
int FramesFor(float seconds) {
    return static_cast<int>(seconds * HeadlessGame::FramesPerSecond);
}

// A folder name no other game of this process or of another has.
fs::path FreshFolder() {
    // The process id keeps processes apart and the counter keeps the games of one process apart.
    static std::atomic<int> made = 0;
    return fs::temp_directory_path() /
           ("brisvale_headless_" + std::to_string(getpid()) + "_" + std::to_string(made++));
}

// What a level needs besides its own file: settings, the target catalogue, block and piece templates,
// and the texts.
void CopyGameResources(const fs::path& from, const fs::path& to) {
    // A folder the root lacks is skipped. Level files are not copied, so under the new root only
    // levels written later can be opened.
    for (const char* folder : {"Scriptable", "Blocks", "Items", "Localization"})
        if (fs::exists(from / folder)) fs::copy(from / folder, to / folder, fs::copy_options::recursive);
    // Made even when there is no catalogue to copy, because WriteLevel opens its file in here and
    // an ofstream does not create folders.
    fs::create_directories(to / "Levels");
    const fs::path catalogue = fs::path("Levels") / "TargetEditorScriptable.json";
    if (fs::exists(from / catalogue)) fs::copy_file(from / catalogue, to / catalogue);
}

}  // namespace

// Members are built before this body runs, so the root is remembered and the driver exists by the
// time the statics are reset.
HeadlessGame::HeadlessGame() : previousRoot(Platform::Resources::Root()) {
    Platform::StaticResets::ResetAll();
    Platform::PlayerPrefs::Use(nullptr);
}

HeadlessGame::~HeadlessGame() {
    // Opening a level registered the board's level checks; level files read later go without them.
    Scripts::Level::BoardLevelChecks::Unregister();
    Platform::PlayerPrefs::Use(nullptr);
    // Without a folder of its own the game never moved the resources root, so there is nothing to
    // put back or delete.
    if (ownRoot.empty()) return;
    Platform::Resources::SetRoot(previousRoot);
    // The overload with an error code keeps a failed delete from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(ownRoot, ignored);
}

bool HeadlessGame::OpenLevel(int levelNumber, int seed, float maxSeconds) {
    // Seeded before the scene is loaded, so that random draws made while the level is built follow
    // the seed too.
    Platform::Random::InitState(seed);
    Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{levelNumber}));
    // The load takes effect in the next frame; until then the board of an earlier level would pass for
    // the new one.
    RunFrame();
    return RunUntilStill(maxSeconds);
}

bool HeadlessGame::OpenLevelJson(std::string_view json, int seed, int levelNumber, float maxSeconds) {
    WriteLevel(levelNumber, json);
    return OpenLevel(levelNumber, seed, maxSeconds);
}

void HeadlessGame::WriteLevel(int levelNumber, std::string_view json) {
    // OwnResources comes first: it creates the Levels folder and moves the resources root, so the
    // next OpenLevel reads this file.
    const fs::path file = OwnResources() / "Levels" / ("Level_" + std::to_string(levelNumber) + ".json");
    std::ofstream out(file);
    out << json;
    // A stream that failed to open is still in its failed state here, so one test covers opening
    // and writing. The failure is logged, not returned.
    if (!out) Platform::Debug::LogError("HeadlessGame: cannot write " + file.string());
}

const fs::path& HeadlessGame::OwnResources() {
    if (!ownRoot.empty()) return ownRoot;
    ownRoot = FreshFolder();
    fs::remove_all(ownRoot);
    fs::create_directories(ownRoot);
    CopyGameResources(previousRoot, ownRoot);
    // The root moves last, when the copies are in place. Later calls return at the top and leave
    // changed files alone.
    Platform::Resources::SetRoot(ownRoot);
    return ownRoot;
}

void HeadlessGame::RunFrame() {
    headless.RunFrame();
    if (frameWatch) frameWatch();
}

void HeadlessGame::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) RunFrame();
}

bool HeadlessGame::RunUntilStill(float maxSeconds) {
    // Stillness is tested before each frame, so a board already at rest costs no frame, and once
    // more after the last one: 1 s means up to 60 frames and 61 tests.
    for (int frame = FramesFor(maxSeconds); frame > 0; --frame) {
        if (IsStill()) return true;
        RunFrame();
    }
    return IsStill();
}

bool HeadlessGame::IsStill() const {
    const LevelManager* level = LevelManager::THIS.get();
    return level && level->IsBoardStill();
}

GameState HeadlessGame::State() const {
    const LevelManager* level = LevelManager::THIS.get();
    return level ? level->gameStatus() : GameState::Map;
}

bool HeadlessGame::Press(int col, int row) {
    const Square* cell = Cell(col, row);
    if (!cell) return false;
    PressAtPoint(cell->transform().position().xy());
    return true;
}

void HeadlessGame::PressAtPoint(Vector2 world) {
    // Remembered as the starting point of a following DragToPoint.
    pointer = world;
    headless.PressAt(world);
    RunFrame();
}

bool HeadlessGame::DragTo(int col, int row) {
    const Square* cell = Cell(col, row);
    if (!cell) return false;
    DragToPoint(cell->transform().position().xy());
    return true;
}

void HeadlessGame::DragToPoint(Vector2 end) {
    // Without a press before it the drag starts at its own end, so every step reports the same
    // point.
    const Vector2 start = pointer.value_or(end);
    for (int step = 1; step <= DragSteps; ++step) {
        // With 4 steps the pointer stops at 0.25, 0.5, 0.75 and 1 of the way. The cast to float
        // matters: whole-number division would give 0 until the last step.
        headless.MoveTo(Vector2::Lerp(start, end, float(step) / DragSteps));
        RunFrame();
    }
    // A second drag without a release goes on from here.
    pointer = end;
}

bool HeadlessGame::Release(int col, int row) {
    const Square* cell = Cell(col, row);
    if (!cell) return false;
    ReleaseAtPoint(cell->transform().position().xy());
    return true;
}

void HeadlessGame::ReleaseAtPoint(Vector2 world) {
    headless.ReleaseAt(world);
    RunFrame();
    pointer.reset();
}

std::optional<Vector2> HeadlessGame::GridPoint(int col, int row) const {
    const FieldBoard* field = Field();
    // The spacing is measured from the cell the lookup returns, using that cell's own column and
    // row. Negative or too large coordinates therefore work as well: column -1 lies one width to
    // the left of column 0.
    const Square* origin = field ? field->GetSquare(0, 0, true) : nullptr;
    if (!origin) return std::nullopt;
    // Cell (c, r) lies at (width * c, -height * r) from cell (0, 0), outside the grid as well.
    return origin->transform().position().xy() + Vector2(field->squareWidth * float(col - origin->col),
                                                         -field->squareHeight * float(row - origin->row));
}

bool HeadlessGame::Swap(const Move& move) {
    // Both cells are tested before the press, so a missing second cell cannot leave the pointer
    // held down halfway through a swap.
    if (!Cell(move.col1, move.row1) || !Cell(move.col2, move.row2)) return false;
    Press(move.col1, move.row1);
    DragTo(move.col2, move.row2);
    Release(move.col2, move.row2);
    return RunUntilStill();
}

std::optional<Move> HeadlessGame::SearchMove() const {
    Scripts::Items::AI* search = Scripts::Items::AI::THIS.get();
    // Stillness is asked first because the search overwrites the AI's current hint. FoundMove is
    // valid only right after a search that succeeded.
    if (!search || !IsStill() || !search->FindPossibleCombine()) return std::nullopt;
    return search->FoundMove();
}

std::vector<Move> HeadlessGame::AcceptedSwaps() const {
    std::vector<Move> swaps;
    const FieldBoard* field = Field();
    if (!field) return swaps;
    for (int row = 0; row < field->fieldData->maxRows; ++row)
        for (int col = 0; col < field->fieldData->maxCols; ++col)
            for (const auto& [dc, dr] : {std::pair(1, 0), std::pair(0, 1)}) {
                // Looking only right and down lists a pair once: (2,3)-(3,3) comes up at column 2
                // and not again at column 3.
                Item* piece = Piece(col, row);
                Item* other = Piece(col + dc, row + dr);
                if (piece && other && piece->IsSwitchAccepted(other))
                    swaps.push_back(Move{col, row, col + dc, row + dr});
            }
    return swaps;
}

std::string HeadlessGame::Dump() const {
    const FieldBoard* field = Field();
    return field ? BoardDump::Of(*field) : std::string();
}

FieldBoard* HeadlessGame::Field() const {
    return LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
}

Square* HeadlessGame::Cell(int col, int row) const {
    FieldBoard* field = Field();
    return field ? field->GetSquare(col, row) : nullptr;
}

Item* HeadlessGame::Piece(int col, int row) const {
    Square* cell = Cell(col, row);
    return cell ? cell->GetItem() : nullptr;
}

}  // namespace Brisvale::Headless
