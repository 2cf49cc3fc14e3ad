// The trail a marmalade flier leaves while it flies to its target: a fading streak of glowing dots
// spaced evenly along the way it has just come.
#include "items/star_trail.h"

#include <string>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace Brisvale::Scripts::Items {

namespace {

constexpr int TrailOrder = 10;  // just under the flier in flight
constexpr int StarEvery = 3;    // a star among the dots, the rest soft glow
// Warm and saturated, to stand out on the pale board.
constexpr Platform::Color Head{1, 0.78f, 0.2f, 1};
constexpr Platform::Color Tail{1, 0.35f, 0.05f, 0.3f};

float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

}  // namespace

void StarTrail::Build(Platform::Transform& flier) {
    follow = &flier;
    for (int i = 0; i < Dots; ++i) {
        Platform::GameObject* object = Platform::GameObject::Create("Dot" + std::to_string(i), gameObject());
        auto* dot = object->AddComponent<Platform::SpriteRenderer>();
        dot->SetSprite(i % StarEvery == 0 ? "particle_star" : "particle_dot");
        dot->SetSortingLayerName("Effects");
        dot->sortingOrder = TrailOrder;
        dot->color = Platform::Color::Lerp(Head, Tail, float(i) / float(Dots - 1));
        object->SetActive(false);
        dots[std::size_t(i)] = dot;
    }
    SetOn(false);
}

Platform::SpriteRenderer* StarTrail::Dot(int index) const {
    return index >= 0 && index < Dots ? dots[std::size_t(index)].get() : nullptr;
}

void StarTrail::SetOn(bool value) {
    on = value;
    samples = 0;
    SetEnabled(on);
    if (!on)
        for (const auto& dot : dots)
            if (dot && dot->gameObject()->activeSelf()) dot->gameObject()->SetActive(false);
}

void StarTrail::LateUpdate() {
    const Platform::Transform* flier = follow.get();
    if (!flier) return;
    newest = (newest + 1) % int(places.size());
    places[std::size_t(newest)] = flier->position();
    if (samples < int(places.size())) ++samples;
    Place();
}

void StarTrail::Place() {
    const float parentScale = transform().lossyScale().x;
    const int count = int(places.size());
    // Walks the way back from the flier, one segment between two frames' places at a time.
    int segment = 0;
    float walked = 0;
    for (int i = 0; i < Dots; ++i) {
        Platform::SpriteRenderer* dot = dots[std::size_t(i)].get();
        if (!dot) continue;
        const float wanted = Length * float(i + 1) / float(Dots);
        bool found = false;
        Platform::Vector3 at;
        while (segment + 1 < samples) {
            const Platform::Vector3 from = places[std::size_t((newest - segment + count) % count)];
            const Platform::Vector3 to = places[std::size_t((newest - segment - 1 + count) % count)];
            const float length = Platform::Vector2::Distance(from.xy(), to.xy());
            if (walked + length >= wanted && length > 0) {
                at = Platform::Vector3::Lerp(from, to, (wanted - walked) / length);
                found = true;
                break;
            }
            walked += length;
            ++segment;
        }
        if (dot->gameObject()->activeSelf() != found) dot->gameObject()->SetActive(found);
        if (!found || !dot->sprite || parentScale == 0) continue;
        dot->transform().SetPosition(at);
        const float size = Lerp(HeadSize, TailSize, float(i) / float(Dots - 1));
        const float scale = size / dot->sprite->size().x / parentScale;
        dot->transform().SetLocalScale({scale, scale, 1});
    }
}

}  // namespace Brisvale::Scripts::Items
