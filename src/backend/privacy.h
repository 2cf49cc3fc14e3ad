// The consent gate of the title screen: the play buttons stay hidden until the player has accepted
// the terms of service and the privacy policy once.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::QEL {

// Sits on the consent panel itself.
class Privacy : public Platform::Component {
public:
    // Terms of service and privacy policy pages (configuration).
    std::string _privacyServerUrl;
    std::string _privacyPersonUrl;
    // The play button group.
    Platform::Ref<Platform::GameObject> BtnStart;

    void PrivactService_Open();
    void PrivacyPerson_Open();
    void AllAgree_OK();

protected:
    void OnEnable() override;

private:
    void Open(bool agreed);
};

}  // namespace Brisvale::Scripts::QEL
