// The backend client against a scripted backend on loopback: every request's path and form, the
// replies applied operation by operation, and the error paths of a misbehaving backend.
#include "backend/qel_manager.h"

#include <functional>
#include <map>
#include <vector>

#include "backend/game_manager.h"
#include "backend/qel_fixture.h"
#include "backend/qel_views.h"
#include "core/init_script.h"
#include "platform/debug_log.h"
#include "platform/text.h"
#include "support/expect_error_log.h"

namespace Brisvale::Tests {
namespace {

using Platform::PlayerPrefs;
using Platform::Ref;
using Scripts::QEL::QELManager;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Fault = Testing::ScriptedBackend::Fault;

// Relative to the base address and without a leading slash, because SetBaseUrl leaves the address
// ending in one.
constexpr const char* PZ = "games/PZ/";

// Builds the key under which a reply is scripted and requests are looked up, so both must go
// through it to match. backend.Script is another function: it sets the reply for the path built
// here.
std::string Script(const char* name) {
    return std::string(PZ) + name;
}

// A window that keeps what the backend client handed it.
class RecordingWindow : public Platform::Component,
                        public Scripts::QEL::QELLevelRankView,
                        public Scripts::QEL::QELScoreRankView,
                        public Scripts::QEL::QELNoticeView,
                        public Scripts::QEL::QELNoticeTopView,
                        public Scripts::QEL::QELProfileView,
                        public Scripts::QEL::QELMapAvatarView,
                        public Scripts::QEL::QELMissionView {
public:
    // What SlotCount reports to the client. A test lowers it to prove that rows past the slots are
    // left out.
    std::size_t slots = 3;
    // Callbacks append one text each in the order they arrive, so comparing the whole list also
    // catches an extra, missing or misplaced call. Tests that run several operations clear it in
    // between.
    std::vector<std::string> calls;
    // The row lists hold the last delivery only: a callback assigns over the earlier rows, while
    // its text in `calls` is added to the earlier ones.
    std::vector<Scripts::QEL::LevelRankRow> levelRanks;
    std::vector<Scripts::QEL::ScoreRankRow> scoreRanks;
    std::vector<Scripts::QEL::NoticeRow> notices;

    std::size_t SlotCount() const override { return slots; }
    void ShowLevelRanks(const std::vector<Scripts::QEL::LevelRankRow>& rows) override {
        levelRanks = rows;
        calls.push_back("level ranks " + std::to_string(rows.size()));
    }
    // The kind leads the text, so a reply shown under another ranking shows up as a different
    // call, such as "star ranks 2" against "score ranks 2".
    void ShowScoreRanks(const std::string& kind,
                        const std::vector<Scripts::QEL::ScoreRankRow>& rows) override {
        scoreRanks = rows;
        calls.push_back(kind + " ranks " + std::to_string(rows.size()));
    }
    void ShowNotices(const std::vector<Scripts::QEL::NoticeRow>& rows) override {
        notices = rows;
        calls.push_back("notices " + std::to_string(rows.size()));
    }
    void NoticeTopEnable(int number, const std::string& title) override {
        calls.push_back("top " + std::to_string(number) + " " + title);
    }
    void NoticeTopDisable() override { calls.push_back("top off"); }
    void ReturnNameChageMessage(const std::string& errNum) override { calls.push_back("name " + errNum); }
    void ReturnCouponCheckMessage(const std::string& errNum) override { calls.push_back("coupon " + errNum); }
    void ShowMyRank(int rank) override { calls.push_back("rank " + std::to_string(rank)); }
    // Notes one avatar and id from the upper rival and the level from the lower one, enough to
    // tell the two sides of the pair apart.
    void ShowMapRivalAvatar(const Scripts::QEL::RivalPair& rivals) override {
        calls.push_back("rivals " + std::to_string(rivals.rival_up_avatar) + " " + rivals.rival_up_id + " " +
                        std::to_string(rivals.rival_down_level));
    }
    void MissionObjectCheck(int level, const std::string& rewardYn) override {
        calls.push_back("mission " + std::to_string(level) + " " + rewardYn);
    }
    void MissionLevelReward_Return(const std::string& result) override {
        calls.push_back("reward " + result);
    }
};

class QELManagerTest : public QELFixture {
protected:
    // The base SetUp must come first: it resets the stored preferences, points the client at the
    // scripted backend and creates the manager and the caller that the tests use with this window.
    void SetUp() override {
        QELFixture::SetUp();
        window = Platform::GameObject::Create("Window")->AddComponent<RecordingWindow>();
    }

    // Operations take a plain component handle rather than a view type, so this one window can be
    // passed to rank, notice, profile, map and mission operations alike.
    Ref<Platform::Component> Window() const { return Ref<Platform::Component>(window); }

