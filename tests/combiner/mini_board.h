// A field built by hand for match and move search tests: cells and pieces laid out from text, a level
// controller that owns the field, and a move search; no frame is run, so every call is synchronous.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/square.h"
#include "combiner/combine.h"
#include "combiner/combine_manager.h"
#include "core/level_manager.h"
#include "items/ai.h"
#include "items/i_colorable_component.h"
#include "items/item.h"
#include "items/item_simple.h"
#include "level/cell_index.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/ref.h"

namespace Brisvale::Tests {

struct MiniBoardOptions {
    bool marmalade = false;
    // Sets both the level's colorLimit and the number of sprites in the AI's colour table. The
    // pieces carry six sprite names whatever this is.
    int colours = 5;
};

// The constructor sets up the level, the field and the AI first and fills in the cells last. Tests
// then look up cells and pieces by column and row, change them through SetColor or Restrict, and
// hand them to the combine manager or the AI.
class MiniBoard {
public:
    using Square = Scripts::Blocks::Square;
    using Item = Scripts::Items::Item;
    using ItemsTypes = Scripts::Items::ItemsTypes;
    using Pieces = std::vector<Platform::Ref<Item>>;

    // One string per row from the top, tokens separated by single spaces: a colour digit is a plain
    // piece, a kind letter with an optional colour digit a special (M multicolour, S spiral, P package,
    // V vertical striped, H horizontal striped, R marmalade, T time bomb, I ingredient), `_` an empty
    // cell and `.` no cell (NONE).
    explicit MiniBoard(const std::vector<std::string>& rows, MiniBoardOptions options = {}) {
        Platform::GameObject* controller = Platform::GameObject::Create("LevelManager");
        level = controller->AddComponent<Scripts::Core::LevelManager>();
        level->levelData = std::make_shared<Scripts::Level::LevelData>();
        level->levelData->enableMarmalade = options.marmalade;
        level->levelData->colorLimit = options.colours;

        Platform::GameObject* board = Platform::GameObject::Create("FieldBoard");
        field = board->AddComponent<Scripts::Level::FieldBoard>();
        field->fieldData = std::make_shared<Scripts::Level::FieldData>();
        const std::vector<std::vector<std::string>> tokens = Split(rows);
        field->fieldData->maxRows = static_cast<int>(tokens.size());
        // The width is taken from the first row, and the build loop reads that many tokens from
        // every row, so no row may be shorter. An empty layout gives a field of 0 by 0.
        field->fieldData->maxCols = tokens.empty() ? 0 : static_cast<int>(tokens[0].size());
        // Sized before any cell is built, because Build stores each cell by index instead of
        // appending it.
        field->squaresArray.assign(std::size_t(field->fieldData->maxRows * field->fieldData->maxCols),
                                   nullptr);
        level->fieldBoards.emplace_back(field);
        level->currentSubLevel = 1;

        Platform::GameObject* colourTable = Platform::GameObject::Create("ColourTable");
        auto* colours = colourTable->AddComponent<Scripts::Items::IColorableComponent>();
        // One sprite per colour in the options, unlike the fixed six on each piece, so the AI's
        // table follows the colour limit of the level.
        colours->Sprites = SpriteNames(options.colours);
        ai = Platform::GameObject::Create("AI")->AddComponent<Scripts::Items::AI>();
        ai->itemSprites = colours;

        for (int row = 0; row < field->fieldData->maxRows; ++row)
            for (int col = 0; col < field->fieldData->maxCols; ++col)
                Build(col, row, tokens[std::size_t(row)][std::size_t(col)]);
    }

    Square* Cell(int col, int row) const { return field->GetSquare(col, row); }
    // Null both when there is no cell and when the cell is empty, so callers that expect a piece
    // must know the layout has one there.
    Item* Piece(int col, int row) const {
        Square* cell = Cell(col, row);
        return cell ? cell->GetItem() : nullptr;
    }
    void SetColor(int col, int row, int colour) const { Piece(col, row)->SetColor(colour); }
    // Cuts the link between the cell and its neighbour in `direction` both ways, as a border does.
    void Restrict(int col, int row, Platform::Vector2 direction) const {
        Cell(col, row)->directionRestriction.push_back(direction);
        // Directions have y pointing up while rows count downwards, hence the minus. Restrict(2,
        // 3, {0, -1}) blocks the way down from 2,3 and puts {0, 1} on the cell at 2,4. Both cells
        // must exist.
        Cell(col + int(direction.x), row - int(direction.y))->directionRestriction.push_back(-direction);
    }
    Scripts::System::Combiner::CombineManager& Combines() const { return level->CombineManager(); }

    // The cells of the pieces as "c,r", by column then row, joined by spaces, for comparing sets of pieces.
    static std::string Cells(const Pieces& pieces) {
        // Null pieces and pieces without a square are left out, so the text can name fewer cells
        // than the list has entries.
        std::vector<std::pair<int, int>> cells;
        for (const auto& piece : pieces)
            if (piece && piece->square) cells.emplace_back(piece->square->col, piece->square->row);
        std::sort(cells.begin(), cells.end());
        // Works only on sorted cells, since unique drops just adjacent repeats. Pieces at 2,0 then
        // 1,3 then 2,0 again give "1,3 2,0".
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        std::string text;
        for (const auto& [col, row] : cells) {
            if (!text.empty()) text += ' ';
            text += std::to_string(col) + ',' + std::to_string(row);
        }
        return text;
    }

