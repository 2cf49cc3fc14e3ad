// The windows of a level's start and end: the level start window, the start banner, the continue
// offer, the lost and won windows with their banners, and the two pause menus.
#include "scenes/level_windows.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/pre_failed.h"
#include "gui/ad_add_num.h"
#include "gui/animation_event_manager.h"
#include "gui/menu_reference.h"
#include "gui/menu_target_icon.h"
#include "localization/localization_manager.h"
#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/ui_builder.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::Vector2;
using Scripts::GUI::AnimationEventManager;
using Scripts::GUI::MenuReference;
using Scripts::Localization::LocalizationManager;

namespace {

constexpr Platform::Color TitleColor{0.35f, 0.2f, 0.1f};
constexpr Platform::Color TextColor{0.25f, 0.15f, 0.08f};
constexpr Vector2 PanelSize{460, 520};
constexpr Vector2 ButtonSize{200, 84};
constexpr float PrePlaySeconds = 1.5f;
// The clip is longer than its hold, so the WaitForGiveUp event at 0.5 s comes before OnFinished at
// 1 s. Keep FailedHold below this length.
constexpr float FailedClipSeconds = 1;
constexpr float FailedHold = 0.5f;
// As with the failed clip, the hold has to fall inside the clip: WaitForPause at 0.3 s, then
// OnFinished at 0.6 s.
constexpr float PauseClipSeconds = 0.6f;
constexpr float PauseHold = 0.3f;
constexpr float EndClipSeconds = 0.5f;

// The text is looked up while a window is being built and then stored in its label, so the
// language has to be settled before the windows are created.
std::string Text(int id, const char* english) {
    return LocalizationManager::GetText(id, english);
}

// A timed clip of one state whose events call the window controller.
void AddClip(GameObject& window, const char* clip, float length,
             std::vector<Platform::AnimationClip::Event> events) {
    // Builds a controller with a single state named after its clip and puts a new Animator on the
    // window, so call it once per window. Event times count in seconds from the clip's start and
    // should not exceed `length`; the callers place OnFinished exactly at the end.
    Platform::AnimatorController::Description description;
    description.name = window.name();
    Platform::AnimatorController::State state;
    state.name = clip;
    state.clip.name = clip;
    state.clip.length = length;
    state.clip.events = std::move(events);
    description.states.push_back(std::move(state));
    window.AddComponent<Platform::Animator>()->SetController(
        Platform::AnimatorController::Create(std::move(description), window.name()));
}

Platform::Text* AddLabel(GameObject* parent, std::string name, std::string text, int size, Vector2 box,
                         Vector2 position, Platform::Color color = TextColor) {
    Platform::Text* label = CreateLabel(parent, std::move(name), std::move(text), size, box, position);
    label->color = color;
    return label;
}

// A window: hidden from the start (its components first run when it opens), with the window
// controller every window carries, a panel and a title.
GameObject* CreateWindow(GameObject* canvas, std::string name, std::string title) {
    GameObject* window = CreateFullPanel(canvas, std::move(name), "ui_panel_dark");
    // Hiding comes before the first AddComponent. In the other order the controller, and whatever
    // the builders add later, would start running while the window is still being put together.
    window->SetActive(false);
    window->AddComponent<AnimationEventManager>();
    // The panel is 520 high, so its top edge lies 260 above its centre. The title box is centred
    // at 200 and 80 high, which puts its top at 240, 20 units below that edge.
    GameObject* panel = CreatePanel(window, "Panel", "ui_panel", PanelSize, {0, 40});
    AddLabel(panel, "Title", std::move(title), 44, {420, 80}, {0, 200}, TitleColor)->bold = true;
    return window;
}

// Works only on a window made by CreateWindow: the child is found by its name, and the result is
// used without a null check.
GameObject* PanelOf(GameObject* window) {
    return window->transform().Find("Panel")->gameObject();
}

Platform::Button* AddButton(GameObject* parent, std::string name, std::string label, std::string_view sprite,
                            Vector2 position, std::function<void(AnimationEventManager&)> action,
                            Vector2 size = ButtonSize) {
    Platform::Button* button =
        CreateButton(parent, std::move(name), std::move(label), sprite, size, position);
    // Climbs from the parent to the nearest object that carries the window controller, so a button
    // may sit at any depth. The offer's Buy, for example, is found through Buttons, then Banner,
    // then the window. Without such an ancestor the controller stays null and clicks do nothing.
    GameObject* window = parent;
    while (window && !window->GetComponent<AnimationEventManager>())
        window = window->transform().parent() ? window->transform().parent()->gameObject() : nullptr;
    Platform::Ref<AnimationEventManager> controller =
        window ? window->GetComponent<AnimationEventManager>() : nullptr;
    // The controller is tested at each click and not just here, because the button can outlive it.
    // The subscription is kept with the button's own object.
    Platform::SubscriptionKeeper::Keep(*button->gameObject(),
                                       button->onClick.Subscribe([controller, action = std::move(action)] {
                                           if (controller) action(*controller);
                                       }));
    return button;
}

GameObject* CreatePrePlay(GameObject* canvas) {
    GameObject* window = CreateWindow(canvas, "PrePlay", Text(610, "Get ready!"));
    // The only event comes at the end of the clip, so the banner stands for the full 1.5 s before
    // OnFinished is called.
    AddClip(*window, "banner", PrePlaySeconds, {{PrePlaySeconds, "OnFinished"}});
    auto* notice = window->AddComponent<Scripts::GUI::ADAddNum>();
    GameObject* noticeImage = CreatePanel(window, "AddNumImg", "ui_plus", {64, 64}, {-150, -60});
    // The picture and the text of the notice both start hidden and hang under the window, beside
    // the panel. ADAddNum gets hold of them through its two fields.
    noticeImage->SetActive(false);
    notice->AddNumImg = noticeImage->GetComponent<Platform::Image>();
    Platform::Text* noticeText = CreateLabel(window, "AddNumTxt", "", 32, {300, 60}, {40, -60});
    noticeText->gameObject()->SetActive(false);
    notice->AddNumTxt = noticeText;
    return window;
}

// Has no clip, unlike most windows here, so no timed event is called on it; its own controls are
// Play and Close.
GameObject* CreateMenuPlay(GameObject* canvas) {
    GameObject* window = CreateWindow(canvas, "MenuPlay", Text(612, "Level"));
    GameObject* panel = PanelOf(window);
    // Top down: the level, its targets and their description, the row of pre-play boosts the level screen
    // adds (between -148 and -52, see AddPrePlayBoosts), then Play.
    CreateCounter(panel, "Level", 56, {200, 70}, {0, 140}, TextColor)->bold = true;
    auto* targets = panel->AddComponent<Scripts::GUI::MenuTargetIcon>();
    targets->description = AddLabel(panel, "Description", "", 30, {420, 60}, {0, 0});
    // Four slots, centred as a row: x is -120, -40, 40 and 120. Icons 72 wide at a step of 80
    // leave 8 units between neighbours. The order of `images` is the order from left to right.
    for (int i = 0; i < 4; ++i) {
        GameObject* icon = CreatePanel(panel, "Target" + std::to_string(i + 1), "ui_star", {72, 72},
                                       {-120.0f + 80.0f * static_cast<float>(i), 68});
        targets->images.emplace_back(icon->GetComponent<Platform::Image>());
    }
    // At a height of 88 the button reaches up to -156, which leaves 8 units below the boost row
    // ending at -148. Making it taller or moving it up would run into that row.
    AddButton(panel, "Play", Text(611, "Play"), "ui_button_green", {0, -200},
              [](AnimationEventManager& c) { c.Play(); }, {240, 88});
    // Centred at (190, 220) and 64 wide, it ends 8 units inside the panel's right and top edges,
    // at 222 of 230 and 252 of 260.
    AddButton(panel, "Close", "", "ui_close", {190, 220}, [](AnimationEventManager& c) { c.CloseMenu(); },
              {64, 64});
    return window;
}

// One window serves two kinds of loss, a reached limit and an exploded bomb. Each kind has its own
// group with its own title, while the description, the buttons and the gem count are shared by
// both.
GameObject* CreatePreFailed(GameObject* canvas) {
    GameObject* window = CreateWindow(canvas, "PreFailed", "");
    AddClip(*window, "bannerFailed", FailedClipSeconds,
            {{FailedHold, "WaitForGiveUp"}, {FailedClipSeconds, "OnFinished"}});
    auto* offer = window->AddComponent<Scripts::Core::PreFailed>();
    GameObject* panel = PanelOf(window);
    // The common title is switched off because the groups below put their titles in the same
    // place.
    panel->transform().Find("Title")->gameObject()->SetActive(false);

    GameObject* limit = GameObject::Create("Limit", panel);
    // MovesTitle and TimeTitle occupy the same box, so they would overlap if both were left
    // visible.
    AddLabel(limit, "MovesTitle", Text(613, "Out of moves"), 44, {420, 80}, {0, 200}, TitleColor)->bold =
        true;
    AddLabel(limit, "TimeTitle", Text(614, "Out of time"), 44, {420, 80}, {0, 200}, TitleColor)->bold = true;
    CreatePanel(limit, "Image", "ui_plus", {80, 80}, {-70, 110});
    CreateCounter(limit, "FailedCount", 56, {140, 80}, {40, 110}, TextColor)->bold = true;
    GameObject* bomb = GameObject::Create("Bomb", panel);
    AddLabel(bomb, "Title", Text(615, "A bomb went off!"), 44, {420, 80}, {0, 200}, TitleColor)->bold = true;
    AddLabel(bomb, "Text", Text(616, "+5 moves on every bomb"), 30, {420, 60}, {0, 110});
    // The order matters to whoever indexes the list: the limit group is entry 0 and the bomb group
    // entry 1.
    offer->objects = {limit, bomb};

    CreateCounter(panel, "FailedDescription", 28, {420, 70}, {0, 30}, TextColor);
    // The controller finds its buttons at "Banner/Buttons/...", under the window itself.
    GameObject* banner = GameObject::Create("Banner", window);
    // What hangs under this group is placed relative to the window, while the panel sits 40 units
    // higher. Buy at y -20 therefore appears at -60 in the panel's own coordinates.
    GameObject* buttons = GameObject::Create("Buttons", banner);
    Platform::Button* buy = AddButton(buttons, "Buy", Text(617, "Continue"), "ui_button_green", {0, -20},
                                      [](AnimationEventManager& c) { c.BuyFailed(nullptr); }, {360, 90});
    // The caption moves left to make room for the gem at 110 and the price at 150. The price box
    // is 60 wide and so ends at 180, exactly on the edge of the 360 wide button.
    buy->transform().Find("Text")->gameObject()->GetComponent<Platform::RectTransform>()->SetAnchoredPosition(
        {-40, 0});
    CreatePanel(buy->gameObject(), "Gem", "ui_gem", {40, 40}, {110, 0});
    CreateCounter(buy->gameObject(), "FailedPrice", 30, {60, 50}, {150, 0}, Platform::Color::white());
    AddButton(buttons, "Video", Text(618, "Watch a video"), "ui_button_blue", {0, -110},
              [](AnimationEventManager& c) { c.ShowAds(); }, {300, 80});
    AddButton(panel, "GiveUp", Text(619, "Give up"), "ui_button_red", {0, -235},
              [](AnimationEventManager& c) { c.GiveUp(); }, {220, 70});
    CreatePanel(panel, "GemIcon", "ui_gem", {36, 36}, {150, 250});
    CreateCounter(panel, "Gems", 28, {80, 40}, {200, 250}, TextColor);
    return window;
}

GameObject* CreateMenuFailed(GameObject* canvas) {
    GameObject* window = CreateWindow(canvas, "MenuFailed", Text(620, "Level failed"));
    AddClip(*window, "banner", EndClipSeconds, {{EndClipSeconds, "OnFinished"}});
    GameObject* panel = PanelOf(window);
    CreateCounter(panel, "FailedDescription", 30, {420, 80}, {0, 110}, TextColor);
    GameObject* image = GameObject::Create("Image", window);
    // The check and the cross share one spot and both start hidden, so showing one of them marks
    // the line as reached or missed.
    CreatePanel(image, "TargetCheck2", "ui_check", {56, 56}, {-150, 30})->SetActive(false);
    CreatePanel(image, "TargetUnCheck2", "ui_cross", {56, 56}, {-150, 30})->SetActive(false);
    AddLabel(image, "StarScore", Text(623, "One star score"), 28, {300, 56}, {20, 30});
    AddButton(panel, "Retry", Text(621, "Retry"), "ui_button_green", {-110, -150},
              [](AnimationEventManager& c) { c.Again(); });
    // Map calls the same Play as the start window's Play button and the pause menu's Resume. What
    // the call does therefore has to depend on the window it comes from, and a change to Play
    // touches all three.
    AddButton(panel, "Map", Text(622, "Map"), "ui_button_orange", {110, -150},
              [](AnimationEventManager& c) { c.Play(); });
    return window;
}

GameObject* CreateMenuComplete(GameObject* canvas) {
    GameObject* window = CreateWindow(canvas, "MenuComplete", Text(625, "Level complete!"));
    AddClip(*window, "banner", EndClipSeconds, {{EndClipSeconds, "OnFinished"}});
    GameObject* panel = PanelOf(window);
    GameObject* image = GameObject::Create("Image", window);
    // Places the stars at x -120, 0 and 120, with the middle one 20 units higher. Each filled star
    // is created after its empty one at the same place and starts hidden, so stars are awarded by
    // showing Star1 to Star3.
    for (int i = 0; i < 3; ++i) {
        const Vector2 at{-120.0f + 120.0f * static_cast<float>(i), i == 1 ? 150.0f : 130.0f};
        CreatePanel(image, "StarEmpty" + std::to_string(i + 1), "ui_star_empty", {100, 100}, at);
        CreatePanel(image, "Star" + std::to_string(i + 1), "ui_star", {100, 100}, at)->SetActive(false);
    }
    // The caption hangs under the panel and the number under the window. The panel's offset of 40
    // puts the caption's lower edge at 18 in window units, just above the number's upper edge at
    // 17.
    AddLabel(panel, "ScoreCaption", Text(602, "Score"), 30, {300, 44}, {0, 0});
    AddLabel(image, "Score", "0", 52, {300, 64}, {0, -15})->bold = true;
    AddButton(panel, "Next", Text(626, "Next"), "ui_button_green", {0, -150},
              [](AnimationEventManager& c) { c.Next(); }, {240, 100});
    return window;
}

// These windows get neither a clip nor a button here, so nothing in them calls the controller;
// whoever opens one also has to see to its closing. An empty `line` leaves out the text label.
GameObject* CreateBanner(GameObject* canvas, const char* name, std::string title, std::string line) {
    GameObject* window = CreateWindow(canvas, name, std::move(title));
    if (!line.empty()) AddLabel(PanelOf(window), "Text", std::move(line), 34, {420, 70}, {0, 40});
    return window;
}

GameObject* CreatePause(GameObject* canvas, const char* name, bool inLevel) {
    GameObject* window = CreateWindow(canvas, name, Text(630, "Pause"));
    // Both pause menus share this clip, so WaitForPause and OnFinished reach the controller
    // whichever set of buttons was built.
    AddClip(*window, "bannerPause", PauseClipSeconds,
            {{PauseHold, "WaitForPause"}, {PauseClipSeconds, "OnFinished"}});
    GameObject* panel = PanelOf(window);
    if (inLevel) {
        // The three buttons are 90 high and 110 apart, which leaves gaps of 20 units.
        AddButton(panel, "Resume", Text(631, "Resume"), "ui_button_green", {0, 90},
                  [](AnimationEventManager& c) { c.Play(); }, {280, 90});
        AddButton(panel, "Restart", Text(632, "Restart"), "ui_button_blue", {0, -20},
                  [](AnimationEventManager& c) { c.Again(); }, {280, 90});
        // The string tells MenuPauseBtn_Click which button was pressed. This set passes "Exit" and
        // the map's set passes "End", so the words must match those the controller compares with.
        AddButton(panel, "Exit", Text(633, "Quit to the map"), "ui_button_orange", {0, -130},
                  [](AnimationEventManager& c) { c.MenuPauseBtn_Click("Exit"); }, {280, 90});
    } else {
        AddButton(panel, "Close", Text(635, "Back"), "ui_button_green", {0, 60},
                  [](AnimationEventManager& c) { c.CloseMenu(); }, {280, 90});
        AddButton(panel, "End", Text(634, "Quit the game"), "ui_button_red", {0, -60},
                  [](AnimationEventManager& c) { c.MenuPauseBtn_Click("End"); }, {280, 90});
    }
    return window;
}

}  // namespace

// Each window is named after the MenuReference field that holds it; keep the two in step when
// adding one. PlayPause gets the in-level buttons and MenuPause those for the map.
void CreateLevelWindows(GameObject* canvas, MenuReference& menus) {
    menus.PrePlay = CreatePrePlay(canvas);
    menus.MenuPlay = CreateMenuPlay(canvas);
    menus.PreFailed = CreatePreFailed(canvas);
    menus.MenuFailed = CreateMenuFailed(canvas);
    menus.MenuComplete = CreateMenuComplete(canvas);
    menus.PreCompleteBanner = CreateBanner(canvas, "PreCompleteBanner", Text(627, "Well done!"), "");
    menus.MenuCompleteFirstStar3 =
        CreateBanner(canvas, "MenuCompleteFirstStar3", Text(628, "Three stars!"), Text(629, "+1 gem"));
    menus.PlayPause = CreatePause(canvas, "PlayPause", true);
    menus.MenuPause = CreatePause(canvas, "MenuPause", false);
}

}  // namespace Brisvale::Scenes
