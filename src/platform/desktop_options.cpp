// The command line of the desktop game: what to open, where the saved data lives, screenshot runs.
#include "platform/desktop_options.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace Brisvale::Platform {

namespace {

// The whole text has to be one decimal number within low..high. from_chars takes neither leading
// blanks nor a plus sign, and an empty text is an error. Parsing into long long lets a number too
// big for int reach the range test before the narrowing cast, so both bounds must themselves fit
// an int.
std::optional<int> ParseInt(std::string_view text, long long low, long long high) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" parses as 12 but stops at the x, so end falls short of the text's end and the value is
    // refused.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

bool DesktopOptions::Parse(int argc, const char* const* argv, DesktopOptions& options, std::string& error) {
    // A reused object keeps nothing from an earlier call. After a failure it holds whatever was
    // parsed up to the bad argument.
    options = DesktopOptions{};
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view flag = arg;
        std::optional<std::string_view> inlineValue;
        // The split is at the first equals sign, so "--data-dir=a=b" gives the flag --data-dir and
        // the value a=b. An argument without the two dashes stays whole: "-h=1" ends as an unknown
        // option.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            flag = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Call this at most once per flag: without an inline value it advances i and so consumes
        // the next argument. That argument is taken as it is, so "--level --help" reports a bad
        // value "--help". "--level=" counts as a value that is empty, not as a missing one.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string_view(argv[++i]);
            return std::nullopt;
        };
        // Returns false so that a branch can set the error and leave Parse in one statement.
        auto needs = [&](std::string_view what) {
            error = "brisvale: " + std::string(flag) + " needs " + std::string(what);
            return false;
        };
        auto bad = [&](std::string_view text, std::string_view what) {
            error = "brisvale: bad value for " + std::string(flag) + ": \"" + std::string(text) + "\" (" +
                    std::string(what) + ")";
            return false;
        };

        if (flag == "--help" || flag == "-h") {
            if (inlineValue) return bad(*inlineValue, "it takes no value");
            // Parsing goes on after --help, so a later bad flag or a forbidden combination still
            // makes Parse fail.
            options.help = true;
        } else if (flag == "--landscape") {
            if (inlineValue) return bad(*inlineValue, "it takes no value");
            options.landscape = true;
        } else if (flag == "--offline-services") {
            if (inlineValue) return bad(*inlineValue, "it takes no value");
            options.offlineServices = true;
        } else if (flag == "--level") {
            auto text = value();
            if (!text) return needs("a level number");
            // 0 is refused because it is the field's default and stands for no level.
            auto n = ParseInt(*text, 1, INT_MAX);
            if (!n) return bad(*text, "a level number from 1");
            options.level = *n;
        } else if (flag == "--seed") {
            auto text = value();
            if (!text) return needs("a whole number");
            auto n = ParseInt(*text, INT_MIN, INT_MAX);
            if (!n) return bad(*text, "a whole number");
            options.seed = *n;
        } else if (flag == "--frames") {
            auto text = value();
            if (!text) return needs("a number of frames");
            auto n = ParseInt(*text, 1, kMaxFrames);
            if (!n) return bad(*text, "1 to 1000000");
            options.frames = *n;
            framesGiven = true;
        } else if (flag == "--language") {
            auto text = value();
            // An empty name would look the same as a flag that was not given.
            if (!text || text->empty()) return needs("a language name");
            options.language = std::string(*text);
        } else if (flag == "--window") {
            auto text = value();
            if (!text) return needs("a window name");
            static constexpr std::string_view windows[] = {"Map", "MenuPlay", "GemsShop", "LiveShop",
                                                           "BoostShop"};
            if (std::find(std::begin(windows), std::end(windows), *text) == std::end(windows))
                return bad(*text, "Map, MenuPlay, GemsShop, LiveShop or BoostShop");
            options.window = std::string(*text);
        } else if (flag == "--data-dir" || flag == "--resources" || flag == "--screenshot" ||
                   flag == "--backend" || flag == "--replay") {
            auto text = value();
            if (!text || text->empty())
                return needs(flag == "--screenshot" || flag == "--replay" ? "a file name"
                             : flag == "--backend"                        ? "an address"
                                                                          : "a folder");
            // The last alternative catches what the others do not name: a flag added to the
            // condition above but not here would overwrite screenshotPath.
            std::string& target = flag == "--data-dir"    ? options.dataDir
                                  : flag == "--resources" ? options.resourcesDir
                                  : flag == "--backend"   ? options.backendUrl
                                  : flag == "--replay"    ? options.replayPath
                                                          : options.screenshotPath;
            // When a flag is repeated, the last one wins.
            target = std::string(*text);
        } else {
            // Arguments that are not flags at all end here too.
            error = "brisvale: unknown option \"" + std::string(arg) + "\" (see --help)";
            return false;
        }
    }
    // The checks on combinations wait until the loop is done, so the order of the flags does not
    // matter. The ending is compared by case: "a.PNG" is refused.
    if (!options.screenshotPath.empty() && !options.screenshotPath.ends_with(".png")) {
        error = "brisvale: --screenshot writes a PNG file; give a name ending in .png, not \"" +
                options.screenshotPath + "\"";
        return false;
    }
    if (options.level > 0 && !options.window.empty()) {
        error = "brisvale: --level and --window do not go together";
        return false;
    }
    // seed is tested for being present, not for its value, so "--seed 0" conflicts with a replay
    // as well.
    if (!options.replayPath.empty() && (options.level > 0 || !options.window.empty() || options.seed)) {
        error =
            "brisvale: --replay plays the level and seed of its file; leave out --level, --window and "
            "--seed";
        return false;
    }
    if (!options.screenshotPath.empty() && !framesGiven) {
        error = "brisvale: --screenshot needs --frames N";
        return false;
    }
    if (framesGiven && options.screenshotPath.empty()) {
        error = "brisvale: --frames only goes with --screenshot FILE";
        return false;
    }
    return true;
}

}  // namespace Brisvale::Platform
