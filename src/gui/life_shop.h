// The life shop window: the lives, the time to the next one, and the refill price; "No lives left"
// when there are none.
#pragma once

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class LifeShop : public Platform::Component {
public:
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> livesText;
    Platform::Ref<Platform::Text> timerText;
    Platform::Ref<Platform::Text> priceText;  // the refill button's "Price"

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    int shownLives = -1;
    int shownSeconds = -1;
};

}  // namespace Brisvale::Scripts::GUI
