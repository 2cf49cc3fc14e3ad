// The controller of level play: the play state and its entry actions, the level's lifecycle from the
// level start window to win or loss, input on pieces, and the events the rest of the game listens to.
#include "core/level_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/mediation_ad_mob_manager.h"
#include "ads/store_in_apps_integration.h"
#include "backend/qel_manager.h"
#include "blocks/square.h"
#include "core/board_validator.h"
#include "core/camera_handler.h"
#include "core/crossscene_data.h"
#include "core/init_script.h"
#include "core/pre_failed.h"
#include "core/preference_keys.h"
#include "core/restart_level.h"
#include "core/win_reward.h"
#include "gui/boost_animation.h"
#include "gui/boost_icon.h"
#include "gui/menu_reference.h"
#include "gui/progress_bar_script.h"
#include "gui/sound_base.h"
#include "items/ai.h"
#include "items/item.h"
#include "items/item_time_bomb.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "level/loading_manager.h"
#include "platform/assert.h"
#include "platform/awaitables.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/layer_mask.h"
#include "platform/live_count.h"
#include "platform/physics2d.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "platform/static_resets.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "system/server_time.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::Core {

using GUI::MenuReference;
using Items::ItemsTypes;
using Platform::Camera;
using Platform::Debug;
using Platform::GameObject;
using Platform::Input;
using Platform::PlayerPrefs;
using Platform::Routine;
using Platform::Vector2;
using Platform::Vector3;

namespace {

constexpr float MapCameraSize = 5.3f;
constexpr float LevelCameraSize = 4;
constexpr float CameraSpeed = 10;     // world units per second
constexpr float CameraSizeRate = 5;   // share of the remaining size difference closed per second
constexpr float CameraSettle = 0.5f;  // seconds between the camera's arrival and the start of play
constexpr float FieldSpacing = 15;    // world units between the fields of two sub-levels
constexpr float FirstFieldX = -0.9f;
constexpr float FieldDepth = -10;
constexpr float LevelRootOutOfView = 1000;  // world units below
constexpr float LevelRootBesideField = 10;  // world units to the right of the last field
constexpr int MaxTweens = 800;
constexpr float LoseReCheckDelay = 1.5f;  // seconds for cascades and flights to end before a loss holds
constexpr float WinReCheckDelay = 1;
constexpr float BlockRelease = 3;  // seconds a block may last without a new move
constexpr float FailedWordDelay = 1;
// Counted from the moment the loss state is entered, not from the appearance of the failed word.
// PreFailedCor waits 1 second, shows the word, then waits the remaining 3 - 1 = 2 seconds.
constexpr float PreFailedWindowDelay = 3;
constexpr float BombFailedWindowDelay = 0.3f;
constexpr int BoostExtraMoves = 5;
constexpr int BoostExtraSeconds = 30;
constexpr int PlayAddSecondsLess = 10;  // a continue's seconds minus this are earned by the video

void OnTargetCountReached() {
    // No check is made while input is blocked. The win and loss re-checks both block input and
    // call CheckWinLose themselves when their wait is over, so a target completed during that time
    // is still noticed.
    if (LevelManager::THIS && !LevelManager::THIS->dragBlocked) LevelManager::THIS->CheckWinLose();
}

bool KeyPressed(const std::optional<Platform::KeyCode>& key) {
    return key && Input::GetKeyDown(*key);
}

std::optional<Platform::KeyCode> ParseHotKey(const std::string& name) {
    // An empty name means the hot key is switched off and is accepted silently. A name that is no
    // key also gives an empty result, but is logged, because it was meant to work.
    if (name.empty()) return std::nullopt;
    auto key = Platform::ParseKeyCode(name);
    if (!key) Debug::LogError("DebugSettings: \"" + name + "\" names no key; that hot key is off");
    return key;
}

float CheckedTimeScale(float scale, const char* name) {
    // A NaN fails both comparisons and so falls through to the error and the value 1, like a
    // number out of range.
    if (scale >= 0 && scale <= 100) return scale;
    Debug::LogError(std::string("DebugSettings: ") + name + " must lie between 0 and 100; 1 is used");
    return 1;
}

// A divisor of 0 never matches.
bool IsMultiple(int value, int divisor) {
    return divisor != 0 && value % divisor == 0;
}

bool IsMainLevel() {
    // A stored mission kind marks mission play. InitScript::OpenMissionMenuPlay writes it and
    // GotoBasicLevel clears it, so the answer follows the level chosen last.
    return Read(PreferenceKeys::MissionLevel).empty();
}

// The level the level start window holds; 0 means 1.
int OpenLevelNumber() {
    const int stored = Read(PreferenceKeys::OpenLevel);
    return stored > 0 ? stored : 1;
}

void StartMoveSearch() {
    Items::AI* ai = Items::AI::THIS.get();
    // The search runs as a routine of the AI object, so it belongs to that object's life and not
    // to the controller's. An inactive object is skipped.
    if (ai && ai->gameObject()->activeInHierarchy()) ai->StartCoroutine(ai->CheckPossibleCombines());
}

void OpenPreFailedWindow(bool bombMode) {
    MenuReference* menus = MenuReference::THIS.get();
    if (!menus) {
        Debug::LogError("LevelManager: no window registry to open the continue offer with");
        return;
    }
    if (menus->PreFailed) {
        // The window is told which kind of failure it shows before it is opened, so that it does
        // not appear with the mode left from an earlier loss.
        if (auto* window = menus->PreFailed->GetComponent<PreFailed>()) {
            if (bombMode)
                window->SetBombFailed();
            else
                window->SetFailed();
        }
    }
    menus->OpenWindow(menus->PreFailed, "PreFailed");
}

// Ends a camera move however its routine ends, so a move cut short never blocks the next one.
struct AnimationFlag {
    bool& flag;
    ~AnimationFlag() { flag = false; }
};

}  // namespace

