// A piece placed in a cell by the level description.
#pragma once

#include <string>
#include <vector>

#include "items/items_types.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Level {

struct ItemForEditor {
    int Color = 0;  // colour index; -1: a random colour is drawn when the piece is made
    Items::ItemsTypes ItemType = Items::ItemsTypes::NONE;
    std::string Texture;        // preview image name; set for every placed piece
    std::string colors;         // name of the template's colour holder; empty for colourless kinds
    std::string ItemInterface;  // name of the piece's kind interface
    std::string Item;           // piece template name, also its pool tag
    bool EnableMarmaladeTargets = false;
    std::vector<Platform::Vector2Int> TargetMarmaladePositions;  // (column, row) cells a marmalade flies to
    int order = 0;
};

}  // namespace Brisvale::Scripts::Level
