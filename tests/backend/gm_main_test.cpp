// The title screen built as the game builds it: identity and start-up calls, mission recovery, the
// consent gate, the play button, the loading bar's timing and the backend's windows.
#include "backend/gm_main.h"

#include "ads/game_services.h"
#include "backend/game_manager.h"
#include "backend/privacy.h"
#include "backend/qel_fixture.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "platform/time.h"
#include "scenes/main_scene.h"

namespace Brisvale::Tests {
namespace {

using Platform::GameObject;
using Platform::PlayerPrefs;
using Scripts::QEL::GameManager;
using Scripts::QEL::GMMain;
using Scripts::QEL::QELManager;

// Tells the tests whether, and how often, the title has moved on to the game. It outlives a single
// test, so SetUp sets it back to zero.
int gameScenesBuilt = 0;

// Registered as the "game" scene: it counts the load and builds nothing, so these tests need no
// board.
void BuildStandInGameScene() {
    ++gameScenesBuilt;
}

// The path under which the fake backend files a request, with no leading slash. The same form
// serves for scripting a reply and for looking requests up.
std::string Script(const char* name) {
    return std::string("games/PZ/") + name;
}

// The fixture's own manager stays as the run's single one; the scene adds the title around it.
class TitleScreenTest : public QELFixture {
protected:
    // The save is replaced before the base fixture sets itself up, so whatever that stores stays
    // in place for the test. Both scenes are registered before a test can load them by name.
    void SetUp() override {
        gameScenesBuilt = 0;
        PlayerPrefs::Use(nullptr);
        QELFixture::SetUp();
        Platform::SceneManager::RegisterScene("main", &Scenes::BuildMainScene);
        Platform::SceneManager::RegisterScene("game", &BuildStandInGameScene);
    }

    // Does not wait for the backend: a test that depends on the replies to the start-up calls has
    // to call Settle afterwards.
    void OpenTitle() {
        Platform::SceneManager::LoadScene("main");
        driver.RunFrame();
        driver.RunFrame();
    }