    RecordingWindow* window = nullptr;
};

// One row of the request table. `start` is a function and not a ready routine because the manager
// and the window exist only once the test is running, and each routine is built just before it is
// launched.
struct RequestCase {
    const char* name;
    std::function<Platform::Routine(QELManager&, Ref<Platform::Component>)> start;
    std::string path;
    std::string method;
    // An ordered list of pairs rather than a map, so the comparison also fails on swapped,
    // repeated or additional fields.
    Fields form;
};

// Runs the operations one after another on the same manager and checks what reached the backend,
// not what was done with the reply. A new operation needs a row here with its fields in sending
// order.
TEST_F(QELManagerTest, EveryOperationSendsItsScriptAndFieldsInOrder) {
    const std::string id = Identity;
    // Most rows expect the identity the fixture stored under Phone_id_real, although the call does
    // not pass it; "level info" sends the id it is given. The name "Bo & Co" shows that values are
    // escaped, since a bare ampersand would split the form into another field. "server check" is
    // the only GET and has no form.
    const std::vector<RequestCase> cases = {
        {"version",
         [](QELManager& m, auto) { return m.QEL_VersionCheck(); },
         Script("PZ_PresentGameVerInfo_S.asp"),
         "POST",
         {{"game_name", "PZ"}}},
        {"create",
         [](QELManager& m, auto) { return m.QEL_UserCreate(); },
         Script("PZ_UserCreate_I.asp"),
         "POST",
         {{"id", id}}},
        {"check",
         [](QELManager& m, auto) { return m.QEL_UserCheckAndProcess2("g-1", "Anna"); },
         Script("PZ_UserCheck2_SU.asp"),
         "POST",
         {{"id", id}, {"gg_id", "g-1"}, {"name", "Anna"}}},
        {"restore",
         [](QELManager& m, auto) { return m.QEL_UserInfoRestore("L"); },
         Script("PZ_UserInfoRestore_S.asp"),
         "POST",
         {{"id", id}, {"kind", "L"}}},
        {"score",
         [](QELManager& m, auto) { return m.QEL_UserLevelScoreStarSave(12, 3, 4500, "n"); },
         Script("PZ_UserLevelStarScoreSave_SIU.asp"),
         "POST",
         {{"id", id}, {"level", "12"}, {"star", "3"}, {"score", "4500"}, {"isFail", "n"}}},
        {"gold",
         [](QELManager& m, auto) { return m.QEL_UserGoldHeartSave("G", -5); },
         Script("PZ_UserCoreUpdate_U.asp"),
         "POST",
         {{"id", id}, {"kind", "G"}, {"cnt", "-5"}}},
        {"boost",
         [](QELManager& m, auto) { return m.QEL_UserBoosterSave("Bomb", -1); },
         Script("PZ_UserBoosterSave_UI.asp"),
         "POST",
         {{"id", id}, {"item_name", "Bomb"}, {"item_count", "-1"}}},
        {"level rank",
         [](QELManager& m, auto w) { return m.QEL_UserLevelRank2(7, w); },
         Script("PZ_UserLevelRank2_S.asp"),
         "POST",
         {{"level_id", "7"}, {"id", id}}},
        {"coupon",
         [](QELManager& m, auto w) { return m.QEL_UserCooponInput("ABC-1", w); },
         Script("PZ_UserCooponInfoAndReward_SI.asp"),
         "POST",
         {{"id", id}, {"coopon_num", "ABC-1"}}},
        {"name",
         [](QELManager& m, auto w) { return m.QEL_UserNameUpdate("Bo & Co", w); },
         Script("PZ_UserNameUpdate_US.asp"),
         "POST",
         {{"id", id}, {"name", "Bo & Co"}}},
        {"avatar",
         [](QELManager& m, auto) { return m.QEL_UserAvatarUpdate(4); },
         Script("PZ_UserAvatarUpdate_US.asp"),
         "POST",
         {{"id", id}, {"avatar", "4"}}},
        {"rank",
         [](QELManager& m, auto w) { return m.QEL_UserScoreRank("star", w); },
         Script("PZ_UserRank2_S.asp"),
         "POST",
         {{"rank_kind", "star"}, {"id", id}}},
        {"pay",
         [](QELManager& m, auto) { return m.QEL_UserPay("gems_100", "0.99"); },
         Script("PZ_UserPay_I.asp"),
         "POST",
         {{"id", id}, {"p_name", "gems_100"}, {"p_price", "0.99"}, {"p_kind", "Google"}}},
        {"total",
         [](QELManager& m, auto) { return m.QEL_UserTotalScoreStarLevel(); },
         Script("PZ_UserTotalScore_S.asp"),
         "POST",
         {{"id", id}}},
        {"percent",
         [](QELManager& m, auto w) { return m.QEL_UserRankPercentInfo(w); },
         Script("PZ_UserRankPercent_S.asp"),
         "POST",
         {{"id", id}}},
        {"black list",
         [](QELManager& m, auto) { return m.QEL_UserBlackListCheck(); },
         Script("PZ_UserBlackList_S.asp"),
         "POST",
         {{"id", id}, {"gg_id", "Nothing"}}},
        {"server check",
         [](QELManager& m, auto) { return m.QEL_ServerCheck_S(); },
         Script("PZ_ServerCheck_S.asp"),
         "GET",
         {}},
        {"rivals",
         [](QELManager& m, auto w) { return m.QEL_UserRivalInfo(9, w); },
         Script("PZ_UserRivalInfo_S.asp"),
         "POST",
         {{"id", id}, {"level", "9"}}},
        {"ad",
         [](QELManager& m, auto) { return m.QEL_UserADView("GetGems"); },
         Script("PZ_UserADView2_I.asp"),
         "POST",
         {{"kind", "GetGems"}, {"id", id}}},
        {"notice",
         [](QELManager& m, auto w) { return m.QEL_Notice(w); },
         Script("PZ_Notice_S.asp"),
         "POST",
         {}},
        {"notice top",
         [](QELManager& m, auto w) { return m.QEL_NoticeTop(w); },
         Script("PZ_NoticeTop_S.asp"),
         "POST",
         {}},
        {"level info",
         [](QELManager& m, auto) { return m.QEL_UserLevelInfo("other-id"); },
         Script("PZ_UserLevelInfo_S.asp"),
         "POST",
         {{"id", "other-id"}}},
        {"mission",
         [](QELManager& m, auto w) { return m.QEL_MissionLevelInfo("Bomb", w); },
         Script("PZ_UserMissionLevel_S.asp"),
         "POST",
         {{"level_kind", "Bomb"}, {"id", id}}},
        {"mission reward",
         [](QELManager& m, auto w) { return m.QEL_UserMissinoLevelReward("Bomb", w); },
         Script("PZ_UserMissionLevelReward_I.asp"),
         "POST",
         {{"level_kind", "Bomb"}, {"id", id}}},
        {"setting",
         [](QELManager& m, auto) { return m.QEL_GameSetting("ads"); },
         Script("PZ_Setting_S.asp"),
         "POST",
         {{"kind", "ads"}}},
        {"profile",
         [](QELManager& m, auto) { return m.QEL_UserProfileInfo(); },
         Script("PZ_UserProfileInfo_S.asp"),
         "POST",
         {{"id", id}}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend keeps its requests across the rows, so the check is for an increase of
        // exactly one on this path rather than for a total.
        const std::size_t before = backend.RequestsTo(c.path).size();
        ASSERT_TRUE(Run(c.start(*manager, Window())));
        const auto requests = backend.RequestsTo(c.path);
        // An ASSERT, because back() on an empty list is undefined; a missing request has to end
        // the test here.
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().method, c.method);
        EXPECT_EQ(requests.back().form, c.form);
    }
}

// A stored MissionLevel switches both the save and the ranking to their mission scripts and adds
// level_kind as the last field. The test also proves the negative: neither the normal save script
// nor the totals script is called.
TEST_F(QELManagerTest, MissionLevelsUseTheMissionScriptsAndSendNoTotals) {
    PlayerPrefs::SetString("MissionLevel", "Bomb");
    // The save is answered with "ok", the same reply that makes a won normal level ask for its
    // totals. Without it, the missing totals request at the end would say little about mission
    // levels.
    backend.Script(Script("PZ_UserMissionLevelStarScoreSave_SIU.asp"), R"({"UserInfo":[{"result":"ok"}]})");
    ASSERT_TRUE(Run(manager->QEL_UserLevelScoreStarSave(3, 2, 900, "n")));
    ASSERT_TRUE(Run(manager->QEL_UserLevelRank2(3, Window())));
    // Gives a request chained to the save time to go out; checking for its absence straight after
    // Run could pass too early.
    ASSERT_TRUE(Settle());
    const auto saves = backend.RequestsTo(Script("PZ_UserMissionLevelStarScoreSave_SIU.asp"));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].form, (Fields{{"id", Identity},
                                     {"level", "3"},
                                     {"star", "2"},
                                     {"score", "900"},
                                     {"isFail", "n"},
                                     {"level_kind", "Bomb"}}));
    const auto ranks = backend.RequestsTo(Script("PZ_UserMissionLevelRank_S.asp"));
    ASSERT_EQ(ranks.size(), 1u);
    EXPECT_EQ(ranks[0].form, (Fields{{"level_id", "3"}, {"id", Identity}, {"level_kind", "Bomb"}}));
    EXPECT_TRUE(backend.RequestsTo(Script("PZ_UserLevelStarScoreSave_SIU.asp")).empty());
    EXPECT_TRUE(backend.RequestsTo(Script("PZ_UserTotalScore_S.asp")).empty());
}

