// The window controller every menu window carries: what the window does when it opens, at its clip's
// events, when its buttons are pressed and when it closes, chosen by the window object's name.
#include "gui/animation_event_manager.h"

#include <array>
#include <string>

#include "core/crossscene_data.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/pre_failed.h"
#include "core/preference_keys.h"
#include "core/restart_level.h"
#include "core/rewards_type.h"
#include "gui/gui_utils.h"
#include "gui/menu_reference.h"
#include "gui/sound_base.h"
#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/application.h"
#include "platform/awaitables.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/key_code.h"
#include "platform/player_prefs.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "platform/time.h"
#include "system/server_time.h"

namespace Brisvale::Scripts::GUI {

using Core::GameState;
using Core::LevelManager;
using Platform::GameObject;

namespace {

// Drives the menu windows from one component that compares its object's name to decide what to do.
// OnEnable starts a window's clip, clip events arrive through OnAnimationEvent, and button
// handlers either close the window or let a held clip run on to OnFinished. Pause and failure
// windows stop their animator part way and need its speed set back to 1 to finish. The windows
// share the game state held by LevelManager, while static fields and saved preferences carry
// choices across a scene load.
constexpr std::string_view LevelScene = "game";
constexpr float StarInterval = 0.5f;
constexpr int ScoreCountStep = 500;
// Windows that the back key closes.
constexpr std::array<std::string_view, 12> BackKeyWindows{"MenuPlay", "Settings", "BoostInfo",
                                                          "GemsShop", "LiveShop", "BoostShop",
                                                          "Reward",   "Daily",    "AchivementsRewardMessage",
                                                          "Profile",  "Ranks",    "Inventory"};

// A true result also proves that InitScript::Instance exists, which WaitForGiveUp relies on when
// it reads the count.
bool CanRewardAd() {
    return Core::InitScript::Instance && Core::InitScript::Instance->CanRewardAd();
}

void Click() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot("click");
}

void SetState(GameState state) {
    if (LevelManager::THIS) LevelManager::THIS->SetGameStatus(state);
}

GameState State() {
    return LevelManager::GetGameStatus();
}

void LoadLevelScene() {
    // Reset first so that a changed time scale does not carry over into the loaded scene.
    Platform::Time::SetTimeScale(1);
    Platform::SceneManager::LoadScene(std::string(LevelScene));
}

}  // namespace

// The result tells whether the event name is known; a known event returns true even when its
// handler ignores this window.
bool AnimationEventManager::OnAnimationEvent(std::string_view functionName) {
    if (functionName == "OnFinished")
        OnFinished();
    else if (functionName == "WaitForPause")
        WaitForPause();
    else if (functionName == "WaitForGiveUp")
        WaitForGiveUp();
    else if (functionName == "SwishSound") {
        if (SoundBase::Instance) SoundBase::Instance->PlayOneShot("swish", 1);
    } else
        return false;
    return true;
}

// Window layouts differ, so a missing path gives null and callers must test the result.
GameObject* AnimationEventManager::Child(std::string_view path) const {
    Platform::Transform* found = transform().Find(path);
    return found ? found->gameObject() : nullptr;
}

GameObject* AnimationEventManager::VideoButton() const {
    if (GameObject* video = Child("Image/Video")) return video;
    return Child("Banner/Buttons/Video");
}

void AnimationEventManager::PlayClip(std::string_view clip) {
    if (auto* animator = GetComponent<Platform::Animator>()) {
        // WaitForPause and WaitForGiveUp leave the speed at 0; without this a reopened window
        // would stand still.
        animator->SetSpeed(1);
        animator->Play(clip, 0);
    }
}

void AnimationEventManager::OnEnable() {
    const std::string& window = name();
    if (window == "PreFailed") {
        if (GameObject* video = Child("Banner/Buttons/Video")) video->SetActive(false);
        // BuyFailed disables this button after a purchase, so each new offer has to enable it
        // again.
        if (GameObject* buy = Child("Banner/Buttons/Buy"))
            if (auto* button = buy->GetComponent<Platform::Button>()) button->interactable = true;
        PlayClip("bannerFailed");
    } else if (window == "MenuPause" || window == "PlayPause") {
        PlayClip("bannerPause");
    } else if (window == "MenuComplete") {
        // The stars start hidden because ShowStars reveals them one by one after the opening clip.
        for (const char* star : {"Image/Star1", "Image/Star2", "Image/Star3"})
            if (GameObject* mark = Child(star)) mark->SetActive(false);
    }
    if (GameObject* video = VideoButton()) video->SetActive(CanRewardAd());
}

void AnimationEventManager::OnDisable() {
    if (GameObject* video = Child("Image/Video")) video->SetActive(true);
}

void AnimationEventManager::Update() {
    if (!Platform::Input::GetKeyUp(Platform::KeyCode::Escape)) return;
    // The pause and failure windows are not in the list, so the back key leaves them open.
    for (std::string_view closing : BackKeyWindows)
        if (name() == closing) {
            CloseMenu();
            return;
        }
}

