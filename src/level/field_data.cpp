// One sub-level field of a level description.
#include "level/field_data.h"

#include <algorithm>

#include "level/identity_codes.h"

namespace Brisvale::Scripts::Level {

using Blocks::SquareTypes;

// Builds a field with room for the largest grid, copies it under a fresh identity code, and turns
// single-block cells into layer stacks whose tallest height is kept in `layers`.
FieldData::FieldData() : hashCode(IdentityCodes::Next()), levelSquares(MaxSide * MaxSide) {}

std::shared_ptr<FieldData> FieldData::DeepCopy() const {
    auto copy = std::make_shared<FieldData>(*this);
    copy->hashCode = IdentityCodes::Next();
    return copy;
}

void FieldData::ConvertToLayered() {
    if (layers != 0) return;
    for (auto& cell : levelSquares) {
        if (!cell.blocks.empty() || cell.block == SquareTypes::NONE) continue;
        // The base goes in first: a block with blockLayer 2 and an obstacle with obstacleLayer 1,
        // both numbered from SugarSquare up, give a stack of 4.
        cell.blocks.emplace_back(SquareTypes::EmptySquare);
        AddLayers(cell, cell.block, cell.blockLayer);
        AddLayers(cell, cell.obstacle, cell.obstacleLayer);
    }
    // Cells that came with a stack count too.
    for (const auto& cell : levelSquares) layers = std::max(layers, static_cast<int>(cell.blocks.size()));
}

void FieldData::AddLayers(SquareBlocks& squareBlockse, SquareTypes type, int layers) {
    if (static_cast<int>(type) < static_cast<int>(SquareTypes::SugarSquare)) return;
    for (int i = 0; i < layers; ++i) squareBlockse.blocks.emplace_back(type);
}

}  // namespace Brisvale::Scripts::Level