// Follows the chain from a won level: the save is answered "ok", the client asks for the totals by
// itself, and the star sum ends up in the InitScript component. The sums come once as text and
// once as a bare number.
TEST_F(QELManagerTest, AWonNormalLevelAsksForTheTotalsAndPostsThemOn) {
    auto* economy = Platform::GameObject::Create("InitScript")->AddComponent<Scripts::Core::InitScript>();
    backend.Script(Script("PZ_UserLevelStarScoreSave_SIU.asp"), R"({"UserInfo":[{"result":"ok"}]})");
    backend.Script(Script("PZ_UserTotalScore_S.asp"),
                   R"({"UserInfo":[{"star_sum":"41","score_sum":120000,"level_id":"15"}]})");
    ASSERT_TRUE(Run(manager->QEL_UserLevelScoreStarSave(15, 3, 5000, "n")));
    // Run ends with the save routine, but the totals are fetched by a chained one, so the checks
    // have to wait until nothing is in flight.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(backend.RequestsTo(Script("PZ_UserTotalScore_S.asp")).size(), 1u);
    EXPECT_EQ(economy->_starSum, 41);

    // The same level reported as failed. The count of totals requests must stay at 1, the one from
    // the win, even though the save is still answered "ok".
    ASSERT_TRUE(Run(manager->QEL_UserLevelScoreStarSave(15, 0, 0, "y")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(backend.RequestsTo(Script("PZ_UserTotalScore_S.asp")).size(), 1u);
}

TEST_F(QELManagerTest, ANameChosenInTheGameIsNeverSentOverTheGameServicesName) {
    // Marks the name as chosen by the player. The name field must then still be in the form, in
    // its usual place, but without the name passed in by the caller.
    PlayerPrefs::SetInt("USER_NAME_CHANGE", 1);
    ASSERT_TRUE(Run(manager->QEL_UserCheckAndProcess2("g-7", "Services Name")));
    const auto requests = backend.RequestsTo(Script("PZ_UserCheck2_SU.asp"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].form, (Fields{{"id", Identity}, {"gg_id", "g-7"}, {"name", ""}}));
}

// The name is "U" followed by the last five characters of the identity, so an identity ending in
// 123456789 gives U56789. The other cases are 22, 24 and 0 characters long and must leave the
// stored name as it was.
TEST_F(QELManagerTest, UserCreateNamesThePlayerOnlyForA23CharacterIdentity) {
    struct Case {
        std::string identity;
        std::string name;
    };
    const Case cases[] = {
        {"20240131120000123456789", "U56789"},
        {"2024013112000012345678", "kept"},
        {"202401311200001234567890", "kept"},
        {"", "kept"},
    };
    backend.Script(Script("PZ_UserCreate_I.asp"), R"({"UserInfo":[{"result":"ok"}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        // Set again for each case, since the first one replaces the name and would otherwise
        // decide what the later ones find.
        PlayerPrefs::SetString("MY_NAME", "kept");
        PlayerPrefs::SetString("Phone_id_real", c.identity);
        ASSERT_TRUE(Run(manager->QEL_UserCreate()));
        EXPECT_EQ(PlayerPrefs::GetString("MY_NAME"), c.name);
    }
}

// Two outcomes are told apart: the title screen may go on, shown by _tryGoogleLogin, or the
// account has moved to this device and its data is fetched. An unknown result must do neither.
TEST_F(QELManagerTest, TheAccountCheckResultDecidesBetweenGoingOnAndRestoring) {
    auto* title = Platform::GameObject::Create("Title")->AddComponent<Scripts::QEL::GMMain>();
    struct Case {
        const char* result;
        bool goesOn;
        bool restores;
    };
    const Case cases[] = {
        {"ok", true, false},
        {"gg_id update", true, false},
        {"id update", false, true},
        {"what", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Both markers are put back before each case. Lifes starts at 2 so that the 5 set on the
        // restoring path can be seen, and the flag starts false so that an earlier case cannot
        // pass for this one.
        title->_tryGoogleLogin = false;
        PlayerPrefs::SetInt("Lifes", 2);
        const std::size_t restoresBefore = backend.RequestsTo(Script("PZ_UserInfoRestore_S.asp")).size();
        backend.Script(Script("PZ_UserCheck2_SU.asp"),
                       std::string(R"({"UserInfo":[{"result":")") + c.result + "\"}]}");
        ASSERT_TRUE(Run(manager->QEL_UserCheckAndProcess2("g-1", "Anna")));
        // The restores are started by the reply to the check and run on after it, so they have to
        // finish before they are counted.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(title->_tryGoogleLogin, c.goesOn);
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), c.restores ? 5 : 2);
        const auto restores = backend.RequestsTo(Script("PZ_UserInfoRestore_S.asp"));
        // A moved account is fetched with four requests, one per kind, and the other results must
        // cause none. It is an ASSERT because the loop below reads the new entries by position.
        ASSERT_EQ(restores.size(), restoresBefore + (c.restores ? 4 : 0));
        if (c.restores) {
            std::vector<std::string> kinds;
            // Starts at the first request of this case. form[1] is the kind, as the restore form
            // holds the id first and the kind second.
            for (std::size_t i = restoresBefore; i < restores.size(); ++i)
                kinds.push_back(restores[i].form[1].second);
            // Sorted because the four kinds may reach the backend in any order; only the set of
            // kinds matters.
            std::sort(kinds.begin(), kinds.end());
            EXPECT_EQ(kinds, (std::vector<std::string>{"G", "I", "L", "S"}));
            // Checked only after a restore: the preference stays set, so a later case would still
            // find the 1.
            EXPECT_EQ(PlayerPrefs::GetInt("Lauched"), 1);
        }
    }
}

// The four kinds share one script, so its reply is replaced before each run. Quoted and bare
// numbers are mixed on purpose, as both have to be accepted.
TEST_F(QELManagerTest, RestoreWritesEachKindOfTheMovedAccount) {
    auto* title = Platform::GameObject::Create("Title")->AddComponent<Scripts::QEL::GMMain>();
    struct Case {
        const char* kind;
        const char* rows;
        std::map<std::string, int> expected;
    };
    // Two gold rows, 10 and 250, leave 250, and levels 4 and 17 leave OpenLevel at 17. Item names
    // become preference keys, so the row named Phone_id_real must be skipped or it would overwrite
    // the player's identity. The star key pads the level to three digits, Level.003.StarsCount,
    // while the score key does not, Score3.
    const Case cases[] = {
        {"G", R"([{"gold":"10"},{"gold":"250"}])", {{"Gems", 250}}},
        {"I",
         R"([{"item_name":"Bomb","item_count":"3"},{"item_name":"Phone_id_real","item_count":"1"},
                  {"item_name":"ExtraMoves","item_count":2}])",
         {{"Bomb", 3}, {"ExtraMoves", 2}}},
        {"S", R"([{"level_id":"4"},{"level_id":"17"}])", {{"OpenLevel", 17}}},
        {"L",
         R"([{"level_id":"3","level_star":"2","level_score":"1500"},
                  {"level_id":"12","level_star":3,"level_score":"9000"}])",
         {{"Level.003.StarsCount", 2}, {"Score3", 1500}, {"Level.012.StarsCount", 3}, {"Score12", 9000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        backend.Script(Script("PZ_UserInfoRestore_S.asp"), std::string(R"({"UserInfo":)") + c.rows + "}");
        ASSERT_TRUE(Run(manager->QEL_UserInfoRestore(c.kind)));
        // The default of -1 keeps a key that was never written apart from one that holds a real
        // value.
        for (const auto& [key, value] : c.expected) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), value) << key;
    }
    // Confirms that the item row carrying this key's name was not stored, while the Bomb and
    // ExtraMoves rows around it were.
    EXPECT_EQ(PlayerPrefs::GetString("Phone_id_real"), Identity);
    EXPECT_TRUE(title->_tryGoogleLogin);
}

