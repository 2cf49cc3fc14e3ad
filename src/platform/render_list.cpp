// The drawable components of one engine: sprite renderers and canvases that are active and enabled.
#include "platform/render_list.h"

#include <algorithm>
#include <atomic>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/transform.h"

namespace Brisvale::Platform {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

RenderList* RenderList::Current() {
    return Engine::CurrentSystem<RenderList>();
}

void RenderList::Add(SpriteRenderer* renderer) {
    AddOnce(sprites, renderer);
}
void RenderList::Remove(SpriteRenderer* renderer) {
    std::erase(sprites, renderer);
}
void RenderList::Add(Canvas* canvas) {
    AddOnce(canvasList, canvas);
    changes = NewStamp();
}
void RenderList::Remove(Canvas* canvas) {
    std::erase(canvasList, canvas);
    changes = NewStamp();
}

uint64_t RenderList::NewStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void RenderList::NoteInterfaceChange(const Transform& where) {
    if (RenderList* list = Engine::FindSystem<RenderList>()) list->NoteChangeAt(&where);
}

void RenderList::NoteMove(const Transform* oldParent, const Transform* newParent) {
    if (RenderList* list = Engine::FindSystem<RenderList>()) {
        list->NoteChangeAt(oldParent);
        if (newParent != oldParent) list->NoteChangeAt(newParent);
    }
}

// The canvas whose walk reaches `node` is the nearest canvas at or above it; when that one is disabled
// (not listed) the walk reaches nothing there, and enabling it is a change of its own. Pieces move
// between pools and the board all the time, far from any canvas: they cost nothing here.
void RenderList::NoteChangeAt(const Transform* node) {
    for (; node; node = node->parent())
        for (Canvas* canvas : canvasList)
            if (&canvas->transform() == node) {
                canvas->contentStamp = NewStamp();
                return;
            }
}

}  // namespace Brisvale::Platform
