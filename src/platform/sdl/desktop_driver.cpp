// The desktop game's loop: an SDL window or an offscreen surface, input as touch, measured frames.
#include "platform/sdl/desktop_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/key_code.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_font_set.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sprite_atlas.h"
#include "platform/time.h"

namespace Brisvale::Platform {

namespace {

// Drives one engine from SDL, either in a window or on an offscreen surface. The constructor
// settles the screen size, Open builds the SDL objects, and Run then picks the loop; Open must
// have succeeded first, as both loops use its renderer. In a window, each pass feeds events to
// Input, runs an engine frame, presents it, follows a screen the game has turned and sleeps off
// spare time. A screenshot run steps a set number of frames on the fixed clock and writes the
// pixels out. Window size and screen size are kept apart, and pointer positions are converted from
// one to the other.
constexpr double kTargetFrameSeconds = 1.0 / 60;
constexpr int kTimingFrames = 120;

double MillisecondsSince(DesktopDriver::WallClock::time_point start) {
    return std::chrono::duration<double, std::milli>(DesktopDriver::WallClock::now() - start).count();
}

// Takes the text after "VmRSS:" in Linux's process status and strips the leading blanks, so
// "VmRSS:   51200 kB" gives "51200 kB". Where that file does not exist the loop ends at once and
// the answer is "unknown".
std::string ResidentMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmRSS:")) continue;
        std::string value = line.substr(6);
        return value.erase(0, value.find_first_not_of(" \t"));
    }
    return "unknown";
}

// SDL counts left, middle, right; the engine's order is left 0, right 1, middle 2. Other buttons
// give -1, which PumpEvents drops.
int MouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The engine key for an SDL key; KeyCode::None for keys the game does not know.
KeyCode MapKey(SDL_Keycode key) {
    // SDL's codes for letters, digits and F1 to F12 run in sequence, so the distance from the
    // first key carries over: SDLK_c is 2 past SDLK_a and becomes the key 2 past KeyCode::A. This
    // needs KeyCode to keep the same three runs unbroken and in order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// The engine is a member, so it already exists when this body runs and Screen::SetSize has an
// engine to write to. Landscape uses the two defaults exchanged, 960 x 540.
DesktopDriver::DesktopDriver(const DesktopOptions& options, WallClock::time_point started)
    : options(options), started(started) {
    const char* flag = std::getenv("BRISVALE_TIMING");
    // Only the exact value "1" turns timing on; an unset variable or other text leaves it off.
    timing = flag && std::string_view(flag) == "1";
    windowWidth = options.landscape ? Screen::DefaultHeight : Screen::DefaultWidth;
    windowHeight = options.landscape ? Screen::DefaultWidth : Screen::DefaultHeight;
    Screen::SetSize(windowWidth, windowHeight);
    Application::SetPlatform(RuntimePlatform::Desktop);
    engineInstance.GetOrAddSystem<EventSystem>();
}

// Open may have stopped at any stage, so each step checks that its object was made. The engine is
// destroyed only after this body, so it is parted from the audio output and the renderer before
// they go. The rest is undone from the dependent to the depended on: fonts close before TTF_Quit,
// the SDL renderer goes before its surface or window, and SDL_Quit comes last.
DesktopDriver::~DesktopDriver() {
    if (audio) {
        Audio::SetOutput(nullptr);
        audio.reset();
    }
    if (sdlRenderer) engineInstance.RemoveSystem(sdlRenderer.get());
    sdlRenderer.reset();
    fonts.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (offscreen) SDL_FreeSurface(offscreen);
    if (window) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (sdlStarted) SDL_Quit();
}

// On failure this returns at once without undoing anything; what was already made stays in the
// members for the destructor to release.
bool DesktopDriver::Open(std::string& error) {
    bool screenshot = !options.screenshotPath.empty();
    // SDL reads this hint when a texture is created, so it has to be set before the renderer
    // uploads any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Fingers are handled as fingers; mouse events SDL would make from them are not wanted twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (screenshot) {
        // Zero starts no video subsystem, which is why this branch works without a display.
        if (SDL_Init(0) != 0) {
            error = std::string("brisvale: cannot start SDL: ") + SDL_GetError();
            return false;
        }
        sdlStarted = true;
        offscreen = SDL_CreateRGBSurfaceWithFormat(0, windowWidth, windowHeight, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed surface leads to a null renderer too, so one check below covers both failures.
        renderer = offscreen ? SDL_CreateSoftwareRenderer(offscreen) : nullptr;
        if (!renderer) {
            error = std::string("brisvale: cannot make an offscreen renderer: ") + SDL_GetError();
            return false;
        }
    } else {
        const char* noDisplay =
            "; run it in a desktop session, or use --screenshot FILE --frames N with SDL_VIDEODRIVER=dummy";
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("brisvale: cannot open a display (") + SDL_GetError() + ")" + noDisplay;
            return false;
        }
        sdlStarted = true;
        // Without a display SDL falls back to drivers that show nothing; a window nobody sees and
        // nobody can close is no game, unless SDL_VIDEODRIVER asked for exactly that.
        std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        // A driver that shows nothing is accepted only if it was named: SDL choosing "offscreen"
        // by itself is refused, while SDL_VIDEODRIVER=dummy with the driver "dummy" goes on.
        if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
            error = "brisvale: cannot open a display (only SDL's \"" + std::string(driver) +
                    "\" video driver is available)" + noDisplay;
            return false;
        }
        window = SDL_CreateWindow("Brisvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                  windowHeight, SDL_WINDOW_RESIZABLE);
        if (!window) {
            error = std::string("brisvale: cannot open a display (") + SDL_GetError() + ")" + noDisplay;
            return false;
        }
        SDL_SetWindowMinimumSize(window, 160, 160);
        // A missing sound device does not fail Open; the output then stays silent and the game
        // still starts.
        audio = std::make_unique<SdlAudioOutput>();
        Audio::SetOutput(audio.get());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // The fallback does not ask for vsync; the sleep in RunInteractive then holds the frame
        // rate.
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            error = std::string("brisvale: cannot make a renderer: ") + SDL_GetError();
            return false;
        }
    }
    if (TTF_Init() == 0) {
        ttfStarted = true;
    } else {
        Debug::LogError(std::string("fonts: SDL_ttf does not start (") + TTF_GetError() +
                        "); no text is drawn");
    }
    fonts = std::make_unique<SdlFontSet>();
    sdlRenderer = std::make_unique<SdlRenderer>(renderer, SpriteAtlas::Shared(), *fonts);
    if (!sdlRenderer->Prepare()) {
        error = "brisvale: cannot upload the sprite atlas: " + std::string(SDL_GetError());
        return false;
    }
    // Added only once Prepare has succeeded, so the engine does not get a renderer without its
    // atlas.
    engineInstance.AddSystem(sdlRenderer.get());
    int w = 0, h = 0;
    // The size the renderer really draws at replaces the one asked for, unless SDL reports nothing
    // usable.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
    // Read back from Screen so that the first FollowScreenSize compares against what the game was
    // given.
    drivenWidth = Screen::width();
    drivenHeight = Screen::height();
    if (timing)
        Debug::Log("timing: display, fonts and atlas ready after " +
                   std::to_string(MillisecondsSince(started)) + " ms");
    return true;
}