void LevelManager::Awake() {
    THIS = this;
    testByPlay = false;
    Scripts::TargetScripts::TargetSystem::TargetCounter::SetCountReachedHandler(&OnTargetCountReached);
    // ActivatedBoost returns this inactive icon while no boost is armed, so its callers have an
    // icon to look at in either case. It is created as a child of the controller and shares its
    // lifetime.
    GameObject* empty = GameObject::Create("emptyBoostIcon", gameObject());
    empty->SetActive(false);
    emptyBoostIcon = empty->AddComponent<BoostIcon>();
}

void LevelManager::Start() {
    DebugSettings = Core::DebugSettings::Load();
    DebugSettings.TimeScaleItems = CheckedTimeScale(DebugSettings.TimeScaleItems, "TimeScaleItems");
    DebugSettings.TimeScaleUI = CheckedTimeScale(DebugSettings.TimeScaleUI, "TimeScaleUI");
    hotKeys = {ParseHotKey(DebugSettings.Win),     ParseHotKey(DebugSettings.Lose),
               ParseHotKey(DebugSettings.Restart), ParseHotKey(DebugSettings.SubSwitch),
               ParseHotKey(DebugSettings.Back),    ParseHotKey(DebugSettings.Regen)};
    itemLayerMask = Platform::LayerMask::GetMask("Item");
    Platform::Tween::Init(MaxTweens);
    Platform::Tween::Clear();
    if (!GetComponent<AdsEvents::StoreInAppsIntegration>())
        gameObject()->AddComponent<AdsEvents::StoreInAppsIntegration>();
    enableInApps = true;
    // The debug settings must be loaded by this point. Entering Map reads them in EnableMap, and
    // with a test level stored it goes straight on to PrepareGame within this same call.
    SetGameStatus(GameState::Map);
    winRewardAmount = WinReward::LoadAmount();
    _isWin = false;
    _isLose = false;
}

void LevelManager::OnDestroy() {
    // After a scene reload a newer controller may already have put itself into THIS and registered
    // the target handler in its Awake. An older one destroyed later must then leave both alone, or
    // the new level would lose them.
    if (THIS.get() != this) return;
    THIS = nullptr;
    Scripts::TargetScripts::TargetSystem::TargetCounter::SetCountReachedHandler(nullptr);
}

GameState LevelManager::GetGameStatus() {
    return THIS ? THIS->GameStatus : GameState::Map;
}

void LevelManager::SetGameStatus(GameState state) {
    const GameState previous = GameStatus;
    // The new state is stored before its entry action runs, because entry actions can set a
    // further state from inside this call, as EnterMap does with PrepareGame. Setting the same
    // state again runs its entry action again; where that matters, as for the win sequence, the
    // case has its own guard.
    GameStatus = state;
    if (AdsEvents::MediationAdMobManager::THIS) AdsEvents::MediationAdMobManager::THIS->CheckAdsEvents(state);
    switch (state) {
        case GameState::Map:
            EnterMap();
            break;
        case GameState::PrepareGame:
            EnterPrepareGame(previous);
            break;
        case GameState::Tutorial:
            OnWaitForTutorial.Invoke();
            break;
        case GameState::Playing:
            StartMoveSearch();
            break;
        case GameState::PreFailed:
            StartCoroutine(PreFailedCor());
            break;
        case GameState::GameOver:
            SendLevelInfo();
            if (MenuReference::THIS)
                MenuReference::THIS->OpenWindow(MenuReference::THIS->MenuFailed, "MenuFailed");
            OnLose.Invoke();
            break;
        case GameState::ChangeSubLevel:
            if (currentSubLevel != GetLastSubLevel()) ChangeSubLevel();
            break;
        case GameState::PreWinAnimations:
            // One win sequence per level, however often the state is set.
            if (!winSequenceStarted) {
                winSequenceStarted = true;
                StartCoroutine(PreWinAnimationsCor());
            }
            break;
        case GameState::Win:
            EnterWin();
            break;
        case GameState::WaitForPopup:
            // Entering this state again replaces the running routine, so two of them do not move
            // the idle pieces at the same time.
            if (idleDirection.IsRunning()) StopCoroutine(idleDirection);
            idleDirection = StartCoroutine(IdleItemsDirection());
            MoveCameraToField();
            break;
        case GameState::BombFailed:
            StartCoroutine(BombFailedCor());
            break;
        case GameState::RegenLevel:
        case GameState::Pause:
        case GameState::WaitAfterClose:
        case GameState::BlockedGame:
            break;
    }
}