TEST_F(QELManagerTest, VersionsAreComparedPartByPart) {
    // The version check acts on the window held by this component, so both are created and linked
    // before the first request, with the window hidden.
    auto* gameManager =
        Platform::GameObject::Create("GameManager")->AddComponent<Scripts::QEL::GameManager>();
    Platform::GameObject* updateWindow = Platform::GameObject::Create("V_VersionCheck");
    updateWindow->SetActive(false);
    gameManager->V_VersionCheck = updateWindow;
    struct Case {
        const char* app;
        const char* backendVersion;
        bool update;
    };
    // Parts are compared as numbers from the left: 1.1.0 against 1.0.10 is settled at the second
    // part, 1 over 0, so no update, although 10 is larger than 0 further on. A part that is absent
    // counts as zero, so 1.2 equals 1.2.0 while 1.0 is older than 1.0.1. Text that cannot be split
    // into numbers, such as "abc" or "1..2", must not open the update window.
    const Case cases[] = {
        {"1.1.0", "1.0.10", false}, {"1.2.3", "1.2.4", true},  {"1.2.3", "1.2.3", false},
        {"1.1", "1.0.9", false},    {"1.0", "1.0.1", true},    {"1.2", "1.2.0", false},
        {"2.0.0", "1.9.9", false},  {"1.0.10", "1.1.0", true}, {"1.0.0", "abc", false},
        {"1.0.0", "", false},       {"1.0.0", "1..2", false},
    };
    // Covers the whole loop, because the unreadable versions at the end of the table are expected
    // to be logged as errors while the readable ones are simply compared.
    ExpectErrorLog unreadable("cannot compare version");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " vs " + c.backendVersion);
        // Hidden again for each case, since a case that calls for an update leaves the window
        // open.
        updateWindow->SetActive(false);
        QELManager::_gameVer = c.app;
        backend.Script(Script("PZ_PresentGameVerInfo_S.asp"),
                       std::string(R"({"UserInfo":[{"game_ver":")") + c.backendVersion + "\"}]}");
        ASSERT_TRUE(Run(manager->QEL_VersionCheck()));
        EXPECT_EQ(updateWindow->activeSelf(), c.update);
    }
}

