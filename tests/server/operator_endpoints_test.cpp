// Version, maintenance window, backend clock, notices, coupons, settings and the health check.
#include <regex>

#include "backend_fixture.h"

namespace Brisvale::Server::Testing {
namespace {

using OperatorEndpoints = BackendFixture;

// The setting is changed while the server runs, and the next request must show it without a
// restart. Comparing the whole array also proves that there is one row with no further fields.
TEST_P(OperatorEndpoints, VersionIsAnsweredOnceTheOperatorSetsIt) {
    EXPECT_TRUE(Post("PresentGameVerInfo_S", {{"game_name", "PZ"}}).rows.empty());
    Stores().operators.SetSetting("game_ver", "1.2.4");
    EXPECT_EQ(Post("PresentGameVerInfo_S", {{"game_name", "PZ"}}).rows,
              nlohmann::json::parse(R"([{"game_ver":"1.2.4"}])"));
}

TEST_P(OperatorEndpoints, MaintenanceWindowAndBackendClock) {
    // Checks the shape only, since the clock's value differs on each run. regex_match must cover
    // the whole text, so a trailing newline would fail.
    const std::regex dateTime(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    const Answer none = GetPath("/games/PZ/PZ_ServerCheck_S.asp");
    // Stops the test here if there is no row, since the lines below index the first one.
    ASSERT_EQ(none.rows.size(), 1u);
    // No window planned: one that ended long ago, so a stored cancelled window is replaced.
    EXPECT_EQ(none.rows[0]["isc_start_datetime"], "2000-01-01 00:00:00");
    EXPECT_EQ(none.rows[0]["isc_end_datetime"], "2000-01-01 00:00:00");
    EXPECT_TRUE(std::regex_match(none.rows[0]["server_datetime"].get<std::string>(), dateTime));

    Stores().operators.SetSetting("maintenance_start", "2027-01-02 03:00:00");
    Stores().operators.SetSetting("maintenance_end", "2027-01-02 05:30:00");
    const Answer window = GetPath("/games/PZ/PZ_ServerCheck_S.asp");
    EXPECT_EQ(window.rows[0]["isc_start_datetime"], "2027-01-02 03:00:00");
    EXPECT_EQ(window.rows[0]["isc_end_datetime"], "2027-01-02 05:30:00");

    // This endpoint answers in plain text, so the test reads body; rows stays empty.
    const Answer clock = GetPath("/games/Server_Time.asp");
    EXPECT_EQ(clock.status, 200);
    EXPECT_TRUE(std::regex_match(clock.body, dateTime)) << clock.body;
}

TEST_P(OperatorEndpoints, NoticesNewestFirstAndTheTopNotice) {
    EXPECT_TRUE(Post("Notice_S", {}).rows.empty());
    EXPECT_TRUE(Post("NoticeTop_S", {}).rows.empty());
    // Only this older notice is added with true, so the top notice must be found by that mark and
    // not by its age.
    const std::int64_t first = Stores().operators.AddNotice("Welcome", "Hello <b>players</b>", true);
    const std::int64_t second = Stores().operators.AddNotice("Update", "New levels", false);
    const Answer list = Post("Notice_S", {});
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0]["notice_id"], second);
    // The markup must come back unchanged, neither escaped nor stripped.
    EXPECT_EQ(list.rows[1]["notice_contents_kor"], "Hello <b>players</b>");
    // Notice dates are 14 digits without separators, unlike the dashed form of the maintenance
    // check.
    EXPECT_TRUE(std::regex_match(list.rows[0]["create_date"].get<std::string>(), std::regex(R"(\d{14})")));
    EXPECT_EQ(Post("NoticeTop_S", {}).rows,
              nlohmann::json::parse(R"([{"notice_id":)" + std::to_string(first) +
                                    R"(,"notice_title_kor":"Welcome"}])"));
}

class CouponEndpoint : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the lines
        // below would call Stores() with no server behind it.
        if (IsSkipped()) return;
        // 100 gems and 2 bombs (reward id 7 is the boost numbered 4).
        for (const char* code : {"SPRING", "SUMMER", "AUTUMN", "WINTER"})
            ASSERT_TRUE(Stores().operators.AddCoupon(code, {{{1, 100}, {7, 2}, {0, 0}, {0, 0}}}, std::nullopt,
                                                     std::nullopt));
        // The third argument limits the code to one use in total; for the next code the fourth is
        // an end time long past.
        ASSERT_TRUE(Stores().operators.AddCoupon("ONLYONE", {{{2, 3}}}, 1, std::nullopt));
        ASSERT_TRUE(Stores().operators.AddCoupon("PAST", {{{2, 3}}}, std::nullopt, 1000));
    }
    // Returns the first row of the answer, which holds the result for refused codes too.
    nlohmann::json Redeem(const std::string& id, const std::string& code) {
        return Post("UserCooponInfoAndReward_SI", {{"id", id}, {"coopon_num", code}}).rows[0];
    }
};

