// The interface elements of every active canvas in drawing order, laid out, with hit-testing by rectangle.
#include "platform/ui_draw_list.h"

#include <algorithm>
#include <tuple>

#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/rect_transform.h"
#include "platform/render_list.h"

namespace Brisvale::Platform {

namespace {

// Object generations are handed out in creation order.
auto SortKey(const Canvas* c) {
    bool world = c->renderMode() == RenderMode::WorldSpace;
    return std::make_tuple(world, world ? c->sortingLayerValue() : 0, c->sortingOrder,
                           c->objectId().generation);
}

bool Catches(const UiElement& e, Vector2 worldPoint) {
    bool byGraphic = e.graphic && e.graphic->raycastTarget && e.graphic->isActiveAndEnabled();
    bool byButton =
        e.button && e.button->gameObject() == e.rect->gameObject() && e.button->isActiveAndEnabled();
    return (byGraphic || byButton) && e.rect->ContainsWorldPoint(worldPoint);
}

}  // namespace

void UiDrawList::Build(const RenderList& list) {
    elementList.clear();
    ranges.clear();
    sorted.assign(list.canvases().begin(), list.canvases().end());
    std::sort(sorted.begin(), sorted.end(),
              [](const Canvas* a, const Canvas* b) { return SortKey(a) < SortKey(b); });
    overlayCanvases = 0;
    for (Canvas* canvas : sorted) {
        if (!canvas->isActiveAndEnabled()) continue;
        canvas->PlaceOnScreen();
        std::size_t begin = elementList.size();
        Transform& root = canvas->transform();
        for (int i = 0; i < root.childCount(); ++i) Walk(canvas, *root.GetChild(i), nullptr);
        ranges.push_back({canvas, begin, elementList.size()});
        if (canvas->renderMode() == RenderMode::ScreenSpaceOverlay) ++overlayCanvases;
    }
}

void UiDrawList::Walk(Canvas* canvas, Transform& node, Button* button) {
    GameObject& object = *node.gameObject();
    if (!object.activeSelf() || object.IsDestroyed() || object.GetComponent<Canvas>()) return;
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect) rect->Sync();
    Button* own = object.GetComponent<Button>();
    if (own && own->enabled()) button = own;
    Graphic* graphic = object.GetComponent<Graphic>();
    if (rect && (graphic || (button && button == own)))
        elementList.push_back({canvas, rect, graphic, button});
    for (int i = 0; i < node.childCount(); ++i) Walk(canvas, *node.GetChild(i), button);
}

const UiElement* UiDrawList::Raycast(Vector2 screenPoint) const {
    for (std::size_t r = overlayCanvases; r-- > 0;) {
        for (std::size_t i = ranges[r].end; i-- > ranges[r].begin;)
            if (Catches(elementList[i], screenPoint)) return &elementList[i];
    }
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vector2 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).xy();
    for (std::size_t r = ranges.size(); r-- > overlayCanvases;) {
        for (std::size_t i = ranges[r].end; i-- > ranges[r].begin;)
            if (Catches(elementList[i], world)) return &elementList[i];
    }
    return nullptr;
}

}  // namespace Brisvale::Platform
