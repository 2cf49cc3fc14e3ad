// Level results, leaderboards, ranks, rivals, level info and mission sets, on both databases.
#include "backend_fixture.h"
#include "server/form_reader.h"

namespace Brisvale::Server::Testing {
namespace {

// The helpers check the status themselves, but a failed ASSERT leaves only the helper, so the test
// body goes on after it.
class ScoreEndpoints : public BackendFixture {
protected:
    void Save(const std::string& id, int level, int star, int score, const char* isFail = "n") {
        ASSERT_EQ(Post("UserLevelStarScoreSave_SIU", {{"id", id},
                                                      {"level", std::to_string(level)},
                                                      {"star", std::to_string(star)},
                                                      {"score", std::to_string(score)},
                                                      {"isFail", isFail}})
                      .status,
                  200);
    }
    // Stars and score are fixed because the mission tests depend only on the kind, the level and
    // whether it was lost.
    void SaveMission(const std::string& id, const char* kind, int level, const char* isFail = "n") {
        ASSERT_EQ(Post("UserMissionLevelStarScoreSave_SIU", {{"id", id},
                                                             {"level", std::to_string(level)},
                                                             {"star", "3"},
                                                             {"score", "1000"},
                                                             {"isFail", isFail},
                                                             {"level_kind", kind}})
                      .status,
                  200);
    }
    // The id is the asker's: it decides which row shows its real identity.
    Answer Board(const std::string& id, int level) {
        return Post("UserLevelRank2_S", {{"level_id", std::to_string(level)}, {"id", id}});
    }
};

TEST_P(ScoreEndpoints, LeaderboardMarksTheAskerAndHidesEveryOtherIdentity) {
    const std::string me = NewPlayer();
    const std::string other = NewPlayer();
    // Both players get a gg_id, so an empty one in the other's row proves that it was hidden and
    // not merely never set. The empty name leads to the default name expected below.
    Post("UserCheck2_SU", {{"id", other}, {"gg_id", "g-other"}, {"name", ""}});
    Post("UserCheck2_SU", {{"id", me}, {"gg_id", "g-me"}, {"name", ""}});
    Save(other, 4, 3, 9000);
    Save(me, 4, 2, 7000);
    Save(me, 4, 1, 5000);  // a worse result keeps the best one

    const Answer board = Board(me, 4);
    ASSERT_EQ(board.rows.size(), 2u);
    EXPECT_EQ(board.rows[0]["level_rank"], 1);
    EXPECT_EQ(board.rows[0]["level_score"], 9000);
    // Row 0 belongs to the other player, so its id must be something that does not pass as an
    // identity.
    EXPECT_FALSE(IsIdentity(board.rows[0]["id"].get<std::string>()));
    EXPECT_EQ(board.rows[0]["gg_id"], "");
    EXPECT_EQ(board.rows[0]["name"], DefaultName(other));
    EXPECT_EQ(board.rows[1]["level_rank"], 2);
    EXPECT_EQ(board.rows[1]["id"], me);
    EXPECT_EQ(board.rows[1]["gg_id"], "g-me");
    EXPECT_EQ(board.rows[1]["level_score"], 7000);
    // Checked on the other player's row, where hidden fields must still be present even if they
    // are blank.
    for (const char* key : {"level_rank", "id", "gg_id", "name", "level_score", "avatar"})
        EXPECT_TRUE(board.rows[0].contains(key)) << key;

    // A stranger sees the same board without anyone's identity.
    const Answer stranger = Board(NewIdentity(), 4);
    ASSERT_EQ(stranger.rows.size(), 2u);
    for (const auto& row : stranger.rows) EXPECT_FALSE(IsIdentity(row["id"].get<std::string>()));
    // Nobody has a result on level 5, and the asker gets no row of its own there either.
    EXPECT_TRUE(Board(me, 5).rows.empty());
}

// With B for kBoardSize, B + 2 players are saved in falling order, then one tied with the third
// and one far below all of them. That makes B + 4 players, with the asker last.
TEST_P(ScoreEndpoints, AskerBelowTheTopGetsItsOwnRowWithItsRankAndTiesShareARank) {
    std::vector<std::string> players;
    for (int i = 0; i < ScoreStore::kBoardSize + 2; ++i) {
        players.push_back(NewPlayer());
        // Scores fall by 1000 from 2000 + 1000 * (B + 2) to 3000, so before the tie player i has
        // rank i + 1. For i = 2 the score is 2000 + 1000 * B, the value the tied player gets.
        Save(players.back(), 9, 1, 2000 + 1000 * (ScoreStore::kBoardSize + 2 - i));
    }
    const std::string tied = NewPlayer();
    Save(tied, 9, 1, 2000 + 1000 * ScoreStore::kBoardSize);  // equal to the player in third place
    const std::string last = NewPlayer();
    Save(last, 9, 1, 10);

    const Answer board = Board(last, 9);
    // The full board plus one extra row for the asker, who is not among the top.
    ASSERT_EQ(board.rows.size(), static_cast<std::size_t>(ScoreStore::kBoardSize) + 1);
    // The two tied players may come in either order, so only their ranks are checked. Both are
    // third, rank 4 is left out and the next player is fifth.
    EXPECT_EQ(board.rows[2]["level_rank"], 3);
    EXPECT_EQ(board.rows[3]["level_rank"], 3);
    EXPECT_EQ(board.rows[4]["level_rank"], 5);
    EXPECT_EQ(board.rows.back()["id"], last);
    // Ahead of the asker are the B + 2 players of the loop and the tied one, B + 3 in all, which
    // gives rank B + 4.
    EXPECT_EQ(board.rows.back()["level_rank"], ScoreStore::kBoardSize + 4);
}

// Ranks are counted per level: alone on level 1 the player is first, and on level 2 its 6000 is
// behind 8000. The comparison is exact, so an extra field or another row order fails too.
TEST_P(ScoreEndpoints, LevelInfoGivesEveryMapLevelWithItsRank) {
    const std::string me = NewPlayer();
    const std::string better = NewPlayer();
    Save(better, 2, 3, 8000);
    Save(me, 1, 3, 4000);
    Save(me, 2, 2, 6000);
    SaveMission(me, "MissionA", 1);  // mission levels are not map levels
    EXPECT_EQ(Post("UserLevelInfo_S", {{"id", me}}).rows,
              nlohmann::json::parse(R"([{"level_id":1,"level_star":3,"level_score":4000,"level_rank":1},
                                        {"level_id":2,"level_star":2,"level_score":6000,"level_rank":2}])"));
    EXPECT_TRUE(Post("UserLevelInfo_S", {{"id", NewIdentity()}}).rows.empty());
}

// Winning level 3 opens level 4. The lost attempt at 4 must neither open level 5 nor take level 4
// away.
TEST_P(ScoreEndpoints, LostLevelsKeepTheOpenLevel) {
    const std::string me = NewPlayer();
    Save(me, 3, 2, 2000);
    Save(me, 4, 0, 100, "y");
    EXPECT_EQ(Post("UserInfoRestore_S", {{"id", me}, {"kind", "S"}}).rows[0]["level_id"], 4);
}

TEST_P(ScoreEndpoints, MissionScoresGoToTheirOwnBoardAndProgress) {
    const std::string me = NewPlayer();
    SaveMission(me, "MissionC", 1);
    SaveMission(me, "MissionC", 2);
    SaveMission(me, "MissionC", 3, "y");  // lost: no progress
    const Answer board =
        Post("UserMissionLevelRank_S", {{"level_id", "2"}, {"id", me}, {"level_kind", "MissionC"}});
    ASSERT_EQ(board.rows.size(), 1u);
    EXPECT_EQ(board.rows[0]["id"], me);
    // The same level number without a mission kind is a different board, so it stays empty.
    EXPECT_TRUE(Board(me, 2).rows.empty());
    // Progress is one row with the highest mission level won: 2, because level 3 was lost.
    EXPECT_EQ(Post("UserMissionLevel_S", {{"level_kind", "MissionC"}, {"id", me}}).rows,
              nlohmann::json::parse(R"([{"level_id":2,"reward_yn":"n"}])"));
    EXPECT_TRUE(Post("UserMissionLevel_S", {{"level_kind", "MissionD"}, {"id", me}}).rows.empty());
}

// Walks through the four answers in order. The set's size is unknown at first, then one of two
// levels is done, then both are, and a second claim is refused.
TEST_P(ScoreEndpoints, MissionRewardIsPaidOnceWhenTheSetIsComplete) {
    const std::string me = NewPlayer();
    // Every call is a real claim, so the order and number of calls matter: the first "ok" uses up
    // the reward.
    const auto reward = [&] {
        return Post("UserMissionLevelReward_I", {{"level_kind", "MissionB"}, {"id", me}}).rows[0]["result"];
    };
    SaveMission(me, "MissionB", 1);
    EXPECT_EQ(reward(), "no_such_set");
    Stores().scores.SetMissionSetSize("MissionB", 2);
    EXPECT_EQ(reward(), "not_complete");
    SaveMission(me, "MissionB", 2);
    EXPECT_EQ(reward(), "ok");
    EXPECT_EQ(reward(), "already_paid");
    EXPECT_EQ(Post("UserMissionLevel_S", {{"level_kind", "MissionB"}, {"id", me}}).rows[0]["reward_yn"], "y");
}

// One player leads by stars (3 + 3 = 6) and by level (2 against 1), the other by score (90000
// against 200), so each kind of board must put a different value first.
TEST_P(ScoreEndpoints, RankBoardsOrderByTheirKindAndMarkTheAsker) {
    const std::string stars = NewPlayer();
    const std::string score = NewPlayer();
    Save(stars, 1, 3, 100);
    Save(stars, 2, 3, 100);
    Save(score, 1, 1, 90000);
    // Despite its name this returns the whole board, and the callers pick the row.
    const auto first = [&](const char* kind, const std::string& asker) {
        return Post("UserRank2_S", {{"rank_kind", kind}, {"id", asker}}).rows;
    };
    EXPECT_EQ(first("star", stars)[0]["id"], stars);
    EXPECT_EQ(first("star", stars)[0]["star_sum"], 6);
    EXPECT_EQ(first("score", stars)[0]["score_sum"], 90000);
    // The stars player asks here but the score player leads, so the first row must hide its
    // identity.
    EXPECT_FALSE(IsIdentity(first("score", stars)[0]["id"].get<std::string>()));
    EXPECT_EQ(first("level", score)[0]["level_id"], 2);
    for (const char* key : {"user_rank", "id", "name", "score_sum", "level_id", "star_sum", "avatar"})
        EXPECT_TRUE(first("star", stars)[0].contains(key)) << key;
    // A player with nothing yet is listed last, after the ranked ones.
    const std::string fresh = NewPlayer();
    const auto rows = first("star", fresh);
    EXPECT_EQ(rows.back()["id"], fresh);
    // Two players have results, so the one without any comes third.
    EXPECT_EQ(rows.back()["user_rank"], 3);
}

TEST_P(ScoreEndpoints, RankPercentNeedsAStar) {
    const std::vector<std::string> players = {NewPlayer(), NewPlayer(), NewPlayer(), NewPlayer()};
    // The four players get 1, 2, 3 and 1 stars.
    for (std::size_t i = 0; i < players.size(); ++i) Save(players[i], 1, static_cast<int>(i % 3) + 1, 100);
    // The best player has nobody ahead, yet the answer is 1 and not 0.
    EXPECT_EQ(Post("UserRankPercent_S", {{"id", players[2]}}).rows[0]["my_rank"], 1);
    // Two of the four players have more stars, which gives 50. The other player with one star does
    // not count as ahead.
    EXPECT_EQ(Post("UserRankPercent_S", {{"id", players[0]}}).rows[0]["my_rank"], 50);
    EXPECT_TRUE(Post("UserRankPercent_S", {{"id", NewPlayer()}}).rows.empty());
}

// The asker has no results: its place comes from the level it sends. At 6 the nearest open levels
// are 12 above and 3 below, and 30 is passed over as farther away.
TEST_P(ScoreEndpoints, RivalsAreTheNearestPlayersAheadAndBehind) {
    const std::string me = NewPlayer();
    const std::string ahead = NewPlayer();
    const std::string farAhead = NewPlayer();
    const std::string behind = NewPlayer();
    Save(ahead, 11, 1, 100);     // open level 12
    Save(farAhead, 29, 1, 100);  // open level 30
    Save(behind, 2, 1, 100);     // open level 3
    Post("UserAvatarUpdate_US", {{"id", ahead}, {"avatar", "4"}});
    const auto row = Post("UserRivalInfo_S", {{"id", me}, {"level", "6"}}).rows[0];
    EXPECT_EQ(row["rival_up_level"], 12);
    EXPECT_EQ(row["rival_up_avatar"], 4);
    EXPECT_FALSE(IsIdentity(row["rival_up_id"].get<std::string>()));
    EXPECT_EQ(row["rival_down_level"], 3);
    // At level 40 nobody is ahead. The avatar is then expected to be 999, and the nearest player
    // behind is the one at 30.
    const auto top = Post("UserRivalInfo_S", {{"id", me}, {"level", "40"}}).rows[0];
    EXPECT_EQ(top["rival_up_avatar"], 999);
    EXPECT_EQ(top["rival_down_level"], 30);
}

// TEST_P cases run only through an instantiation like this one.
BRISVALE_ON_BOTH_DATABASES(ScoreEndpoints);

}  // namespace
}  // namespace Brisvale::Server::Testing
