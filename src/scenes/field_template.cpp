// The template of a field: the object a level's sub-level is built on.
#include "scenes/field_template.h"

#include "level/field_board.h"
#include "platform/game_object.h"
#include "scenes/square_template.h"

namespace Brisvale::Scenes {

Platform::GameObject* FieldTemplate() {
    Platform::GameObject* object = Platform::GameObject::Create("FieldBoard");
    auto* board = object->AddComponent<Scripts::Level::FieldBoard>();
    board->squareTemplate = &SquareTemplate;
    board->squareSprite1 = "cell_dark";
    return object;
}

}  // namespace Brisvale::Scenes
