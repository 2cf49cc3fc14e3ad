// The desktop game's loop: an SDL window or an offscreen surface, input as touch, measured frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/desktop_options.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace Brisvale::Platform {

// Owns the engine it drives (current from construction on). Interactive: a resizable window of
// 540x960 (960x540 landscape); mouse and fingers are touch (left button / first finger the primary
// pointer, right button / second finger the secondary one); Escape is the back key; each frame is fed
// its measured time, at most 0.1 s; vsync or a 60 Hz limiter keeps a core free. Screenshot runs draw
// offscreen with the software renderer on the fixed 1/60 s clock, so they need no display.
class DesktopDriver {
public:
    using WallClock = std::chrono::steady_clock;

    static constexpr double kMaxFrameSeconds = 0.1;

    // `started` is when the program began, for the start-up timing (BRISVALE_TIMING=1).
    DesktopDriver(const DesktopOptions& options, WallClock::time_point started);
    ~DesktopDriver();
    DesktopDriver(const DesktopDriver&) = delete;
    DesktopDriver& operator=(const DesktopDriver&) = delete;

    // SDL, the window or offscreen surface, the renderer, fonts and the atlas. False with a one-line
    // reason in `error`.
    bool Open(std::string& error);
    // Until the window closes or the game quits (interactive), or the frames are done and the PNG is
    // written (screenshot). Returns the exit code.
    int Run();

private:
    int RunInteractive();
    int RunScreenshot();
    // Feeds the events since the last frame to the input; false when the window was closed.
    bool PumpEvents();
    Vector2 ToScreen(float windowX, float windowY) const;
    void FollowScreenSize();
    void ReportTiming();

    DesktopOptions options;
    WallClock::time_point started;
    bool timing = false;
    bool firstPresented = false;
    Engine engineInstance;
    bool sdlStarted = false, ttfStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* offscreen = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFontSet> fonts;
    std::unique_ptr<SdlRenderer> sdlRenderer;
    // Interactive runs only: screenshots keep the engine's recording output and stay silent.
    std::unique_ptr<SdlAudioOutput> audio;
    // SDL finger id -> pointer button (0 or 1).
    std::unordered_map<std::int64_t, int> fingers;
    int windowWidth = 0, windowHeight = 0;
    // The screen size the driver last gave the game; a different one is the game turning the screen.
    int drivenWidth = 0, drivenHeight = 0;
};

}  // namespace Brisvale::Platform
