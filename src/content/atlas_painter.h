// The game's procedural art: every picture of the atlas drawn from shapes and gradients, by name.
#pragma once

#include <span>
#include <string_view>

#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Content {

struct AtlasSpriteEntry {
    std::string_view name;
    int width, height;  // pixels
    float pixelsPerUnit;
    int border;  // nine-slice border on every side, 0 when the picture is not sliced
    std::string_view what;
};

// Board pictures use 80 pixels per unit, so a 96-pixel piece or cell spans the 1.2-unit cell pitch.
inline constexpr float kBoardPixelsPerUnit = 80;

// Every sprite name of the game, with its size. Piece colours 0..5 are red, yellow, green, blue, purple
// and orange (`AtlasPainter::PieceColorName`); overlays are white-and-gold so they sit on any colour.
inline constexpr AtlasSpriteEntry kAtlasSprites[] = {
    // Pieces, one silhouette per colour.
    {"item_red", 96, 96, kBoardPixelsPerUnit, 0, "colour 0: heart"},
    {"item_yellow", 96, 96, kBoardPixelsPerUnit, 0, "colour 1: star"},
    {"item_green", 96, 96, kBoardPixelsPerUnit, 0, "colour 2: rounded square"},
    {"item_blue", 96, 96, kBoardPixelsPerUnit, 0, "colour 3: drop"},
    {"item_purple", 96, 96, kBoardPixelsPerUnit, 0, "colour 4: diamond"},
    {"item_orange", 96, 96, kBoardPixelsPerUnit, 0, "colour 5: round"},
    // Special pieces: overlays drawn above a coloured piece, and the pieces of their own.
    {"overlay_striped_v", 96, 96, kBoardPixelsPerUnit, 0, "vertical stripes"},
    {"overlay_striped_h", 96, 96, kBoardPixelsPerUnit, 0, "horizontal stripes"},
    {"overlay_package", 96, 96, kBoardPixelsPerUnit, 0, "package wrapper: ribbon cross and bow"},
    {"overlay_marmalade", 96, 96, kBoardPixelsPerUnit, 0, "marmalade: jelly gloss and wings"},
    {"overlay_timebomb", 96, 96, kBoardPixelsPerUnit, 0,
     "time bomb: dark ring, fuse, clear centre for the number"},
    {"item_multicolor", 96, 96, kBoardPixelsPerUnit, 0, "multicolour ball with sprinkles"},
    {"item_spiral", 96, 96, kBoardPixelsPerUnit, 0, "spiral piece"},
    {"item_ingredient_0", 96, 96, kBoardPixelsPerUnit, 0, "ingredient: cherries"},
    {"item_ingredient_1", 96, 96, kBoardPixelsPerUnit, 0, "ingredient: hazelnut"},
    {"marmalade_fly", 64, 64, kBoardPixelsPerUnit, 0, "the marmalade's flier"},
    // Cells.
    {"cell_light", 96, 96, kBoardPixelsPerUnit, 0, "cell background, light square of the chequer"},
    {"cell_dark", 96, 96, kBoardPixelsPerUnit, 0, "cell background, dark square of the chequer"},
    {"cell_border", 96, 12, kBoardPixelsPerUnit, 0, "border between cells of opposite fall direction"},
    {"cell_arrow", 48, 48, kBoardPixelsPerUnit, 0, "fall direction arrow, pointing down"},
    {"cell_teleport_in", 96, 32, kBoardPixelsPerUnit, 0, "teleport entrance"},
    {"cell_teleport_out", 96, 32, kBoardPixelsPerUnit, 0, "teleport exit"},
    // Blocks; a number is the layers left (the picture of the top layer).
    {"block_sugar_1", 96, 96, kBoardPixelsPerUnit, 0, "sugar, one layer"},
    {"block_sugar_2", 96, 96, kBoardPixelsPerUnit, 0, "sugar, two layers"},
    {"block_sugar_3", 96, 96, kBoardPixelsPerUnit, 0, "sugar, three layers"},
    {"block_wire_1", 96, 96, kBoardPixelsPerUnit, 0, "wire cage, one layer"},
    {"block_wire_2", 96, 96, kBoardPixelsPerUnit, 0, "wire cage, two layers"},
    {"block_solid_1", 96, 96, kBoardPixelsPerUnit, 0, "solid block, one layer: badly cracked"},
    {"block_solid_2", 96, 96, kBoardPixelsPerUnit, 0, "solid block, two layers: cracked"},
    {"block_solid_3", 96, 96, kBoardPixelsPerUnit, 0, "solid block, three layers: whole"},
    {"block_thriving", 96, 96, kBoardPixelsPerUnit, 0, "thriving block"},
    {"block_jelly", 96, 96, kBoardPixelsPerUnit, 0, "jelly under a piece"},
    {"block_spiral", 96, 96, kBoardPixelsPerUnit, 0, "spiral block"},
    {"block_undestroyable", 96, 96, kBoardPixelsPerUnit, 0, "undestroyable steel plate"},
    {"block_big", 192, 192, kBoardPixelsPerUnit, 0, "big block over 2 x 2 cells: a crate"},
    {"block_biscuit_1", 96, 96, kBoardPixelsPerUnit, 0, "biscuit, one layer"},
    {"block_biscuit_2", 96, 96, kBoardPixelsPerUnit, 0, "biscuit, two layers"},
    {"block_apple_green", 96, 96, kBoardPixelsPerUnit, 0, "green apple"},
    {"block_apple_pink", 96, 96, kBoardPixelsPerUnit, 0, "pink apple"},
    {"block_apple_yellow", 96, 96, kBoardPixelsPerUnit, 0, "yellow apple"},
    {"block_boombox", 96, 96, kBoardPixelsPerUnit, 0, "boom box"},
    // Backgrounds: narrow gradients, stretched by the sprite's scale.
    {"background_game", 16, 256, 8, 0, "level background gradient"},
    {"background_map", 16, 256, 8, 0, "map background gradient"},
    // Effects and particles: white, tinted by the renderer's colour.
    {"particle_dot", 32, 32, kBoardPixelsPerUnit, 0, "soft round particle"},
    {"particle_star", 48, 48, kBoardPixelsPerUnit, 0, "star particle"},
    {"particle_spark", 64, 16, kBoardPixelsPerUnit, 0, "long spark"},
    {"particle_shard", 24, 24, kBoardPixelsPerUnit, 0, "small shard"},
    {"effect_ring", 128, 128, kBoardPixelsPerUnit, 0, "shock-wave ring"},
    {"effect_glow", 128, 128, kBoardPixelsPerUnit, 0, "round glow"},
    {"effect_beam", 256, 48, kBoardPixelsPerUnit, 0, "striped-piece beam, horizontal"},
    {"effect_lightning", 256, 48, kBoardPixelsPerUnit, 0, "multicolour bolt, horizontal"},
    // Interface.
    {"ui_white", 8, 8, 100, 0, "plain white, for solid rectangles"},
    {"ui_panel", 96, 96, 100, 32, "window panel, cream with a border (sliced)"},
    {"ui_panel_dark", 64, 64, 100, 20, "dark translucent panel (sliced)"},
    {"ui_button_green", 96, 64, 100, 28, "green button (sliced)"},
    {"ui_button_orange", 96, 64, 100, 28, "orange button (sliced)"},
    {"ui_button_blue", 96, 64, 100, 28, "blue button (sliced)"},
    {"ui_button_red", 96, 64, 100, 28, "red button (sliced)"},
    {"ui_button_round", 96, 96, 100, 0, "round blue button"},
    {"ui_close", 64, 64, 100, 0, "close button: red disc with a cross"},
    {"ui_star", 96, 96, 100, 0, "gold star"},
    {"ui_star_empty", 96, 96, 100, 0, "star not yet won"},
    {"ui_hand", 96, 96, 100, 0, "pointing hand of the tutorials, fingertip at the top"},
    {"ui_heart", 64, 64, 100, 0, "life"},
    {"ui_gem", 64, 64, 100, 0, "gem"},
    {"ui_lock", 64, 64, 100, 0, "locked level"},
    {"ui_check", 64, 64, 100, 0, "tick"},
    {"ui_cross", 64, 64, 100, 0, "cross"},
    {"ui_bar_back", 64, 32, 100, 14, "progress bar groove (sliced)"},
    {"ui_bar_fill", 64, 32, 100, 14, "progress bar fill (sliced)"},
    {"ui_pause", 64, 64, 100, 0, "pause"},
    {"ui_play", 64, 64, 100, 0, "play"},
    {"ui_gear", 64, 64, 100, 0, "settings"},
    {"ui_sound", 64, 64, 100, 0, "sound switch"},
    {"ui_music", 64, 64, 100, 0, "music switch"},
    {"ui_plus", 64, 64, 100, 0, "plus"},
    {"ui_clock", 64, 64, 100, 0, "time limit"},
    {"ui_level_button", 96, 96, 100, 0, "level button of the map"},
    // Boost icons, named after the boost kinds.
    {"boost_ExtraMoves", 96, 96, 100, 0, "extra moves"},
    {"boost_Packages", 96, 96, 100, 0, "package pieces"},
    {"boost_Stripes", 96, 96, 100, 0, "striped pieces"},
    {"boost_ExtraTime", 96, 96, 100, 0, "extra time"},
    {"boost_Bomb", 96, 96, 100, 0, "bomb"},
    {"boost_MulticolorCandy", 96, 96, 100, 0, "multicolour piece"},
    {"boost_FreeMove", 96, 96, 100, 0, "free move"},
    {"boost_ExplodeArea", 96, 96, 100, 0, "area explosion"},
    {"boost_Marmalade", 96, 96, 100, 0, "marmalade pieces"},
};

class AtlasPainter {
public:
    static constexpr int kPieceColors = 6;

    // Lays every sprite of kAtlasSprites into `atlas` (not packed); each is painted when the atlas's
    // pixels are first asked for.
    static void Layout(Platform::SpriteAtlas& atlas);

    // "red", "yellow", "green", "blue", "purple", "orange" for colours 0..5 (as in "item_red"); another
    // colour logs an error and gives "red".
    static std::string_view PieceColorName(int color);
    // "item_" + the colour name.
    static std::string_view PieceSpriteName(int color);
    // The body colour of a piece colour, for effects tinted like the piece; another colour logs an error
    // and gives red's.
    static Platform::Color PieceColor(int color);

    static std::span<const AtlasSpriteEntry> Entries() { return kAtlasSprites; }
};

}  // namespace Brisvale::Content
