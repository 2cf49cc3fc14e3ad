// The template of a field: the object a level's sub-level is built on.
#pragma once

namespace Brisvale::Platform {
class GameObject;
}

namespace Brisvale::Scenes {

Platform::GameObject* FieldTemplate();

}  // namespace Brisvale::Scenes
