// No state of one game reaches the next: the game's statics are back to their first values once the
// engine that ran it is gone.
#include <gtest/gtest.h>

#include "backend/qel_manager.h"
#include "blocks/thriving_block.h"
#include "core/crossscene_data.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "items/item_behaviour_base.h"
#include "platform/headless_driver.h"
#include "platform/subscription.h"

namespace Brisvale::Scripts::Core {

namespace {

TEST(GameStatics, AreResetWhenTheEngineIsTornDown) {
    Platform::Subscription turnEnd;
    {
        Platform::HeadlessDriver driver;
        LevelManager::Score = 1200;
        turnEnd = LevelManager::OnTurnEnd.Subscribe([] {});
        CrosssceneData::passLevelCounter = 4;
        CrosssceneData::openNextLevel = true;
        InitScript::openLevel = 9;
        QEL::QELManager::myLevelRank[3] = 1;
        Blocks::ThrivingBlock::blockCreated = true;
        Items::ItemBehaviourBase::finishBonusCounter = 2;
    }
    EXPECT_EQ(LevelManager::Score, 0);
    EXPECT_TRUE(LevelManager::OnTurnEnd.empty());
    EXPECT_FALSE(turnEnd);
    EXPECT_EQ(CrosssceneData::passLevelCounter, 0);
    EXPECT_FALSE(CrosssceneData::openNextLevel);
    EXPECT_EQ(InitScript::openLevel, 0);
    EXPECT_TRUE(QEL::QELManager::myLevelRank.empty());
    EXPECT_FALSE(Blocks::ThrivingBlock::blockCreated);
    EXPECT_EQ(Items::ItemBehaviourBase::finishBonusCounter, 0);
}

}  // namespace

}  // namespace Brisvale::Scripts::Core
