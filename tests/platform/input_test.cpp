// Contract of input: one change per control per frame, pointer order, key names.
#include "platform/input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/headless_driver.h"
#include "platform/key_code.h"

using namespace Brisvale::Platform;

namespace {

// One frame's view of a control: d = down edge, h = held, u = up edge, - = idle.
std::string ButtonState(int button) {
    // A question mark flags a contradiction: a down edge without the button held, or an up edge
    // with it still held. No expected value contains one, so such a state fails the comparison.
    if (Input::GetMouseButtonDown(button)) return Input::GetMouseButton(button) ? "dh" : "d?";
    if (Input::GetMouseButtonUp(button)) return Input::GetMouseButton(button) ? "u?" : "u";
    return Input::GetMouseButton(button) ? "h" : "-";
}

// Uses the same notation as ButtonState, so one kind of table serves buttons and keys.
std::string KeyState(KeyCode key) {
    if (Input::GetKeyDown(key)) return Input::GetKey(key) ? "dh" : "d?";
    if (Input::GetKeyUp(key)) return Input::GetKey(key) ? "u?" : "u";
    return Input::GetKey(key) ? "h" : "-";
}

// All the events are fed before the first frame; each entry of frames is the state expected after
// one further RunFrame.
struct EdgeCase {
    const char* name;
    std::vector<bool> fedBeforeFirstFrame;
    std::vector<std::string> frames;
};

// Each frame takes at most one change per control and leaves the rest queued. The four events of
// "tap twice" thus spread over four frames before the idle one. In "repeated press" the second
// press changes nothing and shows no second edge.
TEST(Input, EachButtonChangesOncePerFrameSoQuickTapsAreNotLost) {
    const EdgeCase cases[] = {
        {"press", {true}, {"dh", "h", "h"}},
        {"press and release", {true, false}, {"dh", "u", "-"}},
        {"tap twice", {true, false, true, false}, {"dh", "u", "dh", "u", "-"}},
        {"repeated press", {true, true}, {"dh", "h"}},
        {"release while up", {false}, {"-"}},
    };
    for (const EdgeCase& c : cases) {
        // A new driver for each case, so that no button state or queued event carries over.
        HeadlessDriver driver;
        for (bool down : c.fedBeforeFirstFrame) Input::FeedPointer(0, down, {1, 2});
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            driver.RunFrame();
            EXPECT_EQ(ButtonState(0), c.frames[frame]) << c.name << ", frame " << frame + 1;
            // Button 1 is never fed and must stay idle whatever button 0 does.
            EXPECT_EQ(ButtonState(1), "-") << c.name;
        }
    }
}

TEST(Input, KeysFollowTheSameEdgeRules) {
    for (const EdgeCase& c : {EdgeCase{"press", {true}, {"dh", "h"}},
                              EdgeCase{"press and release", {true, false}, {"dh", "u", "-"}}}) {
        HeadlessDriver driver;
        for (bool down : c.fedBeforeFirstFrame) Input::FeedKey(KeyCode::Escape, down);
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            driver.RunFrame();
            EXPECT_EQ(KeyState(KeyCode::Escape), c.frames[frame]) << c.name << ", frame " << frame + 1;
            EXPECT_EQ(KeyState(KeyCode::Space), "-") << c.name;
        }
    }
}

TEST(Input, ControlsAreIndependent) {
    HeadlessDriver driver;
    // PressKey supplies the release as well: A goes up in the second frame, while B, fed only a
    // press, stays held.
    driver.PressKey(KeyCode::A);
    Input::FeedPointer(1, true, {0, 0});
    Input::FeedKey(KeyCode::B, true);
    driver.RunFrame();
    EXPECT_EQ(KeyState(KeyCode::A), "dh");
    EXPECT_EQ(KeyState(KeyCode::B), "dh");
    EXPECT_EQ(ButtonState(1), "dh");
    // This reports down edges, not held keys: in the next frame it is false although B is still
    // held. The last check shows that a mouse button counts as well.
    EXPECT_TRUE(Input::anyKeyDown());
    driver.RunFrame();
    EXPECT_EQ(KeyState(KeyCode::A), "u");
    EXPECT_EQ(KeyState(KeyCode::B), "h");
    EXPECT_FALSE(Input::anyKeyDown());
    Input::FeedPointer(0, true, {0, 0});
    driver.RunFrame();
    EXPECT_TRUE(Input::anyKeyDown());
}

// Frame 1 takes the press at 10 and the move to 20, then stops at the release, a second change of
// the same button. Frame 2 takes the release at 30 and the move to 40, and the press at 50 waits
// for frame 3.
TEST(Input, ThePointerPositionMovesWithItsButtonsInOrder) {
    HeadlessDriver driver;
    Input::FeedPointer(0, true, {10, 10});
    Input::FeedPointerMove({20, 10});
    Input::FeedPointer(0, false, {30, 10});
    Input::FeedPointerMove({40, 10});
    Input::FeedPointer(0, true, {50, 10});
    driver.RunFrame();
    // The drag shows while the button is down; what follows the release waits for the release's frame.
    EXPECT_EQ(Input::mousePosition(), Vector2(20, 10));
    driver.RunFrame();
    EXPECT_EQ(ButtonState(0), "u");
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 10));
    driver.RunFrame();
    EXPECT_EQ(ButtonState(0), "dh");
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 10));
}

TEST(Input, BadControlsAreLoggedAndIgnored) {
    HeadlessDriver driver;
    LogCapture capture;
    Input::FeedPointer(7, true, {0, 0});
    Input::FeedKey(KeyCode(9999), true);
    driver.RunFrame();
    // One line for each rejected event and nothing more, even after a frame has run.
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.ContainsError("Pointer button 7 ignored"));
    EXPECT_TRUE(capture.ContainsError("Key code 9999 ignored"));
    // Asking about a control outside the range gives false, also for a negative button.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetKey(KeyCode(9999)));
    EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST(Input, WithoutAnEngineNothingIsPressed) {
    // Precondition: no driver from an earlier test may still hold an engine, or the calls below
    // would reach it.
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    LogCapture capture;
    Input::FeedPointer(0, true, {1, 1});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2());
    EXPECT_TRUE(capture.ContainsError("without an engine"));
}

TEST(KeyCodes, NamesParseBothWays) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    for (Case c :
         {Case{"A", KeyCode::A}, Case{"Z", KeyCode::Z}, Case{"Alpha7", KeyCode::Alpha7},
          Case{"F12", KeyCode::F12}, Case{"Escape", KeyCode::Escape}, Case{"LeftArrow", KeyCode::LeftArrow},
          Case{"Return", KeyCode::Return}, Case{"Space", KeyCode::Space}}) {
        EXPECT_EQ(ParseKeyCode(c.name), c.key) << c.name;
        EXPECT_EQ(KeyCodeName(c.key), c.name);
    }
    // A letter key has the value of its lowercase character, but its name is the capital: "a" does
    // not parse.
    EXPECT_EQ(int(KeyCode::A), 'a');
    EXPECT_EQ(ParseKeyCode("a"), std::nullopt);
    EXPECT_EQ(ParseKeyCode("F13"), std::nullopt);
    // A value without a name still yields a printable text.
    EXPECT_EQ(KeyCodeName(KeyCode(400)), "Unknown");
}

}  // namespace
