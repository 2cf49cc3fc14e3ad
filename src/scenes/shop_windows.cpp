// The economy's windows: the gem shop's packs and gift video, the life shop's refill and gift video,
// the boost shop's product, and the reward pop-up, wired to the window controller.
#include "scenes/shop_windows.h"

#include <cstdio>
#include <functional>
#include <string>

#include "core/init_script.h"
#include "gui/animation_event_manager.h"
#include "gui/balance_label.h"
#include "gui/boost_shop.h"
#include "gui/gui_utils.h"
#include "gui/life_shop.h"
#include "gui/lifes_add_counter.h"
#include "gui/menu_reference.h"
#include "gui/shop_catalogue.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/ui_builder.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::Ref;
using Platform::Vector2;
using Scripts::GUI::AnimationEventManager;
using Scripts::GUI::MenuReference;

namespace {

const Platform::Color InkColor(0.35f, 0.2f, 0.1f);

// Expects a window with a child named "Panel"; the result is used without a null check.
GameObject* PanelOf(GameObject* window) {
    return window->transform().Find("Panel")->gameObject();
}

using Action = std::function<void(AnimationEventManager& controller, GameObject& button)>;

// A button that calls `action` on the window's controller with itself.
Platform::Button* ControllerButton(GameObject* window, GameObject* parent, std::string name,
                                   std::string label, std::string_view sprite, Vector2 size, Vector2 position,
                                   Action action) {
    // The controller is taken from `window` and not searched for among the parents, so `parent`
    // may be any group inside the window. The button is handed to the action because BuyLife needs
    // to know which object was pressed.
    Platform::Button* button =
        CreateButton(parent, std::move(name), std::move(label), sprite, size, position);
    Ref<AnimationEventManager> controller = window->GetComponent<AnimationEventManager>();
    Ref<GameObject> self = button->gameObject();
    Platform::SubscriptionKeeper::Keep(
        *button->gameObject(), button->onClick.Subscribe([controller, self, action = std::move(action)] {
            // Both references are tested at the moment of the click, so a click is dropped once
            // the controller or the button is gone.
            if (controller && self) action(*controller, *self);
        }));
    return button;
}

// Centres the button 30 units in from the panel's top right corner. For the 500 by 880 gem shop
// that is (220, 410), and the 64 wide button sticks out 2 units over both edges.
void AddCloseButton(GameObject* window, Vector2 panelSize) {
    ControllerButton(window, PanelOf(window), "Close", "X", "ui_button_red", {64, 64},
                     {panelSize.x / 2 - 30, panelSize.y / 2 - 30},
                     [](AnimationEventManager& controller, GameObject&) { controller.CloseMenu(); });
}

// Returns the label so that colouring can wrap its creation inside an assignment.
Platform::Text* Ink(Platform::Text* label) {
    label->color = InkColor;
    return label;
}

// Rounds to two decimals and always writes both, so 1.5 becomes "$ 1.50". Text longer than the
// buffer would be cut off, not written past its end.
std::string Dollars(float price) {
    char text[32];
    std::snprintf(text, sizeof text, "$ %.2f", static_cast<double>(price));
    return text;
}

// A pack button whose caption is two lines: what it gives and its price.
void AddPack(GameObject* window, std::string name, std::string gives, float price, Vector2 size, Vector2 at) {
    // The name is copied before it is moved into the button, since it has two uses: it names the
    // object, and it is the product key passed to Buy. Renaming a pack therefore changes what is
    // bought.
    const std::string pack = name;
    Platform::Button* button =
        ControllerButton(window, PanelOf(window), std::move(name), "", "ui_button_blue", size, at,
                         [pack](AnimationEventManager& controller, GameObject&) { controller.Buy(pack); });
    // Has to be worked out before `gives` is moved into the label. Two lines at size 20 take about
    // 40 of the box's 50 units, while at size 26 they would need 52.
    const bool twoLines = gives.find('\n') != std::string::npos;
    CreateLabel(button->gameObject(), "Count", std::move(gives), twoLines ? 20 : 26, {size.x - 10, 50},
                {0, 14})
        ->bold = true;
    CreateLabel(button->gameObject(), "Price", Dollars(price), 22, {size.x - 10, 30}, {0, -28});
}

// The gift video button; its "Timer" label shows the gift's cool-down or "Free".
void AddGiftVideo(GameObject* window, GameObject* parent, std::string gift, Vector2 size, Vector2 at) {
    // Both shops with a gift use the same ShowAds call, as does the continue offer, so the
    // controller has to tell the gifts apart by the window.
    Platform::Button* video =
        ControllerButton(window, parent, "Video", "", "ui_button_green", size, at,
                         [](AnimationEventManager& controller, GameObject&) { controller.ShowAds(); });
    CreateLabel(video->gameObject(), "Gift", std::move(gift), 26, {size.x - 20, 36}, {0, 16})->bold = true;
    // The label starts empty and no pointer to it is stored here, so its name has to stay "Timer"
    // for it to be found.
    CreateLabel(video->gameObject(), "Timer", "", 22, {size.x - 20, 30}, {0, -20});
}

GameObject* CreateGemsShop(GameObject* canvas) {
    const Vector2 size{500, 880};
    GameObject* window = CreateWindow(canvas, "GemsShop", "Gems", size);
    GameObject* panel = PanelOf(window);
    AddCloseButton(window, size);
    AddGiftVideo(window, panel, "Watch a video: 5 gems", {440, 80}, {0, 265});

    const Scripts::GUI::ShopCatalogue& catalogue = Scripts::GUI::ShopCatalogue::Get();
    const Vector2 packSize{215, 92};
    // Up to six packs in two columns, row by row. The integer division gives the row: i = 3 falls
    // in row 1, so it stands at x 112, y 60. The rows lie at 160, 60 and -40, and any further
    // products are not shown.
    for (std::size_t i = 0; i < catalogue.gemsProducts.size() && i < 6; ++i) {
        const float x = i % 2 == 0 ? -112.0f : 112.0f;
        const float y = 160 - static_cast<float>(i / 2) * 100;
        AddPack(window, "Pack" + std::to_string(i + 1),
                std::to_string(catalogue.gemsProducts[i].count) + " gems", catalogue.gemsProducts[i].price,
                packSize, {x, y});
    }
    // Up to four packages in two rows, at -145 and -245. They are named Pack7 to Pack10 even if
    // the catalogue holds fewer than six gem products, because the name is the key for Buy and
    // must not shift with the length of the first list.
    for (std::size_t j = 0; j < catalogue.packageProducts.size() && j < 4; ++j) {
        const auto& package = catalogue.packageProducts[j];
        const float x = j % 2 == 0 ? -112.0f : 112.0f;
        const float y = -145 - static_cast<float>(j / 2) * 100;
        AddPack(
            window, "Pack" + std::to_string(7 + j),
            std::to_string(package.count_01) + " gems\n+" + std::to_string(package.count_02) + " every boost",
            package.price, packSize, {x, y});
    }
    // This button uses "No_AD" as its key for Buy, outside the Pack numbering, and takes the full
    // width below both grids.
    AddPack(window, "No_AD", "No more ads", catalogue.noadProductPrice, {440, 80}, {0, -355});
    return window;
}

GameObject* CreateLiveShop(GameObject* canvas) {
    const Vector2 size{460, 560};
    GameObject* window = CreateWindow(canvas, "LiveShop", "No lives left", size);
    GameObject* panel = PanelOf(window);
    AddCloseButton(window, size);
    auto* shop = window->AddComponent<Scripts::GUI::LifeShop>();
    // The window's own title is handed to LifeShop, so "No lives left" is only the starting text
    // and the shop can replace it.
    shop->titleText = panel->transform().Find("Title")->GetComponent<Platform::Text>();
    CreatePanel(panel, "Heart", "ui_heart", {72, 72}, {-80, 110});
    shop->livesText = Ink(CreateLabel(panel, "Lives", "", 44, {160, 72}, {40, 110}));
    shop->livesText->bold = true;
    shop->timerText = Ink(CreateLabel(panel, "Timer", "", 30, {400, 50}, {0, 40}));

    // The refill and the gift video share this group. It has no controller of its own, which is
    // why the window is passed to the button helpers separately.
    GameObject* buttons = GameObject::Create("Buttons", panel);
    Platform::Button* refill = ControllerButton(
        window, buttons, "BuyLife", "", "ui_button_orange", {340, 90}, {0, -60},
        [](AnimationEventManager& controller, GameObject& button) { controller.BuyLife(button); });
    // Caption, price and gem are separate labels and pictures on a button whose own label is
    // empty, so the shop can change the price through priceText and leave the rest alone.
    CreateLabel(refill->gameObject(), "Caption", "Refill", 32, {200, 60}, {-50, 0})->bold = true;
    CreatePanel(refill->gameObject(), "Gem", "ui_gem", {40, 40}, {120, 0});
    shop->priceText = CreateLabel(refill->gameObject(), "Price", "", 30, {60, 60}, {80, 0});
    shop->priceText->bold = true;

    AddGiftVideo(window, buttons, "Free refill: a video", {340, 90}, {0, -170});
    return window;
}

GameObject* CreateBoostShop(GameObject* canvas) {
    const Vector2 size{460, 480};
    GameObject* window = CreateWindow(canvas, "BoostShop", "Boost", size);
    GameObject* panel = PanelOf(window);
    AddCloseButton(window, size);
    auto* shop = window->AddComponent<Scripts::GUI::BoostShop>();
    // The title shows the product's name once the shop has one; "Boost" is what it says until
    // then.
    shop->nameText = panel->transform().Find("Title")->GetComponent<Platform::Text>();
    shop->descriptionText = Ink(CreateLabel(panel, "Description", "", 28, {400, 130}, {0, 60}));
    Platform::Button* buy = CreateButton(panel, "Buy", "", "ui_button_green", {300, 100}, {0, -110});
    // The purchase goes straight to the BoostShop component and not through the window controller
    // as the other buttons do, because BoostShop holds the chosen product. Both references are
    // tested at each click.
    Ref<Scripts::GUI::BoostShop> owner = shop;
    Ref<GameObject> buyObject = buy->gameObject();
    Platform::SubscriptionKeeper::Keep(*buy->gameObject(), buy->onClick.Subscribe([owner, buyObject] {
        if (owner && buyObject) owner->BuyBoost(*buyObject);
    }));
    // Count and Price start empty and are not stored in fields of the shop. It gets only the
    // button, so keep the names of these children when changing the layout.
    CreateLabel(buy->gameObject(), "Count", "", 34, {100, 60}, {-90, 0})->bold = true;
    CreatePanel(buy->gameObject(), "Gem", "ui_gem", {44, 44}, {100, 0});
    CreateLabel(buy->gameObject(), "Price", "", 34, {90, 60}, {35, 0})->bold = true;
    shop->buyButton = buy->gameObject();
    return window;
}

GameObject* CreateRewardPopup(GameObject* canvas) {
    const Vector2 size{380, 340};
    GameObject* window = CreateWindow(canvas, "Reward", "Reward!", size);
    GameObject* panel = PanelOf(window);
    // The gem and heart pictures share one spot and both start hidden; showing the one that
    // matches the reward is left to the code that opens the window. They hang directly under the
    // window, not under its panel.
    CreatePanel(window, "Picturegems", "ui_gem", {110, 110}, {0, 50})->SetActive(false);
    CreatePanel(window, "Picturelifes", "ui_heart", {110, 110}, {0, 50})->SetActive(false);
    ControllerButton(window, panel, "Ok", "OK", "ui_button_green", {180, 80}, {0, -110},
                     [](AnimationEventManager& controller, GameObject&) { controller.CloseMenu(); });
    return window;
}

// Attaches a BalanceLabel set to the chosen balance, which is what fills the empty text. The label
// is returned so that the caller can set its colour.
Platform::Text* Balance(GameObject* bar, std::string name, Scripts::GUI::BalanceLabel::Balance balance,
                        Vector2 at) {
    Platform::Text* label = CreateLabel(bar, std::move(name), "", 34, {90, 60}, at);
    label->bold = true;
    label->gameObject()->AddComponent<Scripts::GUI::BalanceLabel>()->balance = balance;
    return label;
}

}  // namespace

