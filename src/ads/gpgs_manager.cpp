// The game-services manager: sign-in from the title screen linking the backend account, and the
// totals posted to the leaderboards.
#include "ads/gpgs_manager.h"

#include "ads/game_services.h"
#include "backend/gm_main.h"
#include "backend/qel_manager.h"
#include "core/preference_keys.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"
#include "platform/scene_manager.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::AdsEvents {

// Connects the title screen's sign-in to the backend's account check. Awake publishes the
// component as the shared instance; GoogleLoginInit then signs in if needed and passes the
// player's id and name to QELManager through CheckAccount. When sign-in is refused or there is no
// QELManager, it raises a flag on GMMain instead.
void GPGSManager::Awake() {
    instance = this;
    if (Platform::SceneManager::GetActiveScene().name == "main") InitializeGPGS();
}

// Clears the shared reference only if it still points here, so a newer manager that has taken over
// is not dropped.
void GPGSManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GPGSManager::InitializeGPGS() {
    Platform::Debug::Log("Game services: the local provider is ready");
}

void GPGSManager::GoogleLoginInit() {
    if (GameServices::IsSignedIn()) {
        CheckAccount();
        return;
    }
    // The callback captures this object; the local provider runs it before SignIn returns, so it
    // is still alive then.
    GameServices::SignIn([this](bool signedIn) {
        if (!signedIn) {
            // GMMain may be absent, in which case a refusal leaves no trace here.
            if (QEL::GMMain::instance) QEL::GMMain::instance->_tryGoogleLogin = true;
            return;
        }
        // The preference is written and saved only while it reads 0, so later sign-ins cause no
        // needless save.
        if (Core::Read(Core::PreferenceKeys::GoogleLogin) == 0) {
            Core::Write(Core::PreferenceKeys::GoogleLogin, 1);
            Platform::PlayerPrefs::Save();
        }
        CheckAccount();
    });
}

// Reached only when signed in, since the id and name are empty otherwise. The check runs as a
// coroutine on this component; with neither manager present, nothing happens.
void GPGSManager::CheckAccount() {
    if (QEL::QELManager::Instance)
        StartCoroutine(QEL::QELManager::Instance->QEL_UserCheckAndProcess2(GetIDGPGS(), GetNameGPGS()));
    else if (QEL::GMMain::instance)
        QEL::GMMain::instance->_tryGoogleLogin = true;
}

std::string GPGSManager::GetIDGPGS() const {
    return GameServices::PlayerId();
}

std::string GPGSManager::GetNameGPGS() const {
    return GameServices::PlayerName();
}

bool GPGSManager::GoogleSignInCheck() const {
    return GameServices::IsSignedIn();
}

// Writes a log line only, so no score is kept.
void GPGSManager::ReportScore(int score, int star, int level) {
    Platform::Debug::Log("Game services: leaderboards get total score " + std::to_string(score) +
                         ", total stars " + std::to_string(star) + ", highest level " +
                         std::to_string(level) + " (the local provider keeps no boards)");
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("GPGSManager", [] { GPGSManager::instance = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::AdsEvents