// Once the backend has named the player, a later "ok" must not clear the flag on the same manager.
TEST_F(QELManagerTest, TheBlackListFlagStaysOnceSet) {
    backend.Script(Script("PZ_UserBlackList_S.asp"), R"({"UserInfo":[{"result":"BlackList"}]})");
    ASSERT_TRUE(Run(manager->QEL_UserBlackListCheck()));
    EXPECT_EQ(manager->_blackListUser, "Y");
    backend.Script(Script("PZ_UserBlackList_S.asp"), R"({"UserInfo":[{"result":"ok"}]})");
    ASSERT_TRUE(Run(manager->QEL_UserBlackListCheck()));
    EXPECT_EQ(manager->_blackListUser, "Y");
}

TEST_F(QELManagerTest, LevelInfoKeepsRanksOfLevelsMissingFromTheReply) {
    // The map is static, so it outlives the manager; the fixture clears it after each test. The
    // reply is merged into it: level 1 is absent and keeps 40, level 2 goes from 9 to 4, and level
    // 5 is added with 77.
    QELManager::myLevelRank = {{1, 40}, {2, 9}};
    backend.Script(Script("PZ_UserLevelInfo_S.asp"),
                   R"({"UserInfo":[{"level_id":"2","level_star":"3","level_score":"100","level_rank":"4"},
                                   {"level_id":5,"level_star":1,"level_score":50,"level_rank":77}]})");
    ASSERT_TRUE(Run(manager->QEL_UserLevelInfo(Identity)));
    EXPECT_EQ(QELManager::myLevelRank, (std::map<int, int>{{1, 40}, {2, 4}, {5, 77}}));
}

TEST_F(QELManagerTest, TheMaintenanceWindowIsMovedOntoTheDeviceClock) {
    // The device runs 90 minutes ahead of the backend.
    deviceNow = Scripts::System::DateTime::FromCivil(2026, 3, 14, 13, 30, 0).seconds;
    backend.Script(
        Script("PZ_ServerCheck_S.asp"),
        R"({"UserInfo":[{"isc_start_datetime":"2026-03-14 14:00:00","isc_end_datetime":"2026-03-14 15:00:00",
                                    "server_datetime":"2026-03-14 12:00:00"}]})");
    // The offset is the device time less the backend time, 13:30 - 12:00 = 90 minutes, and is
    // added to both ends: 14:00 becomes 15:30 and 15:00 becomes 16:30. The stored window can then
    // be compared with the device clock directly.
    ASSERT_TRUE(Run(manager->QEL_ServerCheck_S()));
    EXPECT_EQ(PlayerPrefs::GetString("SERVER_CHECK_START_DATE"), "2026-03-14 15:30:00");
    EXPECT_EQ(PlayerPrefs::GetString("SERVER_CHECK_END_DATE"), "2026-03-14 16:30:00");

    // A reply without rows must leave the stored window alone instead of clearing it.
    backend.Script(Script("PZ_ServerCheck_S.asp"), R"({"UserInfo":[]})");
    ASSERT_TRUE(Run(manager->QEL_ServerCheck_S()));
    EXPECT_EQ(PlayerPrefs::GetString("SERVER_CHECK_START_DATE"), "2026-03-14 15:30:00");
}

