// The interface elements of every active canvas in drawing order, laid out, with hit-testing by rectangle.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

struct UiElement {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    // Null for a button without a drawn graphic on its own object.
    Graphic* graphic = nullptr;
    // The nearest button at or above the element (below its canvas), null when none.
    Button* button = nullptr;
};

// Rebuilt when asked (the event system before Update, the renderer at drawing); the lists keep their
// capacity, so a steady frame allocates nothing. Pointers are valid until the scene changes: use them
// within the frame.
class UiDrawList {
public:
    struct CanvasRange {
        Canvas* canvas;
        std::size_t begin, end;  // into elements()
    };

    // Lays out (RectTransform::Sync, top down) and lists the elements of the active, enabled canvases:
    // overlay canvases by sortingOrder, then creation order; world-space canvases after them, by
    // sorting layer, sortingOrder, then creation order (the renderer draws those among the sprites).
    // The canvas object itself draws nothing; its descendants do, parents before children.
    void Build(const RenderList& list);

    const std::vector<UiElement>& elements() const { return elementList; }
    // Overlay canvases first, in drawing order.
    const std::vector<CanvasRange>& canvases() const { return ranges; }
    std::size_t overlayCount() const { return overlayCanvases; }

    // The topmost element under `screenPoint` (pixels, origin bottom-left) that catches the pointer:
    // a raycast-target graphic, or a button by its own rectangle. Overlay canvases first (last drawn
    // first), then world-space canvases through Camera::main() by sorting layer and order, highest
    // first. Null when nothing is hit.
    const UiElement* Raycast(Vector2 screenPoint) const;

private:
    void Walk(Canvas* canvas, Transform& node, Button* button);

    std::vector<UiElement> elementList;
    std::vector<CanvasRange> ranges;
    std::vector<Canvas*> sorted;
    std::size_t overlayCanvases = 0;
};

}  // namespace Brisvale::Platform