void AnimationEventManager::OnFinished() {
    const std::string& window = name();
    if (window == "PrePlay") {
        gameObject()->SetActive(false);
        SetState(GameState::Tutorial);
        const auto& level = LevelManager::THIS ? LevelManager::THIS->levelData : nullptr;
        if (level && level->limitType == Level::LIMIT::TIME && SoundBase::Instance)
            SoundBase::Instance->PlayOneShot("timeOut");
    } else if (window == "MenuComplete") {
        StartCoroutine(ShowStars());
        StartCoroutine(CountScore());
    } else if (window == "MenuPause") {
        // Normally WaitForPause has already set Pause, so reaching the clip's end means the window
        // was released to close. If play is still running here, it is paused instead and the
        // window stays.
        if (State() == GameState::Playing)
            SetState(GameState::Pause);
        else
            CloseMenu();
    } else if (window == "PlayPause") {
        CloseMenu();
    } else if (window == "MenuFailed") {
        // The second target is the score for one star; with no level loaded it is shown as missed.
        const auto& level = LevelManager::THIS ? LevelManager::THIS->levelData : nullptr;
        TargetCheck(level && LevelManager::Score >= level->star1, 2);
    } else if (window == "PreFailed") {
        if (GameObject* video = Child("Banner/Buttons/Video")) video->SetActive(false);
        // This hides the window at the clip's end, which is why PreFailed runs its waiting routine
        // on LevelManager.
        CloseMenu();
    } else if (window.find("gratzWord") != std::string::npos || window == "NoMoreMatches") {
        // A substring match, so differently numbered or suffixed gratzWord objects all end here.
        gameObject()->SetActive(false);
    } else if (window == "failed") {
        if (Platform::Transform* parent = transform().parent()) parent->gameObject()->SetActive(false);
    }
}

void AnimationEventManager::WaitForPause() {
    if (name() != "MenuPause" && name() != "PlayPause") return;
    if (auto* animator = GetComponent<Platform::Animator>()) animator->SetSpeed(0);
    // The pause window has finished opening: play stops under it.
    if (State() == GameState::Playing) SetState(GameState::Pause);
}

void AnimationEventManager::WaitForGiveUp() {
    // Once play has resumed there is no offer to hold open, so the clip is left running.
    if (name() != "PreFailed" || State() == GameState::Playing) return;
    // Holds the window open until PreFailed::AnimAction sets the speed back to 1 for Continue or
    // Close.
    if (auto* animator = GetComponent<Platform::Animator>()) animator->SetSpeed(0);
    if (CanRewardAd())
        if (GameObject* video = Child("Banner/Buttons/Video");
            video && Core::InitScript::Instance->_preFailCnt < 1)
            video->SetActive(true);
}

// The two marks are set to opposite states, so a window reused after another result does not show
// both.
void AnimationEventManager::TargetCheck(bool check, int n) {
    if (GameObject* mark = Child("Image/TargetCheck" + std::to_string(n))) mark->SetActive(check);
    if (GameObject* mark = Child("Image/TargetUnCheck" + std::to_string(n))) mark->SetActive(!check);
}

// Reveals at most three stars. With 2 stars, the first appears at once and the second half a
// second later, with 0 and 1 passed to the sound call.
Platform::Routine AnimationEventManager::ShowStars() {
    const int stars = LevelManager::THIS ? LevelManager::THIS->stars : 0;
    for (int i = 1; i <= stars && i <= 3; ++i) {
        if (GameObject* mark = Child("Image/Star" + std::to_string(i))) mark->SetActive(true);
        if (SoundBase::Instance) SoundBase::Instance->PlayOneShot("star", i - 1);
        co_await Platform::WaitForSeconds(StarInterval);
    }
}

Platform::Routine AnimationEventManager::CountScore() {
    GameObject* label = Child("Image/Score");
    Platform::Text* text = label ? label->GetComponent<Platform::Text>() : nullptr;
    if (!text) co_return;
    // Advances one step per frame. A score of 1200 shows 0, 500 and 1000, and the line after the
    // loop then sets the exact 1200.
    for (int shown = 0; shown <= LevelManager::Score; shown += ScoreCountStep) {
        text->text = std::to_string(shown);
        co_await Platform::WaitForEndOfFrame{};
    }
    text->text = std::to_string(LevelManager::Score);
}

void AnimationEventManager::Play() {
    Click();
    const std::string& window = name();
    if (window == "MenuFailed") {
        gameObject()->SetActive(false);
        SetState(GameState::Map);
    } else if (window == "MenuPlay") {
        if (GUIUtils::THIS) GUIUtils::THIS->StartGame();
        CloseMenu();
    } else if (window == "MenuPause" || window == "PlayPause") {
        // CloseMenu can turn Pause into WaitAfterClose, so Playing is set after it to be the state
        // that remains.
        CloseMenu();
        SetState(GameState::Playing);
    }
}