// Builds the bar under the map object, so it shows and hides with the map. The shops do not have
// to exist yet, because the plus buttons look up their targets when they are clicked.
void CreateEconomyBar(GameObject* map, Scripts::GUI::LIFESAddCounter& lifeClock) {
    using Scripts::GUI::BalanceLabel;
    GameObject* bar = CreatePanel(map, "EconomyBar", "ui_panel", {520, 80}, {0, 440});
    CreatePanel(bar, "Heart", "ui_heart", {52, 52}, {-220, 0});
    Balance(bar, "Lifes", BalanceLabel::Balance::Lifes, {-165, 0})->color = InkColor;
    Platform::Text* timer = CreateLabel(bar, "LifeTimer", "", 26, {110, 50}, {-80, 0});
    timer->color = InkColor;
    // The life clock gets its label here, so it has nothing to write to until this function has
    // run.
    lifeClock.label = timer;
    Platform::Button* moreLifes = CreateButton(bar, "MoreLifes", "+", "ui_button_green", {50, 50}, {-5, 0});
    // The singleton is read at each click and nothing is captured, so the button follows whichever
    // instance exists then and does nothing when there is none.
    Platform::SubscriptionKeeper::Keep(*moreLifes->gameObject(), moreLifes->onClick.Subscribe([] {
        if (Scripts::GUI::GUIUtils::THIS) Scripts::GUI::GUIUtils::THIS->BuyLifeShop();
    }));
    CreatePanel(bar, "Gem", "ui_gem", {52, 52}, {90, 0});
    Balance(bar, "Gems", BalanceLabel::Balance::Gems, {155, 0})->color = InkColor;
    // Centred at 225 and 50 wide, it ends at 250, which is 10 units inside the right edge of the
    // 520 wide bar.
    Platform::Button* moreGems = CreateButton(bar, "MoreGems", "+", "ui_button_green", {50, 50}, {225, 0});
    Platform::SubscriptionKeeper::Keep(*moreGems->gameObject(), moreGems->onClick.Subscribe([] {
        if (MenuReference::THIS) MenuReference::THIS->OpenWindow(MenuReference::THIS->GemsShop, "GemsShop");
    }));
}

// Fills the four fields that OpenWindow calls and the bar's gem button rely on. The windows become
// children of the canvas in this order, with the reward pop-up last.
void CreateShopWindows(GameObject* canvas, MenuReference& menus) {
    menus.GemsShop = CreateGemsShop(canvas);
    menus.LiveShop = CreateLiveShop(canvas);
    menus.BoostShop = CreateBoostShop(canvas);
    menus.Reward = CreateRewardPopup(canvas);
}

}  // namespace Brisvale::Scenes
