// One cell of a field description: its block stack, flow direction, enter point, teleport and preset piece.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "blocks/square_types.h"
#include "level/item_for_editor.h"
#include "level/square_type_layer.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Level {

class SquareBlocks {
public:
    // What the cell's layer images are ordered by: a block template's name, its `order`, and whether it
    // carries the layered-block component.
    struct BlockTemplateOrder {
        std::string_view name;
        int order = 0;
        bool layered = false;
    };

    std::vector<SquareTypeLayer> blocks;  // bottom layer first
    // Single-block form of older descriptions, turned into `blocks` by `FieldData::ConvertToLayered`.
    Blocks::SquareTypes block = Blocks::SquareTypes::NONE;
    int blockLayer = 1;
    Blocks::SquareTypes obstacle = Blocks::SquareTypes::NONE;
    int obstacleLayer = 1;
    Platform::Vector2Int position;  // (column, row)
    Platform::Vector2 direction;    // world unit vector pieces flow along; down is (0, -1)
    bool enterSquare = false;
    bool isEnterTeleport = false;
    Platform::Vector2Int teleportCoordinatesLinked{-1, -1};      // the cell this teleport leads to
    Platform::Vector2Int teleportCoordinatesLinkedBack{-1, -1};  // the cell that leads into this one
    Platform::Rect guiRect;
    // Shared with every copy: play replaces a cell's piece description and never edits it in place.
    std::shared_ptr<const ItemForEditor> item;

    SquareBlocks DeepCopy() const { return *this; }
    // The board makes no cell here.
    bool IsNone() const;
    // Drops EmptySquare layers from the top while another layer lies under them.
    void MergeEmptySquares();
    // Orders the layers for drawing; `templates` are the block templates in any order.
    void SortMergeBlocks(std::span<const BlockTemplateOrder> templates);
};

}  // namespace Brisvale::Scripts::Level
