/*
 * Drives a headless 540 x 960 screen with simulated presses, moves and releases and checks which
 * button, if any, gets the click. UiScene supplies the driver, the event system and a click log; a
 * test builds canvases and elements on it, taps points and compares the log with the names it
 * expects. Pointer steps are followed by a RunFrame before any result is read, because input is
 * handled per frame. ChangingScene adds a fixed arrangement that has already been through one
 * frame, so a change made afterwards meets a draw list that is already built. Two tests read the
 * hover state through IsPointerOverUI instead of the log.
 */
#include "platform/event_system.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/camera.h"
#include "platform/headless_driver.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "ui_test_scene.h"

using namespace Brisvale::Platform;
using Brisvale::Testing::MakeCanvas;
using Brisvale::Testing::MakeElement;

namespace {

// A 540 x 960 screen (canvas scale 1, no camera: world points are screen points) with an event system
// and a record of the clicks.
struct UiScene {
    HeadlessDriver driver{540, 960};
    std::vector<std::string> clicks;
    // Keeps the click subscriptions alive, since a subscription ends together with its value.
    // Declared after driver and clicks, so it is destroyed before them and no callback outlives
    // the log it writes to.
    std::vector<Subscription> wired;

    UiScene() { driver.engine().GetOrAddSystem<EventSystem>(); }

    // Anchors the button to the parent's lower left corner, so centre is measured from there:
    // {100, 100} with size {100, 100} covers 50 to 150 on both axes. The Image gives the button an
    // area to hit. The callback keeps the name pointer and not a copy of the text, so name must
    // outlive the scene, as a string literal does.
    Button* MakeButton(GameObject* parent, const char* name, Vector2 centre, Vector2 size) {
        GameObject* object = MakeElement(parent, name, {0, 0}, {0, 0}, centre, size);
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        wired.push_back(button->onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return button;
    }

    void Tap(Vector2 at) { PressAndRelease(at, at); }
    // Gives the press, the move and the release a frame each, so the event system sees three
    // separate states. The move comes before the release so that the pointer is already at its
    // final point, with one frame spent there, when the button goes up.
    void PressAndRelease(Vector2 press, Vector2 release) {
        driver.PressAt(press);
        driver.RunFrame();
        driver.MoveTo(release);
        driver.RunFrame();
        driver.ReleaseAt(release);
        driver.RunFrame();
    }
};

TEST(EventSystem, TheTopmostButtonTakesTheClick) {
    UiScene ui;
    Canvas* low = MakeCanvas("Low", 0);
    ui.MakeButton(low->gameObject(), "first", {100, 100}, {100, 100});
    ui.MakeButton(low->gameObject(), "later sibling", {150, 100}, {100, 100});
    // Created earlier but ordered higher: drawn over the later canvas.
    Canvas* high = MakeCanvas("High", 5);
    ui.MakeButton(high->gameObject(), "high canvas", {400, 400}, {100, 100});
    Canvas* lowerLater = MakeCanvas("LowerLater", 1);
    ui.MakeButton(lowerLater->gameObject(), "lower canvas", {420, 400}, {100, 100});

    // The rectangles overlap in pairs. On the low canvas they span x 50 to 150 and 100 to 200, so
    // 60 meets one and 120 meets both. On the other two canvases they span 350 to 450 and 370 to
    // 470, so 460 meets one and 410 meets both.
    struct Case {
        Vector2 at;
        const char* clicked;
    } cases[] = {
        {{60, 100}, "first"},           // only the first button is here
        {{120, 100}, "later sibling"},  // both: the later sibling is drawn on top
        {{460, 400}, "lower canvas"},   // only the lower canvas's button
        {{410, 400}, "high canvas"},    // both: the higher sorting order wins
    };
    for (const Case& c : cases) {
        // The scene is shared by all cases, so the log is emptied to keep an earlier click out of
        // this comparison.
        ui.clicks.clear();
        ui.Tap(c.at);
        EXPECT_EQ(ui.clicks, std::vector<std::string>{c.clicked}) << c.at.x << "," << c.at.y;
    }
    ui.clicks.clear();
    ui.Tap({300, 800});
    EXPECT_TRUE(ui.clicks.empty());
}

TEST(EventSystem, ANonInteractableButtonSwallowsThePressAndClicksNothing) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    ui.MakeButton(canvas->gameObject(), "under", {200, 200}, {200, 200});
    Button* locked = ui.MakeButton(canvas->gameObject(), "locked", {200, 200}, {100, 100});
    // The locked button spans 150 to 250 inside the larger one, which spans 100 to 300. A tap at
    // (200, 200) hits both and must stop at the locked one; falling through would log "under". The
    // tap at (280, 200) misses the locked button and shows that the lower one still works.
    locked->interactable = false;
    ui.Tap({200, 200});
    EXPECT_TRUE(ui.clicks.empty());
    EXPECT_EQ(locked->tint(), locked->disabledColor);
    ui.Tap({280, 200});
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"under"});
    locked->interactable = true;
    ui.Tap({200, 200});
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"under", "locked"}));
}