void LevelManager::EnterMap() {
    const bool restartPending = Core::RestartLevel::Pending();
    // A stored test level skips the map and is set back to 0 afterwards, so it is used once,
    // unless testByPlay asks to keep it. While a restart is pending the map branch runs instead
    // and the stored number is left untouched.
    if (Read(PreferenceKeys::OpenLevelTest) > 0 && !restartPending) {
        SetGameStatus(GameState::PrepareGame);
        if (!testByPlay) Write(PreferenceKeys::OpenLevelTest, 0);
        PlayerPrefs::Save();
    } else {
        EnableMap(true);
        OnMapState.Invoke();
    }
    InitScript* player = InitScript::Instance.get();
    if (!player) return;
    const int passed = CrosssceneData::passLevelCounter;
    // With ShowRateEvery at 5, the prompt is due after 5, 10, 15 and so on levels entered, as long
    // as no rating is recorded. The test for at least one level is needed because 0 is a multiple
    // of every number and would prompt at the first start.
    if (passed >= 1 && player->ShowRateEvery >= 1 && IsMultiple(passed, player->ShowRateEvery) &&
        Read(PreferenceKeys::Rated) == 0)
        player->ShowRate();
    if (Read(PreferenceKeys::UserNameChange) == 0 && passed >= 1 &&
        IsMultiple(passed, player->ShowRateEvery - 3))
        player->ShowProfile();
}

// A level that cannot be loaded is not played: the state goes back to where it was, with nothing
// built and nothing counted.
void LevelManager::EnterPrepareGame(GameState previous) {
    if (!PrepareGame()) {
        GameStatus = previous;
        return;
    }
    StartMoveSearch();
    ++CrosssceneData::passLevelCounter;
    // PrepareGame has created the field boards by now; this step places them and fills them with
    // cells. levelLoaded is raised only afterwards, and before the event, so listeners of
    // OnLevelLoaded find a complete level.
    GenerateLevel();
    levelLoaded = true;
    OnLevelLoaded.Invoke();
}

void LevelManager::EnterWin() {
    if (CompleteWord) CompleteWord->SetActive(false);
    SendLevelInfo();
    OnMenuComplete.Invoke();
    if (MenuReference::THIS)
        MenuReference::THIS->OpenWindow(MenuReference::THIS->MenuComplete, "MenuComplete");
    GUI::SoundBase::Play("complete", 1);
    if (winRewardAmount > 0 && InitScript::Instance) InitScript::Instance->ShowGemsReward(winRewardAmount);
    OnWin.Invoke();
}

void LevelManager::SendLevelInfo() {
    QEL::QELManager* backend = QEL::QELManager::Instance.get();
    // Results are sent for main-map levels only, and only when the backend object is active to run
    // the routine.
    if (!IsMainLevel() || !backend || !backend->gameObject()->activeInHierarchy()) return;
    backend->StartCoroutine(backend->QEL_UserLevelInfo(Read(PreferenceKeys::PhoneIdReal)));
}

Routine LevelManager::PreFailedCor() {
    co_await Platform::WaitForSeconds(FailedWordDelay);
    if (FailedWord) FailedWord->SetActive(true);
    co_await Platform::WaitForSeconds(PreFailedWindowDelay - FailedWordDelay);
    OpenPreFailedWindow(false);
}

Routine LevelManager::BombFailedCor() {
    co_await Platform::WaitForSeconds(BombFailedWindowDelay);
    OpenPreFailedWindow(true);
}

std::shared_ptr<LevelManager::LevelData> LevelManager::LoadForPlay(int level) const {
    auto loaded = Scripts::Level::LoadingManager::LoadForPlay(level);
    if (!loaded) Debug::LogError("Level " + std::to_string(level) + " cannot be loaded; it is not played");
    return loaded;
}

bool LevelManager::LoadLevel() {
    return LoadLevel(OpenLevelNumber());
}

bool LevelManager::LoadLevel(int level) {
    // The flag drops before loading is tried, so after a failure the level counts as not loaded
    // even though levelData still holds the previous one.
    levelLoaded = false;
    auto loaded = LoadForPlay(level);
    if (!loaded) return false;
    UseLevel(std::move(loaded), level);
    return true;
}

void LevelManager::UseLevel(std::shared_ptr<LevelData> loaded, int level) {
    currentLevel = level;
    levelLoaded = false;
    levelData = std::move(loaded);
    // On the map only the data is needed, for the start window. PrepareGame runs when the state
    // has already left Map, so the same call then builds the boards too.
    if (GameStatus != GameState::Map) CreateFieldBoards();
}

void LevelManager::CreateFieldBoards() {
    for (const auto& fieldData : levelData->fields) {
        GameObject* object = fieldTemplate ? fieldTemplate() : nullptr;
        FieldBoard* board = object ? object->GetComponent<FieldBoard>() : nullptr;
        if (!board) {
            Debug::LogError("LevelManager: the field template gives no field board; a bare field is used");
            if (!object) object = GameObject::Create("FieldBoard");
            board = object->AddComponent<FieldBoard>();
        }
        board->fieldData = fieldData;
        // One empty entry per cell, so a field of 9 by 9 gets 81. The max keeps a negative product
        // from turning into a huge size in the unsigned cast.
        board->squaresArray.assign(static_cast<size_t>(std::max(0, fieldData->maxRows * fieldData->maxCols)),
                                   nullptr);
        fieldBoards.emplace_back(board);
        // Every field of the level ends its clean-up; only the first to finish moves play on, so a later
        // one never takes play back from where the start banner has led it.
        boardCleanUps.push_back(board->OnOpeningCleanedUp.Subscribe([this] {
            if (GameStatus == GameState::PrepareGame) SetGameStatus(GameState::WaitForPopup);
        }));
    }
}

