// Score pop-ups: their text and outline colours by the piece's colour, and the score display's bump
// when one arrives.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "platform/game_object.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;

class ScorePopupTest : public BoardFixture {
protected:
    void SetUp() override {
        WriteLevel(1, LevelJson(R"("maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"])"));
        ASSERT_TRUE(OpenLevel(1));
        level = LevelManager::THIS.get();
        ASSERT_NE(level, nullptr);
        ASSERT_FALSE(level->ShowScorePool.empty());
        ASSERT_EQ(level->scoresColors.size(), level->scoresColorsOutline.size());
    }

    // Shows a pop-up and returns its label.
    const Platform::Text* Show(int color) {
        const int slot = level->_shoScoreCurrentIndex;
        level->ShowPopupScore(10, {0, 0, 0}, color);
        return level->ShowScorePool[std::size_t(slot)]->GetComponent<Platform::Text>();
    }

    LevelManager* level = nullptr;
};

TEST_F(ScorePopupTest, APopUpTakesTheTextAndOutlineColoursOfItsPiece) {
    const int last = int(level->scoresColors.size()) - 1;
    struct Case {
        int color;
        int entry;  // the colours expected, by entry
    };
    // A colour past the table keeps what the slot showed before: the entry of the case before it.
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{-1, last}, Case{2, 2}, Case{last + 5, 2}}) {
        SCOPED_TRACE(c.color);
        // The same slot each time, so a kept colour is the previous case's.
        level->_shoScoreCurrentIndex = 0;
        for (const auto& popup : level->ShowScorePool) popup->SetActive(false);
        const Platform::Text* label = Show(c.color);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->color, level->scoresColors[std::size_t(c.entry)]);
        EXPECT_EQ(label->outlineColor, level->scoresColorsOutline[std::size_t(c.entry)]);
        EXPECT_GT(label->outlineWidth, 0);
        EXPECT_NE(label->outlineColor, label->color) << "an outline that shows";
    }
}

TEST_F(ScorePopupTest, TheScoreDisplayBumpsWhenAPopUpArrives) {
    Platform::GameObject* target = level->ScoreTargetPosition.front().get();
    ASSERT_NE(target, nullptr);
    Show(1);
    float largest = 0;
    // A pop-up flies for at most 1.2 s; the bump lasts 0.4 s.
    for (int frame = 0; frame < 2 * 60; ++frame) {
        RunFrames(1);
        largest = std::max(largest, target->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 1);
}

}  // namespace
}  // namespace Brisvale::Tests