void AnimationEventManager::Next() {
    Click();
    CloseMenu();
}

void AnimationEventManager::Again() {
    Click();
    // Each marker reopens the start window after the load, so a second one would open it twice. It
    // is created before the load so that it is already listening when the scene arrives.
    if (!Core::RestartLevel::Pending())
        GameObject::Create("RestartLevel")->AddComponent<Core::RestartLevel>();
    gameObject()->SetActive(false);
    Platform::SceneManager::LoadScene(Platform::SceneManager::GetActiveScene().name);
}

void AnimationEventManager::BackToMap() {
    Platform::Time::SetTimeScale(1);
    gameObject()->SetActive(false);
    SetState(GameState::Map);
    // A stored mission kind means a mission level was being played; the static flag is set before
    // the reload so that it can be read afterwards.
    if (!Core::Read(Core::PreferenceKeys::MissionLevel).empty())
        Core::CrosssceneData::isMissionLevelOpen = true;
    LoadLevelScene();
}

void AnimationEventManager::MenuPauseBtn_Click(std::string_view mode) {
    Click();
    if (mode == "Exit") {
        BackToMap();
    } else if (mode == "End") {
        Platform::Application::Quit();
    }
}

// Releases the clip held by WaitForPause; its end event then reaches OnFinished, which closes the
// window.
void AnimationEventManager::MenuPauseClose() {
    if (auto* animator = GetComponent<Platform::Animator>()) animator->SetSpeed(1);
}

void AnimationEventManager::BuyFailed(Platform::Button* button) {
    // A caller may pass null, in which case the window's own Buy button is used.
    if (!button)
        if (GameObject* buy = Child("Banner/Buttons/Buy")) button = buy->GetComponent<Platform::Button>();
    const LevelManager* level = LevelManager::THIS.get();
    const int price = level ? level->FailedCost : 0;
    Core::InitScript* player = Core::InitScript::Instance.get();
    // With too few gems the shop opens and nothing is spent; the offer stays open, so the player
    // can try again. At a price of 90, 89 gems lead to the shop and 90 buy the continue.
    if (!player || Core::InitScript::Gems < price) {
        if (MenuReference::THIS) MenuReference::THIS->OpenWindow(MenuReference::THIS->GemsShop, "GemsShop");
        return;
    }
    player->SpendGems(price);
    // The window stays visible while its clip plays out, so the button is disabled to keep a
    // second press from charging again.
    if (button) button->interactable = false;
    GoOnFailed();
}

void AnimationEventManager::ShowAds() {
    Core::InitScript* player = Core::InitScript::Instance.get();
    if (!player) return;
    if (name() == "GemsShop") {
        player->ShowGemsVideo();
        return;
    }
    if (name() == "LiveShop") {
        player->ShowLifesVideo();
        return;
    }
    if (name() != "PreFailed") return;
    // The watched video's reward comes back through InitScript::ShowReward, which continues here.
    player->currentReward = Core::RewardsType::GetGoOn;
    // WaitForGiveUp compares this count with 1, and PreFailed::Close sets it back to 0.
    ++player->_preFailCnt;
    player->RewardAdsSelect();
}

void AnimationEventManager::GoOnFailed() {
    // The loss mark is cleared before Continue, which resumes play only after the clip.
    if (LevelManager::THIS) LevelManager::THIS->_isLose = false;
    if (auto* offer = GetComponent<Core::PreFailed>()) offer->Continue();
}

void AnimationEventManager::GiveUp() {
    Click();
    if (auto* offer = GetComponent<Core::PreFailed>()) offer->Close();
}

void AnimationEventManager::CloseMenu() {
    const std::string& window = name();
    if (window == "MenuComplete") {
        // Winning level 12 selects 13; without a LevelManager the result is 1.
        const int next = (LevelManager::THIS ? LevelManager::THIS->currentLevel : 0) + 1;
        Core::InitScript::openLevel = next;
        Core::Write(Core::PreferenceKeys::OpenLevel, next);
        // The field and the preference get the same number, and it is saved before the scene is
        // reloaded.
        Platform::PlayerPrefs::Save();
        Core::CrosssceneData::openNextLevel = true;
        gameObject()->SetActive(false);
        LoadLevelScene();
        return;
    }
    if (window == "MenuFailed") SetState(GameState::Map);
    // Closing a window over a paused level moves on to WaitAfterClose; in other scenes or states
    // the game state is left alone here.
    if (Platform::SceneManager::GetActiveScene().name == LevelScene && State() == GameState::Pause)
        SetState(GameState::WaitAfterClose);
    if (window == "LiveShop") {
        if (System::ServerTime::THIS) System::ServerTime::THIS->GetServerTime();
        Core::InitScript::DateOfHeart = System::ServerTime::Now().ToString();
    }
    gameObject()->SetActive(false);
}

}  // namespace Brisvale::Scripts::GUI
