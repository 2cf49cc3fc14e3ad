// Account, restore, wallet, boosts, profile, purchases, ad views and the black list, on both databases.
#include "backend_fixture.h"

namespace Brisvale::Server::Testing {
namespace {

using AccountEndpoints = BackendFixture;

TEST_P(AccountEndpoints, CreateAnswersOkOnceAndGivesTheDefaultName) {
    // NewIdentity gives an id that has no account yet, while NewPlayer, used further down, gives
    // one that has. The first create can therefore answer "ok" and the repeat "exist".
    const std::string id = NewIdentity();
    EXPECT_EQ(Post("UserCreate_I", {{"id", id}}).rows[0]["result"], "ok");
    EXPECT_EQ(Post("UserCreate_I", {{"id", id}}).rows[0]["result"], "exist");
    EXPECT_EQ(Post("UserProfileInfo_S", {{"id", id}}).rows[0]["name"], DefaultName(id));
}

TEST_P(AccountEndpoints, SignInLinksMovesAndConfirmsTheGameServicesAccount) {
    // The first sign-in of an unknown id creates its account and links it to g-100 under the name
    // Ana. Repeating it changes nothing and answers "ok" again, even with an empty name.
    const std::string first = NewIdentity();
    EXPECT_EQ(Post("UserCheck2_SU", {{"id", first}, {"gg_id", "g-100"}, {"name", "Ana"}}).rows[0]["result"],
              "ok");
    EXPECT_EQ(Post("UserCheck2_SU", {{"id", first}, {"gg_id", "g-100"}, {"name", ""}}).rows[0]["result"],
              "ok");
    // The 40 gems mark this wallet, so it can be recognised after the account moves to another
    // device.
    Post("UserCoreUpdate_U", {{"id", first}, {"kind", "G"}, {"cnt", "40"}});

    // An account that exists but has no link gets one, which has an answer of its own.
    const std::string unlinked = NewPlayer();
    EXPECT_EQ(Post("UserCheck2_SU", {{"id", unlinked}, {"gg_id", "g-200"}, {"name", ""}}).rows[0]["result"],
              "gg_id update");

    // The same game-services account on a new device: the account follows it, with its wallet.
    const std::string newDevice = NewPlayer();
    // The new device already has an account, yet g-100 belongs to the first one, so the linked
    // account takes over the new id.
    EXPECT_EQ(Post("UserCheck2_SU", {{"id", newDevice}, {"gg_id", "g-100"}, {"name", ""}}).rows[0]["result"],
              "id update");
    EXPECT_EQ(Post("UserInfoRestore_S", {{"id", newDevice}, {"kind", "G"}}).rows[0]["gold"], 40);
    EXPECT_EQ(Post("UserProfileInfo_S", {{"id", newDevice}}).rows[0]["name"], "Ana");
    // The old id now finds nothing: the account was moved, not copied, so its wallet cannot be
    // restored twice.
    EXPECT_TRUE(Post("UserInfoRestore_S", {{"id", first}, {"kind", "G"}}).rows.empty());
}

TEST_P(AccountEndpoints, SignInNeverReplacesANameChosenInTheGame) {
    const std::string id = NewPlayer();
    // The name is chosen before the sign-in brings another one. The order matters, since it is the
    // later name that must be ignored.
    ASSERT_EQ(Post("UserNameUpdate_US", {{"id", id}, {"name", "Chosen"}}).rows[0]["result"], "OK_NameChange");
    Post("UserCheck2_SU", {{"id", id}, {"gg_id", "g-300"}, {"name", "Services"}});
    EXPECT_EQ(Post("UserProfileInfo_S", {{"id", id}}).rows[0]["name"], "Chosen");
}

TEST_P(AccountEndpoints, RestoreAnswersEveryKindAndNothingForAnUnknownIdentity) {
    const std::string id = NewPlayer();
    Post("UserCoreUpdate_U", {{"id", id}, {"kind", "G"}, {"cnt", "120"}});
    Post("UserBoosterSave_UI", {{"id", id}, {"item_name", "Bomb"}, {"item_count", "3"}});
    Post("UserBoosterSave_UI", {{"id", id}, {"item_name", "Stripes"}, {"item_count", "2"}});
    // item_count is a change, not a total: 3 and then -1 leave the 2 bombs expected below.
    Post("UserBoosterSave_UI", {{"id", id}, {"item_name", "Bomb"}, {"item_count", "-1"}});
    Post("UserLevelStarScoreSave_SIU",
         {{"id", id}, {"level", "7"}, {"star", "2"}, {"score", "3100"}, {"isFail", "n"}});

    // Rows are compared as whole JSON values, so names, number types and the order of rows are all
    // part of what the client can rely on.
    EXPECT_EQ(Post("UserInfoRestore_S", {{"id", id}, {"kind", "G"}}).rows,
              nlohmann::json::parse(R"([{"gold":120}])"));
    EXPECT_EQ(Post("UserInfoRestore_S", {{"id", id}, {"kind", "I"}}).rows,
              nlohmann::json::parse(
                  R"([{"item_name":"Bomb","item_count":2},{"item_name":"Stripes","item_count":2}])"));
    // Kind S answers the level to play next, so finishing level 7 gives 8, while kind L below
    // lists level 7 itself with its stars and score.
    EXPECT_EQ(Post("UserInfoRestore_S", {{"id", id}, {"kind", "S"}}).rows,
              nlohmann::json::parse(R"([{"level_id":8}])"));
    EXPECT_EQ(Post("UserInfoRestore_S", {{"id", id}, {"kind", "L"}}).rows,
              nlohmann::json::parse(R"([{"level_id":7,"level_star":2,"level_score":3100}])"));

    // An id without an account gets an empty answer with status 200, not an error, so a client can
    // ask before it has registered.
    for (const char* kind : {"G", "I", "S", "L"}) {
        const Answer answer = Post("UserInfoRestore_S", {{"id", NewIdentity()}, {"kind", kind}});
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(answer.rows.empty()) << kind;
    }
}

TEST_P(AccountEndpoints, WalletChangesStopAtZeroAndLivesAtTheirCap) {
    const std::string id = NewPlayer();
    struct Step {
        const char* kind;
        const char* change;
        int gems;
        int lives;
    };
    // A new account holds 5 lives; the refill reports the full total, which stays at the cap.
    const Step steps[] = {{"G", "30", 30, 5}, {"G", "-50", 0, 5}, {"H", "-3", 0, 2}, {"H", "1", 0, 3},
                          {"H", "5", 0, 5},   {"G", "7", 7, 5},   {"H", "-9", 7, 0}};
    // The steps build on one another, and both balances are checked after each to catch a change
    // to the wrong one. Gems go 30 - 50 to 0, not -20; lives go 3 + 5 to 5, not 8, and 5 - 9 to 0.
    for (const Step& step : steps) {
        ASSERT_EQ(Post("UserCoreUpdate_U", {{"id", id}, {"kind", step.kind}, {"cnt", step.change}}).status,
                  200);
        // The balance is read from the store, so the test sees what was saved and not what the
        // answer claims.
        auto player = Stores().players.Find(id);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->gems, step.gems) << step.kind << step.change;
        EXPECT_EQ(player->lives, step.lives) << step.kind << step.change;
    }
    // Unlike a restore, a change to an id without an account is refused with 404, as there is no
    // wallet to change.
    EXPECT_EQ(Post("UserCoreUpdate_U", {{"id", NewIdentity()}, {"kind", "G"}, {"cnt", "5"}}).status, 404);
}

TEST_P(AccountEndpoints, NameChangeRefusesANameAnotherPlayerChoseWhateverItsCase) {
    const std::string first = NewPlayer();
    const std::string second = NewPlayer();
    EXPECT_EQ(Post("UserNameUpdate_US", {{"id", first}, {"name", "Berry Queen"}}).rows[0]["result"],
              "OK_NameChange");
    // Case is ignored when names are compared, so "berry queen" counts as taken once "Berry Queen"
    // is.
    EXPECT_EQ(Post("UserNameUpdate_US", {{"id", second}, {"name", "berry queen"}}).rows[0]["result"],
              "Error_03");
    // A player may send their own name again; the search for a taken name has to leave out the one
    // who asks.
    EXPECT_EQ(Post("UserNameUpdate_US", {{"id", first}, {"name", "Berry Queen"}}).rows[0]["result"],
              "OK_NameChange");
    // A name outside ASCII must be stored and returned unchanged, and an earlier refusal does not
    // stop the player from choosing another.
    EXPECT_EQ(Post("UserNameUpdate_US", {{"id", second}, {"name", "사과나무"}}).rows[0]["result"],
              "OK_NameChange");
    EXPECT_EQ(Post("UserProfileInfo_S", {{"id", second}}).rows[0]["name"], "사과나무");
}

TEST_P(AccountEndpoints, AvatarPurchasesAndAdViewsAreStored) {
    const std::string id = NewPlayer();
    EXPECT_EQ(Post("UserAvatarUpdate_US", {{"id", id}, {"avatar", "6"}}).status, 200);
    EXPECT_EQ(Stores().players.Find(id)->avatar, 6);
    EXPECT_EQ(
        Post("UserPay_I", {{"id", id}, {"p_name", "gems_pack_1"}, {"p_price", "1.99"}, {"p_kind", "Google"}})
            .status,
        200);
    EXPECT_EQ(Post("UserADView2_I", {{"kind", "ad_admob_reward"}, {"id", id}}).status, 200);
    const std::string snapshot = Snapshot();
    // The snapshot is the stored data as text with fields split by bars, so one search checks the
    // name, price and kind of a purchase together.
    EXPECT_NE(snapshot.find("gems_pack_1|1.99|Google|"), std::string::npos);
    EXPECT_NE(snapshot.find("ad_admob_reward|"), std::string::npos);
    EXPECT_EQ(
        Post("UserPay_I", {{"id", NewIdentity()}, {"p_name", "x"}, {"p_price", "1"}, {"p_kind", "Google"}})
            .status,
        404);
}

TEST_P(AccountEndpoints, BlackListMatchesTheDeviceAndTheLinkedGameServicesAccount) {
    const std::string device = NewPlayer();
    const std::string linked = NewIdentity();
    Post("UserCheck2_SU", {{"id", linked}, {"gg_id", "g-bad"}, {"name", ""}});
    // The request always sends "Nothing" as the game-services id, so a match on g-bad can only
    // come from the link stored at sign-in.
    const auto check = [&](const std::string& id) {
        return Post("UserBlackList_S", {{"id", id}, {"gg_id", "Nothing"}}).rows[0]["result"];
    };
    // Asked before the entries are added, so that the later answer is known to come from the list.
    EXPECT_EQ(check(device), "ok");
    Stores().operators.AddToBlackList("id", device);
    Stores().operators.AddToBlackList("gg_id", "g-bad");
    EXPECT_EQ(check(device), "BlackList");
    EXPECT_EQ(check(linked), "BlackList");
    // A third player, in neither entry, must still get through.
    EXPECT_EQ(check(NewPlayer()), "ok");
}

TEST_P(AccountEndpoints, TotalsAndProfileSumTheBestOfEveryMapLevel) {
    const std::string id = NewPlayer();
    const auto save = [&](const char* level, const char* star, const char* score) {
        Post("UserLevelStarScoreSave_SIU",
             {{"id", id}, {"level", level}, {"star", star}, {"score", score}, {"isFail", "n"}});
    };
    save("1", "3", "5000");
    save("2", "1", "900");
    save("2", "2", "800");  // better stars, lower score: each keeps its best
    // Each level counts once with its best of both values: stars 3 + 2 = 5 and score 5000 + 900 =
    // 5900. Keeping the latest attempt would give 5800, and adding every attempt 6700.
    EXPECT_EQ(Post("UserTotalScore_S", {{"id", id}}).rows,
              nlohmann::json::parse(R"([{"star_sum":5,"score_sum":5900,"level_id":2}])"));
    const Answer profile = Post("UserProfileInfo_S", {{"id", id}});
    EXPECT_EQ(profile.rows[0]["star_sum"], 5);
    // The profile reports the highest level finished, 2, not the next one to play as the restore's
    // kind S does.
    EXPECT_EQ(profile.rows[0]["last_level"], 2);
    EXPECT_EQ(profile.rows[0]["my_rank"], 1);
    EXPECT_TRUE(Post("UserTotalScore_S", {{"id", NewIdentity()}}).rows.empty());
}

// TEST_P bodies run only once the suite is instantiated, so without this line none of the tests
// above would run on either database.
BRISVALE_ON_BOTH_DATABASES(AccountEndpoints);

}  // namespace
}  // namespace Brisvale::Server::Testing
