// The title screen: the device identity, the start-up backend calls, the play button with its sign-in
// and loading bar, and the move to the "game" scene.
#include "backend/gm_main.h"

#include "ads/gpgs_manager.h"
#include "backend/qel_exchange.h"
#include "backend/qel_manager.h"
#include "core/preference_keys.h"
#include "gui/sound_base.h"
#include "platform/application.h"
#include "platform/awaitables.h"
#include "platform/button.h"
#include "platform/debug_log.h"
#include "platform/device_clock.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "platform/static_resets.h"
#include "platform/text.h"
#include "system/date_time.h"

namespace Brisvale::Scripts::QEL {

using Platform::PlayerPrefs;

namespace {

// The identity's random part: nine digits.
constexpr int IdentityRandomMin = 100000000;
// Both bounds have nine digits, so the number needs no padding and the identity's length stays
// fixed.
constexpr int IdentityRandomMax = 999999999;

// "yyyyMMddHHmmss" of a date-time: its text form without the separators.
std::string CompactDigits(const System::DateTime& time) {
    // Keeps the order and zero padding of the text form: "2024-03-05 07:08:09" gives
    // "20240305070809".
    std::string digits;
    for (const char c : time.ToString())
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

}  // namespace

void GMMain::Awake() {
    instance = this;
    // Cleared before any click, since LoginAfterNextScene loads the game as soon as it finds this
    // set.
    _tryGoogleLogin = false;
    // The analytics platform's dependency check: nothing to check without one on this machine.
    Platform::Debug::Log("Analytics: no platform here; the start-up dependency check passes");
    SetBars(0);
    for (const auto& button : StartButton)
        if (button) button->interactable = true;
}

void GMMain::OnDestroy() {
    // A newer title screen may already have taken `instance`; it is then left alone.
    if (instance.get() == this) instance = nullptr;
}

// Takes one of two paths. Without a stored identity it creates one, registers the user and stops
// there; with one it starts the version, blacklist and level calls and then puts back a level set
// aside for a mission.
void GMMain::Start() {
    Platform::Debug::Log("GMMain: no title banner to hide (no advertisements on this machine)");
    Core::Write(Core::PreferenceKeys::AppFirst, true);
    // Hides the parent, and with it whatever surrounds the bar; LoginAfterNextScene shows it
    // again.
    for (const auto& bar : StatsBarImg)
        if (bar && bar->transform().parent()) bar->transform().parent()->gameObject()->SetActive(false);
    _gameVer = std::string(Platform::Application::version());
    for (const auto& label : GameVersioinTxt)
        if (label) label->text = "Ver " + _gameVer;

    if (Core::Read(Core::PreferenceKeys::PhoneIdReal).empty()) {
        // Stored before the user is registered, so the identity already exists when that call
        // starts.
        CreateIdentity();
        if (QELManager::Instance) StartCoroutine(QELManager::Instance->QEL_UserCreate());
        return;
    }
    if (QELManager::Instance) {
        QELManager& backend = *QELManager::Instance;
        // The three routines are started without being awaited, so nothing below may rely on their
        // answers.
        StartCoroutine(backend.QEL_VersionCheck());
        StartCoroutine(backend.QEL_UserBlackListCheck());
        StartCoroutine(backend.QEL_UserLevelInfo(QELIdentity()));
    }
    RecoverMissionLevel();
}

// Joins 14 digits of local time and 9 random ones into 23, such as 20240305070809 and 123456789.
// The random part tells apart devices first started in the same second. Saved at once, because
// Start makes a new identity whenever it finds none.
void GMMain::CreateIdentity() {
    const System::DateTime now{Platform::DeviceClock::LocalSeconds()};
    const std::string identity =
        CompactDigits(now) + std::to_string(Platform::Random::Range(IdentityRandomMin, IdentityRandomMax));
    Core::Write(Core::PreferenceKeys::PhoneIdReal, identity);
    PlayerPrefs::Save();
}

// A non-empty MissionLevel means the open level may have to be put back from its copy. With
// OpenLevel 3 and CopyOpenLevel 57, OpenLevel becomes 57, the copy 0 and MissionLevel empty, so a
// second call changes nothing.
void GMMain::RecoverMissionLevel() {
    if (Core::Read(Core::PreferenceKeys::MissionLevel).empty()) return;
    // 0 means no copy was kept; OpenLevel is then left as it is.
    if (const int copy = Core::Read(Core::PreferenceKeys::CopyOpenLevel); copy != 0) {
        Core::Write(Core::PreferenceKeys::OpenLevel, copy);
        Core::Write(Core::PreferenceKeys::CopyOpenLevel, 0);
    }
    Core::Write(Core::PreferenceKeys::MissionLevel, "");
    PlayerPrefs::Save();
}

void GMMain::Click_PlayBtn() {
    if (QELManager::Instance && QELManager::Instance->_blackListUser == "Y") return;
    GUI::SoundBase::Play("click");
    // Disabled so that a second press cannot start another loading routine; Awake enables them
    // again.
    for (const auto& button : StartButton)
        if (button) button->interactable = false;
    StartCoroutine(LoginAfterNextScene());
    for (const auto& indicator : Loading)
        if (indicator) indicator->SetActive(true);
    // Without a sign-in manager nothing else would set the flag before the timeout, so it is set
    // here and the loading routine goes on at its next step.
    if (AdsEvents::GPGSManager::instance)
        AdsEvents::GPGSManager::instance->GoogleLoginInit();
    else
        _tryGoogleLogin = true;
}

// Checks the flag once a second. If it stays unset, step 1 fills the bar to 0.05 and step 20 to 1;
// step 21 sets the flag itself, and the scene loads after one more wait.
Platform::Routine GMMain::LoginAfterNextScene() {
    int count = 0;
    for (const auto& bar : StatsBarImg)
        if (bar && bar->transform().parent()) bar->transform().parent()->gameObject()->SetActive(true);
    for (;;) {
        if (_tryGoogleLogin) {
            SetBars(1);
            Platform::SceneManager::LoadScene("game");
            co_return;
        }
        ++count;
        // Sets the flag instead of loading here, so a timeout leaves through the same branch as a
        // finished sign-in.
        if (count > LoadingSum) _tryGoogleLogin = true;
        // The cast matters: integer division would keep the bar at 0 until step 20.
        SetBars(static_cast<float>(count) / LoadingSum);
        co_await Platform::WaitForSeconds(1);
    }
}

void GMMain::SetBars(float fill) {
    for (const auto& bar : StatsBarImg)
        if (bar) bar->fillAmount = fill;
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("GMMain", [] { GMMain::instance = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::QEL
