// The star progress bar of the level display: the fill of the score towards three stars, and a star
// mark at each threshold that lights up (with its sound) once reached.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/subscription.h"

namespace Brisvale::Scripts::GUI {

class ProgressBarScript : public Platform::Component {
public:
    static inline Platform::Ref<ProgressBarScript> Instance;
    static inline std::array<bool, 3> starsAwarded{};

    Platform::Ref<Platform::Image> slider;  // the fill
    float maxWidth = 1;
    // The marks of the three stars, placed along the bar; a mark's child "On" is its lit image.
    std::array<Platform::Ref<Platform::GameObject>, 3> stars;

    void InitBar();
    void UpdateDisplay(float x);
    void PrepareStars();
    void CheckStars();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::Subscription levelLoaded;
};

}  // namespace Brisvale::Scripts::GUI
