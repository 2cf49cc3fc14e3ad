// The scene "main": the title screen in its portrait and landscape layouts, with the consent gate,
// the play button and its loading bar, the promotion banner and the backend's windows.
#include "scenes/main_scene.h"

#include "ads/gpgs_manager.h"
#include "backend/game_manager.h"
#include "backend/gm_main.h"
#include "backend/korean_object_check.h"
#include "backend/privacy.h"
#include "backend/qel_manager.h"
#include "backend/self_ad.h"
#include "core/game_loop_check_manager.h"
#include "gui/orientation_layout.h"
#include "gui/sound_base.h"
#include "localization/localization_manager.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/backend_windows.h"
#include "scenes/ui_builder.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::Ref;
using Platform::Vector2;
using Scripts::QEL::GameManager;
using Scripts::QEL::GMMain;

namespace {

// Addresses the title screen opens (configuration).
constexpr const char* TermsOfServiceUrl = "https://brisvale.example/terms";
constexpr const char* PrivacyPolicyUrl = "https://brisvale.example/privacy";
constexpr const char* StorePageUrl = "https://brisvale.example/store/brisvale";

const Platform::Color DarkText(0.25f, 0.18f, 0.12f);

// Where a layout puts its pieces, in canvas units from the centre.
struct TitlePlaces {
    Vector2 title;
    Vector2 banner;
    // Start and consent hold equal values in both layouts, because the consent panel takes the
    // place of the play group until the terms are accepted. Move them together.
    Vector2 start;
    Vector2 consent;
    Vector2 community;
    Vector2 version;
    // A width and height, not a place like the others: it sizes the panels of the server check and
    // version check windows. 470 fits within the 540 units of a portrait canvas.
    Vector2 windowPanel;
};

// Portrait canvases are 540 units wide; landscape ones 960 high and as wide as the window allows.
constexpr TitlePlaces PortraitPlaces{{0, 300},  {0, 110},  {0, -150}, {0, -150},
                                     {0, -330}, {0, -440}, {470, 460}};
// Reading matter stands on the left and controls on the right. The 600 wide title centred at -380
// reaches out to -680, so the canvas needs 1360 units of width to show its whole box.
constexpr TitlePlaces LandscapePlaces{{-380, 200},  {-380, -60}, {380, 0},  {380, 0},
                                      {-380, -250}, {0, -440},   {700, 440}};

// The consent panel's link buttons carry longer words than a play button.
Platform::Button* SmallCaption(Platform::Button* button) {
    // A button without a "Text" child is left as it is. The button is returned so that the call
    // can wrap CreateButton inside another call.
    if (Platform::Transform* caption = button->transform().Find("Text"))
        caption->gameObject()->GetComponent<Platform::Text>()->fontSize = 24;
    return button;
}

// Runs `action` on a click only while `target` still exists. The callers capture plain pointers in
// their actions, which is sound only if the pointer is the very component passed as `target` or
// something that lives at least as long.
template <class Action>
void OnClick(Platform::Button* button, Platform::Component& target, Action action) {
    Ref<Platform::Component> owner(&target);
    Platform::SubscriptionKeeper::Keep(*button->gameObject(), button->onClick.Subscribe([owner, action] {
        if (owner) action();
    }));
}

void CreatePromotion(GameObject* layout, Vector2 place) {
    // The banner starts hidden, and the SelfAD component goes on the layout instead of the banner.
    // On the banner it would be inactive along with it and could not be the one to show it.
    GameObject* banner = CreatePanel(layout, "SelfAD", "ui_panel", {440, 120}, place);
    banner->SetActive(false);
    auto* promotion = layout->AddComponent<Scripts::QEL::SelfAD>();
    // The three lists run in parallel: entry 0 of the names, pictures and addresses describes one
    // promotion, entry 1 the next. Add or remove entries in all three together.
    promotion->MySelfADName = {"Brisvale Tiles", "Brisvale Gardens"};
    promotion->MySelfADImg = {"ui_gem", "ui_star"};
    promotion->MySelfADURL = {"https://brisvale.example/store/tiles",
                              "https://brisvale.example/store/gardens"};
    promotion->AD = banner;
    promotion->ADImg =
        CreatePanel(banner, "ADImg", "ui_gem", {80, 80}, {-160, 0})->GetComponent<Platform::Image>();
    Platform::Text* line =
        CreateLabel(banner, "Text", "More puzzles from our studio", 26, {300, 90}, {50, 0});
    line->color = DarkText;
    // The whole banner panel acts as the button, so a click on its picture or its text counts too.
    auto* button = banner->AddComponent<Platform::Button>();
    Scripts::QEL::SelfAD* target = promotion;
    OnClick(button, *promotion, [target] { target->Button_Click(); });
}

// The play button group: play, the sign-in indicator and the loading bar under it.
GameObject* CreateStart(GameObject* layout, Vector2 place, GMMain& title, int element) {
    // Registers its pieces with the title controller under `element`, 0 for portrait and 1 for
    // landscape. The controller thus holds both layouts' buttons, indicators and bars and can
    // update them side by side.
    GameObject* group = GameObject::Create("BtnStart", layout);
    Platform::RectTransform::Of(*group).SetAnchoredPosition(place);
    Platform::Button* play =
        CreateButton(group, "Play", Scripts::Localization::LocalizationManager::GetText(611, "Play"),
                     "ui_button_green", {280, 110}, {0, 40});
    GMMain* target = &title;
    OnClick(play, title, [target] { target->Click_PlayBtn(); });
    title.StartButton[element] = play;

    Platform::Text* signingIn = CreateLabel(group, "Loading", "Signing in...", 28, {400, 44}, {0, -50});
    signingIn->gameObject()->SetActive(false);
    title.Loading[element] = signingIn->gameObject();

    GameObject* bar = CreatePanel(group, "StatsBar", "ui_bar_back", {400, 36}, {0, -100});
    // The fill is 392 by 28 inside a back of 400 by 36, which leaves a border of 4 units on every
    // side.
    auto* fill = CreatePanel(bar, "Fill", "ui_bar_fill", {392, 28}, {0, 0})->GetComponent<Platform::Image>();
    // The fill amount only has an effect on an image of type Filled. With another type the bar
    // would show at full length whatever the progress.
    fill->type = Platform::ImageType::Filled;
    fill->fillMethod = Platform::FillMethod::Horizontal;
    title.StatsBarImg[element] = fill;
    return group;
}

void CreateConsent(GameObject* layout, Vector2 place, GameObject* start) {
    GameObject* panel = CreatePanel(layout, "Privacy", "ui_panel", {480, 360}, place);
    // Inactive until wired: the gate decides in its OnEnable.
    panel->SetActive(false);
    Platform::Text* message =
        CreateLabel(panel, "Text", "To play, please accept our terms of service and our privacy policy.", 26,
                    {420, 100}, {0, 110});
    message->color = DarkText;
    auto* privacy = panel->AddComponent<Scripts::QEL::Privacy>();
    // The field names do not match the contents word for word: _privacyServerUrl takes the terms
    // of service, opened by PrivactService_Open, and _privacyPersonUrl the privacy policy, opened
    // by PrivacyPerson_Open.
    privacy->_privacyServerUrl = TermsOfServiceUrl;
    privacy->_privacyPersonUrl = PrivacyPolicyUrl;
    privacy->BtnStart = start;
    Scripts::QEL::Privacy* target = privacy;
    OnClick(CreateButton(panel, "Terms", "Terms of service", "ui_button_blue", {200, 70}, {-105, 10}),
            *privacy, [target] { target->PrivactService_Open(); });
    OnClick(SmallCaption(CreateButton(panel, "PrivacyPolicy", "Privacy policy", "ui_button_blue", {200, 70},
                                      {105, 10})),
            *privacy, [target] { target->PrivacyPerson_Open(); });
    OnClick(CreateButton(panel, "AgreeAll", "Accept all", "ui_button_green", {300, 90}, {0, -110}), *privacy,
            [target] { target->AllAgree_OK(); });
    // The play group is hidden before the panel is activated, so the gate's OnEnable has the last
    // word. In the other order this line would hide a play group that the gate had just shown to a
    // player who accepted earlier.
    start->SetActive(false);
    panel->SetActive(true);
}

// Builds one complete title screen. The start group has to come before the consent panel, which
// keeps a pointer to it and hides it. The two backend windows come last, after everything else in
// the layout's order of children.
GameObject* CreateLayout(GameObject* canvas, const char* name, const TitlePlaces& places, int element,
                         GMMain& title, GameManager& manager) {
    GameObject* layout = GameObject::Create(name, canvas);
    Platform::RectTransform::Of(*layout).Stretch();
    CreateFullPanel(layout, "Background", "ui_panel_dark");
    Platform::Text* heading = CreateLabel(layout, "Title", "Brisvale", 110, {600, 160}, places.title);
    heading->bold = true;
    CreatePromotion(layout, places.banner);
    GameObject* start = CreateStart(layout, places.start, title, element);
    CreateConsent(layout, places.consent, start);
    Platform::Text* community = CreateLabel(layout, "Cafe", "공식 카페", 28, {300, 44}, places.community);
    community->gameObject()->AddComponent<Scripts::QEL::KoreanObjectCheck>();
    // Created empty; the title controller gets the label in the slot of this layout and can fill
    // in the text.
    title.GameVersioinTxt[element] = CreateLabel(layout, "Version", "", 24, {300, 40}, places.version);

    // Element 0 is the portrait layout, which fills the manager's V_ fields; element 1 fills the
    // H_ fields. A wrong index would overwrite the other layout's windows and leave its own fields
    // unset.
    const bool portrait = element == 0;
    GameObject* serverCheck = CreateServerCheckWindow(
        layout, portrait ? "V_IntroServerCheck" : "H_IntroServerCheck", places.windowPanel, manager,
        portrait ? manager.V_IntroServerCheckTxt : manager.H_IntroServerCheckTxt);
    GameObject* versionCheck =
        CreateVersionCheckWindow(layout, portrait ? "V_VersionCheck" : "H_VersionCheck", places.windowPanel,
                                 manager, portrait ? manager.V_VersionCheckTxt : manager.H_VersionCheckTxt);
    (portrait ? manager.V_IntroServerCheck : manager.H_IntroServerCheck) = serverCheck;
    (portrait ? manager.V_VersionCheck : manager.H_VersionCheck) = versionCheck;
    return layout;
}

}  // namespace

