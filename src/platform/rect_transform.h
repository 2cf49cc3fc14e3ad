// The rectangle of an interface element: anchors in its parent's rectangle, pivot, size and position.
#pragma once

#include <array>

#include "platform/interface_component.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// The rectangle an element lays out in: its parent's size and pivot.
struct LayoutFrame {
    Vector2 size{0, 0};
    Vector2 pivot{0.5f, 0.5f};
};

// Layout data beside the object's Transform, which stays the one truth for position, rotation and scale:
// localPosition = anchoredPosition + the offset of the anchor point from the parent's pivot. When the
// anchors, the pivot or the parent's size change, localPosition follows so the anchored position is
// kept; moving the transform (a tween) moves the anchored position with it. Units are the canvas's.
//
// The parent rectangle is the parent object's RectTransform, or its Canvas (pivot at the centre);
// under a parent with neither, the anchors collapse to the parent's origin.
class RectTransform : public InterfaceComponent {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& gameObject);

    Vector2 anchorMin() const { return minAnchor; }
    Vector2 anchorMax() const { return maxAnchor; }
    Vector2 pivot() const { return pivotPoint; }
    Vector2 sizeDelta() const { return delta; }
    Vector2 anchoredPosition() const;

    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 position);
    // The whole layout in one call, as scene code writes it.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
             Vector2 pivot = {0.5f, 0.5f});
    // Fills the parent: anchors at its corners, no size delta, no offset.
    void Stretch();

    // (anchorMax - anchorMin) scaled by the parent's size, plus sizeDelta.
    Vector2 size() const;
    // In local space, relative to the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, through the whole transform chain.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners (screen pixels under an overlay canvas).
    Rect worldRect() const;
    // Exact for turned and scaled elements; false for an element scaled to nothing.
    bool ContainsWorldPoint(Vector2 worldPoint) const;

    // Brings localPosition in line with the current anchors and parent size (the layout walk calls it
    // whenever the interface changed; setters call it themselves).
    void Sync();
    // The same, with the parent's frame known (the layout walk passes it down, sparing the lookups).
    void SyncIn(LayoutFrame parent);
    // Whether SyncIn would find nothing to do.
    bool IsSyncedIn(LayoutFrame parent) const { return AnchorOffsetIn(parent) == appliedOffset; }
    // The frame this rectangle gives its children when its parent's is `parent`.
    LayoutFrame FrameIn(LayoutFrame parent) const;

private:
    Vector2 AnchorOffsetIn(LayoutFrame parent) const;

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 delta{100, 100};
    // The anchor offset the transform's localPosition currently contains.
    Vector2 appliedOffset{0, 0};
};

}  // namespace Brisvale::Platform
