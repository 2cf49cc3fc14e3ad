// The star progress bar of the level display.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class ProgressBarScript : public Platform::Component {
public:
    static inline Platform::Ref<ProgressBarScript> Instance;

    void InitBar();

protected:
    void OnEnable() override;
};

}  // namespace Brisvale::Scripts::GUI