    // Valid only once OpenTitle has built the screen, as it dereferences the current instance.
    GMMain& Title() { return *GMMain::instance; }
    float Bar() { return Title().StatsBarImg[0]->fillAmount; }
};

TEST_F(TitleScreenTest, FirstStartCreatesTheIdentityAndSendsOnlyTheAccountCreation) {
    // Without a stored identity the title treats this as a first start; the other tests keep
    // theirs.
    PlayerPrefs::DeleteKey("Phone_id_real");
    backend.Script(Script("PZ_UserCreate_I.asp"), R"({"UserInfo":[{"result":"ok"}]})");
    OpenTitle();
    ASSERT_TRUE(Settle());
    const std::string identity = PlayerPrefs::GetString("Phone_id_real");
    // The identity is 14 digits of device time, yyyyMMddHHmmss, followed by 9 more characters. The
    // player's name is "U" and the last 5 of them: an identity ending in 123456789 gives U56789.
    ASSERT_EQ(identity.size(), 23u);
    EXPECT_EQ(identity.substr(0, 14), "20260314120000");
    EXPECT_EQ(PlayerPrefs::GetString("MY_NAME"), std::string("U").append(identity, 18, 5));
    std::vector<std::string> posted;
    // Requests by other methods are left out, so the comparison covers just what the title posted.
    for (const auto& request : backend.Requests())
        if (request.method == "POST") posted.push_back(request.path);
    EXPECT_EQ(posted, (std::vector<std::string>{Script("PZ_UserCreate_I.asp")}));
}

TEST_F(TitleScreenTest, ALaterStartChecksVersionBlackListAndLevelsAndRecoversAMissionLevel) {
    // The save of a player who left during a mission: the real progress, 14, sits in CopyOpenLevel
    // while OpenLevel holds 2. The start must put 14 back, then clear the copy and the mission
    // name so that the recovery is not repeated.
    PlayerPrefs::SetString("MissionLevel", "Bomb");
    PlayerPrefs::SetInt("CopyOpenLevel", 14);
    PlayerPrefs::SetInt("OpenLevel", 2);
    OpenTitle();
    ASSERT_TRUE(Settle());
    for (const char* script :
         {"PZ_PresentGameVerInfo_S.asp", "PZ_UserBlackList_S.asp", "PZ_UserLevelInfo_S.asp"})
        EXPECT_EQ(backend.RequestsTo(Script(script)).size(), 1u) << script;
    EXPECT_TRUE(backend.RequestsTo(Script("PZ_UserCreate_I.asp")).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 14);
    EXPECT_EQ(PlayerPrefs::GetInt("CopyOpenLevel"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("MissionLevel"), "");
    EXPECT_EQ(Title().GameVersioinTxt[0]->text, std::string("Ver ").append(Platform::Application::version()));
}

TEST_F(TitleScreenTest, TheConsentGateHidesPlayUntilAcceptedAndRemembersIt) {
    OpenTitle();
    // The gate hides the button's parent, so the checks read that object and not the button
    // itself.
    GameObject* start = Title().StartButton[0]->transform().parent()->gameObject();
    EXPECT_FALSE(start->activeInHierarchy());
    GameObject* consent = GameObject::Find("Privacy");
    ASSERT_NE(consent, nullptr);
    consent->GetComponent<Scripts::QEL::Privacy>()->AllAgree_OK();
    driver.RunFrame();
    EXPECT_TRUE(start->activeInHierarchy());
    EXPECT_EQ(PlayerPrefs::GetInt("PRIVACY_AGREE"), 1);

    // The second title is opened without another acceptance, so only the stored PRIVACY_AGREE can
    // make the button visible.
    Platform::SceneManager::LoadScene("main");
    driver.RunFrame();
    driver.RunFrame();
    EXPECT_TRUE(Title().StartButton[0]->transform().parent()->gameObject()->activeInHierarchy());
}

TEST_F(TitleScreenTest, ABlackListedDevicesPlayButtonDoesNothing) {
    PlayerPrefs::SetInt("PRIVACY_AGREE", 1);
    backend.Script(Script("PZ_UserBlackList_S.asp"), R"({"UserInfo":[{"result":"BlackList"}]})");
    OpenTitle();
    // The black-list answer has to be in before the click, or the button would not yet know of it.
    ASSERT_TRUE(Settle());
    Title().Click_PlayBtn();
    EXPECT_TRUE(Title().StartButton[0]->interactable);
    // Longer than the 21 seconds after which the title moves on without any answer, so a loading
    // bar started by the click would have built the game scene by now.
    driver.RunSeconds(22);
    EXPECT_EQ(gameScenesBuilt, 0);
    EXPECT_TRUE(backend.RequestsTo(Script("PZ_UserCheck2_SU.asp")).empty());
}

TEST_F(TitleScreenTest, SignInFinishingAt5Point5SecondsMovesOnAt6) {
    PlayerPrefs::SetInt("PRIVACY_AGREE", 1);
    // A result the title does not know: only the bar's steps move it on.
    backend.Script(Script("PZ_UserCheck2_SU.asp"), R"({"UserInfo":[{"result":"later"}]})");
    OpenTitle();
    // The steps are timed from the click, in unscaled time, so the moments below are measured from
    // here.
    const float clicked = Platform::Time::unscaledTime();
    Title().Click_PlayBtn();
    EXPECT_FALSE(Title().StartButton[0]->interactable);
    EXPECT_FALSE(Title().StartButton[1]->interactable);
    EXPECT_TRUE(Title().Loading[0]->activeSelf());
    // The account check must already be out, so that setting the flag below is the only thing left
    // that can move the title on.
    ASSERT_TRUE(RunUntil([this] { return !backend.RequestsTo(Script("PZ_UserCheck2_SU.asp")).empty(); }));
    while (Platform::Time::unscaledTime() < clicked + 5.5f) driver.RunFrame();
    // The bar advances in whole steps and counts the one under way: at 5.5 seconds it shows 6
    // parts of LoadingSum.
    EXPECT_FLOAT_EQ(Bar(), 6.0f / GMMain::LoadingSum);
    // Set by hand halfway through a step. The title looks at the flag only when a step ends, so
    // nothing happens up to 5.98 seconds; the next 0.1 seconds cross the 6-second mark and the
    // game scene is built once.
    Title()._tryGoogleLogin = true;
    while (Platform::Time::unscaledTime() < clicked + 5.98f) driver.RunFrame();
    EXPECT_EQ(gameScenesBuilt, 0);
    driver.RunSeconds(0.1f);
    EXPECT_EQ(gameScenesBuilt, 1);
}

TEST_F(TitleScreenTest, NoAnswerAtAllMovesOnAt21SecondsWithLocalData) {
    PlayerPrefs::SetInt("PRIVACY_AGREE", 1);
    PlayerPrefs::SetInt("Gems", 33);
    // The backend does reply, but with an empty list, so there is no result for the title to act
    // on.
    backend.Script(Script("PZ_UserCheck2_SU.asp"), R"({"UserInfo":[]})");
    OpenTitle();
    const float clicked = Platform::Time::unscaledTime();
    Title().Click_PlayBtn();
    ASSERT_TRUE(RunUntil([this] { return !backend.RequestsTo(Script("PZ_UserCheck2_SU.asp")).empty(); }));
    while (Platform::Time::unscaledTime() < clicked + 20.5f) driver.RunFrame();
    EXPECT_EQ(gameScenesBuilt, 0);
    // A full bar is not what moves the title on: it is already full at 20.5 seconds, and the scene
    // follows only at the 21-second step, which the next 0.6 seconds cross.
    EXPECT_GE(Bar(), 1.0f);
    driver.RunSeconds(0.6f);
    EXPECT_EQ(gameScenesBuilt, 1);
    // The local gem count is still what was saved before the start.
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 33);
}

TEST_F(TitleScreenTest, ARefusedSignInGoesOnAtTheNextStep) {
    PlayerPrefs::SetInt("PRIVACY_AGREE", 1);
    Scripts::AdsEvents::GameServices::SetSignInRefused(true);
    OpenTitle();
    Title().Click_PlayBtn();
    // Just past the first one-second step: a refusal ends the wait there instead of letting the
    // bar run to its end. With no signed-in player, the account check is never sent.
    driver.RunSeconds(1.05f);
    EXPECT_EQ(gameScenesBuilt, 1);
    EXPECT_TRUE(backend.RequestsTo(Script("PZ_UserCheck2_SU.asp")).empty());
}

TEST_F(TitleScreenTest, TheMaintenanceWindowOpensAndClosesOnItsStoredDates) {
    // An empty address means no backend, so the stored dates below are the only source for the
    // window.
    QELManager::SetBaseUrl("");
    PlayerPrefs::SetString("SERVER_CHECK_START_DATE", "2026-03-14 12:01:00");
    PlayerPrefs::SetString("SERVER_CHECK_END_DATE", "2026-03-14 12:03:00");
    OpenTitle();
    GameManager& manager = *GameManager::THIS;
    QELManager::EvaluateServerCheck();
    EXPECT_FALSE(manager.IntroServerCheckShown());
    // The clock starts at 12:00:00, before the window. Adding 90 seconds gives 12:01:30, inside
    // it; the 120 added further down give 12:03:30, past its end at 12:03:00.
    deviceNow += 90;
    QELManager::EvaluateServerCheck();
    EXPECT_TRUE(manager.V_IntroServerCheck->activeSelf());
    EXPECT_TRUE(manager.H_IntroServerCheck->activeSelf());
    // In both layouts text 0 holds the start and text 1 the end.
    EXPECT_EQ(manager.V_IntroServerCheckTxt[0]->text, "2026-03-14 12:01:00");
    EXPECT_EQ(manager.H_IntroServerCheckTxt[1]->text, "2026-03-14 12:03:00");
    deviceNow += 120;
    QELManager::EvaluateServerCheck();
    EXPECT_FALSE(manager.IntroServerCheckShown());
}

TEST_F(TitleScreenTest, TheMaintenanceLoopRunsEvery61SecondsOnTheStoredDatesWithoutABackend) {
    QELManager::SetBaseUrl("");
    PlayerPrefs::SetString("SERVER_CHECK_START_DATE", "2026-03-14 12:00:30");
    PlayerPrefs::SetString("SERVER_CHECK_END_DATE", "2026-03-14 12:01:40");
    // The device clock runs with the engine's.
    Platform::DeviceClock::Set(
        [this] { return deviceNow + static_cast<int64_t>(Platform::Time::unscaledTime()); });
    OpenTitle();
    GameManager& manager = *GameManager::THIS;
    // The check at about 61 seconds falls at 12:01:01, between the two dates, so the window opens.
    // The one at about 122 seconds falls at 12:02:02, after the end, and closes it. Each wait runs
    // far enough to include its check.
    driver.RunSeconds(62);
    EXPECT_TRUE(manager.IntroServerCheckShown());
    driver.RunSeconds(61);
    EXPECT_FALSE(manager.IntroServerCheckShown());
}

TEST_F(TitleScreenTest, TheUpdateWindowShowsBothVersionsInBothLayouts) {
    // A version far above the app's own, so that the update window is due.
    backend.Script(Script("PZ_PresentGameVerInfo_S.asp"), R"({"UserInfo":[{"game_ver":"99.0.0"}]})");
    OpenTitle();
    ASSERT_TRUE(Settle());
    driver.RunFrame();
    GameManager& manager = *GameManager::THIS;
    EXPECT_TRUE(manager.V_VersionCheck->activeSelf());
    EXPECT_TRUE(manager.H_VersionCheck->activeSelf());
    // Text 0 is the running app's version and text 1 the one the backend reported.
    EXPECT_EQ(manager.V_VersionCheckTxt[0]->text,
              std::string("Ver ").append(Platform::Application::version()));
    EXPECT_EQ(manager.H_VersionCheckTxt[1]->text, "Ver 99.0.0");
}

TEST_F(TitleScreenTest, AnAlreadySignedInPlayerGoesStraightToTheAccountCheck) {
    PlayerPrefs::SetInt("PRIVACY_AGREE", 1);
    Scripts::AdsEvents::GameServices::UseLocalPlayer("g-known", "Known");
    // Signed in before the title exists, so the click finds a player already there and has no
    // sign-in of its own to do.
    Scripts::AdsEvents::GameServices::SignIn({});
    OpenTitle();
    Title().Click_PlayBtn();
    ASSERT_TRUE(Settle());
    const auto checks = backend.RequestsTo(Script("PZ_UserCheck2_SU.asp"));
    ASSERT_EQ(checks.size(), 1u);
    // The second form field carries the game-services player id.
    EXPECT_EQ(checks[0].form[1].second, "g-known");
    // The first sign-in is what sets the flag; this one was already in place.
    EXPECT_EQ(PlayerPrefs::GetInt("GoogleLogin"), 0);
}

TEST_F(TitleScreenTest, TheKoreanOnlyMarkerHidesItsObjectElsewhere) {
    OpenTitle();
    // The marker follows the machine's language, which the test does not set. On a Korean machine
    // the object rightly stays, so there is nothing to check.
    if (Platform::Application::systemLanguage() == "Korean")
        GTEST_SKIP() << "this machine's locale is Korean";
    EXPECT_EQ(GameObject::Find("Cafe"), nullptr);
}

TEST_F(TitleScreenTest, TheBackKeyAndTheWindowsOkButtonsEndTheApp) {
    OpenTitle();
    driver.PressKey(Platform::KeyCode::Escape);
    driver.RunFrames(2);
    EXPECT_TRUE(Platform::Application::quitRequested());
    // Cleared after each check, so that the next one can only pass on a new quit request.
    Platform::Application::ClearQuitRequest();

    std::vector<std::string> opened;
    // Catches the address instead of opening a browser. The handler refers to the local list, so
    // it is removed at the end, before the list goes away.
    Platform::Application::SetOpenUrlHandler([&opened](const std::string& url) { opened.push_back(url); });
    GameManager::THIS->VersionCheck_Ok();
    EXPECT_TRUE(Platform::Application::quitRequested());
    // Exactly one address is opened, the upgrade page, in addition to the quit request.
    EXPECT_EQ(opened, (std::vector<std::string>{GameManager::THIS->_upgradeURL}));
    Platform::Application::ClearQuitRequest();
    GameManager::THIS->ServerCheck_Ok();
    EXPECT_TRUE(Platform::Application::quitRequested());
    Platform::Application::ClearQuitRequest();
    Platform::Application::SetOpenUrlHandler(nullptr);
}

}  // namespace
}  // namespace Brisvale::Tests
