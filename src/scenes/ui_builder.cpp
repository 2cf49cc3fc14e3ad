// Builders of the interface pieces the scenes are made of: canvases, panels, labels and buttons.
#include "scenes/ui_builder.h"

#include "gui/animation_event_manager.h"
#include "gui/counter_.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vector2;

namespace {

// Gives the object's rectangle its size and its offset from the anchor. The panels and labels of
// fixed size go through here, while a stretched panel takes its extent from its parent instead.
void Place(GameObject& object, Vector2 size, Vector2 position) {
    RectTransform& rect = RectTransform::Of(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

// The sprite is drawn as Sliced, which keeps its borders at their own thickness while the middle
// stretches, so one small sprite can fill a button as well as a whole window.
Platform::Image* AddImage(GameObject& object, std::string_view sprite) {
    auto* image = object.AddComponent<Platform::Image>();
    image->SetSprite(sprite);
    image->type = Platform::ImageType::Sliced;
    return image;
}

}  // namespace

GameObject* CreateCanvas(std::string name, int sortingOrder) {
    GameObject* object = GameObject::Create(std::move(name));
    object->AddComponent<Platform::Canvas>()->sortingOrder = sortingOrder;
    RectTransform::Of(*object);
    return object;
}

GameObject* CreateFullPanel(GameObject* parent, std::string name, std::string_view sprite) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    RectTransform::Of(*object).Stretch();
    AddImage(*object, sprite);
    return object;
}

GameObject* CreatePanel(GameObject* parent, std::string name, std::string_view sprite, Vector2 size,
                        Vector2 position) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    Place(*object, size, position);
    AddImage(*object, sprite);
    return object;
}

Platform::Text* CreateLabel(GameObject* parent, std::string name, std::string text, int fontSize,
                            Vector2 size, Vector2 position) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    Place(*object, size, position);
    auto* label = object->AddComponent<Platform::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = Platform::TextAnchor::MiddleCenter;
    return label;
}

// Builds on CreateLabel, then hands the label to a Counter_ on the same object. The text starts
// empty because the counter fills it, and `name` decides what it shows, so renaming the object
// changes or breaks the display.
Platform::Text* CreateCounter(GameObject* parent, std::string name, int fontSize, Vector2 size,
                              Vector2 position, Platform::Color color) {
    Platform::Text* label = CreateLabel(parent, std::move(name), "", fontSize, size, position);
    label->color = color;
    label->gameObject()->AddComponent<Scripts::GUI::Counter_>()->text = label;
    return label;
}

// The image and the button share one object, and the caption is a child named "Text" with the same
// size, centred on it.
Platform::Button* CreateButton(GameObject* parent, std::string name, std::string label,
                               std::string_view sprite, Vector2 size, Vector2 position) {
    GameObject* object = CreatePanel(parent, std::move(name), sprite, size, position);
    auto* button = object->AddComponent<Platform::Button>();
    Platform::Text* caption = CreateLabel(object, "Text", std::move(label), 36, size, {0, 0});
    caption->bold = true;
    return button;
}

GameObject* CreateWindow(GameObject* canvas, std::string name, std::string title, Vector2 panelSize) {
    GameObject* window = CreateFullPanel(canvas, std::move(name), "ui_panel_dark");
    // Must come before the components are added: on an inactive object they do not start until the
    // window is first opened.
    window->SetActive(false);
    window->AddComponent<Scripts::GUI::AnimationEventManager>();
    GameObject* panel = CreatePanel(window, "Panel", "ui_panel", panelSize, {0, 40});
    // The title is placed from the panel's centre. With the default 460 by 420 panel it is 420
    // wide and sits 420 / 2 - 80 = 130 units up; being 90 high, it ends 35 units below the top
    // edge.
    CreateLabel(panel, "Title", std::move(title), 48, {panelSize.x - 40, 90}, {0, panelSize.y / 2 - 80})
        ->color = Platform::Color(0.35f, 0.2f, 0.1f);
    return window;
}

}  // namespace Brisvale::Scenes
