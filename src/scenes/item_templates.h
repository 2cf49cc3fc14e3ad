// The piece templates of the object pool: the plain piece, the special kinds, the five-second pickup and
// the pooled effects of destruction.
#pragma once

#include "platform/platform_types.h"

namespace Brisvale::Scenes {

// Registers every piece and effect template with the object pool under the names the pool settings
// ("Scriptable/PoolSettings") give; call it before a scene with a pool is built.
void RegisterItemTemplates();

// The plain coloured piece, returned inactive: its components wake when the pool hands it out.
Platform::GameObject* ItemTemplate();

}  // namespace Brisvale::Scenes
