// Version texts compared part by part ("1.1.0" is newer than "1.0.10").
#include "backend/version_compare.h"

#include <charconv>
#include <vector>

namespace Brisvale::Scripts::QEL {

namespace {

// Cuts the text at each dot, so "1.0.10" becomes {1, 0, 10}. With no dot left, `substr` takes the
// whole rest and the loop ends after storing it.
std::optional<std::vector<long long>> Parts(std::string_view version) {
    std::vector<long long> parts;
    for (;;) {
        const std::size_t dot = version.find('.');
        const std::string_view part = version.substr(0, dot);
        long long number = 0;
        const auto [end, failure] = std::from_chars(part.data(), part.data() + part.size(), number);
        // An empty part covers "1..2" and a trailing dot. The `end` test catches "10b", where
        // parsing stops early, and `failure` also catches a number too large for long long.
        if (part.empty() || failure != std::errc() || end != part.data() + part.size() || number < 0)
            return std::nullopt;
        parts.push_back(number);
        if (dot == std::string_view::npos) return parts;
        version.remove_prefix(dot + 1);
    }
}

}  // namespace

std::optional<int> CompareVersions(std::string_view installed, std::string_view required) {
    const auto mine = Parts(installed);
    const auto theirs = Parts(required);
    if (!mine || !theirs) return std::nullopt;
    for (std::size_t i = 0; i < std::max(mine->size(), theirs->size()); ++i) {
        const long long a = i < mine->size() ? (*mine)[i] : 0;
        const long long b = i < theirs->size() ? (*theirs)[i] : 0;
        // The first differing part decides: for "1.1.0" against "1.0.10" the second parts, 1 and
        // 0, give 1, and the 10 is never looked at.
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

}  // namespace Brisvale::Scripts::QEL
