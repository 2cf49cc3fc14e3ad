/*
 * Checks the painted sprite atlas against the list of sprites the painter documents. The tests
 * read the shared atlas, first comparing names and sizes, then the spacing of the packed regions,
 * then the pixels themselves. A second atlas is laid out and packed from scratch to show that
 * painting gives the same result again. The last test covers the mapping from colour index to
 * sprite name, including indices out of range.
 */
#include "content/atlas_painter.h"

#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/sprite_atlas.h"

using namespace Brisvale::Platform;
using namespace Brisvale::Content;

namespace {

// True as soon as one pixel of the region is not fully transparent. Pixels take four bytes with
// alpha last, row after row over the whole atlas width: in an atlas 10 wide, pixel 3,2 has its
// alpha at (2 * 10 + 3) * 4 + 3 = 95.
bool HasVisiblePixel(SpriteAtlas& atlas, const Sprite& sprite) {
    const auto& px = atlas.pixels();
    for (int y = sprite.region.y; y < sprite.region.y + sprite.region.height; ++y)
        for (int x = sprite.region.x; x < sprite.region.x + sprite.region.width; ++x)
            if (px[(std::size_t(y) * atlas.width() + x) * 4 + 3] > 0) return true;
    return false;
}

TEST(AtlasPainter, EveryDocumentedNameIsInTheAtlasWithItsSize) {
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    std::set<std::string> names;
    for (const AtlasSpriteEntry& entry : AtlasPainter::Entries()) {
        // The insert reports false for a name already seen, so an entry listed twice fails here
        // and does not upset the count at the end.
        EXPECT_TRUE(names.insert(std::string(entry.name)).second) << "twice: " << entry.name;
        const Sprite* sprite = atlas.Find(entry.name);
        // Stops the test on a missing sprite, because the checks below dereference it.
        ASSERT_NE(sprite, nullptr) << entry.name;
        EXPECT_EQ(sprite->region.width, entry.width) << entry.name;
        EXPECT_EQ(sprite->region.height, entry.height) << entry.name;
        EXPECT_EQ(sprite->pixelsPerUnit, entry.pixelsPerUnit) << entry.name;
        EXPECT_EQ(sprite->hasBorder(), entry.border > 0) << entry.name;
    }
    // Documented names plus the atlas's own placeholder.
    EXPECT_EQ(atlas.sprites().size(), names.size() + 1);
}

TEST(AtlasPainter, RegionsStayInsideTheAtlasAndNeverOverlapOrTouch) {
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    const auto& sprites = atlas.sprites();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite::Region& a = sprites[i].region;
        EXPECT_GE(a.x, SpriteAtlas::kPadding) << sprites[i].name;
        EXPECT_GE(a.y, SpriteAtlas::kPadding) << sprites[i].name;
        EXPECT_LE(a.x + a.width + SpriteAtlas::kPadding, atlas.width()) << sprites[i].name;
        EXPECT_LE(a.y + a.height + SpriteAtlas::kPadding, atlas.height()) << sprites[i].name;
        // Grown by the padding, no two regions may meet: filtering at an edge never reads a neighbour.
        Sprite::Region grown{a.x - SpriteAtlas::kPadding + 1, a.y - SpriteAtlas::kPadding + 1,
                             a.width + 2 * SpriteAtlas::kPadding - 2,
                             a.height + 2 * SpriteAtlas::kPadding - 2};
        // Starting after i tests each pair once, and growing one region of the pair is enough to
        // check the gap between them.
        for (std::size_t j = i + 1; j < sprites.size(); ++j)
            EXPECT_FALSE(grown.Overlaps(sprites[j].region)) << sprites[i].name << " and " << sprites[j].name;
    }
}

TEST(AtlasPainter, EverySpriteIsPaintedAndPaintingIsRepeatable) {
    SpriteAtlas& shared = SpriteAtlas::Shared();
    for (const Sprite& sprite : shared.sprites()) EXPECT_TRUE(HasVisiblePixel(shared, sprite)) << sprite.name;

    // Painting runs on several threads; a second atlas must come out byte for byte the same.
    SpriteAtlas again;
    // Layout has to come before Pack, which works on the sprites it has added.
    AtlasPainter::Layout(again);
    again.Pack();
    ASSERT_EQ(again.height(), shared.height());
    EXPECT_TRUE(again.pixels() == shared.pixels());
}

TEST(AtlasPainter, PieceColoursNameTheirSprites) {
    const char* expected[] = {"red", "yellow", "green", "blue", "purple", "orange"};
    // The table above has six names, so kPieceColors must not grow past it without a new entry
    // there.
    for (int c = 0; c < AtlasPainter::kPieceColors; ++c) {
        EXPECT_EQ(AtlasPainter::PieceColorName(c), expected[c]);
        EXPECT_EQ(AtlasPainter::PieceSpriteName(c), std::string("item_") + expected[c]);
        EXPECT_NE(SpriteAtlas::Shared().Find(AtlasPainter::PieceSpriteName(c)), nullptr);
    }
    // The capture must be in place before the calls below. An index just past the end or below 0
    // falls back to red, the name of colour 0, and logs the index it was given.
    LogCapture log;
    EXPECT_EQ(AtlasPainter::PieceSpriteName(6), "item_red");
    EXPECT_EQ(AtlasPainter::PieceColorName(-1), "red");
    EXPECT_TRUE(log.ContainsError("colour 6"));
    EXPECT_TRUE(log.ContainsError("colour -1"));
}

}  // namespace