TEST(EventSystem, PressAndReleaseMustBeOnTheSameButton) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    ui.MakeButton(canvas->gameObject(), "left", {100, 100}, {100, 100});
    ui.MakeButton(canvas->gameObject(), "right", {300, 100}, {100, 100});
    // Three ways to miss: press on one button and release on another, press on a button and
    // release on empty space, press on empty space and release on a button. None may log a click.
    ui.PressAndRelease({100, 100}, {300, 100});
    ui.PressAndRelease({300, 100}, {300, 500});
    ui.PressAndRelease({300, 500}, {300, 100});
    EXPECT_TRUE(ui.clicks.empty());
    // Moving between press and release is allowed while both points lie on the same button, here
    // inside 50 to 150 on both axes.
    ui.PressAndRelease({80, 90}, {120, 110});
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"left"});
}

TEST(EventSystem, PressedStateLastsWhileHeldOverTheButton) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    Button* button = ui.MakeButton(canvas->gameObject(), "play", {200, 200}, {100, 100});
    ui.driver.PressAt({200, 200});
    ui.driver.RunFrame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->tint(), button->pressedColor);
    // Sliding off to (400, 400) lifts the pressed look but does not cancel the press: coming back
    // to the button restores it, and a release there still counts as a click.
    ui.driver.MoveTo({400, 400});
    ui.driver.RunFrame();
    EXPECT_FALSE(button->isPressed());
    ui.driver.MoveTo({200, 200});
    ui.driver.RunFrame();
    EXPECT_TRUE(button->isPressed());
    ui.driver.ReleaseAt({200, 200});
    ui.driver.RunFrame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"play"});
}

TEST(EventSystem, LabelsAndPicturesInsideAButtonPressIt) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    Button* button = ui.MakeButton(canvas->gameObject(), "buy", {200, 200}, {100, 60});
    // Anchors {0, 0} to {1, 1} with zero size stretch the label over the whole button, so the tap
    // at the centre lands on both. The label has no Button of its own.
    GameObject* label = MakeElement(button->gameObject(), "Price", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->AddComponent<Text>()->text = "$ 0.99";
    // A badge sticking out above the button still belongs to it.
    MakeElement(button->gameObject(), "Badge", {0.5f, 1}, {0.5f, 1}, {0, 20}, {40, 40})
        ->AddComponent<Image>();
    // The button spans y 170 to 230. The badge hangs from the middle of its top edge, raised by
    // 20, so it is centred on (200, 250) and spans y 230 to 270. The tap at y 245 therefore hits
    // the badge alone, and the click must climb to the parent button.
    ui.Tap({200, 200});
    ui.Tap({200, 245});
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"buy", "buy"}));
}

TEST(EventSystem, HiddenWindowsAndDisabledButtonsTakeNoPress) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    GameObject* window = MakeElement(canvas->gameObject(), "MenuPause", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui.MakeButton(window, "resume", {270, 480}, {200, 80});
    window->SetActive(false);
    ui.Tap({270, 480});
    EXPECT_TRUE(ui.clicks.empty());
    window->SetActive(true);
    ui.Tap({270, 480});
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"resume"});
    // Disabling the Canvas component has to block presses just as deactivating the window does,
    // although the button's objects stay active. The count stays at the one click made before.
    canvas->SetEnabled(false);
    ui.Tap({270, 480});
    EXPECT_EQ(ui.clicks.size(), 1u);
}

