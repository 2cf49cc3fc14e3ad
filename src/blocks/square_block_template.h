// The authored values of one block kind, read from resources/Blocks/<Kind>.json: passability, hits,
// size, score, images and the layer templates of a multi-layer kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "blocks/square_types.h"
#include "level/level_types.h"
#include "level/square_blocks.h"
#include "platform/vector.h"
#include "system/system_types.h"

namespace Brisvale::Scripts::Blocks {

class SquareBlockTemplate {
public:
    static constexpr int SupportedVersion = 1;

    SquareTypes type = SquareTypes::NONE;
    std::string name;  // the kind's member name, also its resource name under "Blocks/"
    bool canMoveIn = true;
    bool canMoveOut = true;
    bool cannotBeDestroy = false;
    bool undestroyable = false;
    bool aboveItem = false;
    Platform::Vector2Int sizeInSquares{1, 1};
    int score = 0;
    bool LastBlock = false;
    std::string sprite;  // the block's image; empty for a kind that draws nothing of its own
    int order = 0;       // drawing order of layer images across kinds, lowest first
    // A multi-layer kind: each layer is a template of its own, bottom layer first, and one hit removes
    // one layer.
    bool layered = false;
    std::vector<SquareBlockTemplate> layers;

    // The kind's template, read once per resources root; null (with a logged error naming the resource)
    // when it is missing or broken.
    static const SquareBlockTemplate* Find(SquareTypes type);
    // Every kind's name, order and layered flag, for ordering a cell's layer images; kinds without a
    // template are left out.
    static std::vector<Level::SquareBlocks::BlockTemplateOrder> OrderTable();
    // One template from its JSON form (without "version"); faults are recorded on `reader` with their
    // JSON path. `type` and `name` are left for the caller, who knows which kind it asked for.
    static std::optional<SquareBlockTemplate> Read(System::RecordReader& reader, const nlohmann::json& value,
                                                   const std::string& path);
    // The level check that every block kind a level's cells use has a template.
    static void CheckBlockTemplates(const Level::LevelCheckInput& input, System::RecordReader& reader);
};

}  // namespace Brisvale::Scripts::Blocks
