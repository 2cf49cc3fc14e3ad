// The controller of level play: the play state and its entry actions, the level's lifecycle from the
// level start window to win or loss, input on pieces, and the events the rest of the game listens to.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/blocks_types.h"
#include "combiner/combiner_types.h"
#include "core/boost_type.h"
#include "core/core_types.h"
#include "core/debug_settings.h"
#include "core/game_state.h"
#include "gui/gui_types.h"
#include "items/items_types.h"
#include "level/level_types.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/key_code.h"
#include "platform/platform_types.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"
#include "platform/vector.h"
#include "system/animation_curve.h"
#include "system/game_blocker.h"
#include "system/system_types.h"
#include "targets/targets_types.h"

namespace Brisvale::Scripts::Core {

using GameStateEvents = Platform::Event<>;

class LevelManager : public Platform::Component {
public:
    using FieldBoard = Scripts::Level::FieldBoard;
    using LevelData = Scripts::Level::LevelData;
    using BoostIcon = GUI::BoostIcon;
    using Item = Items::Item;

    static inline Platform::Ref<LevelManager> THIS;
    static inline int Score = 0;

    static inline GameStateEvents OnMapState;
    static inline GameStateEvents OnEnterGame;
    static inline GameStateEvents OnLevelLoaded;
    static inline GameStateEvents OnWaitForTutorial;
    static inline GameStateEvents OnMenuPlay;
    static inline GameStateEvents OnSublevelChanged;
    static inline GameStateEvents OnMenuComplete;
    static inline GameStateEvents OnStartPlay;
    static inline GameStateEvents OnWin;
    static inline GameStateEvents OnLose;
    static inline GameStateEvents OnTurnEnd;
    static inline GameStateEvents OnCombo;

    int currentLevel = 1;
    int currentSubLevel = 1;  // 1-based
    std::shared_ptr<LevelData> levelData;
    std::vector<Platform::Ref<FieldBoard>> fieldBoards;  // one per sub-level, in order
    std::vector<Platform::Subscription> boardCleanUps;   // one per field board
    int FailedCost = 0;                                  // gems
    int ExtraFailedMoves = 5;
    int ExtraFailedSecs = 30;
    // Pre-level boosts chosen in the level start window: the number of pieces each one converts.
    int BoostColorfullBomb = 0;
    int BoostPackage = 0;
    int BoostStriped = 0;
    int BoostMarmalade = 0;
    Platform::Ref<BoostIcon> activatedBoost;
    std::vector<Platform::Ref<BoostIcon>> InGameBoosts;
    int stars = 0;
    bool showPopupScores = false;  // score pop-ups are shown at all
    bool dragBlocked = false;
    int moveID = 0;
    bool levelLoaded = false;
    bool testByPlay = false;
    bool tutorialTime = false;
    bool animStarted = false;
    bool _isLose = false;
    bool _isWin = false;  // stays set until the controller is created again
    bool _firstStar3 = false;
    int winRewardAmount = 0;  // gems
    bool skipWin = false;
    int _effectTimeCondition = 20;
    std::array<float, 2> _effectTime{0.3f, 0.5f};  // seconds
    Platform::Ref<Item> lastTouchedItem;
    Core::DebugSettings DebugSettings;
    bool enableInApps = false;  // the store wrapper is attached

    // Scene references.
    Platform::Ref<Platform::GameObject> CompleteWord;
    Platform::Ref<Platform::GameObject> FailedWord;
    Platform::Ref<Platform::GameObject> NoMoreMatches;
    std::array<Platform::Ref<Platform::GameObject>, 4> gratzWords;  // combos of 3, 4, 5, 6 and more
    Platform::Template winTrail = nullptr;
    Platform::Ref<Platform::GameObject> movesTransform;
    Platform::Ref<Platform::GameObject> Level;  // the in-level display, out of view on the map
    Platform::Ref<Platform::GameObject> LevelsMap;
    Platform::Ref<Platform::GameObject> FieldsParent;
    Platform::Ref<Platform::GameObject> tapToSkip;
    Platform::Template fieldTemplate = nullptr;
    Platform::Ref<CameraHandler> cameraHandler;

    static GameState GetGameStatus();
    GameState gameStatus() const { return GameStatus; }
    // Stores the state and runs its entry action, also when it is the state already.
    void SetGameStatus(GameState state);

