// The runner's command line: which levels, how many runs, which player, what to print and keep.
#include "autoplay/autoplay_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace Brisvale::Autoplay {

namespace {

// Turns the runner's arguments into AutoplayOptions. SplitInlineValues first makes two arguments
// of each --flag=value, then ParseAutoplayOptions walks the list and leaves the values to the
// smaller parsers for levels, policies and numbers. Faults come back as text, with an empty string
// for success, so printing and exiting stay with the caller. The policy table serves both
// directions of the name conversion.
constexpr std::array<std::pair<Policy, std::string_view>, 4> PolicyNames{
    {{Policy::Hint, "hint"}, {Policy::Auto, "auto"}, {Policy::Random, "random"}, {Policy::Best, "best"}}};

// Levels a list may name at most, so "1-2000000000" is an error and not a hang.
constexpr size_t MaxListedLevels = 100000;

// Accepts only text that is a decimal int from end to end: "12" gives 12, while "", "12x", "+5"
// and a number too large for int give nothing. "-5" is accepted, so callers check the range
// themselves.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Also describes --soak and --swaps, which ParseAutoplayOptions does not know; main offers the
// arguments to SoakCommand first.
const std::string_view AutoplayUsage =
    "usage: brisvale-autoplay [--level LIST] [--runs K] [--seed S] [--jobs J] [--policy "
    "hint|auto|random|best]\n"
    "                         [--json] [--per-run] [--record DIR] [--replay FILE] [--dump] [--check]\n"
    "                         [--resources DIR]\n"
    "  --level LIST   N, A-B or a comma list of those (default: every level in the resources)\n"
    "  --runs K       playthroughs per level (default 100); run i plays with seed S + i\n"
    "  --seed S       seed of the first run (default 1)\n"
    "  --jobs J       worker processes (default: the number of cores)\n"
    "  --policy P     hint: the move search's move at once; auto: the game's own automatic play;\n"
    "                 random: any swap the game accepts; best: the accepted swap whose match makes the\n"
    "                 best special (multicolour, package, striped, marmalade), then the longest run,\n"
    "                 then the most target pieces, then the lowest row\n"
    "  --json         one JSON object instead of the table\n"
    "  --per-run      one JSON line per run\n"
    "  --record DIR   one replay file per run into DIR\n"
    "  --replay FILE  plays a replay file back; exit 0 when result and hash are the same\n"
    "  --dump         opens the level with the seed and prints its board\n"
    "  --check        checks the board's invariants after every frame\n"
    "  --resources D  the resources folder (default: $BRISVALE_RESOURCES, else the game's own)\n"
    "  --check --level L --seed S --swaps 'c1,r1-c2,r2;...' [--pause N]  plays the swaps, checking each "
    "frame\n"
    "  --soak [--levels all|L,L,...] [--games N] [--turns N] [--pause N] [--seed S]  random seeded games\n"
    "Every flag also takes its value as --flag=value.\n"
    "Exit status: 0 done (a replay: the same result and hash); 1 a replay that ended otherwise, a --dump\n"
    "whose board did not come to rest, a --check or --soak run that broke the board; 2 bad arguments, a\n"
    "level that cannot be loaded (the loader's reason is printed) or a replay that cannot be read.\n";

std::string_view PolicyName(Policy policy) {
    for (const auto& [value, name] : PolicyNames)
        if (value == policy) return name;
    // Reached only for a value outside the enumeration, since the table names all four policies.
    return "hint";
}

bool PolicyFromName(std::string_view name, Policy& policy) {
    for (const auto& [value, known] : PolicyNames)
        if (known == name) {
            policy = value;
            return true;
        }
    // The caller's policy is left unchanged for an unknown name.
    return false;
}

std::string SplitInlineValues(const std::vector<std::string_view>& args,
                              std::vector<std::string_view>& split) {
    // Without this list --json=1 would be split into --json and 1, and the parser would complain
    // about an unknown argument 1 instead of the needless value.
    static constexpr std::array<std::string_view, 7> switches{"--help", "-h",      "--json", "--per-run",
                                                              "--dump", "--check", "--soak"};
    split.clear();
    for (const std::string_view arg : args) {
        const size_t equals = arg.find('=');
        // Only arguments with two leading dashes are split, and only at the first equals sign:
        // --record=a=b gives --record and a=b, while a plain a=b stays whole.
        if (!arg.starts_with("--") || equals == std::string_view::npos) {
            split.push_back(arg);
            continue;
        }
        const std::string_view flag = arg.substr(0, equals);
        if (std::find(switches.begin(), switches.end(), flag) != switches.end())
            return std::string(flag) + " takes no value, not " + std::string(arg.substr(equals + 1));
        split.push_back(flag);
        split.push_back(arg.substr(equals + 1));
    }
    return {};
}

// Takes one comma item per pass, so "3,7-9" adds 3, then 7, 8 and 9. Repeated levels are kept. An
// empty item fails, also the one after a trailing comma, and levels may then still hold what was
// read before it.
bool ParseLevelList(std::string_view text, std::vector<int>& levels) {
    levels.clear();
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The first dash divides the item, so "-5" has an empty first number and is refused.
        const size_t dash = item.find('-');
        const auto first = ParseInt(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : ParseInt(item.substr(dash + 1));
        if (!first || !last || *first < 1 || *last < *first) return false;
        // The test above keeps the difference from overflowing or going negative before the cast.
        // An item adds one level more than the difference, hence >=: 1-100000 gives 99999 and
        // passes, 1-100001 gives 100000 and is refused.
        if (size_t(*last - *first) + levels.size() >= MaxListedLevels) return false;
        for (int level = *first; level <= *last; ++level) levels.push_back(level);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

// Reads from left to right, so a repeated flag keeps its last value. The first fault ends the walk
// and leaves options partly filled.
std::string ParseAutoplayOptions(const std::vector<std::string_view>& args, AutoplayOptions& options) {
    bool levelGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        // Points at the field of a plain switch, or is null when the argument has to be a flag
        // with a value.
        if (bool* flag = arg == "--json"      ? &options.json
                         : arg == "--per-run" ? &options.perRun
                         : arg == "--dump"    ? &options.dump
                         : arg == "--check"   ? &options.check
                                              : nullptr) {
            *flag = true;
            continue;
        }
        static constexpr std::array<std::string_view, 8> valued{
            "--level", "--runs", "--seed", "--jobs", "--policy", "--record", "--replay", "--resources"};
        // Tested before the missing value, so a mistyped flag at the end of the line is called
        // unknown and not incomplete.
        if (std::find(valued.begin(), valued.end(), arg) == valued.end())
            return "unknown argument " + std::string(arg);
        if (i + 1 == args.size()) return std::string(arg) + " needs a value";
        // Steps past the value so that the loop does not read it as a flag, which lets --seed -5
        // work.
        const std::string_view value = args[++i];
        if (arg == "--record") {
            options.recordDir = value;
        } else if (arg == "--replay") {
            options.replayFile = value;
        } else if (arg == "--resources") {
            options.resources = value;
        } else if (arg == "--level") {
            if (!ParseLevelList(value, options.levels))
                return "--level takes N, A-B or a comma list of those, not " + std::string(value);
            levelGiven = true;
        } else if (arg == "--policy") {
            if (!PolicyFromName(value, options.policy))
                return "--policy is hint, auto, random or best, not " + std::string(value);
        } else {
            // Only --runs, --seed and --jobs get here. A seed may be zero or negative; refusing
            // --jobs 0 leaves that value to mean that the flag was not given.
            const auto number = ParseInt(value);
            if (!number) return std::string(arg) + " takes a whole number, not " + std::string(value);
            if (arg == "--runs" && *number < 1) return "--runs must be 1 or more";
            if (arg == "--jobs" && *number < 1) return "--jobs must be 1 or more";
            (arg == "--runs" ? options.runs : arg == "--seed" ? options.seed : options.jobs) = *number;
        }
    }
    // Asking for help skips the check below, so --dump --help still gets the usage.
    if (options.help) return {};
    // The levels are counted after expansion: --level 4-4 passes and 4-5 does not.
    if (options.dump && (!levelGiven || options.levels.size() != 1)) return "--dump needs one --level";
    return {};
}

}  // namespace Brisvale::Autoplay
