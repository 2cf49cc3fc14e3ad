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

    // Stamps what the draw lists follow. The list's own changes when a canvas is enabled or disabled;
    // each canvas's (Canvas::contentChanges) when something in its tree may change what a draw list
    // holds or how it lays out: an interface component (canvas, rectangle, graphic, button) added,
    // enabled, disabled or destroyed, a rectangle's anchors, pivot or size set to new values, an object
    // moved in or out of the tree or among its siblings. A draw list rebuilds what changed since it was
    // built. Stamps are unique across lists and canvases, so one that takes a freed one's place never
    // matches a stamp a draw list kept.
    uint64_t interfaceChanges() const { return changes; }
    static uint64_t NewStamp();
    // On the current engine's list, when it has one (without a list no draw list exists to go stale):
    // something of the interface changed at `where`.
    static void NoteInterfaceChange(const Transform& where);
    // A transform left `oldParent` for `newParent`, or changed its place among their children.
    static void NoteMove(const Transform* oldParent, const Transform* newParent);

private:
    void NoteChangeAt(const Transform* node);

    std::vector<SpriteRenderer*> sprites;
    std::vector<Canvas*> canvasList;
    uint64_t changes = NewStamp();
};

}  // namespace Brisvale::Platform
