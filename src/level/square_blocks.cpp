// One cell of a field description.
#include "level/square_blocks.h"

#include <algorithm>

namespace Brisvale::Scripts::Level {

using Blocks::SquareTypeName;
using Blocks::SquareTypes;

// Keeps the layer list of one cell in order. The last entry of `blocks` decides whether the cell
// counts as none or ends in empty squares, so the order of the list carries meaning.
// SortMergeBlocks rebuilds that order from the block templates.
bool SquareBlocks::IsNone() const {
    return (!blocks.empty() && blocks.back().squareType == SquareTypes::NONE) || block == SquareTypes::NONE;
}

// Drops empty squares from the end but keeps at least one entry: two empty squares become one, and
// a block followed by two becomes the block alone.
void SquareBlocks::MergeEmptySquares() {
    if (blocks.empty() || blocks.back().squareType != SquareTypes::EmptySquare) return;
    while (blocks.size() > 1 && blocks.back().squareType == SquareTypes::EmptySquare) blocks.pop_back();
}

void SquareBlocks::SortMergeBlocks(std::span<const BlockTemplateOrder> templates) {
    std::vector<BlockTemplateOrder> ordered(templates.begin(), templates.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    // Position in the ordered list; a kind without a template goes first.
    auto rank = [&](SquareTypes type) {
        auto it = std::find_if(ordered.begin(), ordered.end(),
                               [&](const auto& t) { return t.name == SquareTypeName(type); });
        return it == ordered.end() ? -1 : static_cast<int>(it - ordered.begin());
    };
    // The position test must come first, since a kind without a template has rank -1 and cannot
    // index `ordered`.
    auto layered = [&](SquareTypes type) {
        int position = rank(type);
        return position >= 0 && ordered[position].layered;
    };

    // Kinds that are not layered keep only their first entry, while layered kinds keep every
    // repeat. With A unlayered at rank 0 and B layered at rank 1, the list B, A, B, A becomes A,
    // B, B.
    std::vector<SquareTypeLayer> merged;
    merged.reserve(blocks.size());
    for (const auto& layer : blocks) {
        if (layer.squareType == SquareTypes::NONE || layered(layer.squareType)) continue;
        bool seen = std::any_of(merged.begin(), merged.end(),
                                [&](const auto& m) { return m.squareType == layer.squareType; });
        if (!seen) merged.push_back(layer);
    }
    for (const auto& layer : blocks)
        if (layer.squareType != SquareTypes::NONE && layered(layer.squareType)) merged.push_back(layer);
    // A stable sort keeps repeated layers of one kind in their original order.
    std::stable_sort(merged.begin(), merged.end(),
                     [&](const auto& a, const auto& b) { return rank(a.squareType) < rank(b.squareType); });
    blocks = std::move(merged);
}

}  // namespace Brisvale::Scripts::Level
