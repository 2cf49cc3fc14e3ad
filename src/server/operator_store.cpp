// Settings, notices, coupon redemption with its daily limit, and the black list.
#include "server/operator_store.h"

#include <cctype>

#include "server/player_store.h"
#include "server/server_clock.h"

namespace Brisvale::Server {

// Keeps what the operator sets in SQL tables and reads it back for the game. Each OperatorStore
// method borrows a connection from the pool for its own duration. RedeemCoupon runs several
// statements in one transaction, because its checks and the recorded use must agree; the other
// methods need a single statement. Coupon codes pass through CouponKey both when added and when
// redeemed, so "ab-12" finds the coupon stored as "AB-12", and a lookup by the raw text would miss
// it.
std::string CouponKey(const std::string& code) {
    std::string key = code;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string OperatorStore::Setting(const std::string& name) {
    auto connection = pool.Acquire();
    SqlRows rows = connection->Query("SELECT value FROM settings WHERE name = $1", {name});
    // A missing row and a stored empty value look the same to callers: both read as unset.
    return rows.empty() ? "" : rows.Text(0, 0);
}

// Insert and overwrite are one statement, so two writers of a new name do not collide; the later
// value stays.
void OperatorStore::SetSetting(const std::string& name, const std::string& value) {
    auto connection = pool.Acquire();
    connection->Query(
        "INSERT INTO settings (name, value) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET value = $2",
        {name, value});
}

void OperatorStore::ClearSetting(const std::string& name) {
    auto connection = pool.Acquire();
    connection->Query("DELETE FROM settings WHERE name = $1", {name});
}

// The flag is stored as 1 or 0, which TopNotice tests with is_top = 1. A new top notice does not
// clear the flag of older ones; TopNotice takes the highest id among them.
std::int64_t OperatorStore::AddNotice(const std::string& title, const std::string& contents, bool top) {
    auto connection = pool.Acquire();
    SqlRows rows = connection->Query(
        "INSERT INTO notices (title, contents, create_date, is_top) VALUES ($1, $2, $3, $4) "
        "RETURNING notice_id",
        {title, contents, ServerClock::CompactText(NowSeconds()), std::int64_t{top ? 1 : 0}});
    return rows.Int(0, 0);
}

// RETURNING gives a row only for a notice that was really deleted, so an unknown id yields false.
bool OperatorStore::RemoveNotice(std::int64_t id) {
    auto connection = pool.Acquire();
    return !connection->Query("DELETE FROM notices WHERE notice_id = $1 RETURNING notice_id", {id}).empty();
}

// Notices beyond the newest kNoticeListSize stay stored but are not listed.
std::vector<Notice> OperatorStore::Notices() {
    auto connection = pool.Acquire();
    SqlRows rows = connection->Query(
        "SELECT notice_id, title, contents, create_date FROM notices ORDER BY notice_id DESC LIMIT $1",
        {std::int64_t{kNoticeListSize}});
    std::vector<Notice> notices;
    for (std::size_t i = 0; i < rows.size(); ++i)
        notices.push_back({rows.Int(i, 0), rows.Text(i, 1), rows.Text(i, 2), rows.Text(i, 3)});
    return notices;
}

std::optional<Notice> OperatorStore::TopNotice() {
    auto connection = pool.Acquire();
    SqlRows rows = connection->Query(
        "SELECT notice_id, title, contents, create_date FROM notices WHERE is_top = 1 "
        "ORDER BY notice_id DESC LIMIT 1");
    if (rows.empty()) return std::nullopt;
    return Notice{rows.Int(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Text(0, 3)};
}

// The first check that fails decides the outcome, in this order: player, coupon, expiry, uses
// left, earlier use by this player, daily limit. Those returns all come before the first write. On
// success the use is stored and the rewards are handed back; the player's gems, lives and boosts
// are not changed here.
CouponOutcome OperatorStore::RedeemCoupon(const std::string& deviceId, const std::string& code) {
    using Result = CouponOutcome::Result;
    const std::string key = CouponKey(code);
    const std::int64_t now = NowSeconds();
    auto connection = pool.Acquire();
    SqlTransaction transaction(*connection);
    // Locking the player's row makes two redemptions of one player take turns, so the daily limit holds.
    SqlRows player = connection->Query("SELECT pk FROM players WHERE device_id = $1{for_update}", {deviceId});
    if (player.empty()) return {Result::UnknownPlayer};
    const std::int64_t pk = player.Int(0, 0);
    // The coupon's row is locked as well, so two players after the last use take turns: with
    // uses_left at 1, the second reads 0 and gets AlreadyUsed. Code that locks both rows should
    // keep this order, player before coupon, or two calls could block each other.
    SqlRows coupon = connection->Query(
        "SELECT reward_id_1, reward_cnt_1, reward_id_2, reward_cnt_2, reward_id_3, reward_cnt_3, "
        "reward_id_4, "
        "reward_cnt_4, COALESCE(uses_left, -1), COALESCE(expires_at, -1) FROM coupons WHERE code = $1"
        "{for_update}",
        {key});
    if (coupon.empty()) return {Result::Invalid};
    const std::int64_t expiresAt = coupon.Int(0, 9);
    // -1 stands for no end. The second of expires_at itself still counts: with 1000 stored, a
    // redemption at 1000 passes and one at 1001 does not.
    if (expiresAt >= 0 && expiresAt < now) return {Result::Invalid};
    const std::int64_t usesLeft = coupon.Int(0, 8);
    // Only 0 means used up; -1, read from a NULL uses_left, means no limit and also skips the
    // decrement below.
    if (usesLeft == 0) return {Result::AlreadyUsed};
    if (!connection->Query("SELECT 1 FROM coupon_uses WHERE code = $1 AND player_pk = $2", {key, pk}).empty())
        return {Result::AlreadyUsed};
    // Counts this player's uses since the start of the day, whatever the coupon. With
    // kCouponsPerDay at 2, a count of 1 lets this one through and a count of 2 refuses it.
    SqlRows today =
        connection->Query("SELECT COUNT(*) FROM coupon_uses WHERE player_pk = $1 AND used_at >= $2",
                          {pk, ServerClock::StartOfDay(now)});
    if (today.Int(0, 0) >= kCouponsPerDay) return {Result::DailyLimit};
    connection->Query("INSERT INTO coupon_uses (code, player_pk, used_at) VALUES ($1, $2, $3)",
                      {key, pk, now});
    if (usesLeft > 0)
        connection->Query("UPDATE coupons SET uses_left = uses_left - 1 WHERE code = $1", {key});
    transaction.Commit();
    CouponOutcome outcome{Result::Complete};
    // Pair i sits in columns 2i and 2i + 1, so i = 3 reads 6 and 7, and columns 8 and 9 hold uses
    // left and expiry. A change to the SELECT list must be matched in these indexes.
    for (std::size_t i = 0; i < outcome.rewards.size(); ++i)
        outcome.rewards[i] = {static_cast<int>(coupon.Int(0, 2 * i)),
                              static_cast<int>(coupon.Int(0, 2 * i + 1))};
    return outcome;
}

bool OperatorStore::AddCoupon(const std::string& code, const CouponRewards& rewards,
                              std::optional<int> usesLeft, std::optional<std::int64_t> expiresAt) {
    auto connection = pool.Acquire();
    const auto pair = [&](std::size_t i, bool count) {
        return SqlValue{std::int64_t{count ? rewards[i].count : rewards[i].id}};
    };
    // NULLIF turns the -1 of "no limit" and "no end" into NULL.
    SqlRows rows = connection->Query(
        "INSERT INTO coupons (code, reward_id_1, reward_cnt_1, reward_id_2, reward_cnt_2, reward_id_3, "
        "reward_cnt_3, reward_id_4, reward_cnt_4, uses_left, expires_at, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, NULLIF($10, -1), NULLIF($11, -1), $12) "
        "ON CONFLICT (code) DO NOTHING RETURNING code",
        {CouponKey(code), pair(0, false), pair(0, true), pair(1, false), pair(1, true), pair(2, false),
         pair(2, true), pair(3, false), pair(3, true), std::int64_t{usesLeft.value_or(-1)},
         expiresAt.value_or(-1), NowSeconds()});
    // An existing code returns no row because of DO NOTHING, so false means the code was already
    // there and its rewards and limits are unchanged.
    return !rows.empty();
}

// A second add of the same entry leaves the first row and its created_at in place.
void OperatorStore::AddToBlackList(const std::string& kind, const std::string& value) {
    auto connection = pool.Acquire();
    connection->Query(
        "INSERT INTO black_list (entry_kind, entry_value, created_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (entry_kind, entry_value) DO NOTHING",
        {kind, value, NowSeconds()});
}

bool OperatorStore::RemoveFromBlackList(const std::string& kind, const std::string& value) {
    auto connection = pool.Acquire();
    return !connection
                ->Query(
                    "DELETE FROM black_list WHERE entry_kind = $1 AND entry_value = $2 RETURNING entry_kind",
                    {kind, value})
                .empty();
}

// One matching entry is enough. A device without an account is still checked, by its own id and
// the ggId passed in.
bool OperatorStore::IsBlackListed(const std::string& deviceId, const std::string& ggId) {
    auto connection = pool.Acquire();
    // The device's stored game-services link counts too, so a ban follows the account.
    return !connection
                ->Query(
                    "SELECT 1 FROM black_list b WHERE (b.entry_kind = 'id' AND b.entry_value = $1) "
                    "OR (b.entry_kind = 'gg_id' AND (b.entry_value = $2 OR b.entry_value IN "
                    "(SELECT gg_id FROM players WHERE device_id = $1 AND gg_id IS NOT NULL)))",
                    {deviceId, ggId})
                .empty();
}

}  // namespace Brisvale::Server