int DesktopDriver::Run() {
    return options.screenshotPath.empty() ? RunInteractive() : RunScreenshot();
}

// Both loops call this after each frame. The first call logs the start-up time; the memory and
// drawing figures come once, when the frame count reaches 120, so a shorter run does not log them.
void DesktopDriver::ReportTiming() {
    if (!timing) return;
    if (!firstPresented) {
        firstPresented = true;
        Debug::Log("timing: first frame presented after " + std::to_string(MillisecondsSince(started)) +
                   " ms");
    }
    if (Time::frameCount() == kTimingFrames) {
        Debug::Log("timing: resident memory after " + std::to_string(kTimingFrames) +
                   " frames: " + ResidentMemory());
        const SdlTextCache& texts = sdlRenderer->textCache();
        Debug::Log("timing: frame " + std::to_string(kTimingFrames) + " drew " +
                   std::to_string(sdlRenderer->spritesDrawn()) + " sprites and " +
                   std::to_string(sdlRenderer->elementsDrawn()) + " interface elements; " +
                   std::to_string(texts.size()) + " labels cached, " +
                   std::to_string(texts.rasterisations()) + " rasterised in all");
    }
}

// Each frame advances by the same fixed ticks whatever time it really takes, so the picture does
// not depend on the machine's speed. The exit code is 1 if the pixels cannot be read or the PNG
// cannot be written.
int DesktopDriver::RunScreenshot() {
    for (int i = 0; i < options.frames; ++i) {
        engineInstance.Frame(Clock::HeadlessFrameTicks);
        ReportTiming();
    }
    // Four bytes per pixel with no padding between rows: 540 x 960 needs 2,073,600 bytes, read
    // with a row pitch of 2,160. The cast comes first so that the product is computed as size_t.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(offscreen->w) * offscreen->h * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), offscreen->w * 4) !=
        0) {
        Debug::LogError(std::string("brisvale: cannot read the frame back: ") + SDL_GetError());
        return 1;
    }
    std::string error;
    if (!PngWriter::Write(options.screenshotPath, offscreen->w, offscreen->h, pixels, &error)) return 1;
    Debug::Log("brisvale: wrote " + options.screenshotPath + " after " + std::to_string(options.frames) +
               " frames");
    return 0;
}

