// The board's invariants: the links between cells and pieces, and where pieces rest once still.
#include "core/board_validator.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"
#include "system/object_pooler.h"

namespace Brisvale::Scripts::Core {

using Blocks::Square;
using Items::Item;
using Platform::Vector2;

namespace {

// Compares what the cells say about their pieces with what the pieces say about their cells, and
// describes each mismatch in text without repairing it. Check works in two passes: the first walks
// the cells and notes which cell holds each active piece, the second walks the pooled pieces and
// looks for those that no cell holds. The second relies on the first being complete. CheckLevel
// runs both on the field in play.
std::string NameOf(const Square& cell) {
    return BoardValidator::CellName(cell.col, cell.row);
}

std::string PointName(Vector2 point) {
    // snprintf cuts off text that does not fit, so very large coordinates are shortened and never
    // overrun the buffer.
    char text[48];
    std::snprintf(text, sizeof text, "(%.2f,%.2f)", point.x, point.y);
    return text;
}

// Leaves out the depth, so a piece drawn in front of its cell does not count as away from it.
Vector2 PlaneOf(const Platform::Transform& transform) {
    return transform.position().xy();
}

// Every pooled piece, active or not; pieces are never made outside the pools during play.
std::vector<Item*> PooledPieces() {
    std::vector<Item*> pieces;
    const System::ObjectPooler* pooler = System::ObjectPooler::Instance.get();
    // Without a pooler the second pass of Check has nothing to walk, and only the cell checks
    // remain.
    if (!pooler) return pieces;
    for (const auto& pool : pooler->pools)
        for (const auto& object : pool.objects)
            if (object)
                if (Item* piece = object->GetComponent<Item>()) pieces.push_back(piece);
    return pieces;
}

}  // namespace

std::string BoardValidator::CellName(int col, int row) {
    // Two ints take at most 11 characters each, so with punctuation and the ending zero 26 are
    // enough.
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d)", col, row);
    return text;
}

std::vector<std::string> BoardValidator::Check(const Level::FieldBoard& board, bool still) {
    std::vector<std::string> breaches;
    std::map<const Item*, const Square*> holder;
    for (const auto& cellRef : board.squaresArray) {
        Square* cell = cellRef.get();
        Item* piece = cell ? cell->GetItem() : nullptr;
        if (!piece) continue;
        const std::string name = NameOf(*cell);
        // Reported once and kept out of `holder`, as the remaining checks only make sense for a
        // piece in play.
        if (!piece->gameObject()->activeInHierarchy()) {
            breaches.push_back("pooled piece in cell " + name);
            continue;
        }
        if (piece->square.get() != cell) {
            const Square* bound = piece->square.get();
            breaches.push_back("piece in cell " + name + " is bound to " +
                               (bound ? "cell " + NameOf(*bound) : std::string("no cell")));
        }
        // emplace keeps the first entry, so a piece found in (2,3) and then (2,4) is reported with
        // both names, and a third cell would again be paired with (2,3).
        const auto [found, first] = holder.emplace(piece, cell);
        if (!first) breaches.push_back("piece in two cells " + NameOf(*found->second) + " and " + name);
        // A moving piece may be anywhere between cells, and one bound elsewhere has already been
        // reported, so neither is measured.
        if (still && piece->square.get() == cell) {
            const Vector2 drawn = PlaneOf(piece->transform());
            const Vector2 centre = PlaneOf(cell->transform());
            if (Vector2::Distance(drawn, centre) > RestTolerance)
                breaches.push_back("piece of cell " + name + " is drawn at " + PointName(drawn) +
                                   ", the cell is at " + PointName(centre));
        }
    }
    for (const Item* piece : PooledPieces()) {
        // The pools can hold pieces of other fields, which do not belong to this check.
        if (piece->field.get() != &board || !piece->gameObject()->activeInHierarchy()) continue;
        // Its drop check would act, and nothing woke it.
        if (const Square* bound = piece->square.get();
            piece->Resting() && bound && !Item::WayAheadClosed(*bound))
            breaches.push_back("piece " + piece->gameObject()->name() +
                               " rests though a cell ahead of cell " + NameOf(*bound) + " is open");
        // A piece whose destruction has begun may leave its cell before it goes back to the pool.
        if (holder.contains(piece) || piece->destroying || piece->destroySequenceStarted) continue;
        const Square* bound = piece->square.get();
        breaches.push_back("active piece " + piece->gameObject()->name() + " held by no cell, bound to " +
                           (bound ? "cell " + NameOf(*bound) : std::string("no cell")) + ", drawn at " +
                           PointName(PlaneOf(piece->transform())));
    }
    return breaches;
}

std::vector<std::string> BoardValidator::CheckLevel() {
    const LevelManager* level = LevelManager::THIS.get();
    const Level::FieldBoard* board = level ? level->field() : nullptr;
    // The empty result looks the same as that of a board without breaches, so it does not show
    // that a board was checked.
    if (!board) return {};
    return Check(*board, level->IsBoardStill());
}

}  // namespace Brisvale::Scripts::Core