TEST_P(CouponEndpoint, AnswersTheCodesOfTheProfileWindow) {
    const std::string me = NewPlayer();
    // The code was added as "SPRING", so this also shows that case doesn't matter. The two unused
    // reward places are sent as zeros, not left out.
    EXPECT_EQ(Redeem(me, "spring"),
              nlohmann::json::parse(R"({"result_msg":"OK_Complete","result_reward_yn":"y",
                  "reward_id_1":1,"reward_cnt_1":100,"reward_id_2":7,"reward_cnt_2":2,
                  "reward_id_3":0,"reward_cnt_3":0,"reward_id_4":0,"reward_cnt_4":0})"));
    struct Case {
        const char* code;
        const char* message;
    };
    // The order matters, as all cases run for the same player. SPRING was redeemed above, so it
    // gives Error_02. SUMMER is the second success, and the refusals before it don't count against
    // the player. AUTUMN would be the third success and gives Error_03.
    const Case cases[] = {{"SPRING", "Error_02"},     {"NOSUCH", "Error_01"}, {"PAST", "Error_01"},
                          {"DROP TABLE", "Error_01"}, {"", "Error_01"},       {"SUMMER", "OK_Complete"},
                          {"AUTUMN", "Error_03"}};
    for (const Case& c : cases) {
        const auto row = Redeem(me, c.code);
        EXPECT_EQ(row["result_msg"], c.message) << c.code;
        if (std::string(c.message) != "OK_Complete") {
            EXPECT_EQ(row["result_reward_yn"], "n") << c.code;
        }
        // Refusals must carry all four counts as well.
        for (int i = 1; i <= 4; ++i) EXPECT_TRUE(row.contains("reward_cnt_" + std::to_string(i)));
    }
}

// Each call makes a new player, so the second refusal comes from the code being used up, not from
// a repeat by the same player. Both situations share Error_02.
TEST_P(CouponEndpoint, ASingleUseCodeServesOnePlayer) {
    EXPECT_EQ(Redeem(NewPlayer(), "ONLYONE")["result_msg"], "OK_Complete");
    EXPECT_EQ(Redeem(NewPlayer(), "ONLYONE")["result_msg"], "Error_02");
}

TEST_P(OperatorEndpoints, SettingsAndHealth) {
    EXPECT_TRUE(Post("Setting_S", {{"kind", "event"}}).rows.empty());
    // The setting is stored with the prefix "game.", while the form asks for it without.
    Stores().operators.SetSetting("game.event", "halloween");
    EXPECT_EQ(Post("Setting_S", {{"kind", "event"}}).rows[0]["setting_name"], "halloween");
    // The operator's own settings are not readable through it.
    EXPECT_TRUE(Post("Setting_S", {{"kind", "maintenance_start"}}).rows.empty());
    EXPECT_EQ(GetPath("/healthz").body, "ok\n");
}

BRISVALE_ON_BOTH_DATABASES(OperatorEndpoints);
// Tests written with TEST_P run only for suites that are instantiated, so each fixture needs its
// own line.
BRISVALE_ON_BOTH_DATABASES(CouponEndpoint);

}  // namespace
}  // namespace Brisvale::Server::Testing