    // Reads "OpenLevel" into currentLevel (0 means 1) and loads that level.
    bool LoadLevel();
    // False (logged) when the level cannot be loaded: nothing changes then. Outside Map the level's
    // fields are created.
    bool LoadLevel(int level);
    void MenuPlayEvent();
    bool PrepareGame();
    void GenerateLevel();
    void SetPreBoosts();
    void AnimateField(float x, float y, float z, float cameraSize);
    void GameStart();
    void ChangeSubLevel();
    int GetLastSubLevel() const { return static_cast<int>(fieldBoards.size()); }
    int CurrentSubLevel() const { return currentSubLevel; }
    void SetCurrentSubLevel(int value);
    // The field of the current sub-level; null before the fields are created.
    FieldBoard* field() const;
    bool enableMarmalade() const;
    void EnableMap(bool enable);

    void CheckWinLose();
    // ---- Score, stars and pop-ups (bodies in level_manager_score.cpp) ----
    Platform::Template popupScore = nullptr;  // one pop-up text
    std::vector<Platform::Ref<Platform::GameObject>> ShowScorePool;
    int _showScoreMaxNum = 50;
    int _shoScoreCurrentIndex = 0;
    // Per piece colour; the last entry serves pieces without a colour.
    std::vector<Platform::Color> scoresColors;
    std::vector<Platform::Color> scoresColorsOutline;
    // Where pop-ups fly to; the last entry is never a destination.
    std::vector<Platform::Ref<Platform::GameObject>> ScoreTargetPosition;

    // The stars earned by `Score`; they never fall during a level.
    void CheckStars();
    // A pop-up of points at a world position.
    void ShowPopupScore(int value, Platform::Vector3 position, int color);
    void StartScoreMove(Platform::GameObject& popup, float time);
    Platform::Routine HiddenShowScore(int index, float time);
    void BunnyMoveStart();
    void CreateShowScore();
    // "state: score S stars K limit L targets T1,T2,..." with the remaining count of each counter.
    std::string StateLine() const;
    // The pop-ups' own random stream starts over with each level.
    void ResetPopupRandom();
    Platform::Routine PlayLoseReCheck();
    Platform::Routine PlayWinReCheck();
    // ---- Level end (bodies in level_manager_level_end.cpp) ----
    // The win sequence of a confirmed win, up to the win window.
    Platform::Routine PreWinAnimationsCor();
    // The leftover bonus: a trail per leftover move turns a piece into marmalade, then every special
    // left goes off.
    Platform::Routine PreWinLoop(int limit);
    Platform::Routine DelayAfterWin();
    // The result towards the backend; `failed` marks a lost mission level.
    void ReportResult(bool failed);
    // The best stars and score stored for `level` (main or mission keys).
    static int StoredStars(int level);
    static int StoredScore(int level);

    void RestartLevel();

    // The armed in-level boost, or the empty icon (type None).
    BoostIcon* ActivatedBoost() const;
    void SetActivatedBoost(BoostIcon* value);
    // Disarms the armed boost without spending it.
    void ReleaseBoost();
    void LockBoosts();
    void UnLockBoosts();

    bool DragBlocked() const { return dragBlocked; }
    // Blocking starts the 3 s release of that block (ResetBlock); unblocking starts none.
    void SetDragBlocked(bool value);
    // Releases block number `blockId` after 3 s when no move was made and no newer block was set since:
    // a release left over from an earlier, refused swap must not free input in the middle of a later one.
    Platform::Routine ResetBlock(int moveId, int blockId);
    // Counts the blocks of input: each SetDragBlocked(true) is a new one.
    int DragBlockID() const { return dragBlockID; }

    // Turn resolution.
    void FindMatches();
    void NoMatches();
    Platform::Routine IdleItemsDirection();

    // ---- Turn resolution, falling and the board queries (bodies in level_manager_turn_loop.cpp) ----
    bool findMatchesStarted = false;  // a resolution loop is running
    bool checkMatchesAgain = false;   // a request arrived while it ran: one more pass
    int destLoopIterations = 0;
    int combo = 0;  // matches found during the current turn
    bool onlyFalling = false;
    bool thrivingBlockDestroyed = false;
    std::vector<Platform::Ref<TargetScripts::AnimateItems>> animateItems;  // collect flights in progress
    // Landed pieces whose match check is still to come; a turn ends only when there are none.
    int settlingPieces = 0;
    float waitAfterFall = 0.02f;  // seconds
    // Half the fall speed in units per second, over the seconds since a fall started.
    System::AnimationCurve fallingCurve = System::AnimationCurve::Linear(0, 4, 1, 8);
    float squareWidth = 1.2f;  // cell pitch the borders between cells are placed by
    Platform::Ref<Item> lastDraggedItem;
    Platform::Ref<Item> lastSwitchedItem;