TEST(EventSystem, AClickMayCloseItsOwnWindow) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    GameObject* window = MakeElement(canvas->gameObject(), "Settings", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Button* close = ui.MakeButton(window, "close", {270, 480}, {80, 80});
    // Subscribed after the logging callback from MakeButton, so the click is logged first and then
    // the window is hidden, while the event system is still delivering that click to a button
    // inside it.
    ui.wired.push_back(close->onClick.Subscribe([window] { window->SetActive(false); }));
    ui.Tap({270, 480});
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"close"});
}

TEST(EventSystem, TellsWhetherThePointerIsOverTheInterface) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    MakeElement(canvas->gameObject(), "Panel", {0, 0}, {0, 0}, {100, 100}, {100, 100})->AddComponent<Image>();
    MakeElement(canvas->gameObject(), "Score", {0, 0}, {0, 0}, {400, 100}, {100, 100})
        ->AddComponent<Text>()
        ->text = "1250";
    auto* clear = MakeElement(canvas->gameObject(), "Glass", {0, 0}, {0, 0}, {100, 400}, {100, 100})
                      ->AddComponent<Image>();
    // An Image normally counts as interface, as the panel shows; with raycastTarget off the
    // pointer passes through it. Text without a button does not count either, so the point over
    // the score is expected to be false.
    clear->raycastTarget = false;
    struct Case {
        Vector2 at;
        bool over;
    } cases[] = {{{100, 100}, true}, {{400, 100}, false}, {{100, 400}, false}, {{300, 700}, false}};
    for (const Case& c : cases) {
        ui.driver.MoveTo(c.at);
        ui.driver.RunFrame();
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.at.x << "," << c.at.y;
    }
}

// The draw list is kept between frames: every change below must reach the next press as it would if the
// list were built afresh.
struct ChangingScene : UiScene {
    // The members are built in declaration order, after the UiScene base has made the driver.
    // Canvases must therefore stay above the buttons placed on them, and panel above corner.
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 1);
    Button* first = MakeButton(low->gameObject(), "first", {100, 100}, {100, 100});
    Button* second = MakeButton(low->gameObject(), "second", {150, 100}, {100, 100});
    Button* top = MakeButton(high->gameObject(), "top", {400, 400}, {100, 100});
    Button* under = MakeButton(low->gameObject(), "under", {420, 400}, {100, 100});
    GameObject* panel = MakeElement(low->gameObject(), "Panel", {0, 0}, {0, 0}, {270, 700}, {200, 100});
    Button* corner = MakeButton(panel, "corner", {0, 0}, {40, 40});
    Button* edge = MakeButton(low->gameObject(), "edge", {-50, -50}, {100, 100});

    // MakeButton anchors to the lower left, so these two are anchored again to the upper right of
    // their parents. The panel's corner is at (370, 750), which becomes the centre of corner; edge
    // is centred 50 in from the screen's corner, at (490, 910). The frame comes last so that the
    // kept list holds the final layout before a case changes it; without it the first press would
    // build a fresh list and could not show a stale one.
    ChangingScene() {
        AnchorTo(corner, {1, 1}, {0, 0}, {40, 40});
        AnchorTo(edge, {1, 1}, {-50, -50}, {100, 100});
        driver.RunFrame();
    }
    static void AnchorTo(Button* button, Vector2 anchor, Vector2 position, Vector2 size) {
        RectTransform::Of(*button->gameObject()).Set(anchor, anchor, position, size);
    }
};

