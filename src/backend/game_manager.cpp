// The maintenance and update-required windows of both scenes, and the device back key.
#include "backend/game_manager.h"

#include "backend/qel_manager.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/static_resets.h"
#include "platform/text.h"

namespace Brisvale::Scripts::QEL {

namespace {

void Play(std::string_view clip) {
    GUI::SoundBase::Play(clip);
}

// An unset window is skipped, so callers can switch both layouts without asking which of them
// exist.
void Show(const Platform::Ref<Platform::GameObject>& window, bool shown) {
    if (window) window->SetActive(shown);
}

void Write(const GameManager::TextPair& texts, const std::string& first, const std::string& second) {
    if (texts[0]) texts[0]->text = first;
    if (texts[1]) texts[1]->text = second;
}

// An unset window counts as not shown.
bool Shown(const Platform::Ref<Platform::GameObject>& window) {
    return window && window->activeSelf();
}

}  // namespace

// The latest manager to wake takes over THIS, even if an earlier one still exists.
void GameManager::Awake() {
    THIS = this;
}

void GameManager::OnDestroy() {
    // Cleared only while it still points here: if a newer manager woke before this one is
    // destroyed, THIS must stay with the newer one.
    if (THIS.get() == this) THIS = nullptr;
}

// Switches and fills both layouts alike, without asking which one is in use. The dates are shown
// as passed in, with no parsing. "Off" leaves the old texts in place, and the next "On" overwrites
// them.
void GameManager::IntroServerCheck_OnOff(const std::string& _mode, const std::string& _start,
                                         const std::string& _end) {
    if (_mode == "On") {
        Play("alert");
        Show(V_IntroServerCheck, true);
        Show(H_IntroServerCheck, true);
        Write(V_IntroServerCheckTxt, _start, _end);
        Write(H_IntroServerCheckTxt, _start, _end);
    } else if (_mode == "Off") {
        Show(V_IntroServerCheck, false);
        Show(H_IntroServerCheck, false);
    }
}

// The same protocol as the title screen's check, but with a single window for both orientations.
void GameManager::InGameServerCheck_OnOff(const std::string& _mode, const std::string& _start,
                                          const std::string& _end) {
    if (_mode == "On") {
        Play("alert");
        Show(InGameServerCheck, true);
        Write(InGameServerCheckTxt, _start, _end);
    } else if (_mode == "Off") {
        Show(InGameServerCheck, false);
    }
}

// The prefix is added here, so `_dbVer` must be the bare version: "1.2.0" is shown as "Ver 1.2.0".
// The installed version comes from QELManager, not from the caller.
void GameManager::VersionCheck_OnOff(const std::string& _mode, const std::string& _dbVer) {
    if (_mode == "On") {
        Play("alert");
        Show(V_VersionCheck, true);
        Show(H_VersionCheck, true);
        const std::string installed = "Ver " + QELManager::_gameVer;
        const std::string required = "Ver " + _dbVer;
        Write(V_VersionCheckTxt, installed, required);
        Write(H_VersionCheckTxt, installed, required);
    } else if (_mode == "Off") {
        Show(V_VersionCheck, false);
        Show(H_VersionCheck, false);
    }
}

void GameManager::ServerCheck_Ok() {
    Play("click");
    Platform::Application::Quit();
}

void GameManager::VersionCheck_Ok() {
    Play("click");
    // Asked for before Quit, while the app is still running.
    Platform::Application::OpenURL(_upgradeURL);
    Platform::Application::Quit();
}

// One visible layout is enough.
bool GameManager::IntroServerCheckShown() const {
    return Shown(V_IntroServerCheck) || Shown(H_IntroServerCheck);
}

bool GameManager::InGameServerCheckShown() const {
    return Shown(InGameServerCheck);
}

// The back key only opens a window here and does not close one, so running this again in later
// frames while the key is down merely sets the same window active again.
void GameManager::Update() {
    if (!Platform::Input::GetKey(Platform::KeyCode::Escape)) return;
    // Without the global canvas there is no menu to open, so the key ends the app.
    Platform::GameObject* canvas = Platform::GameObject::Find("CanvasGlobal");
    if (!canvas) {
        Platform::Application::Quit();
        return;
    }
    // MenuPause must exist even when PlayPause is the one to open; without it the key does
    // nothing.
    Platform::Transform* menuPause = canvas->transform().Find("MenuPause");
    if (!menuPause) return;
    // Any state other than Playing, or no level manager at all, leads to MenuPause.
    const bool playing =
        Core::LevelManager::THIS && Core::LevelManager::THIS->gameStatus() == Core::GameState::Playing;
    Platform::Transform* window = playing ? canvas->transform().Find("PlayPause") : menuPause;
    if (window) window->gameObject()->SetActive(true);
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("GameManager", [] { GameManager::THIS = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::QEL
