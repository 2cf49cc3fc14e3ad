// The rectangle of an interface element: anchors in its parent's rectangle, pivot, size and position.
#include "platform/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/render_list.h"

namespace Brisvale::Platform {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// A canvas wins over a rectangle on the same object. Without a parent, or with neither component
// on it, the size is zero, which makes each anchor offset zero.
LayoutFrame FrameOf(const Transform* parent) {
    if (!parent) return {};
    GameObject* owner = parent->gameObject();
    if (auto* canvas = owner->GetComponent<Canvas>()) return {canvas->size(), {0.5f, 0.5f}};
    // The parent's size() calls FrameOf for its own parent, so this climbs until it meets a canvas
    // or an object with neither component.
    if (auto* rect = owner->GetComponent<RectTransform>()) return {rect->size(), rect->pivot()};
    return {};
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& gameObject) {
    if (auto* rect = gameObject.GetComponent<RectTransform>()) return *rect;
    return *gameObject.AddComponent<RectTransform>();
}

Vector2 RectTransform::AnchorOffsetIn(LayoutFrame parent) const {
    // The pivot picks the point between the two anchors. Anchors (0, 0) and (1, 1) with pivot (0,
    // 0.5) give (0, 0.5); in a 200 by 100 parent with a centred pivot the offset is (-100, 0).
    Vector2 anchorPoint(minAnchor.x + (maxAnchor.x - minAnchor.x) * pivotPoint.x,
                        minAnchor.y + (maxAnchor.y - minAnchor.y) * pivotPoint.y);
    return Mul(anchorPoint - parent.pivot, parent.size);
}

LayoutFrame RectTransform::FrameIn(LayoutFrame parent) const {
    return {Mul(maxAnchor - minAnchor, parent.size) + delta, pivotPoint};
}

Vector2 RectTransform::anchoredPosition() const {
    // Subtracts the offset the position really contains, not a fresh one, so the result holds even
    // before a Sync that is still due.
    return transform().localPosition().xy() - appliedOffset;
}

void RectTransform::Sync() {
    SyncIn(FrameOf(transform().parent()));
}

void RectTransform::SyncIn(LayoutFrame parent) {
    Vector2 offset = AnchorOffsetIn(parent);
    if (offset == appliedOffset) return;
    Vector3 local = transform().localPosition();
    // Adding only the difference keeps moves made directly on the transform: local x 30 with an
    // applied offset of 20 becomes 60 when the new offset is 50, and the anchored x stays 10.
    transform().SetLocalPosition(
        {local.x + offset.x - appliedOffset.x, local.y + offset.y - appliedOffset.y, local.z});
    appliedOffset = offset;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetAnchors(anchor, maxAnchor);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetAnchors(minAnchor, anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // The comparison must come before the assignments, or no change would be seen. Equal values
    // leave the canvas's stamp alone, so draw lists are not rebuilt for nothing.
    if (min != minAnchor || max != maxAnchor) RenderList::NoteInterfaceChange(transform());
    minAnchor = min;
    maxAnchor = max;
    Sync();
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (pivot != pivotPoint) RenderList::NoteInterfaceChange(transform());
    pivotPoint = pivot;
    Sync();
}

// No Sync is needed, as the element's own anchor offset does not depend on its size.
void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta != delta) RenderList::NoteInterfaceChange(transform());
    delta = sizeDelta;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Without this the element would sit at its old anchor point until the next Sync.
    Sync();
    Vector3 local = transform().localPosition();
    transform().SetLocalPosition({position.x + appliedOffset.x, position.y + appliedOffset.y, local.z});
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                        Vector2 pivot) {
    if (anchorMin != minAnchor || anchorMax != maxAnchor || pivot != pivotPoint || sizeDelta != delta)
        RenderList::NoteInterfaceChange(transform());
    minAnchor = anchorMin;
    maxAnchor = anchorMax;
    pivotPoint = pivot;
    delta = sizeDelta;
    // Runs after all four layout values are stored, so its Sync never sees a half-changed layout.
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::Stretch() {
    Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Vector2 RectTransform::size() const {
    return FrameIn(FrameOf(transform().parent())).size;
}

Rect RectTransform::rect() const {
    // The pivot is the local origin: a 200 by 100 element with pivot (0.5, 0) starts at (-100, 0).
    Vector2 s = size();
    return {-pivotPoint.x * s.x, -pivotPoint.y * s.y, s.x, s.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::worldRect() const {
    auto corners = GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const {
    Vector3 scale = transform().lossyScale();
    // A scale this close to zero has no usable inverse, so it is ruled out before the point is
    // transformed. Taking the absolute value lets mirrored elements through.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    Vector3 local = transform().InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    return rect().Contains(local.xy());
}

}  // namespace Brisvale::Platform