void LevelManager::MenuPlayEvent() {
    OnMenuPlay.Invoke();
}

bool LevelManager::PrepareGame() {
    const int level = OpenLevelNumber();
    levelLoaded = false;
    // Loading comes before anything is reset. If it fails, the score, the old boards and the map
    // are still as they were, and EnterPrepareGame can simply go back to the previous state.
    auto loaded = LoadForPlay(level);
    if (!loaded) return false;
    winSequenceStarted = false;
    // A loss or win of the level played before in this scene says nothing about this one.
    _isLose = false;
    _isWin = false;
    // The state is PrepareGame here, not Playing, so a boost left armed from the last level is
    // dropped without being spent.
    SetActivatedBoost(nullptr);
    Score = 0;
    stars = 0;
    moveID = 0;
    ResetPopupRandom();
    fieldBoards.clear();
    boardCleanUps.clear();
    // The level root is parked far below the view while the level is set up. GenerateLevel gives
    // it its real place beside the last field.
    if (Level)
        Level->transform().SetPosition(Level->transform().position() - Vector3(0, LevelRootOutOfView, 0));
    // This has to come before UseLevel: EnableMap destroys every field board it finds in the
    // scene, and UseLevel creates the new ones. In the opposite order the new level would lose its
    // boards at once.
    EnableMap(false);
    UseLevel(std::move(loaded), level);
    // Done after UseLevel because it also writes the index into levelData, which must be the new
    // level's data by then.
    SetCurrentSubLevel(1);
    if (GUI::ProgressBarScript::Instance) GUI::ProgressBarScript::Instance->InitBar();
    ShowExtraBoostButtons();
    // The earned extra depends on the kind of limit. In a time level with ExtraFailedSecs at 30,
    // the limit grows by 30 - 10 = 20 seconds; in a move level it grows by the full
    // ExtraFailedMoves.
    if (InitScript::PlayAdd())
        levelData->limit += IsTimeLevel() ? ExtraFailedSecs - PlayAddSecondsLess : ExtraFailedMoves;
    OnEnterGame.Invoke();
    return true;
}

void LevelManager::ShowExtraBoostButtons() {
    const bool timeLevel = IsTimeLevel();
    for (const auto& icon : InGameBoosts) {
        if (!icon) continue;
        // Exactly one of the two limit boosts suits a level: seconds for a time level, moves for
        // the others. Icons of other kinds keep the state they have.
        if (icon->type == BoostType::ExtraTime) icon->gameObject()->SetActive(timeLevel);
        if (icon->type == BoostType::ExtraMoves) icon->gameObject()->SetActive(!timeLevel);
    }
}

void LevelManager::GenerateLevel() {
    for (size_t k = 0; k < fieldBoards.size(); ++k) {
        FieldBoard* board = fieldBoards[k].get();
        if (!board) continue;
        Platform::Transform& place = board->transform();
        if (FieldsParent) place.SetParent(&FieldsParent->transform());
        // Fields stand in a row, 15 units apart, so that the camera can glide from one sub-level
        // to the next: the first three lie at x = -0.9, 14.1 and 29.1.
        place.SetPosition({FieldSpacing * static_cast<float>(k) + FirstFieldX, 0, FieldDepth});
        board->CreateField();
    }
    using Scripts::TargetScripts::TargetSystem::SetCount;
    // A counter that takes its number from the level and stands at 0 has nothing to collect, so it
    // is removed. Counters with another way of counting, or without a targetLevel, stay even at 0.
    std::erase_if(levelData->TargetCounters, [](const auto& counter) {
        return counter->targetLevel && counter->targetLevel->setCount == SetCount::FromLevel &&
               counter->GetCount(false) == 0;
    });
    if (Level && !fieldBoards.empty() && fieldBoards.back()) {
        const Vector3 last = fieldBoards.back()->GetPosition();
        const Vector2 offset = FieldOffset();
        // Puts the level root 10 units to the right of the last field, corrected by the camera
        // handler's offset. With that field at x = 14.1 and an offset of 0.5, the root goes to
        // 14.1 + 10 - 0.5 = 23.6.
        Level->transform().SetPosition(
            {last.x + LevelRootBesideField - offset.x, last.y - offset.y, FieldDepth});
    }
    SetPreBoosts();
}

