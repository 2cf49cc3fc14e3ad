// One found run of same-coloured pieces, or a merged shape, and the special kind it leaves.
#include "combiner/combine.h"

#include <algorithm>

#include "blocks/square.h"
#include "items/item.h"

namespace Brisvale::Scripts::System::Combiner {

using Platform::Vector2;

namespace {

// How many of the combine's pieces stand in the line of `position` along one axis (x: a column,
// y: a row), and whether `index` is the first of them.
struct LineCount {
    int count = 0;
    // True for one piece per line, so counting the pieces with this flag set counts the distinct
    // lines.
    bool first = true;
};

// Positions are compared, not pieces. Pieces without a cell share (-1, -1) and therefore count as
// standing in one line together.
LineCount CountInLine(const std::vector<Platform::Ref<Items::Item>>& items, std::size_t index, bool byRow) {
    const Vector2 position = Combine::PositionOf(items[index].get());
    LineCount line;
    for (std::size_t other = 0; other < items.size(); ++other) {
        const Vector2 p = Combine::PositionOf(items[other].get());
        if ((byRow ? p.y : p.x) != (byRow ? position.y : position.x)) continue;
        ++line.count;
        if (other < index) line.first = false;
    }
    return line;
}

}  // namespace

Vector2 Combine::PositionOf(const Items::Item* item) {
    const Blocks::Square* square = item ? item->square.get() : nullptr;
    return square ? square->GetPosition() : Vector2(-1, -1);
}

// The counts depend on the order of the calls, since each piece is compared with the one added
// before it. A null piece is ignored; one on the same cell as the last is appended without
// changing a count. Pieces at (2,5), (3,5), (4,5) give hCount 3 and vCount 1.
void Combine::AddingItem(Items::Item* item) {
    if (!item) return;
    const Vector2 position = PositionOf(item);
    if (items.empty() || addingPosition.x != position.x) {
        const bool sameRow = latestItemPositionH.y <= -1 || latestItemPositionH.y == position.y;
        hCount = sameRow ? hCount + 1 : 1;
        latestItemPositionH = position;
    } else if (addingPosition.y != position.y) {
        const bool sameColumn = latestItemPositionV.x <= -1 || latestItemPositionV.x == position.x;
        vCount = sameColumn ? vCount + 1 : 1;
        latestItemPositionV = position;
    }
    // The first piece also counts as the start of a column. Without this, a vertical run of three
    // would end with vCount 2, because only its second and third pieces reach the branch above.
    if (hCount >= 1 && vCount == 0) vCount = 1;
    addingItem = item;
    addingPosition = position;
    color = item->color();
    items.emplace_back(item);
}

void Combine::ConvertToCombine(const std::vector<Platform::Ref<Items::Item>>& list) {
    if (list.empty()) return;
    for (const auto& item : list) AddingItem(item.get());
    // This must follow the last AddingItem, which would otherwise go on counting steps from the
    // corrected values.
    CorrectCombine();
}

void Combine::Clear() {
    items.clear();
    vCount = hCount = 0;
    latestItemPositionH = latestItemPositionV = Vector2(-1, -1);
    color = 0;
    nextType = Items::ItemsTypes::NONE;
    triggerItem = nullptr;
    dir = Vector2();
    mainSearchItem = nullptr;
    addingItem = nullptr;
    addingPosition = Vector2(-1, -1);
}

// Each distinct column adds one to hCount and each distinct row one to vCount, so a shape four
// columns wide and three rows high gives 4 and 3.
void Combine::CorrectCombine() {
    int columns = 0, rows = 0, widestRow = 0, tallestColumn = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LineCount inRow = CountInLine(items, i, true);
        const LineCount inColumn = CountInLine(items, i, false);
        if (inRow.first) ++rows;
        if (inColumn.first) ++columns;
        widestRow = std::max(widestRow, inRow.count);
        tallestColumn = std::max(tallestColumn, inColumn.count);
    }
    hCount = columns;
    vCount = rows;
    // Equal extents say nothing about straight lines, so the longest ones are used instead. The
    // staircase (0,0), (1,0), (1,1), (2,1), (2,2) spans three columns and three rows, yet no line
    // holds more than two pieces: it ends with 2 and 2. An L of five pieces keeps 3 and 3.
    if (hCount == vCount && hCount >= 1) {
        hCount = widestRow;
        vCount = tallestColumn;
    }
}

}  // namespace Brisvale::Scripts::System::Combiner
