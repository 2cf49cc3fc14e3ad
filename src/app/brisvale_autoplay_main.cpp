// brisvale-autoplay: the headless runner; `--dump` opens one level with a seed and prints its board.
#include "headless/headless_game.h"
#include "level/loading_manager.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Brisvale;

constexpr std::string_view Usage = "usage: brisvale-autoplay --dump --level N [--seed S] [--resources DIR]";
// Game time the opening fill and its clean-up may take before the board counts as stuck.
constexpr int MaxSettleSeconds = 120;

struct Options {
    bool dump = false;
    int level = 0;
    int seed = 0;
    std::string resources;
};

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The error line for bad arguments; empty when they are good.
std::string Parse(const std::vector<std::string_view>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--dump") {
            options.dump = true;
            continue;
        }
        if (arg != "--level" && arg != "--seed" && arg != "--resources")
            return "unknown argument " + std::string(arg);
        if (i + 1 == args.size()) return std::string(arg) + " needs a value";
        const std::string_view value = args[++i];
        if (arg == "--resources") {
            options.resources = value;
            continue;
        }
        const auto number = ParseInt(value);
        if (!number) return std::string(arg) + " takes a whole number, not " + std::string(value);
        if (arg == "--level" && *number < 1) return "--level must be 1 or more";
        (arg == "--level" ? options.level : options.seed) = *number;
    }
    if (!options.dump) return "nothing to do: --dump is the only mode";
    if (options.level == 0) return "--level is required";
    return {};
}

int Fail(std::string_view message, int code) {
    std::cerr << "brisvale-autoplay: " << message << '\n';
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (const std::string error = Parse(args, options); !error.empty()) {
        return Fail(error + "; " + std::string(Usage), 2);
    }
    Platform::Debug::SetQuiet(true);
    Platform::LogCapture log;
    if (!options.resources.empty()) Platform::Resources::SetRoot(options.resources);
    Platform::PlayerPrefs::Use(nullptr);
    if (!Scripts::Level::LoadingManager::LoadlLevel(options.level))
        return Fail("level " + std::to_string(options.level) + " cannot be loaded", 2);

    std::string dump;
    {
        Headless::HeadlessGame game;
        if (!game.OpenLevel(options.level, options.seed, MaxSettleSeconds) || !game.Field()) {
            for (const auto& line : log.Lines())
                if (line.level == Platform::LogLevel::Error) return Fail(line.text, 1);
            return Fail("level " + std::to_string(options.level) + " did not come to rest", 1);
        }
        dump = game.Dump();
    }
    std::cout << dump;
    if (!dump.empty() && dump.back() != '\n') std::cout << '\n';
    return 0;
}
