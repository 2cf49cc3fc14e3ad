// Small builders for interface tests: a canvas and elements laid out in one call.
#pragma once

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/vector.h"

namespace Brisvale::Testing {

inline Platform::Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* canvas = Platform::GameObject::Create(name)->AddComponent<Platform::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// An element under `parent` with its RectTransform set.
inline Platform::GameObject* MakeElement(Platform::GameObject* parent, const char* name,
                                         Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
                                         Platform::Vector2 position, Platform::Vector2 size,
                                         Platform::Vector2 pivot = {0.5f, 0.5f}) {
    Platform::GameObject* object = Platform::GameObject::Create(name, parent);
    Platform::RectTransform::Of(*object).Set(anchorMin, anchorMax, position, size, pivot);
    return object;
}

}  // namespace Brisvale::Testing
