// The interface elements of every active canvas in drawing order, laid out, with hit-testing by rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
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

    bool operator==(const UiElement&) const = default;
};

// Refreshed when asked (the event system before Update, the renderer at drawing), and walked again only
// where the interface changed (see RenderList's stamps); between changes every layout step would find
// nothing to do. The lists keep their capacity, so a steady frame allocates nothing. Pointers are valid until
// the scene changes: use them within the frame; an element destroyed since the build still stands in the list
// (its game object IsDestroyed).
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
    // Builds when a canvas came or went, the screen's size or a canvas's order or reference resolution
    // changed; otherwise places the overlay canvases on the screen again, as a build would, and walks
    // again only the canvases whose trees changed (Canvas::contentChanges). Returns whether it walked.
    bool Refresh(const RenderList& list);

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
    bool UpToDate(const RenderList& list) const;
    // Lists the elements, laying them out when `layOut`; without, tells whether they already were.
    bool Collect(const RenderList& list, bool layOut);
    bool WalkCanvas(Canvas& canvas, std::vector<UiElement>& into, bool layOut);
    // `parent`: the frame `node` lays out in.
    bool Walk(Canvas* canvas, Transform& node, Button* button, LayoutFrame parent,
              std::vector<UiElement>& into, bool layOut);
    void RebuildRange(std::size_t r);
#ifdef BV_VALIDATE
    // Whether a build now would list the same and lay out nothing.
    bool MatchesScene(const RenderList& list) const;
#endif

    std::vector<UiElement> elementList;
    std::vector<CanvasRange> ranges;
    // Of `ranges`, each canvas's contentChanges when its range was walked.
    std::vector<uint64_t> rangeStamps;
    std::vector<UiElement> rangeScratch;
    std::vector<Canvas*> sorted;
    // Of `sorted`, as they were at the build.
    std::vector<Vector2> references;
    std::size_t overlayCanvases = 0;
    uint64_t builtChanges = 0;
    int builtWidth = 0, builtHeight = 0;
};

}  // namespace Brisvale::Platform
