// Players by device identity: the account, its game-services link, wallet, boosts and profile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/connection_pool.h"

namespace Brisvale::Server {

struct PlayerRecord {
    std::int64_t pk = 0;
    std::string deviceId;
    std::string publicId;
    std::string ggId;
    std::string name;
    int avatar = 0;
    std::int64_t gems = 0;
    int lives = 0;
    int openLevel = 1;
    std::int64_t starSum = 0;
    std::int64_t scoreSum = 0;
    int topLevel = 0;
};

struct BoostCount {
    std::string itemName;
    int itemCount = 0;
};

class PlayerStore {
public:
    // The lives a player can hold; a refill reports the full total, which this cap turns into "full".
    static constexpr int kLivesCap = 5;

    explicit PlayerStore(ConnectionPool& pool) : pool(pool) {}

    // True when the account was created, false when the identity already had one.
    bool Create(const std::string& deviceId);
    // "ok", "gg_id update" or "id update" (the game-services account moved to this device).
    std::string CheckAndProcess(const std::string& deviceId, const std::string& ggId,
                                const std::string& name);
    std::optional<PlayerRecord> Find(const std::string& deviceId);
    std::vector<BoostCount> Boosts(std::int64_t playerPk);

    // False when the identity has no account. Amounts never go below 0; lives stop at the cap.
    bool ChangeGems(const std::string& deviceId, std::int64_t change);
    bool ChangeLives(const std::string& deviceId, int change);
    bool ChangeBoost(const std::string& deviceId, const std::string& itemName, int change);
    bool UpdateAvatar(const std::string& deviceId, int avatar);

    enum class NameChange { Changed, Taken, UnknownPlayer };
    NameChange UpdateName(const std::string& deviceId, const std::string& name);

    bool RecordPurchase(const std::string& deviceId, const std::string& product, const std::string& price,
                        const std::string& store);
    bool RecordAdView(const std::string& deviceId, const std::string& adKind);

    // Admin: replace the wallet and progress of one player.
    bool SetRecord(const std::string& deviceId, std::int64_t gems, int lives, int openLevel);

private:
    std::int64_t InsertPlayer(SqlConnection& connection, const std::string& deviceId,
                              const std::string& ggId);

    ConnectionPool& pool;
};

// The folded form under which two chosen names count as the same (ASCII letters ignore case).
std::string NameKey(const std::string& name);
// What another player sees instead of a device identity: never 23 digits, so never accepted as one.
std::string NewPublicId();
std::int64_t NowSeconds();

}  // namespace Brisvale::Server