// Puts the managers in place first, then builds both layouts whatever the current orientation, and
// activates the title controller last. OrientationLayout gets the two layouts to choose between.
void BuildMainScene() {
    using Scripts::Localization::LocalizationManager;
    // Has to come before the layouts, because CreateStart already looks up the caption of the play
    // button while building.
    GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    Platform::Engine::Current().GetOrAddSystem<Platform::EventSystem>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>();
    GameObject::Create("GameLoopCheckManager")->AddComponent<Scripts::Core::GameLoopCheckManager>();
    GameObject::Create("SoundBase")->AddComponent<Scripts::GUI::SoundBase>();
    // The manager may already exist when this scene is built again, for example after a return
    // from the game. The check keeps the existing one and avoids a second.
    if (!Scripts::QEL::QELManager::Instance)
        GameObject::Create("QELManager")->AddComponent<Scripts::QEL::QELManager>();
    GameObject::Create("GPGSManager")->AddComponent<Scripts::AdsEvents::GPGSManager>();

    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->_upgradeURL = StorePageUrl;
    // Created inactive so its Awake runs once every window it drives is in place.
    GameObject* titleObject = GameObject::Create("GMMain");
    titleObject->SetActive(false);
    auto* title = titleObject->AddComponent<GMMain>();

    GameObject* canvas = CreateCanvas("Canvas", 0);
    auto* layouts = canvas->AddComponent<Scripts::GUI::OrientationLayout>();
    // The 0 and 1 passed here are the indices into the title controller's arrays, so each layout
    // must keep its own number.
    layouts->portrait = CreateLayout(canvas, "Portrait", PortraitPlaces, 0, *title, *manager);
    layouts->landscape = CreateLayout(canvas, "Landscape", LandscapePlaces, 1, *title, *manager);
    titleObject->SetActive(true);
}

}  // namespace Brisvale::Scenes
