// Account, restore, wallet, boosts, profile, purchases, ad views and the black-list check.
#include <cstdlib>

#include "server/game_endpoints.h"
#include "server/server_log.h"

namespace Brisvale::Server {

namespace {

using Access = EndpointRouter::Access;
using nlohmann::json;

// The item names UserBoosterSave accepts. They are passed on to the store as they stand, so a new
// boost must be listed here before its count can be saved.
const std::initializer_list<std::string_view> kBoostNames = {"ExtraMoves", "Packages",    "Stripes",
                                                             "ExtraTime",  "Bomb",        "MulticolorCandy",
                                                             "FreeMove",   "ExplodeArea", "Marmalade"};

// Most handlers that report an outcome answer with one such row, and the client reads the word
// under "result".
json ResultRow(std::string_view result) {
    return json{{"result", std::string(result)}};
}

// The last characters of an identity, enough for an operator to find the player in the logs.
std::string Tail(const std::string& identity) {
    // Needs at least five characters: with fewer, the subtraction wraps around and substr throws.
    // An identity ending in 12345 is logged as "...12345".
    return "..." + identity.substr(identity.size() - 5);
}

// A change that passed the range check but is larger than any client makes: refused and logged.
bool RefuseImplausible(Reply& reply, const std::string& identity, std::string_view what, std::int64_t change,
                       std::int64_t limit) {
    // The limit holds in both directions and is itself allowed: with a limit of 100, both 100 and
    // -100 pass and -101 is refused. The callers' 32-bit range keeps llabs away from the one value
    // it cannot negate.
    if (std::llabs(change) <= limit) return false;
    ServerLog::Warning("refused a " + std::string(what) + " change of " + std::to_string(change) +
                       " for player " + Tail(identity));
    // The reply is already filled in when this returns true, so the caller must return at once
    // without adding rows.
    reply.Refuse(400, "Error_Amount");
    return true;
}

// An identity that is already registered is an ordinary answer, "exist", and not a refusal, so a
// client may repeat the call.
void UserCreate(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    // The handlers here read all their fields first and test the form once. Values read from a
    // failed form must not reach a store, so this test stays ahead of the first store call.
    if (form.Failed()) return reply.RefuseForm(form);
    reply.Add(ResultRow(stores.players.Create(id) ? "ok" : "exist"));
}

void UserCheck(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string ggId = form.Text("gg_id", TextRules::kGameServicesId);
    // Read with Raw and not with Name, because the rules for names are applied below, where a bad
    // name is dropped instead of stopping the sign-in.
    const std::string name = form.Raw("name", 256);
    if (form.Failed()) return reply.RefuseForm(form);
    // A game-services name the game's names do not allow is simply not taken over; sign-in goes on.
    reply.Add(ResultRow(stores.players.CheckAndProcess(id, ggId, IsAcceptableName(name) ? name : "")));
}

void UserInfoRestore(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string kind = form.Choice("kind", {"G", "I", "S", "L"});
    if (form.Failed()) return reply.RefuseForm(form);
    const auto player = stores.players.Find(id);
    // An unknown player gets a reply without rows, not the 404 of the handlers that change data.
    // The other lookups of a player in this file do the same.
    if (!player) return;
    if (kind == "G") {
        reply.Add({{"gold", player->gems}});
    } else if (kind == "I") {
        // Boosts are looked up by the player's `pk`, whereas the level results below are looked up
        // by the identity.
        for (const BoostCount& boost : stores.players.Boosts(player->pk))
            reply.Add({{"item_name", boost.itemName}, {"item_count", boost.itemCount}});
    } else if (kind == "S") {
        // This "level_id" is the open level. UserTotalScore uses the same key for the top level,
        // so the two are not interchangeable.
        reply.Add({{"level_id", player->openLevel}});
    } else {
        for (const LevelResult& result : stores.scores.LevelResults(id))
            reply.Add(
                {{"level_id", result.levelId}, {"level_star", result.stars}, {"level_score", result.score}});
    }
}

// Gems and lives share this call. The count is a signed change, not a new total, so a repeated
// request applies it again.
void UserCoreUpdate(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string kind = form.Choice("kind", {"G", "H"});
    // The 32-bit range is what makes the later cast to int lossless. The much tighter limits per
    // kind come from RefuseImplausible, which also logs what it refuses.
    const std::int64_t change = form.Int("cnt", INT32_MIN, INT32_MAX);
    if (form.Failed()) return reply.RefuseForm(form);
    const bool gems = kind == "G";
    if (RefuseImplausible(reply, id, gems ? "gem" : "life", change, gems ? kMaxGemChange : kMaxLifeChange))
        return;
    const bool known = gems ? stores.players.ChangeGems(id, change)
                            : stores.players.ChangeLives(id, static_cast<int>(change));
    // The store answers false when it has no such player, which becomes a 404.
    if (!known) return reply.Refuse(404, "Error_NoUser");
    reply.Add(ResultRow("ok"));
}

void UserBoosterSave(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string item = form.Choice("item_name", kBoostNames);
    // Despite its name the field carries a change to the count, which may be negative, and not the
    // count the player ends up with.
    const std::int64_t change = form.Int("item_count", INT32_MIN, INT32_MAX);
    if (form.Failed()) return reply.RefuseForm(form);
    if (RefuseImplausible(reply, id, "boost", change, kMaxBoostChange)) return;
    if (!stores.players.ChangeBoost(id, item, static_cast<int>(change)))
        return reply.Refuse(404, "Error_NoUser");
    reply.Add(ResultRow("ok"));
}

void UserNameUpdate(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string name = form.Name("name");
    if (form.Failed()) return reply.RefuseForm(form);
    // A taken name is a normal reply with its own code, so the client can ask for another, while
    // an unknown player is refused. There is no default case, so compilers can warn when a new
    // outcome is left unhandled.
    switch (stores.players.UpdateName(id, name)) {
        case PlayerStore::NameChange::Changed:
            return reply.Add(ResultRow("OK_NameChange"));
        case PlayerStore::NameChange::Taken:
            return reply.Add(ResultRow("Error_03"));
        case PlayerStore::NameChange::UnknownPlayer:
            return reply.Refuse(404, "Error_NoUser");
    }
}

void UserAvatarUpdate(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const int avatar = static_cast<int>(form.Int("avatar", 0, kMaxAvatar));
    if (form.Failed()) return reply.RefuseForm(form);
    if (!stores.players.UpdateAvatar(id, avatar)) return reply.Refuse(404, "Error_NoUser");
    reply.Add(ResultRow("ok"));
}

// Product, price and store are kept as text that follows their rules; the price is not turned into
// a number here. The gem balance is not touched by this handler directly.
void UserPay(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string product = form.Text("p_name", TextRules::kProduct);
    const std::string price = form.Text("p_price", TextRules::kPrice);
    const std::string store = form.Text("p_kind", TextRules::kStore);
    if (form.Failed()) return reply.RefuseForm(form);
    if (!stores.players.RecordPurchase(id, product, price, store)) return reply.Refuse(404, "Error_NoUser");
    reply.Add(ResultRow("ok"));
}

void UserAdView(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string kind = form.Text("kind", TextRules::kAdKind);
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    if (!stores.players.RecordAdView(id, kind)) return reply.Refuse(404, "Error_NoUser");
    reply.Add(ResultRow("ok"));
}

void UserBlackList(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    const std::string ggId = form.Text("gg_id", TextRules::kGameServicesId);
    if (form.Failed()) return reply.RefuseForm(form);
    // A client without a game-services id sends the word "Nothing". It is replaced before the
    // lookup so that the word itself is not searched for as an id.
    reply.Add(
        ResultRow(stores.operators.IsBlackListed(id, ggId == "Nothing" ? "" : ggId) ? "BlackList" : "ok"));
}

void UserTotalScore(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    const auto player = stores.players.Find(id);
    if (!player) return;
    reply.Add(
        {{"star_sum", player->starSum}, {"score_sum", player->scoreSum}, {"level_id", player->topLevel}});
}

void UserProfileInfo(BackendStores& stores, const httplib::Request& request, Reply& reply) {
    FormReader form(request);
    const std::string id = form.Identity();
    if (form.Failed()) return reply.RefuseForm(form);
    const auto player = stores.players.Find(id);
    if (!player) return;
    // A player without a rank yet is sent 99999999, so the client finds a number under "my_rank"
    // in either case.
    reply.Add({{"my_rank", stores.scores.RankPercent(id).value_or(99999999)},
               {"name", player->name},
               {"last_level", player->topLevel},
               {"star_sum", player->starSum}});
}

}  // namespace

// The handlers work on the `stores` given here, so it must outlive the router. Handlers that only
// look things up are registered as Read and those that change data as Write; one that starts to
// write needs its access changed too. The script names are the ones clients call, so renaming one
// cuts them off.
void RegisterAccountEndpoints(EndpointRouter& router, BackendStores& stores) {
    const auto bind = [&stores](StoreHandler handler) { return Bind(stores, handler); };
    router.Post(ScriptPath("UserCreate_I"), Access::Write, bind(UserCreate));
    router.Post(ScriptPath("UserCheck2_SU"), Access::Write, bind(UserCheck));
    router.Post(ScriptPath("UserInfoRestore_S"), Access::Read, bind(UserInfoRestore));
    router.Post(ScriptPath("UserCoreUpdate_U"), Access::Write, bind(UserCoreUpdate));
    router.Post(ScriptPath("UserBoosterSave_UI"), Access::Write, bind(UserBoosterSave));
    router.Post(ScriptPath("UserNameUpdate_US"), Access::Write, bind(UserNameUpdate));
    router.Post(ScriptPath("UserAvatarUpdate_US"), Access::Write, bind(UserAvatarUpdate));
    router.Post(ScriptPath("UserPay_I"), Access::Write, bind(UserPay));
    router.Post(ScriptPath("UserADView2_I"), Access::Write, bind(UserAdView));
    router.Post(ScriptPath("UserBlackList_S"), Access::Read, bind(UserBlackList));
    router.Post(ScriptPath("UserTotalScore_S"), Access::Read, bind(UserTotalScore));
    router.Post(ScriptPath("UserProfileInfo_S"), Access::Read, bind(UserProfileInfo));
}

}  // namespace Brisvale::Server
