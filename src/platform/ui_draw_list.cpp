// The interface elements of every active canvas in drawing order, laid out, with hit-testing by rectangle.
#include "platform/ui_draw_list.h"

#include <algorithm>
#include <tuple>

#include "platform/assert.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/rect_transform.h"
#include "platform/render_list.h"
#include "platform/screen.h"

namespace Brisvale::Platform {

namespace {

// Object generations are handed out in creation order.
auto SortKey(const Canvas* c) {
    // A canvas that is not in world space gets layer 0 in its key, so only sortingOrder and
    // creation order rank it. False sorts before true, which puts all world-space canvases last;
    // Raycast depends on that split.
    bool world = c->renderMode() == RenderMode::WorldSpace;
    return std::make_tuple(world, world ? c->sortingLayerValue() : 0, c->sortingOrder,
                           c->objectId().generation);
}

bool Catches(const UiElement& e, Vector2 worldPoint) {
    // Tested before anything else, because an element destroyed since the last walk still stands
    // in the list.
    if (e.rect->gameObject()->IsDestroyed()) return false;
    bool byGraphic = e.graphic && e.graphic->raycastTarget && e.graphic->isActiveAndEnabled();
    // Walk hands a button down to its descendants, so the button counts by rectangle only for the
    // element on its own object. A label inside a button catches the pointer only through its own
    // raycast-target graphic.
    bool byButton =
        e.button && e.button->gameObject() == e.rect->gameObject() && e.button->isActiveAndEnabled();
    return (byGraphic || byButton) && e.rect->ContainsWorldPoint(worldPoint);
}

}  // namespace

void UiDrawList::Build(const RenderList& list) {
    Collect(list, true);
}

bool UiDrawList::Collect(const RenderList& list, bool layOut) {
    elementList.clear();
    ranges.clear();
    // Takes in inactive canvases too, so `sorted` can be longer than `ranges`, and an index into
    // one does not fit the other.
    sorted.assign(list.canvases().begin(), list.canvases().end());
    std::sort(sorted.begin(), sorted.end(),
              [](const Canvas* a, const Canvas* b) { return SortKey(a) < SortKey(b); });
    overlayCanvases = 0;
    // Read before the walk: a change noted while laying out then leaves this stamp behind, and the
    // next Refresh builds again.
    builtChanges = list.interfaceChanges();
    builtWidth = Screen::width();
    builtHeight = Screen::height();
    references.clear();
    for (Canvas* canvas : sorted) references.push_back(canvas->referenceResolution);
    rangeStamps.clear();
    bool settled = true;
    for (Canvas* canvas : sorted) {
        if (!canvas->isActiveAndEnabled()) continue;
        if (layOut) canvas->PlaceOnScreen();
        std::size_t begin = elementList.size();
        rangeStamps.push_back(canvas->contentChanges());
        // `&=` does not short-circuit, so the canvas is still walked and listed after an earlier
        // one proved unsettled.
        settled &= WalkCanvas(*canvas, elementList, layOut);
        ranges.push_back({canvas, begin, elementList.size()});
        if (canvas->renderMode() == RenderMode::ScreenSpaceOverlay) ++overlayCanvases;
    }
    return settled;
}

bool UiDrawList::WalkCanvas(Canvas& canvas, std::vector<UiElement>& into, bool layOut) {
    Transform& root = canvas.transform();
    const LayoutFrame frame{canvas.size(), {0.5f, 0.5f}};
    bool settled = true;
    for (int i = 0; i < root.childCount(); ++i)
        settled &= Walk(&canvas, *root.GetChild(i), nullptr, frame, into, layOut);
    return settled;
}

void UiDrawList::RebuildRange(std::size_t r) {
    CanvasRange& range = ranges[r];
    rangeStamps[r] = range.canvas->contentChanges();
    rangeScratch.clear();
    WalkCanvas(*range.canvas, rangeScratch, true);
    // The old length has to be taken before range.end is overwritten, since the later ranges shift
    // by the difference.
    const std::size_t before = range.end - range.begin;
    const auto first = elementList.begin() + static_cast<std::ptrdiff_t>(range.begin);
    elementList.erase(first, first + static_cast<std::ptrdiff_t>(before));
    elementList.insert(elementList.begin() + static_cast<std::ptrdiff_t>(range.begin), rangeScratch.begin(),
                       rangeScratch.end());
    range.end = range.begin + rangeScratch.size();
    for (std::size_t later = r + 1; later < ranges.size(); ++later) {
        // If the rebuilt range grows from 3 to 5 elements, a following range [3, 7) becomes [5,
        // 9). Subtracting first cannot wrap below zero, as each later range begins at or after the
        // old end of this one.
        ranges[later].begin = ranges[later].begin - before + rangeScratch.size();
        ranges[later].end = ranges[later].end - before + rangeScratch.size();
    }
}

bool UiDrawList::UpToDate(const RenderList& list) const {
    // The change counter is compared before the stored canvas pointers are followed, since a
    // canvas that came or went shows up there.
    if (list.interfaceChanges() != builtChanges || Screen::width() != builtWidth ||
        Screen::height() != builtHeight)
        return false;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i]->referenceResolution != references[i]) return false;
        // Neighbours still in strict order mean the whole list is, so the check needs no new sort.
        if (i > 0 && !(SortKey(sorted[i - 1]) < SortKey(sorted[i]))) return false;
    }
    return true;
}

