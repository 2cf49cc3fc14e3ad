// Level results, level leaderboards, global ranks, rank percent, rivals, level info and mission sets.
#include "server/game_endpoints.h"

namespace Brisvale::Server {

namespace {

using Access = EndpointRouter::Access;
using nlohmann::json;

// These are the values accepted for `level_kind` in mission requests. The empty string is not
// among them: it marks the map's own levels in the tables, so a mission request cannot read or
// write those. A new mission set needs its name here as well as a size stored through
// SetMissionSetSize.
const std::initializer_list<std::string_view> kMissionKinds = {
    "MissionA", "MissionB", "MissionC", "MissionD", "MissionE", "MissionF", "MissionG",
    "MissionH", "MissionI", "MissionJ", "MissionK", "MissionL", "MissionM", "MissionN",
    "MissionO", "MissionP", "MissionQ", "MissionR", "MissionS", "MissionT"};

// The asker's own row carries the asker's identity (the client's "is this me" test); every other
// row an opaque value that is never 23 digits.
std::string ShownId(const BoardRow& row) {
    // Both values go out under the same "id" key. The boards fill `deviceId` only for the asker's
    // row, so a row shown without this choice would send other players an empty or wrong identity.
    return row.isAsker ? row.deviceId : row.publicId;
}

// Both save endpoints share this body, and the handlers below follow its order: read the fields,
// test Failed() once, and only then call the store. Nothing read from the form may be used before
// that test.
void SaveLevel(BackendStores& stores, const httplib::Request& request, Reply& reply, bool mission) {
    FormReader form(request);
    const std::string id = form.Identity();
    const int level = static_cast<int>(form.Int("level", 1, kMaxLevel));
    const int star = static_cast<int>(form.Int("star", 0, 3));
    const std::int64_t score = form.Int("score", 0, kMaxScore);
    // A lost attempt is still saved with its stars and score. The flag only decides whether the
    // store moves the player's level progress forward.
    const std::string isFail = form.Choice("isFail", {"y", "n"});
    // For a map level the field is not read at all, so a `level_kind` sent to that endpoint has no
    // effect.
    const std::string kind = mission ? form.Choice("level_kind", kMissionKinds) : "";
    if (form.Failed()) return reply.RefuseForm(form);
    // False means that no player has this identity; a result that improves nothing is still
    // answered with "ok".
    if (!stores.scores.SaveLevel(id, kind, level, star, score, isFail == "n"))
        return reply.Refuse(404, "Error_NoUser");
    reply.Add({{"result", "ok"}});
}

void SaveNormalLevel(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    SaveLevel(stores, request, reply, false);
}

void SaveMissionLevel(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    SaveLevel(stores, request, reply, true);
}

// The rows go out in the order the store returns them: best first, then possibly the asker's own
// row from further down. A level without scores gives an empty "UserInfo" list with status 200,
// not a refusal.
void LevelRank(BackendStores& stores, const httplib::Request& request, Reply& reply, bool mission) {
    FormReader form(request);
    const int level = static_cast<int>(form.Int("level_id", 1, kMaxLevel));
    const std::string id = form.Identity();
    const std::string kind = mission ? form.Choice("level_kind", kMissionKinds) : "";
    if (form.Failed()) return reply.RefuseForm(form);
    for (const BoardRow& row : stores.scores.LevelBoard(kind, level, id))
        reply.Add({{"level_rank", row.rank},
                   {"id", ShownId(row)},
                   {"gg_id", row.ggId},
                   {"name", row.name},
                   {"level_score", row.score},
                   {"avatar", row.avatar}});
}

void NormalLevelRank(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    LevelRank(stores, request, reply, false);
}

void MissionLevelRank(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    LevelRank(stores, request, reply, true);
}

void UserRank(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string kindText = form.Choice("rank_kind", {"level", "score", "star"});
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    // The last branch stands for "star" alone, since any other text was refused above. A kind
    // added to the accepted list needs its own branch here, or it would be ranked by stars.
    const auto kind = kindText == "level"   ? ScoreStore::RankKind::Level
                      : kindText == "score" ? ScoreStore::RankKind::Score
                                            : ScoreStore::RankKind::Star;
    for (const BoardRow& row : stores.scores.RankBoard(kind, id))
        reply.Add({{"user_rank", row.rank},
                   {"id", ShownId(row)},
                   {"name", row.name},
                   {"score_sum", row.scoreSum},
                   {"level_id", row.topLevel},
                   {"star_sum", row.starSum},
                   {"avatar", row.avatar}});
}

void UserRankPercent(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    // An unknown player and one without stars both get an empty list, so the client has to treat a
    // missing "my_rank" as unranked.
    if (auto percent = stores.scores.RankPercent(id)) reply.Add({{"my_rank", *percent}});
}

// The level to compare with comes from the request, not from the stored player, so an unknown
// identity still gets an answer.
void UserRivalInfo(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const int level = static_cast<int>(form.Int("level", 1, kMaxLevel));
    if (form.Failed()) return reply.RefuseForm(form);
    // The pair is held in this scope because `up` and `down` below refer into it, or to `none`,
    // until the row has been built.
    auto [ahead, behind] = stores.scores.Rivals(id, level);
    // Avatar 999 tells the client that there is no rival on that side.
    const Rival none{999, "", 0};
    const Rival& up = ahead ? *ahead : none;
    const Rival& down = behind ? *behind : none;
    reply.Add({{"rival_up_avatar", up.avatar},
               {"rival_up_id", up.publicId},
               {"rival_up_level", up.level},
               {"rival_down_avatar", down.avatar},
               {"rival_down_id", down.publicId},
               {"rival_down_level", down.level}});
}

// One row goes out for each map level with a saved result, in level order. Mission levels are left
// out, and an unknown player looks like one who has not played yet.
void UserLevelInfo(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    for (const LevelResult& result : stores.scores.LevelResults(id))
        reply.Add({{"level_id", result.levelId},
                   {"level_star", result.stars},
                   {"level_score", result.score},
                   {"level_rank", result.rank}});
}

void UserMissionLevel(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string kind = form.Choice("level_kind", kMissionKinds);
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    // Progress exists only after a first win in the set. Until then the list is empty rather than
    // a row with level 0.
    if (auto progress = stores.scores.Mission(id, kind))
        reply.Add({{"level_id", progress->levelsDone}, {"reward_yn", progress->rewardCollected ? "y" : "n"}});
}

// The outcomes a known player can meet are answered with status 200 and told apart by "result";
// only an unknown player is a 404. "ok" is given once per player and set, because the store marks
// the reward as collected in the same step.
void UserMissionLevelReward(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string kind = form.Choice("level_kind", kMissionKinds);
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    switch (stores.scores.CollectMissionReward(id, kind)) {
        case ScoreStore::MissionReward::Paid:
            return reply.Add({{"result", "ok"}});
        case ScoreStore::MissionReward::AlreadyPaid:
            return reply.Add({{"result", "already_paid"}});
        case ScoreStore::MissionReward::NotComplete:
            return reply.Add({{"result", "not_complete"}});
        case ScoreStore::MissionReward::NoSuchSet:
            return reply.Add({{"result", "no_such_set"}});
        case ScoreStore::MissionReward::UnknownPlayer:
            return reply.Refuse(404, "Error_NoUser");
    }
}

}  // namespace

// Write marks the three endpoints whose store calls change rows, and Read the ones that only
// select. A handler that starts to store something must change its access here too.
void RegisterScoreEndpoints(EndpointRouter& router, BackendStores& stores) {
    const auto bind = [&stores](StoreHandler handler) { return Bind(stores, handler); };
    router.Post(ScriptPath("UserLevelStarScoreSave_SIU"), Access::Write, bind(SaveNormalLevel));
    router.Post(ScriptPath("UserMissionLevelStarScoreSave_SIU"), Access::Write, bind(SaveMissionLevel));
    router.Post(ScriptPath("UserLevelRank2_S"), Access::Read, bind(NormalLevelRank));
    router.Post(ScriptPath("UserMissionLevelRank_S"), Access::Read, bind(MissionLevelRank));
    router.Post(ScriptPath("UserRank2_S"), Access::Read, bind(UserRank));
    router.Post(ScriptPath("UserRankPercent_S"), Access::Read, bind(UserRankPercent));
    router.Post(ScriptPath("UserRivalInfo_S"), Access::Read, bind(UserRivalInfo));
    router.Post(ScriptPath("UserLevelInfo_S"), Access::Read, bind(UserLevelInfo));
    router.Post(ScriptPath("UserMissionLevel_S"), Access::Read, bind(UserMissionLevel));
    router.Post(ScriptPath("UserMissionLevelReward_I"), Access::Write, bind(UserMissionLevelReward));
}

}  // namespace Brisvale::Server
