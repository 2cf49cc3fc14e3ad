// The shops as a player uses them in the game scene: "No lives left" with its timer, a refill bought
// with gems or given by a video, the gem shop's packs and gift, and the boost shop reached from an icon.
#include <string>

#include <gtest/gtest.h>

#include "core/init_script.h"
#include "core/level_manager.h"
#include "gui/animation_event_manager.h"
#include "gui/boost_icon.h"
#include "gui/menu_reference.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "scenes/scenes.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {
namespace {

using Platform::PlayerPrefs;
using Scripts::Core::BoostType;
using Scripts::Core::GameState;
using Scripts::Core::InitScript;
using Scripts::Core::LevelManager;
using Scripts::GUI::BoostIcon;
using Scripts::GUI::MenuReference;

// Adds to the board fixture what a shop test needs: a map with chosen lives and gems, and helpers
// that reach into a window by the path of its child.
class ShopWindowsTest : public BoardFixture {
protected:
    // The level map of a player who has played before, with `lives` and `gems`.
    void OpenMap(int lives, int gems) {
        // The level file is written before the scenes load, so level 1 is already there when the
        // map or its start window asks for it.
        WriteLevel(1, LevelJson(R"("maxRows": 5, "maxCols": 5,
            "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"])"));
        // These preferences must be set before the scenes load, since the game's lives and gems
        // are expected to start from them. The keys are used exactly as spelled here.
        PlayerPrefs::SetInt("Lauched", 1);
        PlayerPrefs::SetInt("Lifes", lives);
        PlayerPrefs::SetInt("Gems", gems);
        // Launch level 0 makes the title screen the first scene; the game scene is then loaded
        // directly, without pressing through the title.
        Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{0}));
        Platform::SceneManager::LoadScene("game");
        driver().RunFrames(3);
        // A failed ASSERT in a helper returns from the helper alone, so the calling test still
        // goes on to its own checks.
        ASSERT_EQ(LevelManager::GetGameStatus(), GameState::Map);
    }

    // The level start window of level 1, and its Play.
    void PressPlay() {
        // Play is called on the window's event manager, not through a button. What follows depends
        // on the lives: with none the life shop opens, otherwise the level starts.
        InitScript::Instance->OpenMenuPlay(1);
        MenuReference::THIS->MenuPlay->GetComponent<Scripts::GUI::AnimationEventManager>()->Play();
        driver().RunFrame();
    }

    static Platform::GameObject* Window(const MenuReference::WindowRef& window) { return window.get(); }
    // A window reference that is not set counts as not shown, so the check never follows an empty
    // one.
    static bool Shown(const MenuReference::WindowRef& window) { return window && window->activeSelf(); }

    // Invokes the button's click directly, so neither the pointer nor what lies on top is
    // involved. A wrong path fails with the path in the message and presses nothing.
    static void Tap(const MenuReference::WindowRef& window, const std::string& path) {
        Platform::Transform* found = window->transform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        found->GetComponent<Platform::Button>()->onClick.Invoke();
    }

    // The path must lead to an element with a Text; unlike Tap, nothing is checked before it is
    // read.
    static std::string Label(const MenuReference::WindowRef& window, const std::string& path) {
        return window->transform().Find(path)->GetComponent<Platform::Text>()->text;
    }
};