    // The accepted swaps of right and bottom neighbour pairs, by the game's own rule.
    int AcceptedSwaps() const {
        // Looking only right and down meets each neighbouring pair once; adding left and up would
        // count every swap twice.
        int count = 0;
        for (int row = 0; row < field->fieldData->maxRows; ++row)
            for (int col = 0; col < field->fieldData->maxCols; ++col)
                for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    Item* piece = Piece(col, row);
                    Item* partner = Piece(col + dc, row + dr);
                    // Build makes a Square at every position, NONE cells included, so the cell is
                    // used below without a null check.
                    Square* cell = Cell(col, row);
                    Square* next = dc ? cell->GetNeighborRight() : cell->GetNeighborBottom();
                    // Two pieces side by side are not enough: the neighbour lookup must also give
                    // a cell, which is how a link cut by Restrict keeps a pair out of the count.
                    if (piece && partner && next && piece->IsSwitchAccepted(partner)) ++count;
                }
        return count;
    }

    // Declared first, so it is constructed before the constructor body creates game objects and is
    // destroyed after the other members.
    Platform::HeadlessDriver driver;
    // This pointer and the two below are plain views of components attached to game objects; the
    // board does not delete them.
    Scripts::Core::LevelManager* level = nullptr;
    Scripts::Level::FieldBoard* field = nullptr;
    Scripts::Items::AI* ai = nullptr;

private:
    static std::vector<std::string> SpriteNames(int colours) {
        std::vector<std::string> names;
        for (int c = 0; c < colours; ++c) names.push_back("Item_" + std::to_string(c));
        return names;
    }

    static std::vector<std::vector<std::string>> Split(const std::vector<std::string>& rows) {
        std::vector<std::vector<std::string>> tokens;
        for (const std::string& row : rows) {
            std::istringstream stream(row);
            auto& line = tokens.emplace_back();
            for (std::string token; stream >> token;) line.push_back(token);
        }
        return tokens;
    }

    // No value means a plain piece. Any letter not listed ends up there too, and Build would then
    // read its last character as a colour, so layouts must keep to the letters above.
    static std::optional<ItemsTypes> KindOf(char letter) {
        switch (letter) {
            case 'M':
                return ItemsTypes::MULTICOLOR;
            case 'S':
                return ItemsTypes::SPIRAL;
            case 'P':
                return ItemsTypes::PACKAGE;
            case 'V':
                return ItemsTypes::VERTICAL_STRIPED;
            case 'H':
                return ItemsTypes::HORIZONTAL_STRIPED;
            case 'R':
                return ItemsTypes::MARMALADE;
            case 'T':
                return ItemsTypes::TimeBomb;
            case 'I':
                return ItemsTypes::INGREDIENT;
            default:
                return std::nullopt;
        }
    }

    // Needs the field's maxCols and the sized squaresArray, so it runs only after the constructor
    // has set both.
    void Build(int col, int row, const std::string& token) {
        Platform::GameObject* object = Platform::GameObject::Create(
            "Square_" + std::to_string(col) + "_" + std::to_string(row), field->gameObject());
        Square* cell = object->AddComponent<Square>();
        cell->field = field;
        cell->col = col;
        cell->row = row;
        field->squaresArray[Scripts::Level::CellIndex(col, row, field->fieldData->maxCols)] = cell;
        // A NONE cell still gets its Square and its place in the array; like an empty cell it just
        // receives no piece.
        if (token == ".") cell->type = Scripts::Blocks::SquareTypes::NONE;
        if (token == "." || token == "_") return;

        const std::optional<ItemsTypes> kind = KindOf(token[0]);
        // A plain digit is its own colour, while a special has one only if a second character
        // follows: V3 is coloured, a lone M is not and gets no colour component.
        const bool coloured = !kind || token.size() > 1;
        Platform::GameObject* pieceObject = Platform::GameObject::Create("Piece");
        // Six names give each of the digits 0 to 5 a sprite, even when the level is limited to
        // fewer colours. The component has to be there before SetColor at the end.
        if (coloured)
            pieceObject->AddComponent<Scripts::Items::IColorableComponent>()->Sprites = SpriteNames(6);
        Item* piece = pieceObject->AddComponent<Scripts::Items::ItemSimple>();
        piece->currentType = kind.value_or(ItemsTypes::NONE);
        // Spirals and ingredients take no part in matches, so both combine flags are off for them;
        // every other kind, the multicolour piece included, has both on.
        const bool colourPiece =
            piece->currentType != ItemsTypes::SPIRAL && piece->currentType != ItemsTypes::INGREDIENT;
        piece->Combinable = colourPiece;
        piece->CombinableWithBonus = colourPiece;
        piece->Explodable(true);
        // Piece and cell must point at each other: Cells reads the square from the piece, while
        // Piece reads the item from the cell.
        piece->square = cell;
        piece->field = field;
        cell->SetItem(piece);
        // The colour is the last character for both forms, so 4 gives 4 and H5 gives 5.
        if (coloured) piece->SetColor(token.back() - '0');
    }
};

}  // namespace Brisvale::Tests
