// The runner's command line: which levels, how many runs, which player, what to print and keep.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brisvale::Autoplay {

enum class Policy { Hint, Auto, Random, Best };

std::string_view PolicyName(Policy policy);
// False for a name that is none of hint, auto, random, best.
bool PolicyFromName(std::string_view name, Policy& policy);

struct AutoplayOptions {
    // Empty until parsed: every level in the resources.
    std::vector<int> levels;
    int runs = 100;
    int seed = 1;
    int jobs = 0;  // 0: the number of cores
    Policy policy = Policy::Hint;
    bool json = false;
    bool perRun = false;
    bool dump = false;
    bool check = false;
    bool help = false;
    std::string recordDir;
    std::string replayFile;
    std::string resources;
};

extern const std::string_view AutoplayUsage;

// Fills `options` from the arguments after the program name; the one-line error for bad ones, empty when
// they are good. Levels are checked against the resources later, once the resources folder is known.
std::string ParseAutoplayOptions(const std::vector<std::string_view>& args, AutoplayOptions& options);

// The arguments with each "--flag=value" as the two arguments "--flag" "value", the way the game reads
// its flags (the text stays in `args`); the one-line error for a value given to a flag that takes none,
// empty when they are good.
std::string SplitInlineValues(const std::vector<std::string_view>& args,
                              std::vector<std::string_view>& split);

// "N", "A-B", or a comma list of those, in the order given; false for anything else.
bool ParseLevelList(std::string_view text, std::vector<int>& levels);

}  // namespace Brisvale::Autoplay