    // While a fall blocker lives (a swap's or a blast's effect), no piece starts to fall.
    bool StopFall() const { return System::GameBlocker::AnyLive(); }
    // The match finder of the level, created on first use.
    System::Combiner::CombineManager& CombineManager();
    Platform::Routine FindMatchDelay();
    Platform::Routine FallingDown();
    void Err_NoMatches();
    void ReGenLevel();
    void Err_ReGenLevel();
    Platform::Routine RegenMatches(bool onlyFalling);
    Platform::Routine Err_RegenMatches(bool onlyFalling);
    void DestroyItems(bool withoutEffects);
    Blocks::Square* GetSquare(int col, int row, bool safe = false) const;
    std::vector<Platform::Ref<Blocks::Square>> GetRowSquare(int row) const;
    std::vector<Platform::Ref<Blocks::Square>> GetColumnSquare(int col) const;
    std::vector<Platform::Ref<Item>> GetRow(int row) const;
    std::vector<Platform::Ref<Item>> GetColumn(int col) const;
    std::vector<Platform::Ref<Blocks::Square>> GetSquaresAroundSquare(Blocks::Square* square) const;
    std::vector<Platform::Ref<Item>> GetItemsAround8(Blocks::Square* square) const;
    std::vector<Platform::Ref<Item>> GetItemsAround9(Blocks::Square* square) const;
    void StripedShow(Platform::GameObject* obj, bool horrizontal);
    // Playing, no resolution loop, input free, no fall blocker, nothing falling, claimed or being
    // destroyed, and no empty cell an enter point feeds.
    bool IsBoardStill() const;
    // The same whether input is blocked or not: what input blocked on such a board waits for is only
    // its release.
    bool IsBoardAtRest() const;
    // Every piece of the current field, active or not (what the turn's waiting conditions wait on), in a
    // list from the spare lists: whoever is done with it may give it back.
    std::vector<Platform::Ref<Items::Item>> BoardPieces() const;

private:
    Platform::Routine NoMatchesCor(bool silent);
    void StartRegen(bool silent);
    // Both reshuffles; the silent one fills empty cells instead of re-dealing and never hides the pieces.
    Platform::Routine RegenMatchesCor(bool refillOnly, bool silent);

    std::shared_ptr<System::Combiner::CombineManager> combineManager;
    // ---- End of turn resolution ----

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
#ifdef BV_VALIDATE
    // The board's invariants after every frame's updates; a breach stops the program.
    void LateUpdate() override;
#endif
    void OnDestroy() override;

private:
    struct HotKeys {
        std::optional<Platform::KeyCode> Win, Lose, Restart, SubSwitch, Back, Regen;
    };

    void StartTrail(const Platform::Ref<Item>& piece, const std::shared_ptr<int>& flying);
    template <typename Draw>
    auto PopupDraw(Draw draw);
    Platform::Random::State popupRandom;

    // Entry actions.
    void EnterMap();
    void EnterPrepareGame(GameState previous);
    void EnterWin();
    void SendLevelInfo();
    Platform::Routine PreFailedCor();
    Platform::Routine BombFailedCor();

    std::shared_ptr<LevelData> LoadForPlay(int level) const;
    void UseLevel(std::shared_ptr<LevelData> loaded, int level);
    void CreateFieldBoards();
    void ShowExtraBoostButtons();
    Platform::Vector2 FieldOffset() const;
    void MoveCameraToField();
    Platform::Routine AnimateFieldCor(Platform::Vector3 target, float cameraSize);
    bool TakeWin();
    bool AnyTimeBombRunOut() const;
    bool IsTimeLevel() const;

    void HandleHotKeys();
    void HandlePointer();
    void PressOnItem(Item& item, Platform::Vector2 worldPoint);
    bool FireTouchBoost(Item& item);
    void OpenUnderCanvasGlobal(const char* windowName);

    GameState GameStatus = GameState::Map;
    HotKeys hotKeys;
    int itemLayerMask = 0;
    Platform::Ref<BoostIcon> emptyBoostIcon;
    Platform::RoutineHandle idleDirection;
    int dragBlockID = 0;
    Platform::RoutineHandle loseReCheck;
    Platform::RoutineHandle winReCheck;
    // Set when the level's win sequence starts; later checks for a win or a loss do nothing.
    bool winSequenceStarted = false;
};

}  // namespace Brisvale::Scripts::Core
