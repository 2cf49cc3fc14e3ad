// The trail a marmalade flier leaves while it flies to its target: a fading streak of glowing dots
// spaced evenly along the way it has just come.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Platform {
class SpriteRenderer;
class Transform;
}  // namespace Brisvale::Platform

namespace Brisvale::Scripts::Items {

// On an object of its own beside the flier (its dots must not move with it). Off, it draws nothing and
// does no work; on, it samples the flier's place once a frame into a fixed ring, so a flight allocates
// nothing.
class StarTrail : public Platform::Component {
public:
    static constexpr int Dots = 12;
    static constexpr float Length = 2.4f;  // world units: two cells
    static constexpr float HeadSize = 0.6f;
    static constexpr float TailSize = 0.2f;
    // Frames of the flier's way kept: a flight is 18.
    static constexpr int Samples = 24;

    // Builds the dots under its own object (once, in the template) and follows `flier` when on.
    void Build(Platform::Transform& flier);
    void SetOn(bool on);
    bool isOn() const { return on; }
    // The dot `index` (0 nearest the flier); for tests and templates.
    Platform::SpriteRenderer* Dot(int index) const;

protected:
    void LateUpdate() override;

private:
    void Place();

    Platform::Ref<Platform::Transform> follow;
    std::array<Platform::Ref<Platform::SpriteRenderer>, Dots> dots;
    // The flier's last places, newest at `newest`; `samples` of them are filled.
    std::array<Platform::Vector3, Samples> places{};
    int newest = 0;
    int samples = 0;
    bool on = false;
};

}  // namespace Brisvale::Scripts::Items
