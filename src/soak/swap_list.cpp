// A game's swaps as text, "c1,r1-c2,r2;...": column and row from the top-left, the pressed piece first.
#include "soak/swap_list.h"

#include "platform/parse_number.h"

namespace Brisvale::Soak {

namespace {

// "c,r"; a coordinate may be negative, so the separator '-' is found by ParseSwap, not here.
std::optional<Platform::Vector2Int> ParseCell(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto col = Platform::ParseInt(text.substr(0, comma));
    const auto row = Platform::ParseInt(text.substr(comma + 1));
    if (!col || !row) return std::nullopt;
    return Platform::Vector2Int(*col, *row);
}

std::optional<ScriptedSwap> ParseSwap(std::string_view text) {
    // The '-' between the cells follows a digit; a minus sign follows ',' or '-' or starts the text.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '-' || text[i - 1] < '0' || text[i - 1] > '9') continue;
        const auto from = ParseCell(text.substr(0, i));
        const auto to = ParseCell(text.substr(i + 1));
        if (from && to) return ScriptedSwap{*from, *to};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<ScriptedSwap>> SwapList::Parse(std::string_view text, std::string& error) {
    std::vector<ScriptedSwap> swaps;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view item = text.substr(0, end);
        const auto swap = ParseSwap(item);
        if (!swap) {
            error = "swap " + std::to_string(swaps.size() + 1) + " \"" + std::string(item) +
                    "\" is not c1,r1-c2,r2";
            return std::nullopt;
        }
        swaps.push_back(*swap);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return swaps;
}

std::string SwapList::Format(const std::vector<ScriptedSwap>& swaps) {
    std::string text;
    for (const ScriptedSwap& swap : swaps) {
        if (!text.empty()) text += ';';
        text += std::to_string(swap.from.x) + ',' + std::to_string(swap.from.y) + '-' +
                std::to_string(swap.to.x) + ',' + std::to_string(swap.to.y);
    }
    return text;
}

}  // namespace Brisvale::Soak
