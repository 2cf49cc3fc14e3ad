// Start-up and steady-frame costs of the presentation layer: painting the atlas, and a headless frame with
// a full interface (layout, hit-testing, clicks) and a board of sprites; counts allocations per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "content/atlas_painter.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/rect_transform.h"
#include "platform/sprite_atlas.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"

using namespace Brisvale::Platform;
using namespace Brisvale::Content;

namespace {

// Measures two separate things: building the sprite atlas from nothing, and running headless
// frames over a crowded scene. The frame benchmark sets up the event system, camera, board sprites
// and windows once, lets them settle for a few frames, then feeds pointer input before each
// measured frame. Allocations are read from a process-wide counter around RunFrame alone, while
// the reported time covers the input calls as well.
constexpr int Windows = 20;
constexpr int ButtonsPerWindow = 7;

void AtlasPaint(benchmark::State& state) {
    for (auto _ : state) {
        // A new atlas each pass makes Layout and Pack start from nothing instead of meeting
        // earlier results.
        SpriteAtlas atlas;
        AtlasPainter::Layout(atlas);
        atlas.Pack();
        benchmark::DoNotOptimize(atlas.pixels().data());
    }
}
BENCHMARK(AtlasPaint)->Unit(benchmark::kMillisecond);

// Passes one anchor as both of Set's anchor arguments, tying the element to a single point of its
// parent.
GameObject* Element(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create("Element", parent);
    RectTransform::Of(*object).Set(anchor, anchor, position, size);
    return object;
}

// 20 windows of 7 labelled buttons (300 elements) over a 9 x 9 board of cells and pieces; the pointer
// moves across the screen and taps every tenth frame.
void InterfaceFrame(benchmark::State& state) {
    HeadlessDriver driver;
    driver.engine().GetOrAddSystem<EventSystem>();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>()->orthographicSize = 9.6f;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            for (const char* sprite : {"cell_light", "item_red"}) {
                auto* renderer = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
                renderer->SetSprite(sprite);
                // Columns run from -4.8 to -4.8 + 1.2 * 8 = 4.8 and rows mirror that, so the board
                // is centred on the origin.
                renderer->transform().SetPosition({-4.8f + 1.2f * c, 4.8f - 1.2f * r, 0});
            }
    long clicks = 0;
    // Holds the click subscriptions until the benchmark returns. The handlers capture `clicks` by
    // reference, so it is declared first and outlives them.
    std::vector<Subscription> wired;
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (int w = 0; w < Windows; ++w) {
        // Offsets are small next to the 400 by 600 size, so windows overlap heavily: window 5 sits
        // at (20, 50).
        GameObject* window =
            Element(canvas->gameObject(), {0.5f, 0.5f}, {float(w % 4) * 20, float(w) * 10}, {400, 600});
        window->AddComponent<Image>()->SetSprite("ui_panel");
        for (int b = 0; b < ButtonsPerWindow; ++b) {
            // A 70 step with a height of 60 leaves gaps of 10; the seventh button is at 60 + 420 =
            // 480.
            GameObject* object = Element(window, {0.5f, 0}, {0, 60.0f + 70 * b}, {300, 60});
            object->AddComponent<Image>()->SetSprite("ui_button_green");
            wired.push_back(object->AddComponent<Button>()->onClick.Subscribe([&clicks] { ++clicks; }));
            auto* label = Element(object, {0.5f, 0.5f}, {0, 0}, {280, 50})->AddComponent<Text>();
            label->text = "Button";
        }
    }
    // Frames run before measuring keep first-frame work out of the figures.
    driver.RunFrames(3);
    long frame = 0, before = 0, allocated = 0, measured = 0;
    for (auto _ : state) {
        // The strides share no factor with 540 or 960, so the path takes long to repeat; frame 20
        // is at (200, 100).
        Vector2 at(float(frame * 37 % 540), float(frame * 53 % 960));
        Input::FeedPointerMove(at);
        if (frame % 10 == 0) Input::FeedPointer(0, true, at);
        // The release comes one frame after the press, and the pointer has moved on by then.
        if (frame % 10 == 1) Input::FeedPointer(0, false, at);
        before = Brisvale::Bench::allocations.load();
        driver.RunFrame();
        allocated += Brisvale::Bench::allocations.load() - before;
        ++measured;
        ++frame;
    }
    // Guards against dividing by zero when no frame was measured.
    state.counters["allocations/frame"] = measured ? double(allocated) / measured : 0;
    state.counters["clicks"] = double(clicks);
}
BENCHMARK(InterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
