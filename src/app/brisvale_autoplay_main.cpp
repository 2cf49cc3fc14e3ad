// brisvale-autoplay: plays levels by themselves on the real game and reports how they went.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/autoplay_options.h"
#include "autoplay/autoplay_report.h"
#include "autoplay/autoplay_runner.h"
#include "autoplay/playthrough.h"
#include "autoplay/run_json.h"
#include "headless/headless_game.h"
#include "level/level_load_report.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "soak/soak_command.h"

namespace {

using namespace Brisvale;
using namespace Brisvale::Autoplay;
namespace fs = std::filesystem;

// Game time the opening fill and its clean-up may take before the board counts as stuck.
constexpr int MaxSettleSeconds = 120;

// Runs the automatic player from the command line. After parsing, main sets the quiet log, the
// resources root and the preferences, then picks one mode: replay a file, dump a board or play a
// plan of runs. Soak arguments branch off before that. In the last mode the results pass through
// the replay writer, the fault report and the summaries. Fail turns an error into a message and an
// exit code: 2 for input that cannot be used, 1 for a replay or dump that went wrong.
int Fail(std::string_view message, int code) {
    std::cerr << "brisvale-autoplay: " << message << '\n';
    return code;
}

// Every Levels/Level_<N>.json of the resources, in number order.
std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    const std::regex name("Level_([0-9]+)\\.json");
    // With an error code, a Levels folder that cannot be opened gives an empty iteration instead
    // of an exception, and Play then reports that there are no levels.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Platform::Resources::Root() / "Levels", error)) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        // The whole file name has to match, so Level_3.json counts and Level_3.json.bak does not.
        if (std::regex_match(file, match, name)) levels.push_back(std::stoi(match[1]));
    }
    // Directory order is unspecified. Sorting the numbers puts 10 after 9, which sorting the file
    // names would not.
    std::sort(levels.begin(), levels.end());
    return levels;
}

int Dump(const AutoplayOptions& options) {
    // The option parser accepts --dump only with exactly one level, so front is valid.
    const int level = options.levels.front();
    if (const std::string fault = Scripts::Level::LevelLoadReport::Fault(level); !fault.empty())
        return Fail(fault, 2);
    // Collects log lines from before the game is built, so that an error during opening can be
    // found below.
    Platform::LogCapture log;
    std::string dump;
    {
        // The game exists only in this block and is gone before anything is printed, which is why
        // its text goes to the outer string.
        Headless::HeadlessGame game;
        if (!game.OpenLevel(level, options.seed, MaxSettleSeconds) || !game.Field()) {
            // The first logged error says more about the cause than the general message after the
            // loop, which is the fallback when no error was logged.
            for (const auto& line : log.Lines())
                if (line.level == Platform::LogLevel::Error) return Fail(line.text, 1);
            return Fail("level " + std::to_string(level) + " did not come to rest", 1);
        }
        dump = game.Dump();
    }
    std::cout << dump;
    if (!dump.empty() && dump.back() != '\n') std::cout << '\n';
    return 0;
}

int PlayReplay(const AutoplayOptions& options) {
    std::string error;
    const std::optional<Replay> replay = ReadReplayFile(options.replayFile, error);
    if (!replay) return Fail(error, 2);
    // Level, seed, policy and moves come from the file; only the invariant check follows the
    // command line.
    const RunResult again =
        ReplayRun(replay->run.level, replay->run.seed, replay->policy, options.check, replay->run.moves);
    std::cout << PerRunJson(again).dump() << '\n';
    // Outcome and hash must both agree, so a replay that wins again but ends with another hash
    // still fails.
    if (again.win != replay->run.win || again.hash != replay->run.hash)
        return Fail("the replay ended otherwise: " + std::string(again.win ? "win" : "lose") + " " +
                        again.hash + " instead of " + (replay->run.win ? "win" : "lose") + " " +
                        replay->run.hash,
                    1);
    return 0;
}

// Where the replays go: the --record folder, or a fresh temporary one for the runs that went wrong.
fs::path ReplayFolder(const AutoplayOptions& options) {
    // The process id keeps runners that work at the same time in separate folders. The folder is
    // only named here and not created until a replay is written.
    if (!options.recordDir.empty()) return options.recordDir;
    return fs::temp_directory_path() / ("brisvale_autoplay_" + std::to_string(getpid()));
}

