// A small board for special pieces: six colours with no run and no refill, the board's soundness checked
// after every frame, and falls held back while effects run so the cells they hit can be read off.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"
#include "support/board_fixture.h"
#include "system/game_blocker.h"

namespace Brisvale::Tests {

class SpecialBoard : public BoardFixture {
public:
    static constexpr int Cols = 7;
    static constexpr int Rows = 6;
    static constexpr int PieceScore = 10;
    // Frames without destruction after which the effects count as over: a boom box blasts 0.6 s after its
    // hit.
    static constexpr int QuietFrames = 60;

    struct Placed {
        int col, row;
        std::string token;  // the piece's token as the level file writes it
    };

    // Colour (c + 2r) mod 6: no row or column holds a run.
    static int ColourAt(int col, int row) { return (col + 2 * row) % 6; }

    // The field members of the board with the given pieces placed over the pattern and cells of other
    // kinds (tokens of `extra`'s legend) among the plain ones; `extra` adds members.
    static std::string ItemRows(const std::vector<Placed>& placed, const std::string& extra = {},
                                const std::vector<Placed>& cells = {}) {
        std::string blocks, items;
        for (int r = 0; r < Rows; ++r) {
            std::string blockRow, itemRow;
            for (int c = 0; c < Cols; ++c) {
                std::string token = std::to_string(ColourAt(c, r));
                for (const Placed& piece : placed)
                    if (piece.col == c && piece.row == r) token = piece.token;
                std::string cell = "o";
                for (const Placed& other : cells)
                    if (other.col == c && other.row == r) cell = other.token;
                blockRow += (c ? " " : "") + cell;
                itemRow += (c ? " " : "") + token;
            }
            blocks += (r ? ", \"" : "\"") + blockRow + "\"";
            items += (r ? ", \"" : "\"") + itemRow + "\"";
        }
        return R"("maxRows": 6, "maxCols": 7, "enterPoints": [], "blocks": [)" + blocks + R"(], "items": [)" +
               items + "]" + extra;
    }

    // Press, drag and release without waiting for the turn to end.
    bool Drag(int col1, int row1, int col2, int row2) {
        return Press(col1, row1) && DragTo(col2, row2) && Release(col2, row2);
    }

    // Every cell's piece points back at it, no piece is in two cells, and the score never falls.
    void CheckBoard() {
        std::set<const Scripts::Items::Item*> seen;
        for (const auto& cell : Field()->squaresArray) {
            const Scripts::Items::Item* piece = cell ? cell->GetItem() : nullptr;
            if (!piece) continue;
            EXPECT_TRUE(seen.insert(piece).second) << piece->gameObject()->name() << " is in two cells";
            EXPECT_TRUE(piece->gameObject()->activeInHierarchy())
                << "cell " << cell->col << "," << cell->row << " holds a pooled piece";
        }
        EXPECT_GE(Scripts::Core::LevelManager::Score, lastScore) << "the score fell";
        lastScore = Scripts::Core::LevelManager::Score;
    }

    // Runs until the board is still, checking it after every frame.
    bool RunChecked(float seconds) {
        lastScore = Scripts::Core::LevelManager::Score;
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            driver().RunFrame();
            CheckBoard();
            if (IsStill()) return true;
        }
        return false;
    }

    // The pieces on the board now, row by row.
    std::vector<Scripts::Items::Item*> PiecesByCell() const {
        std::vector<Scripts::Items::Item*> pieces;
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) pieces.push_back(Piece(c, r));
        return pieces;
    }

    bool AnyDestroying() const {
        const auto pieces = PiecesByCell();
        return std::any_of(pieces.begin(), pieces.end(),
                           [](const auto* piece) { return piece && piece->destroying; });
    }

    // Runs with falls held back from the first destruction on, until nothing has been destroying for a
    // second; returns, per row, '#' for each piece of `before` no longer on the board and '.' for the others.
    std::vector<std::string> RunHeld(const std::vector<Scripts::Items::Item*>& before, float seconds = 10) {
        lastScore = Scripts::Core::LevelManager::Score;
        int quietFrames = 0;
        for (int frame = 0; frame < int(seconds * 60) && quietFrames < QuietFrames; ++frame) {
            driver().RunFrame();
            CheckBoard();
            if (AnyDestroying()) HoldFalls();
            quietFrames = (holder || IsStill()) && !AnyDestroying() ? quietFrames + 1 : 0;
        }
        std::vector<std::string> hit(Rows, std::string(Cols, '.'));
        const auto after = PiecesByCell();
        for (int i = 0; i < Rows * Cols; ++i)
            if (std::find(after.begin(), after.end(), before[std::size_t(i)]) == after.end())
                hit[std::size_t(i / Cols)][std::size_t(i % Cols)] = '#';
        return hit;
    }

    // Holds falls back from now on, until ReleaseAndSettle.
    void HoldFalls() {
        if (holder) return;
        holder = Platform::GameObject::Create("HoldFalls");
        holder->AddComponent<Scripts::System::GameBlocker>();
    }

    // Lets the held falls go and runs until the board is still.
    bool ReleaseAndSettle(float seconds = 20) {
        if (holder) Platform::Object::Destroy(holder);
        holder = nullptr;
        return RunChecked(seconds);
    }

    static int Count(const std::vector<std::string>& mask) {
        int count = 0;
        for (const std::string& row : mask) count += int(std::count(row.begin(), row.end(), '#'));
        return count;
    }

private:
    int lastScore = 0;
    Platform::GameObject* holder = nullptr;
};

}  // namespace Brisvale::Tests
