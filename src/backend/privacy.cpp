// The consent gate of the title screen: the play buttons stay hidden until the player has accepted
// the terms of service and the privacy policy once.
#include "backend/privacy.h"

#include "core/preference_keys.h"
#include "gui/sound_base.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"

namespace Brisvale::Scripts::QEL {

namespace {

void Click() {
    GUI::SoundBase::Play("click");
}

}  // namespace

void Privacy::OnEnable() {
    Open(Core::Read(Core::PreferenceKeys::PrivacyAgree) == 1);
}

void Privacy::PrivactService_Open() {
    Click();
    Platform::Application::OpenURL(_privacyServerUrl);
}

void Privacy::PrivacyPerson_Open() {
    Click();
    Platform::Application::OpenURL(_privacyPersonUrl);
}

void Privacy::AllAgree_OK() {
    Click();
    Core::Write(Core::PreferenceKeys::PrivacyAgree, 1);
    Platform::PlayerPrefs::Save();
    Open(true);
}

void Privacy::Open(bool agreed) {
    if (BtnStart) BtnStart->SetActive(agreed);
    // Hiding the panel last: it ends this component's part in the frame.
    gameObject()->SetActive(!agreed);
}

}  // namespace Brisvale::Scripts::QEL
