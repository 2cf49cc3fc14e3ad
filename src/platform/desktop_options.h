// The command line of the desktop game: what to open, where the saved data lives, screenshot runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brisvale::Platform {

struct DesktopOptions {
    // Above 0: open this level straight away.
    int level = 0;
    // Non-empty: open the level map with this window shown (Map, MenuPlay, GemsShop, LiveShop,
    // BoostShop), for looking at a window.
    std::string window;
    std::optional<int> seed;
    // The preference store's folder; empty: the default data folder.
    std::string dataDir;
    // Empty: the default resources folder.
    std::string resourcesDir;
    // Non-empty: run `frames` frames on the fixed 1/60 s clock without a window, save the last one as
    // a PNG there and exit.
    std::string screenshotPath;
    int frames = 0;
    // Non-empty: the language of the texts ("English", "Korean"), instead of the locale's.
    std::string language;
    bool landscape = false;
    // Non-empty: a replay file of brisvale-autoplay, whose swaps are played on its level and seed, on
    // the fixed 1/60 s clock and with a saved game of its own; the window's input is not used.
    std::string replayPath;
    // The backend's base URL; empty: the data folder's setting, else offline.
    std::string backendUrl;
    // Every game-services sign-in fails, so the game goes on unlinked.
    bool offlineServices = false;
    bool help = false;

    static constexpr int kMaxFrames = 1'000'000;
    static constexpr std::string_view kUsage =
        "usage: brisvale [--level N | --window NAME | --replay FILE] [--seed S] [--data-dir DIR]\n"
        "                [--resources DIR] [--landscape] [--language NAME] [--backend URL] "
        "[--offline-services]\n"
        "                [--screenshot FILE.png --frames N] [--help]\n"
        "  --level N           open level N straight away\n"
        "  --window NAME       open the level map showing Map, MenuPlay (level 1), GemsShop,\n"
        "                      LiveShop or BoostShop\n"
        "  --replay FILE       play a replay file of brisvale-autoplay (its level, seed and swaps at\n"
        "                      their frames) on the fixed 1/60 s clock; the mouse and keys are not used\n"
        "  --seed S            seed the random source (a whole number)\n"
        "  --data-dir DIR      keep the saved game in DIR (default $XDG_DATA_HOME/brisvale,\n"
        "                      else ~/.local/share/brisvale)\n"
        "  --resources DIR     read levels and settings from DIR\n"
        "  --landscape         a 960x540 window instead of 540x960\n"
        "  --language NAME     show the texts in NAME (English, Korean) instead of the locale's\n"
        "                      language\n"
        "  --backend URL       the backend's base URL (default: the first line of backend.txt in the\n"
        "                      data folder; without either the game plays offline)\n"
        "  --offline-services  the game-services sign-in always fails (play unlinked)\n"
        "  --screenshot FILE   run N frames of 1/60 s without a window and save the last as a PNG\n"
        "                      (the name must end in .png)\n"
        "  --frames N          the number of frames for --screenshot (1 to 1000000)\n"
        "  --help              print this and exit\n"
        "Mouse: left button is touch, right button a second pointer; Escape is the back key.\n";

    // "--flag value" and "--flag=value" both work. False with a one-line `error` (no trailing newline)
    // for an unknown flag, a missing or bad value, or flags that do not go together.
    static bool Parse(int argc, const char* const* argv, DesktopOptions& options, std::string& error);
};

}  // namespace Brisvale::Platform