TEST_F(QELManagerTest, WindowRepliesFillAtMostTheSlotsAndIgnoreTheRest) {
    // Two slots against three rows in both replies below, so the slot count and not the reply
    // decides how many rows reach the window.
    window->slots = 2;
    // The third row lacks every key: it is past the slots, so it is never read.
    backend.Script(
        Script("PZ_UserLevelRank2_S.asp"),
        R"({"UserInfo":[{"level_rank":1,"id":"x","gg_id":"","name":"Ann","level_score":900,"avatar":2},
                                   {"level_rank":2,"id":"20240131120000123456789","gg_id":"","name":"Me?",
                                    "level_score":800,"avatar":1},
                                   {}]})");
    ASSERT_TRUE(Run(manager->QEL_UserLevelRank2(4, Window())));
    // The size is asserted first because the next lines index the rows.
    ASSERT_EQ(window->levelRanks.size(), 2u);
    EXPECT_EQ(window->levelRanks[0].name, "Ann");
    EXPECT_EQ(window->levelRanks[1].id, Identity);

    backend.Script(
        Script("PZ_Notice_S.asp"),
        R"({"UserInfo":[{"notice_id":3,"notice_title_kor":"A","create_date":"20260301","notice_contents_kor":"x"},
                                   {"notice_id":2,"notice_title_kor":"B","create_date":"20260201","notice_contents_kor":"y"},
                                   {"notice_id":1,"notice_title_kor":"C","create_date":"20260101","notice_contents_kor":"z"}]})");
    ASSERT_TRUE(Run(manager->QEL_Notice(Window())));
    // Here the third row is complete, so it is dropped for want of a slot and not because it could
    // not be read.
    ASSERT_EQ(window->notices.size(), 2u);
    EXPECT_EQ(window->notices[1].notice_title_kor, "B");
}

// What one operation does with a reply that has no rows.
struct EmptyCase {
    const char* name;
    std::function<Platform::Routine(QELManager&, Ref<Platform::Component>)> start;
    const char* path;
    // The full list of expected calls; an empty one means that the window must not be called at
    // all.
    std::vector<std::string> windowCalls;
};

TEST_F(QELManagerTest, AnEmptyReplyChangesNothingExceptWhereItHasAPathOfItsOwn) {
    // Recognisable values that the restores and the server check would overwrite if they took an
    // empty reply for zeros or blanks. They are compared once, after all the cases have run.
    PlayerPrefs::SetInt("Gems", 7);
    PlayerPrefs::SetInt("OpenLevel", 3);
    PlayerPrefs::SetString("SERVER_CHECK_START_DATE", "2026-01-01 00:00:00");
    // Some operations must still answer their window without rows: the top notice is switched off,
    // the mission is reported as level 0 with "n", the reward as "no", and the rank as 99999999,
    // the same value as when playing offline. Notices are shown as an empty list, whereas
    // rankings, rivals and coupons leave the window untouched.
    const std::vector<EmptyCase> cases = {
        {"notice top",
         [](QELManager& m, auto w) { return m.QEL_NoticeTop(w); },
         "PZ_NoticeTop_S.asp",
         {"top off"}},
        {"mission",
         [](QELManager& m, auto w) { return m.QEL_MissionLevelInfo("Bomb", w); },
         "PZ_UserMissionLevel_S.asp",
         {"mission 0 n"}},
        {"mission reward",
         [](QELManager& m, auto w) { return m.QEL_UserMissinoLevelReward("Bomb", w); },
         "PZ_UserMissionLevelReward_I.asp",
         {"reward no"}},
        {"percent",
         [](QELManager& m, auto w) { return m.QEL_UserRankPercentInfo(w); },
         "PZ_UserRankPercent_S.asp",
         {"rank 99999999"}},
        {"level rank",
         [](QELManager& m, auto w) { return m.QEL_UserLevelRank2(1, w); },
         "PZ_UserLevelRank2_S.asp",
         {}},
        {"rank",
         [](QELManager& m, auto w) { return m.QEL_UserScoreRank("score", w); },
         "PZ_UserRank2_S.asp",
         {}},
        {"notice", [](QELManager& m, auto w) { return m.QEL_Notice(w); }, "PZ_Notice_S.asp", {"notices 0"}},
        {"rivals",
         [](QELManager& m, auto w) { return m.QEL_UserRivalInfo(1, w); },
         "PZ_UserRivalInfo_S.asp",
         {}},
        {"coupon",
         [](QELManager& m, auto w) { return m.QEL_UserCooponInput("X", w); },
         "PZ_UserCooponInfoAndReward_SI.asp",
         {}},
        {"name",
         [](QELManager& m, auto w) { return m.QEL_UserNameUpdate("Bo", w); },
         "PZ_UserNameUpdate_US.asp",
         {"name "}},
        {"restore G",
         [](QELManager& m, auto) { return m.QEL_UserInfoRestore("G"); },
         "PZ_UserInfoRestore_S.asp",
         {}},
        {"restore S",
         [](QELManager& m, auto) { return m.QEL_UserInfoRestore("S"); },
         "PZ_UserInfoRestore_S.asp",
         {}},
        {"server check",
         [](QELManager& m, auto) { return m.QEL_ServerCheck_S(); },
         "PZ_ServerCheck_S.asp",
         {}},
        {"version",
         [](QELManager& m, auto) { return m.QEL_VersionCheck(); },
         "PZ_PresentGameVerInfo_S.asp",
         {}},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is shared by the cases, so calls left from the one before would break the
        // comparison.
        window->calls.clear();
        ASSERT_TRUE(Run(c.start(*manager, Window())));
        EXPECT_EQ(window->calls, c.windowCalls);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("SERVER_CHECK_START_DATE"), "2026-01-01 00:00:00");
}

