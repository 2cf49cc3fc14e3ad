// The board checks of brisvale-autoplay: `--check` replays one swap list, `--soak` plays many seeded
// games of random swaps; both check the board after every frame.
#include "soak/soak_command.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "headless/headless_game.h"
#include "level/level_load_report.h"
#include "level/loading_manager.h"
#include "platform/debug_log.h"
#include "platform/parse_number.h"
#include "platform/resources.h"
#include "soak/soak_run.h"
#include "soak/swap_replay.h"

namespace Brisvale::Soak {

namespace {

// The defaults stand for whatever the arguments leave out. Level 0 means no level was given, which
// Parse rejects for --check.
struct Options {
    bool check = false;
    bool soak = false;
    int level = 0;
    int seed = 1;
    int pause = 0;
    int games = 100;
    int turns = 50;
    std::string swaps;
    std::string levels = "all";
    std::string resources;
};

// The error line for bad arguments; empty when they are good.
std::string Parse(const std::vector<std::string_view>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--check" || arg == "--soak") {
            (arg == "--check" ? options.check : options.soak) = true;
            continue;
        }
        // At most one of the two pointers is set, and it decides below whether the value is stored
        // as text or read as a number. With neither set the argument is unknown.
        std::string* text = arg == "--swaps"       ? &options.swaps
                            : arg == "--levels"    ? &options.levels
                            : arg == "--resources" ? &options.resources
                                                   : nullptr;
        int* number = arg == "--level"   ? &options.level
                      : arg == "--seed"  ? &options.seed
                      : arg == "--pause" ? &options.pause
                      : arg == "--games" ? &options.games
                      : arg == "--turns" ? &options.turns
                                         : nullptr;
        if (!text && !number) return "unknown argument " + std::string(arg);
        if (i + 1 == args.size()) return std::string(arg) + " needs a value";
        // Steps over the value so the loop does not read it as a flag. It is taken as it stands,
        // which lets a swap list begin with a minus sign, as in "-1,0-0,0".
        const std::string_view value = args[++i];
        if (text) {
            *text = value;
            continue;
        }
        const auto parsed = Platform::ParseInt(value);
        if (!parsed) return std::string(arg) + " takes a whole number, not " + std::string(value);
        // Zero is allowed for seed, pause, games and turns, but not for the level, where it
        // already means that none was given.
        if (*parsed < 0 || (arg == "--level" && *parsed < 1)) return std::string(arg) + " is out of range";
        *number = *parsed;
    }
    // The flags are equal when both or neither were given, so one test covers both mistakes.
    if (options.check == options.soak) return "give one of --check and --soak";
    if (options.check && options.level == 0) return "--check needs --level";
    return {};
}

// "all" is every shipped level; otherwise a comma-separated list. Empty with `error` set when bad.
std::vector<int> ParseLevels(const std::string& text, std::string& error) {
    std::vector<int> levels;
    // The shipped levels are taken as running from 1 to the last number without gaps. Finding none
    // counts as an error, so a soak does not pass by playing nothing.
    if (text == "all") {
        for (int level = 1; level <= Scripts::Level::LoadingManager::GetLastLevelNum(); ++level)
            levels.push_back(level);
        if (levels.empty()) error = "no level files under Levels/";
        return levels;
    }
    // The bound includes text.size(), so an empty text or the piece after a trailing comma is
    // still tried as an item. For "3,5" start goes 0, 2, 4: the first two passes read 3 and 5, and
    // 4 is past the size of 3.
    for (size_t start = 0; start <= text.size();) {
        // With no comma left, find gives npos, and min turns that into the end of the text so the
        // last item is cut correctly.
        const size_t comma = std::min(text.find(',', start), text.size());
        const auto level = Platform::ParseInt(std::string_view(text).substr(start, comma - start));
        if (!level || *level < 1) {
            error = "--levels takes all or level numbers separated by commas, not " + text;
            // One bad item drops the whole list, including the numbers already read.
            return {};
        }
        levels.push_back(*level);
        start = comma + 1;
    }
    return levels;
}

// Bad swap text or a level that cannot be loaded gives 2 before a game is created. After that the
// result is 0 or 1, depending only on what the replay saw.
int Check(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto swaps = SwapList::Parse(options.swaps, error);
    if (!swaps) {
        err << "brisvale-autoplay: --swaps: " << error << '\n';
        return 2;
    }
    if (const std::string fault = Scripts::Level::LevelLoadReport::Fault(options.level); !fault.empty()) {
        err << "brisvale-autoplay: " << fault << '\n';
        return 2;
    }
    Headless::HeadlessGame game;
    SwapReplay player(game, options.pause);
    const ReplayResult result = player.Play(options.level, options.seed, *swaps);
    if (!result.clean()) {
        // The turn is the 1-based number of the swap after which the breach was seen; 0 means it
        // came while the level was opening.
        out << "turn " << result.turn << ": " << result.breach << '\n';
        return 1;
    }
    out << "clean: " << result.turn << " swaps played\n";
    return 0;
}

// Turns the options into settings, plays the games and prints the totals. Failure lines go to
// `out` as they occur, ahead of the summary line.
int Soak(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    SoakSettings settings;
    settings.levels = ParseLevels(options.levels, error);
    if (!error.empty()) {
        err << "brisvale-autoplay: " << error << '\n';
        return 2;
    }
    // All the levels are tested before the first game, so a faulty one ends the command with 2
    // instead of stopping a long soak midway.
    for (int level : settings.levels) {
        const std::string fault = Scripts::Level::LevelLoadReport::Fault(level);
        if (fault.empty()) continue;
        err << "brisvale-autoplay: " << fault << '\n';
        return 2;
    }
    settings.games = options.games;
    settings.swapsPerGame = options.turns;
    settings.pauseFrames = options.pause;
    settings.firstSeed = options.seed;
    // The steady clock does not jump when the system time is changed, so the printed duration
    // stays meaningful.
    const auto start = std::chrono::steady_clock::now();
    const SoakTotals totals = SoakRun::Play(settings, out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << "games " << totals.games << ", turns " << totals.turns << ", failures " << totals.failures << ", "
        << int(seconds) << " s\n";
    return totals.failures == 0 ? 0 : 1;
}

}  // namespace

bool SoakCommand::Handles(const std::vector<std::string_view>& args) {
    auto given = [&args](std::string_view flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    return given("--soak") || (given("--check") && given("--swaps"));
}

// Parses first, so bad arguments change no global state. The resource root has to be set before
// Check or Soak runs, because both look at level files straight away.
int SoakCommand::Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    Options options;
    if (const std::string error = Parse(args, options); !error.empty()) {
        err << "brisvale-autoplay: " << error << "\n" << Usage << '\n';
        return 2;
    }
    Platform::Debug::SetQuiet(true);
    if (!options.resources.empty()) Platform::Resources::SetRoot(options.resources);
    return options.check ? Check(options, out, err) : Soak(options, out, err);
}

}  // namespace Brisvale::Soak
