// The root of a tree of interface elements: its size in canvas units, its scale to the screen, its order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/interface_component.h"
#include "platform/sorting_layer.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

enum class RenderMode {
    // Over the world, in screen pixels; the canvas places its own transform at the screen centre.
    ScreenSpaceOverlay,
    // A plane in the world (labels on pieces): drawn with the sprites by sorting layer and order.
    WorldSpace,
};

// Overlay canvases are drawn after the world, by sortingOrder, then creation order; inside a canvas the
// elements are drawn in hierarchy order (parents before children, siblings in order). A canvas below
// another canvas is a root of its own. An overlay canvas is meant to be a root object.
class Canvas : public InterfaceComponent {
public:
    static constexpr Vector2 kReferenceResolution{540, 960};

    // Chosen with the component (AddComponent<Canvas>(RenderMode::WorldSpace)): an overlay canvas takes
    // its place on the screen as soon as it is enabled.
    explicit Canvas(RenderMode mode = RenderMode::ScreenSpaceOverlay) : mode(mode) {}

    RenderMode renderMode() const { return mode; }
    int sortingOrder = 0;
    // Portrait layouts: the width matches in portrait, the height in landscape.
    Vector2 referenceResolution = kReferenceResolution;

    const std::string& sortingLayerName() const { return sortingLayer.name(); }
    void SetSortingLayerName(std::string_view name) { sortingLayer.Set(name); }
    int sortingLayerValue() const { return sortingLayer.value(); }

    // Screen pixels per canvas unit: a portrait screen matches the reference width, a landscape screen
    // the reference height. A degenerate reference gives 1.
    static float ScaleFactorFor(Vector2 reference, int screenWidth, int screenHeight);
    // Overlay: ScaleFactorFor the current screen; world space: 1 (the transform scales it).
    float scaleFactor() const;
    // In canvas units. Overlay: the screen divided by the scale factor; world space: the size of the
    // canvas object's RectTransform when it has one, else the reference resolution.
    Vector2 size() const;

    // Overlay only: puts the canvas's transform at the screen centre with the scale factor, so element
    // world positions are screen pixels (origin bottom-left, like Input::mousePosition).
    void PlaceOnScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    // What of its tree the draw lists follow changed when this changed (see RenderList).
    uint64_t contentChanges() const { return contentStamp; }

private:
    friend class RenderList;
    // What a PlaceOnScreen that found the canvas in place saw: while all of it stays the same, placing
    // again would set nothing.
    struct Placement {
        int screenWidth = 0, screenHeight = 0;
        Vector2 reference;
        const Transform* parent = nullptr;
        uint32_t poseChanges = 0;
        bool operator==(const Placement&) const = default;
    };

    RenderMode mode;
    SortingLayer sortingLayer;
    uint64_t contentStamp = 0;
    std::optional<Placement> placed;
};

}  // namespace Brisvale::Platform