TEST_F(QELManagerTest, CouponRewardsArePaidOnlyWhenTheReplySaysSo) {
    auto* economy = Platform::GameObject::Create("InitScript")->AddComponent<Scripts::Core::InitScript>();
    // Rewards are checked as differences from these amounts, so the test does not depend on what
    // InitScript starts with.
    const int gems = economy->Gems;
    const int bombs = Scripts::Core::InitScript::BoostCount(Scripts::Core::BoostType::Bomb);
    // Gems, a pair with no count, a Bomb (7 - 3 = 4), and an id that is no reward.
    backend.Script(
        Script("PZ_UserCooponInfoAndReward_SI.asp"),
        R"({"UserInfo":[{"result_msg":"OK_Complete","result_reward_yn":"y","reward_id_1":1,"reward_cnt_1":5,
                      "reward_id_2":2,"reward_cnt_2":0,"reward_id_3":7,"reward_cnt_3":2,"reward_id_4":12,
                      "reward_cnt_4":9}]})");
    ASSERT_TRUE(Run(manager->QEL_UserCooponInput("X", Window())));
    // Granting a reward sends its own save request after the coupon routine has ended, so the
    // reports are counted only when nothing is in flight.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->calls, (std::vector<std::string>{"coupon OK_Complete"}));
    EXPECT_EQ(economy->Gems, gems + 5);
    EXPECT_EQ(Scripts::Core::InitScript::BoostCount(Scripts::Core::BoostType::Bomb), bombs + 2);
    // Each grant reports itself.
    const auto goldReports = backend.RequestsTo(Script("PZ_UserCoreUpdate_U.asp"));
    // One gold report and one booster report for four pairs: the pair with a count of zero and the
    // id that is no reward must not send anything.
    ASSERT_EQ(goldReports.size(), 1u);
    // form[2] is cnt, after id and kind, and carries the amount granted rather than the new total.
    EXPECT_EQ(goldReports[0].form[2].second, "5");
    EXPECT_EQ(backend.RequestsTo(Script("PZ_UserBoosterSave_UI.asp")).size(), 1u);

    window->calls.clear();
    Platform::LogCapture log;
    // A refused coupon comes without reward keys and its message must still be shown, so those
    // keys may be read only when the reply says "y".
    backend.Script(Script("PZ_UserCooponInfoAndReward_SI.asp"),
                   R"({"UserInfo":[{"result_msg":"Error_02","result_reward_yn":"n"}]})");
    ASSERT_TRUE(Run(manager->QEL_UserCooponInput("X", Window())));
    EXPECT_EQ(window->calls, (std::vector<std::string>{"coupon Error_02"}));

    window->calls.clear();
    // The fourth pair lacks its count: the reply is unreadable and nothing is paid or shown.
    backend.Script(
        Script("PZ_UserCooponInfoAndReward_SI.asp"),
        R"({"UserInfo":[{"result_msg":"OK_Complete","result_reward_yn":"y","reward_id_1":1,"reward_cnt_1":5,
                      "reward_id_2":2,"reward_cnt_2":0,"reward_id_3":3,"reward_cnt_3":1,"reward_id_4":12}]})");
    ASSERT_TRUE(Run(manager->QEL_UserCooponInput("X", Window())));
    // The first pair is complete, yet even the message is held back: every pair has to be read
    // before anything is acted on. The error names the key that was not found.
    EXPECT_TRUE(window->calls.empty());
    EXPECT_TRUE(log.ContainsError("reward_cnt_4"));
}

// One fault of the backend and the routine that meets it.
struct FaultCase {
    const char* name;
    Testing::ScriptedBackend::Reply reply;
    // When set, the client is pointed at a closed port and the scripted reply is not used.
    bool refused = false;
    // Row 0 is whole, so the operations that read only its texts still apply it.
    bool firstRowReadable = false;
};

// Most bodies carry a gold of 900, so a reply applied in spite of its fault would show as Gems 900
// instead of 7. Several rows spoil only the second entry, which proves that the first is not
// stored before the rest has been read. 3000000000 is above the 32-bit limit of 2147483647.
std::vector<FaultCase> BackendFaults() {
    return {
        {"refused", {}, true},
        {"late", {R"({"UserInfo":[{"gold":"900","result":"ok"}]})", 200, Fault::Late}},
        {"cut body", {R"({"UserInfo":[{"gold":"900","result":"ok"}]})", 200, Fault::CutBody}},
        {"500 with a body", {R"({"UserInfo":[{"gold":"900","result":"ok"}]})", 500}},
        {"not JSON", {"<html>busy</html>"}},
        {"no UserInfo", {R"({"Rows":[{"gold":"900","result":"ok"}]})"}},
        {"UserInfo not an array", {R"({"UserInfo":{"gold":"900"}})"}},
        {"row lacks a key", {R"({"UserInfo":[{"gold":"900"},{"result":"ok"}]})"}},
        {"not a whole number",
         {R"({"UserInfo":[{"gold":"900","result":"ok"},{"gold":"12abc","result":"ok"}]})"},
         false,
         true},
        {"too large for 32 bits", {R"({"UserInfo":[{"gold":"900"},{"gold":"3000000000"}]})"}},
    };
}

