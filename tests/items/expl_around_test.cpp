// The package's shock wave: the pieces of its second and third rings are nudged outwards and come back,
// the images alone, while the nearest ring is blasted and pieces further out never move.
#include "items/expl_around.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/special_board.h"
#include "platform/transform.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Items::Item;

struct Watched {
    int col, row;
    // The sign of the push on x and y (world: y up), 0 for no push.
    int x, y;
    const char* what;
};

struct WaveCase {
    const char* name;
    std::vector<SpecialBoard::Placed> placed;
    Platform::Vector2Int from, to;
    std::vector<Watched> watched;
};

void PrintTo(const WaveCase& wave, std::ostream* out) {
    *out << wave.name;
}

class ExplAroundTest : public SpecialBoard, public ::testing::WithParamInterface<WaveCase> {};

// Moved the way of `sign` on one axis, or not at all for 0.
bool Along(float moved, int sign) {
    return sign == 0 ? std::abs(moved) < 0.01f : moved * float(sign) > 0.05f;
}

// Three 2s down column 0 through the package on (0,0) in the corner, or three 5s down column 3 through
// the package on (3,0) on the top edge.
INSTANTIATE_TEST_SUITE_P(Packages, ExplAroundTest,
                         ::testing::Values(WaveCase{"Corner",
                                                    {{0, 0, "P2"}, {1, 2, "2"}},
                                                    {1, 2},
                                                    {0, 2},
                                                    {{2, 2, 1, -1, "second ring, down and right"},
                                                     {2, 0, 1, 0, "second ring, right"},
                                                     {3, 1, 1, -1, "third ring"},
                                                     {5, 5, 0, 0, "outside the rings"}}},
                                           WaveCase{"TopEdge",
                                                    {{3, 0, "P5"}, {4, 2, "5"}},
                                                    {4, 2},
                                                    {3, 2},
                                                    {{1, 0, -1, 0, "second ring, left"},
                                                     {5, 1, 1, -1, "second ring, right and down"},
                                                     {0, 0, -1, 0, "third ring"},
                                                     {6, 3, 1, -1, "third ring, corner"},
                                                     {3, 5, 0, 0, "outside the rings"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ExplAroundTest, TheOuterRingsAreNudgedOutwardsAndComeBack) {
    const WaveCase& wave = GetParam();
    WriteLevel(1, LevelJson(ItemRows(wave.placed), 6));
    ASSERT_TRUE(OpenLevel(1));
    std::vector<Item*> pieces;
    for (const Watched& w : wave.watched) pieces.push_back(Piece(w.col, w.row));
    ASSERT_TRUE(std::all_of(pieces.begin(), pieces.end(), [](Item* p) { return p != nullptr; }));
    ASSERT_TRUE(Drag(wave.from.x, wave.from.y, wave.to.x, wave.to.y));

    std::vector<Platform::Vector2> furthest(pieces.size());
    for (int frame = 0; frame < 3 * 60; ++frame) {
        driver().RunFrame();
        CheckBoard();
        // Held, so that the watched pieces stay where the wave finds them.
        if (AnyDestroying()) HoldFalls();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // In world units, measured from the piece: the piece itself never leaves its cell.
            const Platform::Vector2 offset =
                pieces[i]->itemAnimTransform->position().xy() - pieces[i]->transform().position().xy();
            if (offset.magnitude() > furthest[i].magnitude()) furthest[i] = offset;
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Watched& w = wave.watched[i];
        SCOPED_TRACE(w.what);
        const Platform::Vector2 way = furthest[i];
        EXPECT_EQ(Piece(w.col, w.row), pieces[i]) << "the piece stayed in its cell";
        if (w.x == 0 && w.y == 0) {
            EXPECT_LT(way.magnitude(), 0.01f);
            continue;
        }
        EXPECT_GT(way.magnitude(), 0.2f);
        EXPECT_LT(way.magnitude(), Scripts::Items::ExplAround::SecondRingStrength + 0.01f);
        EXPECT_TRUE(Along(way.x, w.x)) << "x " << way.x;
        EXPECT_TRUE(Along(way.y, w.y)) << "y " << way.y;
        EXPECT_EQ(pieces[i]->itemAnimTransform->localPosition(), pieces[i]->defaultTransformPosition)
            << "back at rest";
    }
    EXPECT_TRUE(ReleaseAndSettle()) << Dump();
}

}  // namespace
}  // namespace Brisvale::Tests