// Each frame is fed the length of the pass before it, sleep included, rounded to ticks and raised
// to at least 1 so that time always advances. Replays ignore the measurement and use fixed ticks.
int DesktopDriver::RunInteractive() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // The first frame has no earlier pass to measure, so it is given one target frame.
    double seconds = kTargetFrameSeconds;
    while (PumpEvents()) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        // A replay's swaps fall on the frames they were recorded in only on the fixed clock.
        engineInstance.Frame(!options.replayPath.empty()
                                 ? Clock::HeadlessFrameTicks
                                 : std::max<int64_t>(1, std::llround(seconds * Clock::TicksPerSecond)));
        SDL_RenderPresent(renderer);
        ReportTiming();
        // Checked after presenting, so the frame in which the game asked to quit is still shown.
        if (Application::quitRequested()) break;
        FollowScreenSize();

        // The time spent in SDL_RenderPresent counts as busy, so a vsync wait of a whole 60 Hz
        // frame leaves nothing to sleep. A frame done in 6 ms leaves about 10.67 ms and sleeps 10;
        // gaps of 1 ms or less are not slept.
        double busy = (SDL_GetPerformanceCounter() - frameStart) / frequency;
        if (busy < kTargetFrameSeconds - 0.001)
            SDL_Delay(static_cast<Uint32>((kTargetFrameSeconds - busy) * 1000));
        Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a breakpoint) must not hand physics a huge step.
        seconds = std::min((now - last) / frequency, kMaxFrameSeconds);
        // Set to the real time, not the capped one: after a 2 s stall the next frame gets 0.1 s
        // and the other 1.9 s are dropped rather than caught up.
        last = now;
    }
    // Both ways out of the loop, a closed window and a quit by the game, pass through here.
    engineInstance.ApplicationQuit();
    return 0;
}

// Scales from window to screen size and flips y, which runs down in the window and up on the
// screen. With a 540 x 960 window and a 1080 x 1920 screen, (100, 200) becomes (200, 1520). The
// lower bound of 1 prevents a division by zero.
Vector2 DesktopDriver::ToScreen(float windowX, float windowY) const {
    float sx = static_cast<float>(Screen::width()) / std::max(windowWidth, 1);
    float sy = static_cast<float>(Screen::height()) / std::max(windowHeight, 1);
    return {windowX * sx, Screen::height() - windowY * sy};
}

void DesktopDriver::FollowScreenSize() {
    // The game may turn the screen (Screen::SetOrientation); the window is asked once to follow, and
    // the size it really takes comes back as a resize.
    if (Screen::width() == drivenWidth && Screen::height() == drivenHeight) return;
    // Stored before the window has answered, so the next frame compares equal and the request is
    // not repeated even if the window keeps its size.
    drivenWidth = Screen::width();
    drivenHeight = Screen::height();
    SDL_SetWindowSize(window, drivenWidth, drivenHeight);
}

// Empties SDL's queue before each frame. A quit or close returns at once and leaves later events
// unread, as no further frame will run.
bool DesktopDriver::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A replay plays the recorded game: the player's input, or a pause when the window is minimised,
        // would make it another one.
        if (!options.replayPath.empty() && e.type != SDL_QUIT &&
            !(e.type == SDL_WINDOWEVENT &&
              (e.window.event == SDL_WINDOWEVENT_CLOSE || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)))
            continue;
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The window size serves ToScreen and the renderer's size serves the game, so
                    // both are refreshed together. An empty output size is skipped, and the game
                    // keeps its last one.
                    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(renderer, &w, &h);
                    if (w > 0 && h > 0) Screen::SetSize(w, h);
                    // Without this, a resize by the player would look to FollowScreenSize like the
                    // game turning the screen.
                    drivenWidth = Screen::width();
                    drivenHeight = Screen::height();
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Only the engine is told; this loop goes on calling Frame while the window is
                    // minimised.
                    engineInstance.ApplicationPause(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    engineInstance.ApplicationPause(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = MouseButton(e.button.button);
                // Mouse events that SDL derives from touches are dropped here as well, since the
                // finger cases already feed them.
                if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
                Input::FeedPointer(button, e.type == SDL_MOUSEBUTTONDOWN,
                                   ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::FeedPointerMove(
                    ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window with y running down, so they scale
                // by the screen size directly: (0.5, 0.25) on 540 x 960 is (270, 720).
                Vector2 at{e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()};
                if (e.type == SDL_FINGERDOWN) {
                    bool primaryTaken =
                        std::any_of(fingers.begin(), fingers.end(), [](auto& f) { return f.second == 0; });
                    // A third finger is not entered in the map, so its later motion and lift find
                    // no entry and are ignored too.
                    if (fingers.size() >= 2) break;
                    // A finger keeps its button until it lifts. If the first lifts while the
                    // second stays down, the next finger to land becomes the primary one, because
                    // no entry holds 0 any more.
                    int button = primaryTaken ? 1 : 0;
                    fingers[e.tfinger.fingerId] = button;
                    Input::FeedPointer(button, true, at);
                    break;
                }
                auto it = fingers.find(e.tfinger.fingerId);
                if (it == fingers.end()) break;
                if (e.type == SDL_FINGERMOTION) {
                    // Only the primary finger moves the pointer; the second one reports just its
                    // press and release.
                    if (it->second == 0) Input::FeedPointerMove(at);
                } else {
                    Input::FeedPointer(it->second, false, at);
                    // Frees the button for the next finger.
                    fingers.erase(it);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key therefore feeds one press and one release, without the repeats in
                // between.
                if (e.key.repeat) break;
                KeyCode key = MapKey(e.key.keysym.sym);
                if (key != KeyCode::None) Input::FeedKey(key, e.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

}  // namespace Brisvale::Platform
