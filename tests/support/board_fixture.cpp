// Test harness for the board: a headless game opened on an inline level, real pointer swaps, and the
// board dump.
#include "support/board_fixture.h"

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene_manager.h"
#include "scenes/scenes.h"

#include <unistd.h>
#include <fstream>
#include <string>

namespace Brisvale::Tests {

namespace fs = std::filesystem;
using Platform::Vector2;
using Scripts::Blocks::Square;
using Scripts::Core::LevelManager;
using Scripts::Items::Item;
using Scripts::Level::FieldBoard;

namespace {

// Headless frames per second of game time.
constexpr int FramesPerSecond = 60;
// Pointer moves between press and release, so the drag is seen on its way like a finger's.
constexpr int DragSteps = 4;

// What a level needs besides its own file: settings, the target catalogue, block and piece templates.
void CopyGameResources(const fs::path& to) {
    const fs::path from = BRISVALE_RESOURCE_DIR;
    for (const char* folder : {"Scriptable", "Blocks", "Items"})
        if (fs::exists(from / folder)) fs::copy(from / folder, to / folder, fs::copy_options::recursive);
    fs::create_directories(to / "Levels");
    const fs::path catalogue = fs::path("Levels") / "TargetEditorScriptable.json";
    if (fs::exists(from / catalogue)) fs::copy_file(from / catalogue, to / catalogue);
}

int FramesFor(float seconds) {
    return static_cast<int>(seconds * FramesPerSecond);
}

}  // namespace

BoardFixture::BoardFixture() : previousRoot(Platform::Resources::Root()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    resourcesRoot = fs::temp_directory_path() / ("brisvale_board_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(resourcesRoot);
    fs::create_directories(resourcesRoot);
    CopyGameResources(resourcesRoot);
    Platform::Resources::SetRoot(resourcesRoot);
    Platform::PlayerPrefs::Use(nullptr);
    Seed(1);
}

BoardFixture::~BoardFixture() {
    // Opening a level registered the board's level checks; other suites read levels without them.
    Scripts::Level::FieldBoard::UnregisterLevelChecks();
    Platform::PlayerPrefs::Use(nullptr);
    Platform::Resources::SetRoot(previousRoot);
    std::error_code ignored;
    fs::remove_all(resourcesRoot, ignored);
}

std::string BoardFixture::LevelJson(std::string_view field, int colorLimit, std::string_view extra) {
    return R"({"version": 1, "limitType": "MOVES", "limit": 50, "colorLimit": )" +
           std::to_string(colorLimit) + R"(, "stars": [100000, 200000, 300000], )" + std::string(extra) +
           R"( "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
           "fields": [{)" +
           std::string(field) + "}]}";
}

void BoardFixture::Seed(int seed) {
    Platform::Random::InitState(seed);
}

void BoardFixture::WriteLevel(int levelNumber, std::string_view json) {
    std::ofstream(resourcesRoot / "Levels" / ("Level_" + std::to_string(levelNumber) + ".json")) << json;
}

bool BoardFixture::OpenLevel(int levelNumber, float maxSeconds) {
    Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{levelNumber}));
    // The load takes effect in the next frame; until then the board of an earlier level would pass for
    // the new one.
    driver.RunFrame();
    return RunUntilStill(maxSeconds);
}

bool BoardFixture::RunUntilStill(float maxSeconds) {
    return driver.RunUntil([this] { return IsStill(); }, FramesFor(maxSeconds));
}

bool BoardFixture::IsStill() const {
    const LevelManager* level = LevelManager::THIS.get();
    return level && level->IsBoardStill();
}

bool BoardFixture::Swap(int c1, int r1, int c2, int r2) {
    Square* from = Cell(c1, r1);
    Square* to = Cell(c2, r2);
    if (!from || !to) return false;
    const Vector2 start = from->transform().position().xy();
    const Vector2 end = to->transform().position().xy();
    driver.PressAt(start);
    driver.RunFrame();
    for (int step = 1; step <= DragSteps; ++step) {
        driver.MoveTo(Vector2::Lerp(start, end, float(step) / DragSteps));
        driver.RunFrame();
    }
    driver.ReleaseAt(end);
    driver.RunFrame();
    return RunUntilStill();
}

std::string BoardFixture::Dump() const {
    FieldBoard* field = Field();
    return field ? field->Dump() : std::string();
}

FieldBoard* BoardFixture::Field() const {
    return LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
}

Square* BoardFixture::Cell(int col, int row) const {
    FieldBoard* field = Field();
    return field ? field->GetSquare(col, row) : nullptr;
}

Item* BoardFixture::Piece(int col, int row) const {
    Square* cell = Cell(col, row);
    return cell ? cell->GetItem() : nullptr;
}

}  // namespace Brisvale::Tests
