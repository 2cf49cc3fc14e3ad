// The package's idle animation: while its animator plays "package_idle", the wrapped piece wobbles
// gently, squashing and stretching in turn.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Items {

// On the package's image, next to its animator; the image is back at its rest scale whenever the
// animator is in another state (the hint, a landing, the blast).
class PackageIdle : public Platform::Component {
public:
    static constexpr std::string_view State = "package_idle";
    static constexpr float Amplitude = 0.07f;  // share of the rest scale

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Platform::Ref<Platform::Animator> animator;
    Platform::Vector3 rest{1, 1, 1};
    bool posed = false;
};

}  // namespace Brisvale::Scripts::Items
