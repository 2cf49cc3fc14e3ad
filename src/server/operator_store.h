// What an operator sets and the game reads: settings, notices, coupons and the black list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/connection_pool.h"

namespace Brisvale::Server {

struct Notice {
    std::int64_t id = 0;
    std::string title;
    std::string contents;
    std::string createDate;  // "yyyyMMddHHmmss", server local time
};

struct CouponReward {
    int id = 0;
    int count = 0;
};

// The four reward pairs of a coupon; unused pairs are {0, 0}.
using CouponRewards = std::array<CouponReward, 4>;

struct CouponOutcome {
    enum class Result { Complete, Invalid, AlreadyUsed, DailyLimit, UnknownPlayer } result;
    CouponRewards rewards{};
};

class OperatorStore {
public:
    static constexpr int kCouponsPerDay = 2;
    static constexpr int kNoticeListSize = 30;

    explicit OperatorStore(ConnectionPool& pool) : pool(pool) {}

    // Settings by name ("game_ver", "maintenance_start", "maintenance_end"); empty when unset.
    std::string Setting(const std::string& name);
    void SetSetting(const std::string& name, const std::string& value);
    void ClearSetting(const std::string& name);

    std::int64_t AddNotice(const std::string& title, const std::string& contents, bool top);
    bool RemoveNotice(std::int64_t id);
    // Newest first.
    std::vector<Notice> Notices();
    std::optional<Notice> TopNotice();

    // `code` as the player typed it; codes compare without regard to ASCII case.
    CouponOutcome RedeemCoupon(const std::string& deviceId, const std::string& code);
    // `usesLeft` empty: every player may redeem the code once. `expiresAt` in seconds since the epoch.
    bool AddCoupon(const std::string& code, const CouponRewards& rewards, std::optional<int> usesLeft,
                   std::optional<std::int64_t> expiresAt);

    // `kind` is "id" or "gg_id".
    void AddToBlackList(const std::string& kind, const std::string& value);
    bool RemoveFromBlackList(const std::string& kind, const std::string& value);
    bool IsBlackListed(const std::string& deviceId, const std::string& ggId);

private:
    ConnectionPool& pool;
};

std::string CouponKey(const std::string& code);

}  // namespace Brisvale::Server
