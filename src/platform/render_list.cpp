// The drawable components of one engine: sprite renderers and canvases that are active and enabled.
#include "platform/render_list.h"

#include <algorithm>

#include "platform/engine.h"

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
}
void RenderList::Remove(Canvas* canvas) {
    std::erase(canvasList, canvas);
}

}  // namespace Brisvale::Platform