void LevelManager::SetPreBoosts() {
    // Each row ties the counter chosen before the level to the boost it costs and the piece it
    // places. The counter is a pointer to member, so the loop can both read it and reset it to 0,
    // which keeps the choice from carrying over into the next level.
    struct PreBoost {
        int LevelManager::*counter;
        BoostType boost;
        ItemsTypes piece;
    };
    static constexpr PreBoost preBoosts[] = {
        {&LevelManager::BoostPackage, BoostType::Packages, ItemsTypes::PACKAGE},
        {&LevelManager::BoostColorfullBomb, BoostType::MulticolorCandy, ItemsTypes::MULTICOLOR},
        {&LevelManager::BoostStriped, BoostType::Stripes, ItemsTypes::VERTICAL_STRIPED},
        {&LevelManager::BoostMarmalade, BoostType::Marmalade, ItemsTypes::MARMALADE},
    };
    FieldBoard* board = field();
    for (const PreBoost& preBoost : preBoosts) {
        int& count = this->*preBoost.counter;
        if (count <= 0) continue;
        // One boost is taken from the player for each chosen kind, whatever the counter says; the
        // counter sets how many pieces on the board are changed.
        if (InitScript::Instance) InitScript::Instance->SpendBoost(preBoost.boost);
        if (board) {
            for (const auto& item : board->GetRandomItems(count)) {
                if (!item) continue;
                ItemsTypes kind = preBoost.piece;
                // The piece in the table is only a default for stripes. Each changed piece draws
                // its own direction, so one boost can give both vertical and horizontal ones.
                if (preBoost.boost == BoostType::Stripes)
                    kind = Platform::Random::Range(0, 2) == 0 ? ItemsTypes::VERTICAL_STRIPED
                                                              : ItemsTypes::HORIZONTAL_STRIPED;
                item->SetNextType(kind);
                item->ChangeType(nullptr, true, false);
            }
        }
        count = 0;
    }
}

Vector2 LevelManager::FieldOffset() const {
    return cameraHandler ? cameraHandler->GetFieldOffset() : Vector2();
}

void LevelManager::MoveCameraToField() {
    FieldBoard* board = field();
    if (!board) {
        Debug::LogError("LevelManager: sub-level " + std::to_string(currentSubLevel) +
                        " has no field to show");
        return;
    }
    const Vector3 aim =
        board->GetPosition() + Vector3(cameraHandler ? cameraHandler->GetCenterOffset() : Vector2());
    const Camera* camera = Camera::main();
    // The size comes from the camera handler if there is one, otherwise the camera keeps its
    // present size. The fixed level size is used when there is no camera to ask.
    const float size = cameraHandler ? cameraHandler->GetCameraSize()
                       : camera      ? camera->orthographicSize
                                     : LevelCameraSize;
    AnimateField(aim.x, aim.y, aim.z, size);
}

void LevelManager::AnimateField(float x, float y, float z, float cameraSize) {
    // A move asked for while another is under way is dropped, not queued, so two routines do not
    // pull the camera in different directions.
    if (animStarted) return;
    StartCoroutine(AnimateFieldCor({x, y, z}, cameraSize));
}

// The camera glides along x; the target's height and depth are taken on arrival.
Routine LevelManager::AnimateFieldCor(Vector3 target, float cameraSize) {
    animStarted = true;
    AnimationFlag moving{animStarted};
    Platform::Ref<Camera> camera = Camera::main();
    while (camera) {
        co_await Platform::WaitForFixedUpdate{};
        // The camera can be destroyed during the wait, so it is tested again before use. The
        // routine then still goes on to GameStart, as it does when there was no camera at all, so
        // play does not hang on a missing view.
        if (!camera) break;
        const float step = Platform::Time::fixedDeltaTime();
        Platform::Transform& place = camera->transform();
        Vector3 position = place.position();
        const float remaining = target.x - position.x;
        // When less than one step is left, the camera is set on the target, since another full
        // step would overshoot and swing back. At a fixed step of 0.02 seconds a step is 0.2
        // units, so the 15 units between two fields take about 75 steps, or 1.5 seconds.
        if (std::abs(remaining) <= CameraSpeed * step) {
            place.SetPosition(target);
            camera->orthographicSize = cameraSize;
            break;
        }
        position.x += std::copysign(CameraSpeed * step, remaining);
        place.SetPosition(position);
        // Closes a share of what is left instead of a fixed amount: at a step of 0.02 seconds that
        // is 10 percent each time. This approaches the final size without reaching it, which is
        // why arrival sets the exact value.
        camera->orthographicSize += (cameraSize - camera->orthographicSize) * CameraSizeRate * step;
    }
    co_await Platform::WaitForSeconds(CameraSettle);
    // Cleared by hand before GameStart, although the guard object would do it at the end.
    // GameStart changes the state and calls listeners, and a camera move started from there would
    // be dropped while the flag is up.
    animStarted = false;
    GameStart();
}

void LevelManager::GameStart() {
    // The first sub-level opens the start banner and leaves the state as it is. Later sub-levels
    // have no banner and go directly to Playing.
    if (currentSubLevel == 1) {
        if (MenuReference::THIS) MenuReference::THIS->OpenWindow(MenuReference::THIS->PrePlay, "PrePlay");
        return;
    }
    OnSublevelChanged.Invoke();
    SetGameStatus(GameState::Playing);
    if (levelData)
        for (const auto& counter : levelData->TargetCounters) counter->GetCount(false);
}

void LevelManager::ChangeSubLevel() {
    // The number moves first because MoveCameraToField asks field() for its target, which would
    // otherwise still be the field just finished.
    SetCurrentSubLevel(currentSubLevel + 1);
    MoveCameraToField();
}

void LevelManager::SetCurrentSubLevel(int value) {
    currentSubLevel = value;
    // Sub-levels are counted from 1 here and from 0 in the level data, so sub-level 2 is index 1.
    // Setting currentSubLevel directly would leave the two out of step.
    if (levelData) levelData->currentSublevelIndex = value - 1;
}