// Each fault meets three operations that use their reply differently: the restore reads a number
// from every row, while the account check and the name change need only a text from the first.
TEST_F(QELManagerTest, AMisbehavingBackendLosesNoLocalDataAndTheGameGoesOn) {
    auto* title = Platform::GameObject::Create("Title")->AddComponent<Scripts::QEL::GMMain>();
    // Longer than the client time-out of 0.5 set by the fixture, so a late reply counts as a
    // transport failure, yet well within the ten seconds that Run waits.
    backend.delay = std::chrono::milliseconds(1500);
    ExpectErrorLog transportFailures("DB Error : ");
    ExpectErrorLog faultyReplies("the reply is not applied");
    for (const FaultCase& c : BackendFaults()) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("Gems", 7);
        PlayerPrefs::SetInt("Lifes", 2);
        title->_tryGoogleLogin = false;
        window->calls.clear();
        // Set for every case, because the refused one would otherwise leave the later ones without
        // a backend. Nothing is expected to listen on port 1, so the connection fails at once.
        QELManager::SetBaseUrl(c.refused ? "http://127.0.0.1:1/" : backend.BaseUrl());
        for (const char* script :
             {"PZ_UserInfoRestore_S.asp", "PZ_UserCheck2_SU.asp", "PZ_UserNameUpdate_US.asp"})
            backend.Script(Script(script), c.reply);

        ASSERT_TRUE(Run(manager->QEL_UserInfoRestore("G")));
        EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 7);

        ASSERT_TRUE(Run(manager->QEL_UserCheckAndProcess2("g-1", "Anna")));
        // Would be 5 if a faulty reply had been taken for a moved account.
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 2);
        // A transport failure lets the title screen go on at once; an unreadable reply leaves it to the
        // loading bar's time-out.
        const bool transport = c.refused || c.reply.fault != Fault::None || c.reply.status != 200;
        // The account check reads only the result in row 0, so in the "12abc" case it still finds
        // "ok" and goes on, although the restore above rejected the same reply.
        EXPECT_EQ(title->_tryGoogleLogin, transport || c.firstRowReadable);

        ASSERT_TRUE(Run(manager->QEL_UserNameUpdate("Bo", Window())));
        const std::string answer = transport ? "name DB_Error" : c.firstRowReadable ? "name ok" : "name ";
        // Three answers are possible: DB_Error when no usable response came, "ok" when row 0 could
        // be read, and a blank message when a response came but could not be read. The window is
        // told in each case, so it is not left waiting.
        EXPECT_EQ(window->calls, (std::vector<std::string>{answer}));
    }
}

TEST_F(QELManagerTest, OfflineEveryOperationTakesItsErrorPathAtOnce) {
    auto* title = Platform::GameObject::Create("Title")->AddComponent<Scripts::QEL::GMMain>();
    // Removes the address while the scripted backend keeps listening, so the empty request list at
    // the end shows that nothing was sent rather than that nothing could be received.
    QELManager::SetBaseUrl("");
    Platform::LogCapture log;
    ASSERT_TRUE(Run(manager->QEL_UserCheckAndProcess2("g-1", "Anna")));
    EXPECT_TRUE(title->_tryGoogleLogin);
    // Playing offline without an address is a state of the game, not a fault.
    EXPECT_TRUE(log.Contains("Backend: not sent; no backend address"));
    EXPECT_FALSE(log.ContainsError("DB Error : "));
    ASSERT_TRUE(Run(manager->QEL_UserRankPercentInfo(Window())));
    // The window still gets an answer, with the same rank as for a reply without rows.
    EXPECT_EQ(window->calls, (std::vector<std::string>{"rank 99999999"}));
    EXPECT_TRUE(backend.RequestsTo(Script("PZ_UserCheck2_SU.asp")).empty());
}

TEST_F(QELManagerTest, AReplyArrivingAfterItsCallerIsGoneIsNotApplied) {
    // Shorter than the client time-out, so the reply does arrive and is valid; only the missing
    // caller may keep the 900 from being stored.
    backend.delay = std::chrono::milliseconds(300);
    backend.Script(Script("PZ_UserInfoRestore_S.asp"),
                   Testing::ScriptedBackend::Reply{R"({"UserInfo":[{"gold":"900"}]})", 200, Fault::Late});
    PlayerPrefs::SetInt("Gems", 7);
    // Launched directly, because Run would wait for the routine to end and the caller has to go
    // while the request is open.
    caller->Launch(manager->QEL_UserInfoRestore("G"));
    // Waits until the backend has the request, so that the caller is destroyed between sending and
    // reply and not before anything was sent.
    ASSERT_TRUE(RunUntil([this] { return !backend.RequestsTo(Script("PZ_UserInfoRestore_S.asp")).empty(); }));
    // The routine was started on the caller, so it must end with it even though the manager that
    // built it lives on. `caller` points to a destroyed component from here on, so Run must not be
    // used again in this test.
    Platform::Object::Destroy(caller->gameObject());
    driver.RunFrame();
    // Lets the request finish before the check; otherwise Gems would still be 7 merely because the
    // reply had not come yet.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 7);
}

// SetBaseUrl adds the closing slash only when it is absent, so both forms of address give a single
// slash before "games". The time script sits in games/ itself, one level above the PZ scripts.
// Without an address the result stays empty instead of becoming a relative path.
TEST_F(QELManagerTest, TheServerTimeAddressSitsBesideTheScripts) {
    QELManager::SetBaseUrl("http://example.test/backend");
    EXPECT_EQ(QELManager::HTTP_IP_VerCheck, "http://example.test/backend/");
    EXPECT_EQ(QELManager::ServerTimeUrl(), "http://example.test/backend/games/Server_Time.asp");
    QELManager::SetBaseUrl("http://127.0.0.1:8080/");
    EXPECT_EQ(QELManager::ServerTimeUrl(), "http://127.0.0.1:8080/games/Server_Time.asp");
    QELManager::SetBaseUrl("");
    EXPECT_EQ(QELManager::ServerTimeUrl(), "");
}

}  // namespace
}  // namespace Brisvale::Tests
