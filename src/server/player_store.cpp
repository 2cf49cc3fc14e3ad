// Account, wallet and profile statements; every value travels as a bound parameter.
#include "server/player_store.h"

#include <cctype>
#include <ctime>
#include <random>

namespace Brisvale::Server {

namespace {

// Keeps each player's row, with account, wallet and profile, and the boosts, purchases and ad
// views tied to its pk. A change that fits one statement finds the player by device_id, and
// Touched reads from the returned row whether there was an account; work that needs several
// statements runs in a transaction. A NULL name_key marks a name the player has not chosen:
// CheckAndProcess may replace such a name until UpdateName sets the key.
const std::string kSelectPlayer =
    "SELECT pk, device_id, public_id, COALESCE(gg_id, ''), name, avatar, gems, lives, open_level, star_sum, "
    "score_sum, top_level FROM players WHERE device_id = $1";

// "U" and the last five characters of the identity: "123456789" gives "U56789". A shorter identity
// is taken whole, since size() - 5 would wrap around to a huge unsigned number.
std::string DefaultName(const std::string& deviceId) {
    std::string name("U");
    name.append(deviceId, deviceId.size() >= 5 ? deviceId.size() - 5 : 0);
    return name;
}

// An UPDATE ... RETURNING pk tells whether the identity had an account.
bool Touched(const SqlRows& rows) {
    return !rows.empty();
}

}  // namespace

std::string NameKey(const std::string& name) {
    std::string key = name;
    // The cast is needed because tolower is undefined for negative values, which the bytes of a
    // non-ASCII name can be where char is signed.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string NewPublicId() {
    // One generator per thread, seeded on first use, so threads need no lock around it.
    thread_local std::mt19937_64 source{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "P";
    std::uint64_t bits = source();
    // Takes four bits at a time from the low end, so 64 bits give 16 digits and the id has 17
    // characters. Bits that end in hex 2a start the id with "Pa2".
    for (int i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 15];
    return id;
}

std::int64_t NowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Works on the caller's connection so that the new row belongs to the caller's transaction. An
// empty ggId is stored as NULL, meaning no link. The name is only a default, and name_key is left
// out so that a later game-services name can replace it. A new player starts with full lives.
std::int64_t PlayerStore::InsertPlayer(SqlConnection& connection, const std::string& deviceId,
                                       const std::string& ggId) {
    const std::int64_t now = NowSeconds();
    SqlRows rows = connection.Query(
        "INSERT INTO players (device_id, public_id, gg_id, name, lives, created_at, updated_at) "
        "VALUES ($1, $2, NULLIF($3, ''), $4, $5, $6, $6) RETURNING pk",
        {deviceId, NewPublicId(), ggId, DefaultName(deviceId), std::int64_t{kLivesCap}, now});
    return rows.Int(0, 0);
}

bool PlayerStore::Create(const std::string& deviceId) {
    auto connection = pool.Acquire();
    SqlTransaction transaction(*connection);
    // An existing account leaves here before anything is written, so its wallet and name stay as
    // they were.
    if (!connection->Query("SELECT pk FROM players WHERE device_id = $1", {deviceId}).empty()) return false;
    InsertPlayer(*connection, deviceId, "");
    transaction.Commit();
    return true;
}

// Looks for the game-services account first and for the device second. "ok" covers two cases: the
// link already points to this device, or a new account was created with it. Each branch leaves pk
// at the account that remains, which the name update at the end relies on.
std::string PlayerStore::CheckAndProcess(const std::string& deviceId, const std::string& ggId,
                                         const std::string& name) {
    auto connection = pool.Acquire();
    SqlTransaction transaction(*connection);
    const std::int64_t now = NowSeconds();
    std::string result = "ok";
    SqlRows linked =
        connection->Query("SELECT pk, device_id FROM players WHERE gg_id = $1{for_update}", {ggId});
    std::int64_t pk = 0;
    if (!linked.empty() && linked.Text(0, 1) != deviceId) {
        // The account signed in on a new device: this device's own fresh account gives way to it.
        pk = linked.Int(0, 0);
        // The delete has to come before the update, or two rows would hold the same device_id. The
        // linked account keeps its own wallet and progress; nothing from the deleted one is merged
        // into it.
        connection->Query("DELETE FROM players WHERE device_id = $1", {deviceId});
        connection->Query("UPDATE players SET device_id = $1, updated_at = $2 WHERE pk = $3",
                          {deviceId, now, pk});
        result = "id update";
    } else if (!linked.empty()) {
        pk = linked.Int(0, 0);
    } else {
        SqlRows own =
            connection->Query("SELECT pk FROM players WHERE device_id = $1{for_update}", {deviceId});
        if (own.empty()) {
            pk = InsertPlayer(*connection, deviceId, ggId);
        } else {
            pk = own.Int(0, 0);
            // No player holds this game-services account yet, so the device's own account takes
            // it, in place of any link it had before.
            connection->Query("UPDATE players SET gg_id = $1, updated_at = $2 WHERE pk = $3",
                              {ggId, now, pk});
            result = "gg_id update";
        }
    }
    // The game-services name never replaces a name the player chose in the game.
    if (!name.empty())
        connection->Query("UPDATE players SET name = $1 WHERE pk = $2 AND name_key IS NULL", {name, pk});
    transaction.Commit();
    return result;
}

std::optional<PlayerRecord> PlayerStore::Find(const std::string& deviceId) {
    auto connection = pool.Acquire();
    SqlRows rows = connection->Query(kSelectPlayer, {deviceId});
    if (rows.empty()) return std::nullopt;
    // The indexes follow the column order of kSelectPlayer, from 0 for pk to 11 for top_level; a
    // column added in the middle shifts those after it. A player without a link gets an empty
    // ggId.
    PlayerRecord record;
    record.pk = rows.Int(0, 0);
    record.deviceId = rows.Text(0, 1);
    record.publicId = rows.Text(0, 2);
    record.ggId = rows.Text(0, 3);
    record.name = rows.Text(0, 4);
    record.avatar = static_cast<int>(rows.Int(0, 5));
    record.gems = rows.Int(0, 6);
    record.lives = static_cast<int>(rows.Int(0, 7));
    record.openLevel = static_cast<int>(rows.Int(0, 8));
    record.starSum = rows.Int(0, 9);
    record.scoreSum = rows.Int(0, 10);
    record.topLevel = static_cast<int>(rows.Int(0, 11));
    return record;
}

std::vector<BoostCount> PlayerStore::Boosts(std::int64_t playerPk) {
    auto connection = pool.Acquire();
    SqlRows rows = connection->Query(
        "SELECT item_name, item_count FROM boosts WHERE player_pk = $1 ORDER BY item_name", {playerPk});
    std::vector<BoostCount> boosts;
    for (std::size_t i = 0; i < rows.size(); ++i)
        boosts.push_back({rows.Text(i, 0), static_cast<int>(rows.Int(i, 1))});
    return boosts;
}

// The sum is made inside the statement, not from a value read earlier, so two changes at the same
// time both count. With 30 gems, a change of -50 leaves 0 and still returns true.
bool PlayerStore::ChangeGems(const std::string& deviceId, std::int64_t change) {
    auto connection = pool.Acquire();
    return Touched(
        connection->Query("UPDATE players SET gems = {greatest}(0, gems + $1), updated_at = $2 WHERE "
                          "device_id = $3 RETURNING pk",
                          {change, NowSeconds(), deviceId}));
}

// The sum is cut at kLivesCap first and at 0 second: from 3 lives, +5 makes 8 and then 5, while -4
// makes -1 and then 0.
bool PlayerStore::ChangeLives(const std::string& deviceId, int change) {
    auto connection = pool.Acquire();
    return Touched(connection->Query(
        "UPDATE players SET lives = {greatest}(0, {least}($1, lives + $2)), updated_at = $3 "
        "WHERE device_id = $4 RETURNING pk",
        {std::int64_t{kLivesCap}, std::int64_t{change}, NowSeconds(), deviceId}));
}

bool PlayerStore::ChangeBoost(const std::string& deviceId, const std::string& itemName, int change) {
    auto connection = pool.Acquire();
    SqlTransaction transaction(*connection);
    // This update gives the pk that boosts are stored under and holds the player's row until the
    // commit. No row means no account, and then no boost is written.
    SqlRows player = connection->Query("UPDATE players SET updated_at = $1 WHERE device_id = $2 RETURNING pk",
                                       {NowSeconds(), deviceId});
    if (player.empty()) return false;
    // One statement serves the first change and later ones: 3 held and a change of -5 leaves 0,
    // and a negative change to a boost the player lacks stores a row with 0.
    connection->Query(
        "INSERT INTO boosts (player_pk, item_name, item_count) VALUES ($1, $2, {greatest}(0, $3)) "
        "ON CONFLICT (player_pk, item_name) DO UPDATE SET item_count = {greatest}(0, boosts.item_count + $3)",
        {player.Int(0, 0), itemName, std::int64_t{change}});
    transaction.Commit();
    return true;
}

bool PlayerStore::UpdateAvatar(const std::string& deviceId, int avatar) {
    auto connection = pool.Acquire();
    return Touched(
        connection->Query("UPDATE players SET avatar = $1, updated_at = $2 WHERE device_id = $3 RETURNING pk",
                          {std::int64_t{avatar}, NowSeconds(), deviceId}));
}

PlayerStore::NameChange PlayerStore::UpdateName(const std::string& deviceId, const std::string& name) {
    auto connection = pool.Acquire();
    SqlTransaction transaction(*connection);
    SqlRows player = connection->Query("SELECT pk FROM players WHERE device_id = $1{for_update}", {deviceId});
    if (player.empty()) return NameChange::UnknownPlayer;
    const std::string key = NameKey(name);
    SqlRows holder = connection->Query("SELECT pk FROM players WHERE name_key = $1", {key});
    // The player's own key is no conflict, so "Anna" can become "ANNA": both fold to "anna" and
    // the holder is the same pk.
    if (!holder.empty() && holder.Int(0, 0) != player.Int(0, 0)) return NameChange::Taken;
    // name keeps the spelling and name_key the folded form. They must change together, because the
    // Taken check looks at name_key alone.
    connection->Query("UPDATE players SET name = $1, name_key = $2, updated_at = $3 WHERE pk = $4",
                      {name, key, NowSeconds(), player.Int(0, 0)});
    transaction.Commit();
    return NameChange::Changed;
}

// INSERT ... SELECT makes no row for an unknown identity, so false means nothing was stored. This
// only records the purchase; the wallet is not touched.
bool PlayerStore::RecordPurchase(const std::string& deviceId, const std::string& product,
                                 const std::string& price, const std::string& store) {
    auto connection = pool.Acquire();
    return Touched(
        connection->Query("INSERT INTO purchases (player_pk, product, price, store, created_at) "
                          "SELECT pk, $1, $2, $3, $4 FROM players WHERE device_id = $5 RETURNING purchase_pk",
                          {product, price, store, NowSeconds(), deviceId}));
}

bool PlayerStore::RecordAdView(const std::string& deviceId, const std::string& adKind) {
    auto connection = pool.Acquire();
    return Touched(
        connection->Query("INSERT INTO ad_views (player_pk, ad_kind, created_at) "
                          "SELECT pk, $1, $2 FROM players WHERE device_id = $3 RETURNING view_pk",
                          {adKind, NowSeconds(), deviceId}));
}

// Writes the given totals as they are, where ChangeGems and ChangeLives add to the old value and
// clamp the sum.
bool PlayerStore::SetRecord(const std::string& deviceId, std::int64_t gems, int lives, int openLevel) {
    auto connection = pool.Acquire();
    return Touched(connection->Query(
        "UPDATE players SET gems = $1, lives = $2, open_level = $3, updated_at = $4 WHERE device_id = $5 "
        "RETURNING pk",
        {gems, std::int64_t{lives}, std::int64_t{openLevel}, NowSeconds(), deviceId}));
}

}  // namespace Brisvale::Server
