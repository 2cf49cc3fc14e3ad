// The game-services manager: sign-in from the title screen linking the backend account, and the
// totals posted to the leaderboards.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::AdsEvents {

class GPGSManager : public Platform::Component {
public:
    static inline Platform::Ref<GPGSManager> instance;

    void InitializeGPGS();
    // The play button's sign-in: the account check with the backend follows a sign-in; a refused one
    // lets the title screen go on unlinked.
    void GoogleLoginInit();
    std::string GetIDGPGS() const;
    std::string GetNameGPGS() const;
    bool GoogleSignInCheck() const;
    // Total score, total stars and highest level, posted to the three leaderboards in that order.
    virtual void ReportScore(int score, int star, int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CheckAccount();
};

}  // namespace Brisvale::Scripts::AdsEvents
