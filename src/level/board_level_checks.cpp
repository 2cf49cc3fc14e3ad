// The level checks of the board: fields without room for a move, placed pieces that already match, and
// block kinds without a template.
#include "level/board_level_checks.h"

#include <string>

#include "blocks/square_block_template.h"
#include "items/items_types.h"
#include "level/cell_index.h"
#include "level/field_data.h"
#include "level/level_check_input.h"
#include "level/level_checks.h"
#include "level/level_data.h"
#include "level/level_file_reader.h"
#include "system/record_reader.h"

namespace Brisvale::Scripts::Level {

using Items::ItemsTypes;

namespace {

// Kinds whose placed colour takes part in runs; the multicolour, ingredient and spiral do not.
bool MatchesByColour(ItemsTypes type) {
    // A kind added to ItemsTypes falls to the default and stays out of the colour comparison until
    // it is listed here.
    switch (type) {
        case ItemsTypes::NONE:
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED:
        case ItemsTypes::PACKAGE:
        case ItemsTypes::MARMALADE:
        case ItemsTypes::TimeBomb:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Looks at which cells exist, not at the pieces or blocks on them, and reports at most one error
// per field, placed on the field's "blocks" member.
void BoardLevelChecks::CheckRoomForAMove(const LevelCheckInput& input, System::RecordReader& reader) {
    const LevelData& level = input.level;
    for (std::size_t f = 0; f < level.fields.size(); ++f) {
        const FieldData& field = *level.fields[f];
        // A position off the field, or one past the end of a short levelSquares, counts as no
        // cell, so roomAt may probe beyond the edges.
        auto isCell = [&](int c, int r) {
            if (c < 0 || r < 0 || c >= field.maxCols || r >= field.maxRows) return false;
            const std::size_t index = CellIndex(c, r, field.maxCols);
            return index < field.levelSquares.size() && !field.levelSquares[index].IsNone();
        };
        // Three cells in a line and a fourth beside one of them: swapping the fourth in makes the run.
        auto roomAt = [&](int c, int r, Platform::Vector2Int along) {
            // k counts steps along the line and side counts steps across it, so one test serves
            // rows and columns. From (2, 1) with along {0, 1}, at(1, -1) is (1, 2): the cell left
            // of the middle of a column of three.
            auto at = [&](int k, int side) {
                return isCell(c + k * along.x + side * along.y, r + k * along.y + side * along.x);
            };
            if (!at(0, 0) || !at(1, 0) || !at(2, 0)) return false;
            // The eight spots are the two that prolong the line and the two beside each of its
            // three cells. A 4 x 1 field passes through at(3, 0), while a 3 x 1 field has no
            // fourth cell.
            return at(-1, 0) || at(3, 0) || at(0, -1) || at(0, 1) || at(1, -1) || at(1, 1) || at(2, -1) ||
                   at(2, 1);
        };
        // Both loops stop at the first room found. When none is found, every cell has been
        // visited, so anyCell is exact in the one case where it is read.
        bool anyCell = false, room = false;
        for (int r = 0; r < field.maxRows && !room; ++r)
            for (int c = 0; c < field.maxCols && !room; ++c) {
                anyCell = anyCell || isCell(c, r);
                room = roomAt(c, r, {1, 0}) || roomAt(c, r, {0, 1});
            }
        if (room) continue;
        reader.Error(System::RecordReader::Member(
                         System::RecordReader::Element(System::RecordReader::Member(input.path, "fields"), f),
                         "blocks"),
                     anyCell ? "the field is too small for any move: a swap that makes a run of three needs "
                               "three cells in a line and a fourth beside them"
                             : "the field has no cell: every token is \".\"");
    }
}

void BoardLevelChecks::CheckEditorMatches(const LevelCheckInput& input, System::RecordReader& reader) {
    const LevelData& level = input.level;
    for (std::size_t f = 0; f < level.fields.size(); ++f) {
        const FieldData& field = *level.fields[f];
        const int rows = field.maxRows, cols = field.maxCols;
        // The lambda at() indexes without a bounds test, so a field with fewer descriptions than
        // its size is passed over here.
        if (field.levelSquares.size() < std::size_t(rows) * cols) continue;
        const std::string items = System::RecordReader::Member(
            System::RecordReader::Element(System::RecordReader::Member(input.path, "fields"), f), "items");
        auto at = [&](int c, int r) -> const SquareBlocks& {
            return field.levelSquares[std::size_t(r) * cols + c];
        };
        // The value -1 covers a NONE cell, a cell without a placed piece, a piece without a colour
        // and a kind that does not match by colour, so the scans below need no other test for
        // them.
        auto colour = [&](int c, int r) {
            const SquareBlocks& cell = at(c, r);
            return !cell.IsNone() && cell.item && cell.item->Color >= 0 &&
                           MatchesByColour(cell.item->ItemType)
                       ? cell.item->Color
                       : -1;
        };
        // Cells of opposite fall directions are parted by a border, which no match crosses.
        auto linked = [&](int c1, int r1, int c2, int r2) {
            // Opposite directions add up to zero: (0, -1) and (0, 1) part the cells, while (0, -1)
            // and (1, 0) give a squared length of 2 and leave them linked.
            return (at(c1, r1).direction + at(c2, r2).direction).sqrMagnitude() >= 1e-10f;
        };
        auto report = [&](Platform::Vector2Int first, Platform::Vector2Int last, int c,
                          std::string_view shape) {
            reader.Error(System::RecordReader::Element(items, std::size_t(first.y)),
                         LevelFileReader::CellText(first) + " to " + LevelFileReader::CellText(last) +
                             ": the placed pieces of colour " + std::to_string(c) + " make " +
                             std::string(shape) + " that the opening clean-up cannot recolour");
        };
        for (int vertical = 0; vertical < 2; ++vertical) {
            const int lines = vertical ? cols : rows, length = vertical ? rows : cols;
            for (int line = 0; line < lines; ++line) {
                auto cellOf = [&](int k) {
                    return vertical ? Platform::Vector2Int{line, k} : Platform::Vector2Int{k, line};
                };
                int start = 0;
                // k runs one past the last cell so that a run touching the edge is closed as well.
                // For colours 2 2 2 1 1 the run breaks at k = 3 with start 0 and is reported as
                // cells 0 to 2; at k = 5 the rest is 5 - 3 = 2 long and is not reported.
                for (int k = 1; k <= length; ++k) {
                    const auto a = cellOf(k - 1);
                    // The bound comes first: at k = length the position cellOf(k) lies outside the
                    // field and must not be read.
                    const bool continues = k < length && colour(a.x, a.y) >= 0 &&
                                           colour(cellOf(k).x, cellOf(k).y) == colour(a.x, a.y) &&
                                           linked(a.x, a.y, cellOf(k).x, cellOf(k).y);
                    if (continues) continue;
                    const auto first = cellOf(start);
                    if (k - start >= 3 && colour(first.x, first.y) >= 0)
                        report(first, a, colour(first.x, first.y),
                               vertical ? "a column match" : "a row match");
                    start = k;
                }
            }
        }
        if (!level.enableMarmalade) continue;
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c) {
                const int k = colour(c, r);
                if (k < 0 || colour(c + 1, r) != k || colour(c, r + 1) != k || colour(c + 1, r + 1) != k)
                    continue;
                if (!linked(c, r, c + 1, r) || !linked(c, r, c, r + 1) || !linked(c + 1, r, c + 1, r + 1) ||
                    !linked(c, r + 1, c + 1, r + 1))
                    continue;
                report({c, r}, {c + 1, r + 1}, k, "a 2 x 2 block");
            }
    }
}

void BoardLevelChecks::Register() {
    // Each check added below has its Remove in Unregister; keep the two lists in step, since this
    // call is what clears an earlier registration.
    Unregister();
    LevelChecks::Add(&BoardLevelChecks::CheckRoomForAMove);
    LevelChecks::Add(&Blocks::SquareBlockTemplate::CheckBlockTemplates);
    LevelChecks::Add(&BoardLevelChecks::CheckEditorMatches);
}

void BoardLevelChecks::Unregister() {
    LevelChecks::Remove(&BoardLevelChecks::CheckRoomForAMove);
    LevelChecks::Remove(&Blocks::SquareBlockTemplate::CheckBlockTemplates);
    LevelChecks::Remove(&BoardLevelChecks::CheckEditorMatches);
}

}  // namespace Brisvale::Scripts::Level
