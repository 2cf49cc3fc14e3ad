// The maintenance and update-required windows of both scenes, and the device back key.
#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::QEL {

class GameManager : public Platform::Component {
public:
    using TextPair = std::array<Platform::Ref<Platform::Text>, 2>;

    // The last one created.
    static inline Platform::Ref<GameManager> THIS;

    // The title screen's maintenance window in portrait (V) and landscape (H); texts: start, end.
    Platform::Ref<Platform::GameObject> V_IntroServerCheck;
    Platform::Ref<Platform::GameObject> H_IntroServerCheck;
    TextPair V_IntroServerCheckTxt;
    TextPair H_IntroServerCheckTxt;
    // The maintenance window of the "game" scene.
    Platform::Ref<Platform::GameObject> InGameServerCheck;
    TextPair InGameServerCheckTxt;
    // The app's store page (configuration).
    std::string _upgradeURL;
    // The update-required window; texts: installed version, required version.
    Platform::Ref<Platform::GameObject> V_VersionCheck;
    Platform::Ref<Platform::GameObject> H_VersionCheck;
    TextPair V_VersionCheckTxt;
    TextPair H_VersionCheckTxt;

    // `_mode` "On" shows the windows with the dates, "Off" hides them, anything else does nothing.
    void IntroServerCheck_OnOff(const std::string& _mode, const std::string& _start, const std::string& _end);
    void InGameServerCheck_OnOff(const std::string& _mode, const std::string& _start,
                                 const std::string& _end);
    void VersionCheck_OnOff(const std::string& _mode, const std::string& _dbVer);
    // The windows' OK buttons: both end the app, the update window after opening the store page.
    void ServerCheck_Ok();
    void VersionCheck_Ok();

    bool IntroServerCheckShown() const;
    bool InGameServerCheckShown() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Brisvale::Scripts::QEL