LevelManager::FieldBoard* LevelManager::field() const {
    const int index = currentSubLevel - 1;
    // Gives null for a number outside the level, for example before any board exists, so callers
    // have to test the result.
    if (index < 0 || index >= GetLastSubLevel()) return nullptr;
    return fieldBoards[static_cast<size_t>(index)].get();
}

bool LevelManager::enableMarmalade() const {
    return levelData && levelData->enableMarmalade;
}

bool LevelManager::IsTimeLevel() const {
    return levelData && levelData->limitType == Scripts::Level::LIMIT::TIME;
}

void LevelManager::EnableMap(bool enable) {
    Camera* camera = Camera::main();
    if (camera) camera->orthographicSize = MapCameraSize;
    if (enable) {
        if (camera) {
            const Vector3 position = camera->transform().position();
            camera->transform().SetPosition({0, position.y, position.z});
        }
        if (!Core::RestartLevel::Pending() && DebugSettings.AI && DebugSettings.testLevel > 0) {
            Write(PreferenceKeys::OpenLevel, DebugSettings.testLevel);
            RestartLevel();
        }
    } else {
        if (camera) camera->orthographicSize = LevelCameraSize;
        if (System::ServerTime::THIS && System::ServerTime::THIS->dateReceived) {
            InitScript::DateOfExit = System::ServerTime::Now().ToString();
            InitScript::DateOfGold = InitScript::DateOfExit;
        }
        if (camera) {
            const Vector2 offset = FieldOffset();
            camera->transform().SetPosition({-offset.x, -offset.y, FieldDepth});
        }
    }
    if (LevelsMap) LevelsMap->SetActive(enable);
    if (Level) Level->SetActive(!enable);
    // Boards are removed in both directions: going to the map clears the level just played, and
    // going to a level clears what the previous one left. The live count spares the scene search
    // when no board exists.
    if (Platform::LiveCount<FieldBoard>::Any())
        for (FieldBoard* board : GameObject::FindObjectsOfType<FieldBoard>(true))
            Platform::Object::Destroy(board->gameObject());
}

// A win or loss is decided in two passes. The first sees the condition and starts a re-check; the
// second, called when the wait ends, finds _isWin or _isLose set and changes the state. With the
// limit at 0 and a target open, the loss waits 1.5 seconds; if a cascade completes the target
// meanwhile, the second pass takes the win branch instead.
void LevelManager::CheckWinLose() {
    if (winSequenceStarted) return;
    if (!levelData) {
        Debug::LogError("LevelManager: no level in play to check for a win or a loss");
        return;
    }
    bool ended = false;
    bool won = false;
    if (levelData->limit <= 0) {
        levelData->limit = 0;
        if (levelData->IsTotalTargetReached()) {
            won = true;
            ended = TakeWin();
        } else if (_isLose) {
            SetGameStatus(GameState::PreFailed);
            ended = true;
        } else if (!loseReCheck.IsRunning()) {
            loseReCheck = StartCoroutine(PlayLoseReCheck());
        }
    } else if (levelData->IsTotalTargetReached() && !levelData->WaitForMoveOut()) {
        won = true;
        ended = TakeWin();
    } else if (levelData->IsTargetReachedSublevel() && GetLastSubLevel() >= 2 &&
               currentSubLevel != GetLastSubLevel()) {
        SetGameStatus(GameState::ChangeSubLevel);
    }
    // A bomb that has run out fails the level unless this very call confirmed a win or loss. A win
    // that is still waiting for its re-check does not hold the failure back.
    if (!ended && AnyTimeBombRunOut()) SetGameStatus(GameState::BombFailed);
    // In automatic play a decided level logs its result and reloads the scene, so levels run one
    // after another without anyone closing a window.
    if (ended && DebugSettings.AI) {
        Debug::Log(std::string(won ? "win " : "lose ") + " score " + std::to_string(Score) + " stars " +
                   std::to_string(stars) + " moves/time rest " + std::to_string(levelData->limit));
        RestartLevel();
    }
}

// True when the win is confirmed now; otherwise its re-check is under way.
bool LevelManager::TakeWin() {
    if (_isWin) {
        SetGameStatus(GameState::PreWinAnimations);
        return true;
    }
    if (!winReCheck.IsRunning()) winReCheck = StartCoroutine(PlayWinReCheck());
    return false;
}

// Bombs on the fields' cells (pooled pieces live under the pool) and bombs placed under a field, active
// in the hierarchy.
bool LevelManager::AnyTimeBombRunOut() const {
    auto runOut = [](const Items::Item* piece) {
        const auto* bomb = piece ? Platform::ComponentCast<Items::itemTimeBomb>(piece) : nullptr;
        return bomb && bomb->timer <= 0;
    };
    for (const auto& board : fieldBoards)
        if (board)
            for (const auto& cell : board->squaresArray)
                if (cell && runOut(cell->GetItem())) return true;
    // Catches bombs that sit under a field without being the item of a cell. The parent test ties
    // them to this level's boards, and the active test leaves out pieces resting in the pool.
    for (const Items::itemTimeBomb* bomb : Items::itemTimeBomb::Existing()) {
        if (bomb->timer > 0 || !bomb->gameObject()->activeInHierarchy()) continue;
        for (const auto& board : fieldBoards)
            if (board && bomb->transform().IsChildOf(&board->transform())) return true;
    }
    return false;
}

