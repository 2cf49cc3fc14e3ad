/*
 * Takes sprite atlases through their life: sprites are added with a size and a paint function,
 * Pack lays them out, and regions and pixels are read after that. Additions are refused once the
 * atlas is packed, so the order matters. A lookup of an unknown name still gives a drawable
 * sprite, which shares the region of the built-in placeholder.
 */
#include "platform/sprite_atlas.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"

using namespace Brisvale::Platform;

namespace {

void PaintNothing(PaintSurface&, const Sprite&) {}

TEST(SpriteAtlas, MissingNameDrawsAPlaceholderUnderThatNameAndWarnsOnce) {
    SpriteAtlas atlas;
    atlas.Pack();
    // Capturing starts after Pack, so the count below covers the two lookups alone.
    LogCapture log;
    const Sprite* first = atlas.FindOrPlaceholder("item_teal");
    const Sprite* second = atlas.FindOrPlaceholder("item_teal");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name, "item_teal");
    EXPECT_EQ(first->region.x, atlas.Find(SpriteAtlas::kPlaceholderName)->region.x);
    int warnings = 0;
    for (const LogLine& line : log.Lines()) warnings += line.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    // Placeholders are not laid-out sprites.
    EXPECT_EQ(atlas.sprites().size(), 1u);
    const auto& px = atlas.pixels();
    const Sprite::Region& r = first->region;
    // Pixels are stored row by row with four bytes each, so this is the offset of the region's
    // first pixel. The cast makes the multiplication run in size_t.
    std::size_t corner = (std::size_t(r.y) * atlas.width() + r.x) * 4;
    EXPECT_EQ(px[corner], 255);
    EXPECT_EQ(px[corner + 1], 0);
    EXPECT_EQ(px[corner + 2], 255);
}

TEST(SpriteAtlas, RefusesDuplicatesBadSizesAndLateAdditions) {
    SpriteAtlas atlas;
    LogCapture log;
    EXPECT_TRUE(atlas.Add("a", 10, 10, 100, PaintNothing));
    EXPECT_FALSE(atlas.Add("a", 10, 10, 100, PaintNothing));
    // A sprite exactly as wide as the atlas is already too wide.
    EXPECT_FALSE(atlas.Add("wide", SpriteAtlas::kWidth, 10, 100, PaintNothing));
    EXPECT_FALSE(atlas.Add("empty", 0, 10, 100, PaintNothing));
    atlas.Pack();
    EXPECT_FALSE(atlas.Add("late", 10, 10, 100, PaintNothing));
    EXPECT_TRUE(log.ContainsError("twice"));
    EXPECT_TRUE(log.ContainsError("outside the atlas"));
    EXPECT_TRUE(log.ContainsError("after the atlas was packed"));
    EXPECT_EQ(atlas.Find("late"), nullptr);
    EXPECT_NE(atlas.Find("a"), nullptr);
}

TEST(SpriteAtlas, PacksIntoShelvesWithinTheWidth) {
    SpriteAtlas atlas;
    for (int i = 0; i < 40; ++i) {
        std::string name = "s";
        name += std::to_string(i);
        // Forty sprites 300 wide with heights from 40 to 79 can't share one row, so several
        // shelves of differing height are needed.
        atlas.Add(name, 300, 40 + i, 100, PaintNothing);
    }
    atlas.Pack();
    for (const Sprite& s : atlas.sprites()) {
        EXPECT_LE(s.region.x + s.region.width, atlas.width()) << s.name;
        EXPECT_LE(s.region.y + s.region.height, atlas.height()) << s.name;
    }
    EXPECT_EQ(atlas.height() % 4, 0);
}

}  // namespace