TEST_F(ShopWindowsTest, NoLivesLeftOpensTheLifeShopWithItsTimerAndARefillForGems) {
    OpenMap(0, 20);
    PressPlay();
    MenuReference& menus = *MenuReference::THIS;
    ASSERT_TRUE(Shown(menus.LiveShop)) << "no life: the life shop instead of the level";
    EXPECT_EQ(LevelManager::GetGameStatus(), GameState::Map);
    // One second has to pass for the countdown to show 14:59, the first step below a quarter of an
    // hour.
    driver().RunSeconds(1);
    EXPECT_EQ(Label(menus.LiveShop, "Panel/Title"), "No lives left");
    EXPECT_EQ(Label(menus.LiveShop, "Panel/Lives"), "0 / 5");
    EXPECT_EQ(Label(menus.LiveShop, "Panel/Timer"), "Next life in 14:59");
    EXPECT_EQ(Label(menus.LiveShop, "Panel/Buttons/BuyLife/Price"), "12");

    // The refill goes straight to the cap, not up by one: lives go from 0 to 5, and 20 - 12 leaves
    // 8 gems.
    Tap(menus.LiveShop, "Panel/Buttons/BuyLife");
    EXPECT_EQ(InitScript::lifes(), 5);
    EXPECT_EQ(InitScript::Gems, 8);
    EXPECT_FALSE(Shown(menus.LiveShop));

    // The same press now gets through and spends one of the new lives.
    PressPlay();
    EXPECT_EQ(InitScript::lifes(), 4);
    EXPECT_NE(LevelManager::GetGameStatus(), GameState::Map);
}

TEST_F(ShopWindowsTest, TooFewGemsForARefillOpenTheGemShopAndSpendNothing) {
    // One gem short of the refill's price of 12, the closest amount that must still be refused.
    OpenMap(0, 11);
    PressPlay();
    MenuReference& menus = *MenuReference::THIS;
    Tap(menus.LiveShop, "Panel/Buttons/BuyLife");
    EXPECT_TRUE(Shown(menus.GemsShop));
    EXPECT_EQ(InitScript::lifes(), 0);
    EXPECT_EQ(InitScript::Gems, 11);

    // The life shop's button works again after the purchase: 11 + 50 = 61 gems, then 61 - 12 = 49.
    Tap(menus.GemsShop, "Panel/Pack1");
    EXPECT_EQ(InitScript::Gems, 61) << "the store stand-in confirms the 50 gems at once";
    Tap(menus.LiveShop, "Panel/Buttons/BuyLife");
    EXPECT_EQ(InitScript::lifes(), 5);
    EXPECT_EQ(InitScript::Gems, 49);
}

TEST_F(ShopWindowsTest, TheLifeShopsVideoRefillsOnceAnHour) {
    // With no gems at all, the refill below can only have come from the video.
    OpenMap(0, 0);
    PressPlay();
    MenuReference& menus = *MenuReference::THIS;
    driver().RunFrames(2);
    EXPECT_EQ(Label(menus.LiveShop, "Panel/Buttons/Video/Timer"), "Free");
    Tap(menus.LiveShop, "Panel/Buttons/Video");
    EXPECT_EQ(InitScript::lifes(), 5);
    EXPECT_FALSE(Shown(menus.LiveShop));

    // All five lives are spent so that a second refill, if one were given, would show in the
    // count.
    InitScript::Instance->SpendLife(5);
    MenuReference::THIS->OpenWindow(menus.LiveShop, "LiveShop");
    driver().RunSeconds(1);
    // The cool-down of an hour began with the first video, so after one second the label that read
    // "Free" stands at 59:59.
    EXPECT_EQ(Label(menus.LiveShop, "Panel/Buttons/Video/Timer"), "59:59");
    Tap(menus.LiveShop, "Panel/Buttons/Video");
    EXPECT_EQ(InitScript::lifes(), 0) << "the gift waits for its cool-down";
}

TEST_F(ShopWindowsTest, TheGemShopSellsPacksPackagesNoAdsAndGivesItsGift) {
    OpenMap(5, 0);
    MenuReference& menus = *MenuReference::THIS;
    menus.OpenWindow(menus.GemsShop, "GemsShop");
    EXPECT_EQ(Label(menus.GemsShop, "Panel/Pack3/Count"), "320 gems");
    EXPECT_EQ(Label(menus.GemsShop, "Panel/Pack3/Price"), "$ 4.99");
    Tap(menus.GemsShop, "Panel/Pack3");
    EXPECT_EQ(InitScript::Gems, 320);
    // Pack8 is a package: it adds 250 gems to the 320 already held and two each of the boosts
    // checked below.
    Tap(menus.GemsShop, "Panel/Pack8");
    EXPECT_EQ(InitScript::Gems, 570);
    EXPECT_EQ(InitScript::BoostCount(BoostType::Bomb), 2);
    EXPECT_EQ(InitScript::BoostCount(BoostType::Marmalade), 2);
    Tap(menus.GemsShop, "Panel/No_AD");
    EXPECT_EQ(PlayerPrefs::GetString("NO_AD"), "Y");

    // The gift is worth 5 gems and closes the shop, which is why the shop is opened again before
    // the second try.
    Tap(menus.GemsShop, "Panel/Video");
    EXPECT_EQ(InitScript::Gems, 575);
    EXPECT_FALSE(Shown(menus.GemsShop));
    menus.OpenWindow(menus.GemsShop, "GemsShop");
    Tap(menus.GemsShop, "Panel/Video");
    EXPECT_EQ(InitScript::Gems, 575) << "not offered again before its cool-down";
}

