// A field built straight from a description written in the test, in a headless engine whose resources
// hold the game's block templates; pieces are placed by hand, so only the board and its cells are at work.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/i_colorable_component.h"
#include "items/item_simple.h"
#include "level/cell_index.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "level/level_data.h"
#include "level/temp_resources.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "scenes/square_template.h"
#include "support/expect_error_log.h"

namespace Brisvale::Tests {

// Grid tokens: "o" a plain cell, "." no cell; any other token is looked up in the legend. Enter points
// default to the top cell of every column, as in level files.
class TestBoard {
public:
    using Legend = std::map<std::string, std::vector<Scripts::Blocks::SquareTypes>, std::less<>>;

    explicit TestBoard(const std::vector<std::string>& rows, const Legend& legend = {}) {
        Platform::Random::InitState(3);
        // No level of an earlier test counts the blocks built here.
        Scripts::Level::LevelData::THIS = nullptr;
        resources.CopyFolderFromGame("Blocks");
        resources.CopyFolderFromGame("Items");
        data = std::make_shared<Scripts::Level::FieldData>();
        data->maxRows = static_cast<int>(rows.size());
        data->maxCols = static_cast<int>(Tokens(rows.front()).size());
        data->levelSquares.assign(std::size_t(data->maxRows) * data->maxCols, {});
        for (int r = 0; r < data->maxRows; ++r) {
            auto tokens = Tokens(rows[r]);
            for (int c = 0; c < data->maxCols; ++c) Desc(c, r) = Describe(tokens[c], legend, {c, r});
        }
        for (int c = 0; c < data->maxCols; ++c)
            for (int r = 0; r < data->maxRows; ++r)
                if (!Desc(c, r).IsNone()) {
                    Desc(c, r).enterSquare = true;
                    break;
                }
    }

    Scripts::Level::SquareBlocks& Desc(int col, int row) {
        return data->levelSquares[Scripts::Level::CellIndex(col, row, data->maxCols)];
    }

    // Builds the field the way level play does; the first fill finds no pool and logs an error per cell
    // (kept out of the test's output).
    Scripts::Level::FieldBoard& Build() {
        Platform::GameObject* object = Platform::GameObject::Create("FieldBoard");
        board = object->AddComponent<Scripts::Level::FieldBoard>();
        board->squareTemplate = &Scenes::SquareTemplate;
        board->squareSprite1 = "cell_dark";
        board->fieldData = data;
        board->squaresArray.assign(data->levelSquares.size(), nullptr);
        noPool.emplace("in pool");
        Platform::LogCapture quiet;
        board->CreateField();
        return *board;
    }

    Scripts::Blocks::Square* Cell(int col, int row) const { return board->GetSquare(col, row); }

    // A piece put into a cell by hand, as the pool would hand it out.
    Scripts::Items::Item* Place(int col, int row, int colour,
                                Scripts::Items::ItemsTypes kind = Scripts::Items::ItemsTypes::NONE) {
        Platform::GameObject* object = Platform::GameObject::Create("Item");
        auto* piece = object->AddComponent<Scripts::Items::ItemSimple>();
        auto* holder = object->AddComponent<Scripts::Items::IColorableComponent>();
        holder->color = colour;
        piece->colorableComponent = holder;
        piece->currentType = kind;
        piece->Combinable = true;
        piece->field = board;
        piece->square = Cell(col, row);
        Cell(col, row)->SetItem(piece);
        return piece;
    }

    // A level controller holding only this field; switched off, so its start-up (which goes to the map
    // and clears the fields) never runs.
    Scripts::Core::LevelManager& Controller() {
        auto* level =
            Platform::GameObject::Create("LevelManager")->AddComponent<Scripts::Core::LevelManager>();
        level->SetEnabled(false);
        level->fieldBoards.emplace_back(board);
        level->moveID = 1;
        return *level;
    }

    std::string Sprite(int col, int row) const {
        auto* image = Cell(col, row)->gameObject()->GetComponent<Platform::SpriteRenderer>();
        return image ? std::string(image->spriteName()) : std::string();
    }

    // There is no pool: pieces are placed by hand, and every cell a built board fills itself logs that no
    // piece came. First, so it outlives the board.
    std::optional<ExpectErrorLog> noPool;
    Platform::HeadlessDriver driver;
    TempResources resources;
    std::shared_ptr<Scripts::Level::FieldData> data;
    Scripts::Level::FieldBoard* board = nullptr;

private:
    static std::vector<std::string> Tokens(const std::string& row) {
        std::vector<std::string> tokens;
        std::size_t start = 0;
        while (start <= row.size()) {
            std::size_t space = row.find(' ', start);
            if (space == std::string::npos) space = row.size();
            tokens.push_back(row.substr(start, space - start));
            start = space + 1;
        }
        return tokens;
    }

    static Scripts::Level::SquareBlocks Describe(const std::string& token, const Legend& legend,
                                                 Platform::Vector2Int position) {
        using Scripts::Blocks::SquareTypes;
        Scripts::Level::SquareBlocks cell;
        cell.position = position;
        cell.direction = Platform::Vector2::down();
        if (token == ".") return cell;
        cell.block = SquareTypes::EmptySquare;
        cell.blocks.emplace_back(SquareTypes::EmptySquare);
        if (token == "o") return cell;
        auto entry = legend.find(token);
        if (entry == legend.end()) throw std::invalid_argument("no legend entry for " + token);
        for (SquareTypes type : entry->second) cell.blocks.emplace_back(type);
        return cell;
    }
};

}  // namespace Brisvale::Tests
