// Forward declarations of the level folder's types (level data, fields, the board).
#pragma once

namespace Brisvale::Scripts::Level {
class FieldBoard;
class FieldData;
struct ItemForEditor;
struct LegendEntry;
struct LevelCheckInput;
class LevelData;
class SquareBlocks;
struct SquareTypeLayer;
}  // namespace Brisvale::Scripts::Level
