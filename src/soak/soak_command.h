// The board checks of brisvale-autoplay: `--check` replays one swap list, `--soak` plays many seeded
// games of random swaps; both check the board after every frame.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace Brisvale::Soak {

class SoakCommand {
public:
    static constexpr std::string_view Usage =
        "usage: brisvale-autoplay --check --level L --seed S --swaps 'c1,r1-c2,r2;...' [--pause N] "
        "[--resources DIR]\n"
        "       brisvale-autoplay --soak [--levels all|L,L,...] [--games N] [--turns N] [--pause N] [--seed "
        "S] "
        "[--resources DIR]";

    // Whether the arguments ask for one of these modes: --soak, or --check with a --swaps list (the
    // runner's own --check watches its other modes).
    static bool Handles(const std::vector<std::string_view>& args);
    // 0 when the board held, 1 when a breach was found (its replay on `out`), 2 on bad arguments.
    static int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
};

}  // namespace Brisvale::Soak