bool UiDrawList::Refresh(const RenderList& list) {
    if (!UpToDate(list)) {
        Build(list);
        return true;
    }
    // All canvases are placed before the stamps are compared, so a content change made by placing
    // is picked up in this same call.
    for (const CanvasRange& range : ranges) range.canvas->PlaceOnScreen();
    bool rebuilt = false;
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        if (ranges[r].canvas->contentChanges() == rangeStamps[r]) continue;
        // Moves the bounds of later ranges but never adds or removes a range, so the loop index
        // stays good.
        RebuildRange(r);
        rebuilt = true;
    }
#ifdef BV_VALIDATE
    BV_ASSERT(MatchesScene(list),
              "the interface changed without telling its RenderList (RenderList::NoteInterfaceChange)");
#endif
    return rebuilt;
}

#ifdef BV_VALIDATE
bool UiDrawList::MatchesScene(const RenderList& list) const {
    UiDrawList fresh;
    // Collects without laying out, so the check itself does not settle a layout that it should
    // report as stale.
    if (!fresh.Collect(list, false) || fresh.ranges.size() != ranges.size()) return false;
    // Elements destroyed since the build stay listed until the next one; a fresh walk skips them.
    std::size_t at = 0;
    for (const UiElement& element : elementList) {
        if (element.rect->gameObject()->IsDestroyed()) continue;
        if (at == fresh.elementList.size() || !(fresh.elementList[at++] == element)) return false;
    }
    for (std::size_t r = 0; r < ranges.size(); ++r)
        if (fresh.ranges[r].canvas != ranges[r].canvas) return false;
    return at == fresh.elementList.size();
}
#endif

bool UiDrawList::Walk(Canvas* canvas, Transform& node, Button* button, LayoutFrame parent,
                      std::vector<UiElement>& into, bool layOut) {
    GameObject& object = *node.gameObject();
    // A nested canvas stops the walk with its whole subtree, keeping its elements out of the outer
    // canvas's range. True is returned because a skipped subtree has nothing unsettled.
    if (!object.activeSelf() || object.IsDestroyed() || object.GetComponent<Canvas>()) return true;
    RectTransform* rect = object.GetComponent<RectTransform>();
    bool settled = !rect || layOut || rect->IsSyncedIn(parent);
    // Must come before FrameIn and the children, who lay out in the frame this node ends up with.
    if (rect && layOut) rect->SyncIn(parent);
    const LayoutFrame frame = rect ? rect->FrameIn(parent) : LayoutFrame{};
    Button* own = object.GetComponent<Button>();
    // A disabled button does not replace the inherited one, so elements below it still belong to
    // the nearest enabled button above.
    if (own && own->enabled()) button = own;
    Graphic* graphic = object.GetComponent<Graphic>();
    // Pushed before the children are walked, which draws parents beneath them. A node without a
    // RectTransform is never listed, though its children still can be.
    if (rect && (graphic || (button && button == own))) into.push_back({canvas, rect, graphic, button});
    for (int i = 0; i < node.childCount(); ++i)
        settled &= Walk(canvas, *node.GetChild(i), button, frame, into, layOut);
    return settled;
}

const UiElement* UiDrawList::Raycast(Vector2 screenPoint) const {
    for (std::size_t r = overlayCanvases; r-- > 0;) {
        for (std::size_t i = ranges[r].end; i-- > ranges[r].begin;)
            if (Catches(elementList[i], screenPoint)) return &elementList[i];
    }
    // Without a main camera the world-space canvases cannot be hit; the overlay ones were already
    // tested in screen pixels.
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vector2 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).xy();
    // Runs from the last range down to the first one after the overlays: with 5 ranges and 2
    // overlays it visits 4, 3, 2.
    for (std::size_t r = ranges.size(); r-- > overlayCanvases;) {
        for (std::size_t i = ranges[r].end; i-- > ranges[r].begin;)
            if (Catches(elementList[i], world)) return &elementList[i];
    }
    return nullptr;
}

}  // namespace Brisvale::Platform