Routine LevelManager::PlayLoseReCheck() {
    // Blocks new moves while the board settles. The block releases itself after 3 seconds, which
    // is longer than the 1.5 seconds waited here, so it holds until the second check.
    SetDragBlocked(true);
    co_await Platform::WaitForSeconds(LoseReCheckDelay);
    _isLose = true;
    CheckWinLose();
}

Routine LevelManager::PlayWinReCheck() {
    SetDragBlocked(true);
    co_await Platform::WaitForSeconds(WinReCheckDelay);
    // The flag alone does not win the level: CheckWinLose tests the targets again and uses it only
    // if they are still reached.
    _isWin = true;
    CheckWinLose();
}

void LevelManager::RestartLevel() {
    // One marker object is enough, so none is added while a restart is pending. The class is
    // written with its namespace because the plain name means this method inside LevelManager.
    if (!Core::RestartLevel::Pending())
        GameObject::Create("RestartLevel")->AddComponent<Core::RestartLevel>();
    Platform::SceneManager::LoadScene(Platform::SceneManager::GetActiveScene().name);
}

LevelManager::BoostIcon* LevelManager::ActivatedBoost() const {
    return activatedBoost ? activatedBoost.get() : emptyBoostIcon.get();
}

void LevelManager::SetActivatedBoost(BoostIcon* value) {
    const bool arming = value && value->type != BoostType::None;
    // Disarming during play counts as using the boost: it is taken from the player's stock and the
    // other icons are unlocked. In any other state disarming costs nothing. To call off a boost
    // during play without spending it, use ReleaseBoost.
    if (!arming && activatedBoost && GameStatus == GameState::Playing) {
        if (InitScript::Instance) InitScript::Instance->SpendBoost(activatedBoost->type);
        UnLockBoosts();
    }
    activatedBoost = arming ? value : nullptr;
    if (!arming) return;
    LockBoosts();
    // These two need no piece to be touched. Arming adds 5 moves or 30 seconds to the limit at
    // once, then the method calls itself with null, which during play spends the boost and unlocks
    // the icons. A limit of 12 moves becomes 17.
    if (value->type == BoostType::ExtraMoves || value->type == BoostType::ExtraTime) {
        if (levelData) levelData->limit += IsTimeLevel() ? BoostExtraSeconds : BoostExtraMoves;
        SetActivatedBoost(nullptr);
    }
}

void LevelManager::ReleaseBoost() {
    activatedBoost = nullptr;
    UnLockBoosts();
}

void LevelManager::LockBoosts() {
    // Locks every icon except those of the armed kind, so activatedBoost must be set before the
    // call. With none armed, all of them are locked.
    for (const auto& icon : InGameBoosts)
        if (icon && (!activatedBoost || icon->type != activatedBoost->type)) icon->LockBoost();
}

void LevelManager::UnLockBoosts() {
    for (const auto& icon : InGameBoosts)
        if (icon) icon->UnLockBoost();
}

void LevelManager::SetDragBlocked(bool value) {
    dragBlocked = value;
    if (!value) {
        Item::usedItem = nullptr;
        return;
    }
    // Each block gets its own number, which its release timer remembers. If block 4 is followed by
    // block 5 a second later, the timer of block 4 finds a different number and does nothing, so
    // the newer block keeps its full 3 seconds.
    ++dragBlockID;
    if (gameObject()->activeInHierarchy()) StartCoroutine(ResetBlock(moveID, dragBlockID));
}

Routine LevelManager::ResetBlock(int moveId, int blockId) {
    co_await Platform::WaitForSeconds(BlockRelease);
    // Releases a block that has outlasted its time, so that input comes back even if nobody lifts
    // it. A new move or a newer block since then means this timer is out of date.
    if (moveID == moveId && dragBlockID == blockId && dragBlocked) SetDragBlocked(false);
}

void LevelManager::Update() {
    if (DebugSettings.enableHotkeys) HandleHotKeys();
    // Set anew each frame from the state, so leaving Playing for a window or the map switches to
    // the interface speed without any state having to restore it.
    Platform::Time::SetTimeScale(GameStatus == GameState::Playing ? DebugSettings.TimeScaleItems
                                                                  : DebugSettings.TimeScaleUI);
    if (GameStatus == GameState::Playing || GameStatus == GameState::Tutorial) HandlePointer();
    // A tap during the leftover bonus pays it at once.
    if (GameStatus == GameState::PreWinAnimations && Input::GetMouseButtonDown(0)) skipWin = true;
}

#ifdef BV_VALIDATE
void LevelManager::LateUpdate() {
    std::string breaches;
    // Collects all breaches of the frame into one message, so that a failed check shows the whole
    // picture and not just the first problem.
    for (const std::string& breach : BoardValidator::CheckLevel()) breaches += "\n  board: " + breach;
    BV_VALIDATE_CHECK(breaches.empty(), breaches.c_str());
}
#endif