TEST_F(ShopWindowsTest, AMapLevelTappedUnderAnOpenShopOpensNothing) {
    OpenMap(5, 20);
    MenuReference& menus = *MenuReference::THIS;
    Platform::Button* level1 =
        LevelManager::THIS->LevelsMap->transform().Find("Level1")->GetComponent<Platform::Button>();
    // Each shop is closed by hand before the next opens, so a refusal is down to the one shop on
    // screen.
    for (const MenuReference::WindowRef* shop : {&menus.GemsShop, &menus.LiveShop}) {
        menus.OpenWindow(*shop, "shop");
        level1->onClick.Invoke();
        EXPECT_FALSE(Shown(menus.MenuPlay));
        (*shop)->SetActive(false);
    }
    // The same button works once both shops are closed, which shows that the open shop was what
    // stopped it.
    level1->onClick.Invoke();
    EXPECT_TRUE(Shown(menus.MenuPlay));
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 1);
}

TEST_F(ShopWindowsTest, ABoostIconWithNoneOwnedOpensTheBoostShopAndABuyArmsIt) {
    struct Case {
        int gems;
        bool bought;
    };
    // The bombs cost 20 gems, so 19 is one short and 20 is the exact price. The second case must
    // end with 0 gems and three bombs.
    for (const Case& c : {Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems");
        PlayerPrefs::Use(nullptr);
        OpenMap(5, c.gems);
        PressPlay();
        // The board has to come to rest before the icon is tapped, as the tap happens during play.
        ASSERT_TRUE(RunUntilStill());
        BoostIcon* bomb = nullptr;
        for (const auto& icon : LevelManager::THIS->InGameBoosts)
            if (icon->type == BoostType::Bomb) bomb = icon.get();
        ASSERT_NE(bomb, nullptr);
        bomb->GetComponent<Platform::Button>()->onClick.Invoke();
        MenuReference& menus = *MenuReference::THIS;
        ASSERT_TRUE(Shown(menus.BoostShop));
        EXPECT_EQ(Label(menus.BoostShop, "Panel/Title"), "Bomb");
        EXPECT_EQ(Label(menus.BoostShop, "Panel/Buy/Count"), "x3");
        EXPECT_EQ(Label(menus.BoostShop, "Panel/Buy/Price"), "20");
        menus.BoostShop->transform().Find("Panel/Buy")->GetComponent<Platform::Button>()->onClick.Invoke();
        // A refused purchase opens the gem shop on top and leaves the boost shop open behind it; a
        // completed one closes the boost shop and leaves the gem shop alone.
        EXPECT_EQ(Shown(menus.GemsShop), !c.bought);
        EXPECT_EQ(InitScript::Gems, c.bought ? 0 : c.gems);
        EXPECT_EQ(InitScript::BoostCount(BoostType::Bomb), c.bought ? 3 : 0);
        // ActivatedBoost is followed in both cases: when nothing is armed it must still give a
        // boost, one whose type is None.
        EXPECT_EQ(LevelManager::THIS->ActivatedBoost()->type, c.bought ? BoostType::Bomb : BoostType::None)
            << "a purchase taps the icon again";
        EXPECT_EQ(Shown(menus.BoostShop), !c.bought);
    }
}

}  // namespace
}  // namespace Brisvale::Tests
