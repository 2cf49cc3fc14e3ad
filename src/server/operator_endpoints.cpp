// Version, maintenance window, backend clock, notices, coupons and settings.
#include "server/game_endpoints.h"
#include "server/server_clock.h"

namespace Brisvale::Server {

namespace {

using Access = EndpointRouter::Access;
using nlohmann::json;

// Answers the game's requests for what the operator publishes and takes its coupon codes.
// RegisterOperatorEndpoints binds each handler to a path together with the shared stores. A
// handler that takes a form refuses a bad one before it touches the stores, then asks
// stores.operators and adds rows to the reply. A version, setting or top notice that is not there
// gives a reply without a row, not an error. Only Coupon changes stored data.
constexpr TextRule kCouponCode{1, 32, "-"};
// A window that ended long ago: sent when none is planned, so a client that stored a cancelled
// window replaces it instead of keeping it.
constexpr const char* kNoWindow = "2000-01-01 00:00:00";

void PresentGameVerInfo(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    form.Choice("game_name", {"PZ"});
    if (form.Failed()) return reply.RefuseForm(form);
    const std::string version = stores.operators.Setting("game_ver");
    if (!version.empty()) reply.Add({{"game_ver", version}});
}

void ServerCheck(BackendStores& stores, const httplib::Request&, Reply& reply) {
    std::string start = stores.operators.Setting("maintenance_start");
    std::string end = stores.operators.Setting("maintenance_end");
    // Half a window counts as none: with only maintenance_start set, both bounds become kNoWindow,
    // so a real bound never goes out beside a placeholder.
    if (start.empty() || end.empty()) start = end = kNoWindow;
    reply.Add({{"isc_start_datetime", start},
               {"isc_end_datetime", end},
               {"server_datetime", ServerClock::DateTimeText(NowSeconds())}});
}

// Fills plainText instead of adding a row; the text has the same format as server_datetime in
// ServerCheck.
void ServerTime(BackendStores&, const httplib::Request&, Reply& reply) {
    reply.plainText = ServerClock::DateTimeText(NowSeconds());
}

void NoticeList(BackendStores& stores, const httplib::Request&, Reply& reply) {
    for (const Notice& notice : stores.operators.Notices())
        reply.Add({{"notice_id", notice.id},
                   {"notice_title_kor", notice.title},
                   {"create_date", notice.createDate},
                   {"notice_contents_kor", notice.contents}});
}

void NoticeTop(BackendStores& stores, const httplib::Request&, Reply& reply) {
    if (auto notice = stores.operators.TopNotice())
        reply.Add({{"notice_id", notice->id}, {"notice_title_kor", notice->title}});
}

const char* CouponMessage(CouponOutcome::Result result) {
    switch (result) {
        case CouponOutcome::Result::Complete:
            return "OK_Complete";
        case CouponOutcome::Result::Invalid:
            return "Error_01";
        case CouponOutcome::Result::AlreadyUsed:
            return "Error_02";
        case CouponOutcome::Result::DailyLimit:
            return "Error_03";
        case CouponOutcome::Result::UnknownPlayer:
            return "Error_NoUser";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "Error_01";
}

void Coupon(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string code = form.Raw("coopon_num", 256);
    if (form.Failed()) return reply.RefuseForm(form, "result_msg");
    // A code of characters no coupon has is an invalid number, not a broken request.
    CouponOutcome outcome = FollowsRule(code, kCouponCode) ? stores.operators.RedeemCoupon(id, code)
                                                           : CouponOutcome{CouponOutcome::Result::Invalid};
    // An unknown player is the one outcome sent as a refusal; a used, expired or limited coupon
    // goes out as an ordinary row with result_reward_yn "n".
    if (outcome.result == CouponOutcome::Result::UnknownPlayer)
        return reply.Refuse(404, CouponMessage(outcome.result), "result_msg");
    const bool paid = outcome.result == CouponOutcome::Result::Complete;
    json row{{"result_msg", CouponMessage(outcome.result)}, {"result_reward_yn", paid ? "y" : "n"}};
    // Numbering starts at 1 in the reply: rewards[0] becomes reward_id_1 and reward_cnt_1,
    // rewards[3] reward_id_4 and reward_cnt_4. An unpaid outcome still sends the four pairs, as
    // zeros, because RedeemCoupon fills rewards only on Complete.
    for (std::size_t i = 0; i < outcome.rewards.size(); ++i) {
        row["reward_id_" + std::to_string(i + 1)] = outcome.rewards[i].id;
        row["reward_cnt_" + std::to_string(i + 1)] = outcome.rewards[i].count;
    }
    reply.Add(std::move(row));
}

// The prefix keeps two groups of names apart: kind "game_ver" looks up "game.game_ver", not the
// "game_ver" that PresentGameVerInfo sends.
void Setting(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string kind = form.Text("kind", TextRules::kSettingKind);
    if (form.Failed()) return reply.RefuseForm(form);
    // Only settings published for the game are readable, never the operator's own ones.
    const std::string value = stores.operators.Setting("game." + kind);
    if (!value.empty()) reply.Add({{"setting_name", value}});
}

}  // namespace

void RegisterOperatorEndpoints(EndpointRouter& router, BackendStores& stores) {
    // Each bound handler holds a reference to stores, so stores must live as long as the router
    // can call them.
    const auto bind = [&stores](StoreHandler handler) { return Bind(stores, handler); };
    router.Post(ScriptPath("PresentGameVerInfo_S"), Access::Read, bind(PresentGameVerInfo));
    router.Get(ScriptPath("ServerCheck_S"), bind(ServerCheck));
    router.Get("/games/Server_Time.asp", bind(ServerTime));
    router.Post(ScriptPath("Notice_S"), Access::Read, bind(NoticeList));
    router.Post(ScriptPath("NoticeTop_S"), Access::Read, bind(NoticeTop));
    router.Post(ScriptPath("UserCooponInfoAndReward_SI"), Access::Write, bind(Coupon));
    router.Post(ScriptPath("Setting_S"), Access::Read, bind(Setting));
}

}  // namespace Brisvale::Server