TEST(EventSystem, PressesFollowEveryChangeOfTheInterface) {
    struct Case {
        const char* change;
        std::function<void(ChangingScene&)> apply;
        Vector2 at;
        const char* clicked;  // null: no click
    } cases[] = {
        {"none", [](ChangingScene&) {}, {130, 100}, "second"},
        {"none, at the edge", [](ChangingScene&) {}, {460, 880}, "edge"},
        {"a sibling sent back",
         [](ChangingScene& s) { s.second->transform().SetAsFirstSibling(); },
         {130, 100},
         "first"},
        {"a canvas put below another",
         [](ChangingScene& s) { s.high->sortingOrder = -1; },
         {410, 400},
         "under"},
        {"a button moved to a higher canvas",
         [](ChangingScene& s) { s.first->transform().SetParent(&s.high->transform(), false); },
         {130, 100},
         "first"},
        {"a panel grown",
         [](ChangingScene& s) {
             // The panel stays centred on (270, 700), so its upper right corner moves from (370,
             // 750) to (420, 800) and takes the corner button along. The button's old area ended
             // at x 390, so the tap reaches it only through the new layout.
             RectTransform::Of(*s.panel).SetSizeDelta({300, 200});
         },
         {420, 800},
         "corner"},
        {"a button disabled", [](ChangingScene& s) { s.second->SetEnabled(false); }, {130, 100}, nullptr},
        {"a picture laid over a button",
         [](ChangingScene& s) {
             // The cover spans x 40 to 80 over the left part of "first". It belongs to no button,
             // so it takes the press and nothing is clicked. The disabled button in the case above
             // blocks the one behind it in the same way.
             MakeElement(s.low->gameObject(), "Cover", {0, 0}, {0, 0}, {60, 100}, {40, 40})
                 ->AddComponent<Image>();
         },
         {60, 100},
         nullptr},
        {"the reference resolution doubled",
         [](ChangingScene& s) {
             // Doubling the reference halves the canvas scale to 0.5. The edge button shrinks from
             // 100 to 50 pixels and now starts at (490, 910), so the tap at (460, 880), which hits
             // it at scale 1, falls outside.
             s.low->referenceResolution = {1080, 1920};
         },
         {460, 880},
         nullptr},
        {"the screen turned", [](ChangingScene&) { Screen::SetSize(960, 540); }, {930, 510}, "edge"},
    };
    for (const Case& c : cases) {
        // A new scene per case keeps the changes from adding up.
        ChangingScene scene;
        c.apply(scene);
        scene.Tap(c.at);
        std::vector<std::string> expected;
        if (c.clicked) expected.push_back(c.clicked);
        EXPECT_EQ(scene.clicks, expected) << c.change;
    }
}

TEST(EventSystem, AnElementMovingUnderAStillPointerIsOverTheInterface) {
    UiScene ui;
    Canvas* canvas = MakeCanvas();
    GameObject* card = MakeElement(canvas->gameObject(), "Card", {0, 0}, {0, 0}, {100, 100}, {100, 100});
    card->AddComponent<Image>();
    ui.driver.MoveTo({400, 400});
    ui.driver.RunFrame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // The pointer gets no new input here, so the hover state has to be worked out again in the
    // frame itself and not just when the pointer moves.
    card->transform().SetPosition({400, 400, 0});
    ui.driver.RunFrame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST(EventSystem, WorldSpaceButtonsAreHitThroughTheCamera) {
    UiScene ui;
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 pixels per unit on a 960-pixel screen
    Canvas* canvas = GameObject::Create("Map")->AddComponent<Canvas>(RenderMode::WorldSpace);
    // One canvas unit becomes 0.01 world units. The button, 100 units right of the canvas centre
    // and 80 wide, is thus centred on (1, 0) and spans x 0.6 to 1.4, which leaves the origin
    // empty.
    canvas->transform().SetLocalScale({0.01f, 0.01f, 1});
    GameObject* level =
        MakeElement(canvas->gameObject(), "Level1", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {80, 80});
    level->AddComponent<Image>();
    // Built without MakeButton because it is anchored to the canvas centre, so its subscription
    // has to be stored by hand; otherwise it would end with this statement.
    ui.wired.push_back(
        level->AddComponent<Button>()->onClick.Subscribe([&ui] { ui.clicks.push_back("level 1"); }));
    // The driver presses at world points: (1, 0) is the button's centre, (0, 0) is empty.
    ui.Tap({1, 0});
    ui.Tap({0, 0});
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"level 1"});
}

}  // namespace