void LevelManager::HandleHotKeys() {
    if (KeyPressed(hotKeys.Regen)) NoMatches();
    if (KeyPressed(hotKeys.Win)) {
        // A forced win can come before any star is earned, so the count is raised to at least 1
        // for the win that follows; a higher count is kept.
        stars = std::max(stars, 1);
        SetGameStatus(GameState::PreWinAnimations);
    }
    // Leaves a single move or second instead of ending the level here, so the loss still goes
    // through CheckWinLose and its re-check.
    if (KeyPressed(hotKeys.Lose) && levelData) levelData->limit = 1;
    if (KeyPressed(hotKeys.Restart)) {
        if (InitScript::Instance) InitScript::Instance->AddLife(1);
        RestartLevel();
    }
    if (KeyPressed(hotKeys.SubSwitch)) SetGameStatus(GameState::ChangeSubLevel);
    if (hotKeys.Back && Input::GetKeyUp(*hotKeys.Back)) {
        if (GameStatus == GameState::Playing)
            OpenUnderCanvasGlobal("PlayPause");
        else if (GameStatus == GameState::Map)
            OpenUnderCanvasGlobal("MenuPause");
    }
}

void LevelManager::OpenUnderCanvasGlobal(const char* windowName) {
    GameObject* canvas = GameObject::Find("CanvasGlobal");
    Platform::Transform* window = canvas ? canvas->transform().Find(windowName) : nullptr;
    if (!window) {
        Debug::LogError(std::string("LevelManager: no window ") + windowName + " under CanvasGlobal");
        return;
    }
    window->gameObject()->SetActive(true);
}

void LevelManager::HandlePointer() {
    if (Input::GetMouseButtonDown(0)) {
        const Camera* camera = Camera::main();
        const Vector2 screen = Input::mousePosition();
        const Vector2 world = camera ? camera->ScreenToWorldPoint(screen).xy() : screen;
        const Platform::Collider2D* hit = Platform::Physics2D::OverlapPoint(world, itemLayerMask);
        // The collider may sit on a child of the piece, so the item is searched for upwards from
        // the object that was hit.
        Item* item = hit ? hit->gameObject()->GetComponentInParent<Item>() : nullptr;
        if (item) PressOnItem(*item, world);
    } else if (Input::GetMouseButtonUp(0) && lastTouchedItem) {
        // Letting go ends the drag of the piece pressed last, wherever the pointer is now; the
        // piece under the pointer is not looked up.
        lastTouchedItem->dragThis = false;
        lastTouchedItem->switchDirection = Vector2::zero();
    }
}

void LevelManager::PressOnItem(Item& item, Vector2 worldPoint) {
    // Remembered before the checks below, so the release in HandlePointer finds the piece even
    // when the press itself was turned down.
    lastTouchedItem = &item;
    // During a tutorial only the marked pieces react. The first press that passes both this test
    // and the block ends the tutorial lock for all others.
    if (tutorialTime && !item.tutorialUsableItem) return;
    if (dragBlocked) return;
    OnStartPlay.Invoke();
    tutorialTime = false;
    // An armed touch boost takes the press for itself, so the same press does not also begin a
    // drag.
    if (FireTouchBoost(item)) return;
    if (item.square && item.square->CanGoOut()) {
        item.dragThis = true;
        item.Wake();
        item.mousePos = worldPoint;
        item.deltaPos = Vector2::zero();
    }
}

bool LevelManager::FireTouchBoost(Item& item) {
    const BoostIcon* armed = ActivatedBoost();
    const BoostType type = armed ? armed->type : BoostType::None;
    if (type != BoostType::ExplodeArea && type != BoostType::Bomb) return false;
    // These two kinds cannot be hit by a touch boost. The boost stays armed and unspent, and the
    // press goes on as an ordinary one that may start a drag.
    if (item.currentType == ItemsTypes::MULTICOLOR || item.currentType == ItemsTypes::INGREDIENT)
        return false;
    const bool area = type == BoostType::ExplodeArea;
    GUI::SoundBase::Play(area ? "boostBomb" : "boostColorReplace");
    SetDragBlocked(true);
    GameObject* effect = GameObject::Create(area ? "area_explosion" : "simple_explosion");
    effect->transform().SetPosition(item.transform().position());
    auto* animation = effect->AddComponent<GUI::BoostAnimation>();
    animation->square = item.square;
    animation->type = type;
    // Disarmed last, when the effect already holds the kind and the cell it needs. During play
    // this is the step that spends the boost and unlocks the other icons.
    SetActivatedBoost(nullptr);
    return true;
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered = Platform::StaticResets::Add("LevelManager", [] {
    // Static events and the score outlive the scene, so listeners from an ended game would still
    // be called in the next one. A new static event has to be added to the list below to be
    // cleared with the rest.
    LevelManager::THIS = {};
    LevelManager::Score = 0;
    for (GameStateEvents* event :
         {&LevelManager::OnMapState, &LevelManager::OnEnterGame, &LevelManager::OnLevelLoaded,
          &LevelManager::OnWaitForTutorial, &LevelManager::OnMenuPlay, &LevelManager::OnSublevelChanged,
          &LevelManager::OnMenuComplete, &LevelManager::OnStartPlay, &LevelManager::OnWin,
          &LevelManager::OnLose, &LevelManager::OnTurnEnd, &LevelManager::OnCombo})
        event->Clear();
});

}  // namespace

}  // namespace Brisvale::Scripts::Core
