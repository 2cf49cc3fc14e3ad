// The windows the backend drives in both scenes: maintenance and update required.
#include "scenes/backend_windows.h"

#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/ui_builder.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::Ref;
using Platform::Vector2;
using Scripts::QEL::GameManager;

namespace {

// Builds two notice windows, both hidden at first, on one shared frame of title, message and two
// caption-and-value rows. The frame hands its empty value labels back through the manager's text
// pair, so the manager can fill them in later. Each public builder then adds its own button to the
// panel and connects it to the manager through a checked reference. In the game scene the manager
// is created first, because the window is bound to it.
const Platform::Color TitleColor(0.35f, 0.2f, 0.1f);
const Platform::Color LineColor(0.2f, 0.2f, 0.25f);

// Holds bare pointers, so the strings must live through the call; the callers pass literals. The
// two captions also serve as name prefixes of the row objects.
struct WindowText {
    const char* title;
    const char* message;
    const char* firstCaption;
    const char* secondCaption;
};

// The shared frame of both windows; returns its panel.
GameObject* CreateNoticeWindow(GameObject* parent, std::string name, Vector2 panelSize,
                               const WindowText& words, GameManager::TextPair& texts, GameObject*& window) {
    // The window goes out through the reference parameter and the panel through the return value:
    // callers put their button on the panel but return the window.
    window = CreateFullPanel(parent, std::move(name), "ui_panel_dark");
    window->SetActive(false);
    GameObject* panel = CreatePanel(window, "Panel", "ui_panel", panelSize, {0, 0});
    // Leaves a margin of 20 on each side: a panel 460 wide gets rows 420 wide.
    const float width = panelSize.x - 40;
    // Heights are measured from the panel's centre. For a height of 440, top is 220, which puts
    // the title at 165 and the message at 90.
    const float top = panelSize.y / 2;
    Platform::Text* title = CreateLabel(panel, "Title", words.title, 44, {width, 70}, {0, top - 55});
    title->bold = true;
    title->color = TitleColor;
    CreateLabel(panel, "Message", words.message, 26, {width, 70}, {0, top - 130})->color = LineColor;
    const std::pair<const char*, float> lines[] = {{words.firstCaption, 0.0f}, {words.secondCaption, -50.0f}};
    // Captions take the left 30 %, the values (date-times) the rest.
    const float captionWidth = width * 0.3f;
    // With a width of 420 the caption takes 126, centred at -147, and the value 294, centred at
    // 63, so the two meet at -84 and fill the row exactly.
    const float valueWidth = width - captionWidth;
    // Runs by the size of `texts`, so `lines` must have an entry for each of its labels.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // For a panel 440 high the rows land at 20 and -30, above the button at -150; a lower
        // panel brings them closer together.
        const float y = top - 200 + lines[i].second;
        CreateLabel(panel, std::string(lines[i].first) + "Caption", lines[i].first, 24, {captionWidth, 44},
                    {(captionWidth - width) / 2, y})
            ->color = LineColor;
        Platform::Text* value = CreateLabel(panel, std::string(lines[i].first) + "Value", "", 24,
                                            {valueWidth, 44}, {(width - valueWidth) / 2, y});
        value->bold = true;
        value->color = LineColor;
        texts[i] = value;
    }
    return panel;
}

}  // namespace

GameObject* CreateServerCheckWindow(GameObject* parent, std::string name, Vector2 panelSize,
                                    GameManager& manager, GameManager::TextPair& texts) {
    GameObject* window = nullptr;
    GameObject* panel = CreateNoticeWindow(
        parent, std::move(name), panelSize,
        {"Maintenance", "The game is being looked after. Please come back later.", "From", "Until"}, texts,
        window);
    Platform::Button* ok =
        CreateButton(panel, "OK", "OK", "ui_button_orange", {200, 80}, {0, -panelSize.y / 2 + 70});
    // The click handler can outlive the manager, so it captures a Ref and tests it at each tap
    // rather than holding the bare reference.
    const Ref<GameManager> owner(&manager);
    Platform::SubscriptionKeeper::Keep(*ok->gameObject(), ok->onClick.Subscribe([owner] {
        if (owner) owner->ServerCheck_Ok();
    }));
    return window;
}

GameObject* CreateVersionCheckWindow(GameObject* parent, std::string name, Vector2 panelSize,
                                     GameManager& manager, GameManager::TextPair& texts) {
    GameObject* window = nullptr;
    GameObject* panel =
        CreateNoticeWindow(parent, std::move(name), panelSize,
                           {"Update required", "A newer version of the game is out. Please update to play.",
                            "Installed", "Required"},
                           texts, window);
    Platform::Button* ok =
        CreateButton(panel, "Update", "Update", "ui_button_green", {220, 80}, {0, -panelSize.y / 2 + 70});
    const Ref<GameManager> owner(&manager);
    // What Subscribe returns is given to the keeper along with the button's object, instead of
    // being dropped at the end of this statement.
    Platform::SubscriptionKeeper::Keep(*ok->gameObject(), ok->onClick.Subscribe([owner] {
        if (owner) owner->VersionCheck_Ok();
    }));
    return window;
}

void AddInGameServerCheck(GameObject* canvas) {
    // Created without a parent, so the manager does not hang under the canvas that holds its
    // window.
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->InGameServerCheck = CreateServerCheckWindow(canvas, "InGameServerCheck", {460, 440}, *manager,
                                                         manager->InGameServerCheckTxt);
}

}  // namespace Brisvale::Scenes
