// The template of a field: the object a level's sub-level is built on.
#pragma once

#include "platform/platform_types.h"

namespace Brisvale::Scenes {

Platform::GameObject* FieldTemplate();

}  // namespace Brisvale::Scenes