// Writes the replays asked for; the folder when any was written.
std::optional<fs::path> WriteReplays(const AutoplayOptions& options, const std::vector<RunResult>& runs) {
    const fs::path folder = ReplayFolder(options);
    bool any = false;
    for (const RunResult& run : runs) {
        // Without --record only runs that got stuck or broke an invariant are kept; with it each
        // run is.
        if (options.recordDir.empty() && !run.stuck && run.breaches == 0) continue;
        std::error_code error;
        fs::create_directories(folder, error);
        const fs::path file =
            folder / ("level_" + std::to_string(run.level) + "_seed_" + std::to_string(run.seed) + ".json");
        std::ofstream(file) << ReplayText(run, options.policy);
        any = true;
    }
    if (!any) return std::nullopt;
    return folder;
}

void ReportFaults(const std::vector<RunResult>& runs, const std::optional<fs::path>& folder) {
    for (const RunResult& run : runs) {
        // Not an alternative to the next test: a run that is stuck and has breaches gets both
        // lines.
        if (run.stuck)
            std::cerr << "level " << run.level << " seed " << run.seed << ": stuck, " << run.stuckReason
                      << '\n';
        if (run.breaches)
            std::cerr << "level " << run.level << " seed " << run.seed << ": " << run.breaches
                      << " invariant breaches, the first at " << run.firstBreach << '\n';
    }
    if (folder) std::cerr << "replays in " << folder->string() << '\n';
}

// Taken by value, because an empty level list is filled in here before the plan is made from it.
int Play(AutoplayOptions options) {
    if (options.levels.empty()) options.levels = ShippedLevels();
    if (options.levels.empty()) return Fail("no levels in " + Platform::Resources::Root().string(), 2);
    // Checks the whole list before the first run, so a level that cannot be loaded stops the
    // command at once and not midway.
    for (const int level : options.levels)
        if (const std::string fault = Scripts::Level::LevelLoadReport::Fault(level); !fault.empty())
            return Fail(fault, 2);
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one
    // job.
    const int jobs = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));

    const std::vector<RunPlan> plan = PlanRuns(options);
    // The progress line is rewritten with a carriage return, which only works on a terminal, so
    // redirected error output gets none of it.
    const bool bar = isatty(STDERR_FILENO);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<RunResult> runs = PlayPlan(plan, options, jobs, [&](size_t done) {
        if (bar) std::cerr << "\r" << done << "/" << plan.size() << " playthroughs" << std::flush;
    });
    if (bar) std::cerr << '\n';
    const Totals totals{runs.size(),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                        jobs, options.policy};

    // The replays are written while the argument is evaluated, so the report can already name
    // their folder.
    ReportFaults(runs, WriteReplays(options, runs));
    // With --per-run alone these lines are the whole output. The table is then left out, so
    // standard output stays one JSON value per line.
    if (options.perRun) PrintPerRun(std::cout, runs);
    const std::vector<LevelSummary> levels = Summarize(runs);
    if (options.json)
        PrintJson(std::cout, levels, totals);
    else if (!options.perRun)
        PrintTable(std::cout, levels, totals);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    AutoplayOptions options;
    std::vector<std::string_view> args;
    if (const std::string error =
            SplitInlineValues(std::vector<std::string_view>(argv + 1, argv + argc), args);
        !error.empty())
        return Fail(error + " (--help for the usage)", 2);
    // Has to come before ParseAutoplayOptions, which does not know --soak and would refuse it.
    if (Brisvale::Soak::SoakCommand::Handles(args))
        return Brisvale::Soak::SoakCommand::Run(args, std::cout, std::cerr);
    if (const std::string error = ParseAutoplayOptions(args, options); !error.empty())
        return Fail(error + " (--help for the usage)", 2);
    if (options.help) {
        std::cout << AutoplayUsage;
        return 0;
    }
    Platform::Debug::SetQuiet(true);
    // Set before any mode starts, since all three read levels below this root.
    if (!options.resources.empty()) Platform::Resources::SetRoot(options.resources);
    Platform::PlayerPrefs::Use(nullptr);
    // A replay file wins over --dump when both are given.
    if (!options.replayFile.empty()) return PlayReplay(options);
    if (options.dump) return Dump(options);
    return Play(options);
}
