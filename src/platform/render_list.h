// The drawable components of one engine: sprite renderers and canvases that are active and enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine_system.h"
#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Kept by the components themselves (added in OnEnable, removed in OnDisable), so a renderer or the
// event system never searches the scene and a steady frame allocates nothing. Lists are in the order the
// components were enabled; drawing order is decided by whoever walks them.
class RenderList final : public IEngineSystem {
public:
    // The current engine's list, created with the engine's first drawable; null without an engine.
    static RenderList* Current();

    const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites; }
    const std::vector<Canvas*>& canvases() const { return canvasList; }

    void Add(SpriteRenderer* renderer);
    void Remove(SpriteRenderer* renderer);
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

    // Counts what may change the interface's draw list or layout: an interface component (canvas,
    // rectangle, graphic, button) added, enabled, disabled or destroyed, a rectangle's anchors, pivot or
    // size set to new values, an object moved within or into a canvas's tree. A draw list is rebuilt only
    // when the count moved since it was built.
    // Unique across lists, so a list that takes a freed one's place never matches a draw list's stamp.
    uint64_t interfaceChanges() const { return changes; }
    // On the current engine's list, when it has one (without a list no draw list exists to go stale).
    static void NoteInterfaceChange();
    // A transform left `oldParent` for `newParent`, or changed its place among their children: a change
    // when either is inside the tree of an enabled canvas.
    static void NoteMove(const Transform* oldParent, const Transform* newParent);

private:
    bool UnderCanvas(const Transform* node) const;

    std::vector<SpriteRenderer*> sprites;
    std::vector<Canvas*> canvasList;
    uint64_t changes = NewStamp();
    static uint64_t NewStamp();
};

}  // namespace Brisvale::Platform
