// The notice of extra moves or seconds earned by an advertisement: its text, and the earning used up.
#include "gui/ad_add_num.h"

#include "core/level_play_fixture.h"
#include "platform/image.h"
#include "platform/text.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::InitScript;

// Each test opens the scene, builds a notice by hand and starts a level. Activating the notice's
// parent object then stands for the moment the level's start display appears.
class ADAddNumTest : public LevelPlayFixture {
protected:
    // The notice as the level's start display holds it: hidden until the level has started.
    static Scripts::GUI::ADAddNum* CreateNotice() {
        GameObject* display = GameObject::Create("PrePlay");
        // The object is inactive before the component is added, so the notice can't act until the
        // test activates it.
        display->SetActive(false);
        auto* notice = display->AddComponent<Scripts::GUI::ADAddNum>();
        GameObject* image = GameObject::Create("AddNumImg", display);
        // Image and text are switched off on their own objects too. Once the parent is active,
        // their own flags show whether the notice turned them on.
        image->SetActive(false);
        notice->AddNumImg = image->AddComponent<Platform::Image>();
        GameObject* text = GameObject::Create("AddNumTxt", display);
        text->SetActive(false);
        notice->AddNumTxt = text->AddComponent<Platform::Text>();
        return notice;
    }
};

TEST_F(ADAddNumTest, ShowsTheEarningOnceAndTheNextLevelStartsWithout) {
    struct Case {
        const char* limitType;
        bool playAdd;
        const char* text;  // null: the notice stays hidden
        int limit;
        int nextLimit;
    };
    // The level's own limit is 20, so an earning gives 20 + 5 = 25 moves or 20 + 20 = 40 seconds.
    const Case cases[] = {{"MOVES", true, "Add 5 times", 25, 20},
                          {"TIME", true, "Add 20 Seconds", 40, 20},
                          {"MOVES", false, nullptr, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limitType) + (c.playAdd ? " with" : " without"));
        resources.Write("Levels/Level_1.json", TinyLevel({.limitType = c.limitType}));
        LevelManager& levelManager = OpenScene();
        // This has to come before StartLevel, as the raised limit is expected as soon as that
        // returns.
        InitScript::SetPlayAdd(c.playAdd);
        Scripts::GUI::ADAddNum* notice = CreateNotice();
        StartLevel(1);
        EXPECT_EQ(levelManager.levelData->limit, c.limit);

        notice->gameObject()->SetActive(true);

        EXPECT_EQ(notice->AddNumTxt->gameObject()->activeSelf(), c.text != nullptr);
        EXPECT_EQ(notice->AddNumImg->gameObject()->activeSelf(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(notice->AddNumTxt->text, c.text);
        }
        EXPECT_FALSE(InitScript::PlayAdd());

        // Going back to the map and starting the same level again shows that the raise was not
        // kept.
        levelManager.SetGameStatus(GameState::Map);
        StartLevel(1);
        EXPECT_EQ(levelManager.levelData->limit, c.nextLimit);
    }
}

}  // namespace
}  // namespace Brisvale::Tests
