// The operator's commands, each checked like a request before it touches the database.
#include "server/admin_command.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <random>

#include "server/backend_stores.h"
#include "server/form_reader.h"
#include "server/schema_migrations.h"
#include "server/server_clock.h"
#include "server/server_options.h"

namespace Brisvale::Server {

namespace {

// Shortest and longest length, then the characters allowed besides letters and digits.
constexpr TextRule kCouponCode{1, 32, "-"};
// Batch codes leave out letters and digits that read alike (0/O, 1/I/L).
constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
// With 31 characters in the alphabet this gives about 7.9 * 10^17 codes, so even a full batch
// rarely draws one that is taken. The length also fits the rule for codes typed by hand.
constexpr std::size_t kBatchCodeLength = 12;
constexpr int kMaxBatch = 100000;

// Thrown for anything wrong with the typed words and caught in Run, which prints the message with
// the usage and exits with 2. It does not derive from std::exception, so a handler for that type
// would miss it.
struct UsageError {
    std::string message;
};

// Accepts a plain decimal number within `min` and `max`, both included. The whole text must be
// used up: for "12x" parsing stops at the x and the text is refused, as are an empty text, a
// leading space or plus sign and a number too large for 64 bits.
std::int64_t Number(const std::string& text, std::int64_t min, std::int64_t max, const char* what) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < min ||
        value > max)
        throw UsageError{std::string(what) + " wants a number from " + std::to_string(min) + " to " +
                         std::to_string(max)};
    return value;
}

std::int64_t Time(const std::string& text, const char* what) {
    auto seconds = ServerClock::Parse(text);
    if (!seconds) throw UsageError{std::string(what) + " wants \"yyyy-MM-dd HH:mm:ss\" or yyyy-MM-dd"};
    return *seconds;
}

// The words of one command, taken from the front; flags anywhere after the command words.
class Words {
public:
    explicit Words(std::vector<std::string> words) : words(std::move(words)) {}

    std::string Next(const char* what) {
        if (position >= words.size()) throw UsageError{std::string("missing ") + what};
        return words[position++];
    }
    bool More() const { return position < words.size(); }
    // Takes the first `name` and the word after it out of the list, so that Next later sees just
    // the plain words. It must therefore run before Next reaches that place. A flag that is the
    // last word has no value, is not found and stays in the list, where End or another check
    // refuses it.
    std::optional<std::string> Flag(const std::string& name) {
        for (std::size_t i = position; i + 1 < words.size(); ++i)
            if (words[i] == name) {
                std::string value = words[i + 1];
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                            words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
                return value;
            }
        return std::nullopt;
    }
    // Like Flag, but for a flag that stands alone: one word is removed and no value is read.
    bool Switch(const std::string& name) {
        for (std::size_t i = position; i < words.size(); ++i)
            if (words[i] == name) {
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    // Called once a command has taken all it knows, so that a surplus word or misspelled flag
    // stops the command before it changes data.
    void End() {
        if (More()) throw UsageError{"unexpected " + words[position]};
    }

private:
    std::vector<std::string> words;
    // Index of the next word to take. Flag and Switch search and erase from here on, so words
    // already taken keep their places and the index stays valid.
    std::size_t position = 0;
};

std::string Identity(Words& words) {
    std::string id = words.Next("player identity");
    if (!IsIdentity(id)) throw UsageError{"a player identity is 23 digits"};
    return id;
}

// REWARD is ID:COUNT with the coupon reward ids of the game (1 gems, 2 lives, 3 to 11 boosts).
CouponRewards Rewards(Words& words) {
    // Value-initialized, so the slots past the last reward given stay zero.
    CouponRewards rewards{};
    std::size_t used = 0;
    // Takes all the words that are left, so flags must be removed beforehand; a leftover "--uses"
    // would be read as a reward and refused for its missing colon. This is also why the coupon
    // commands need no End.
    while (words.More()) {
        // Tested before the slot is written, which keeps `used` inside the array. The message
        // states the array's size and must change with it.
        if (used == rewards.size()) throw UsageError{"a coupon has at most 4 rewards"};
        std::string reward = words.Next("reward");
        const std::size_t colon = reward.find(':');
        if (colon == std::string::npos) throw UsageError{"a reward is ID:COUNT, for instance 1:100"};
        // Split at the first colon: "1:100" gives id 1 and count 100, while "1:2:3" leaves "2:3"
        // as the count, which Number refuses.
        rewards[used++] = {static_cast<int>(Number(reward.substr(0, colon), 1, 11, "reward id")),
                           static_cast<int>(Number(reward.substr(colon + 1), 1, 100000, "reward count"))};
    }
    if (used == 0) throw UsageError{"a coupon needs at least one reward ID:COUNT"};
    return rewards;
}

std::string RandomCode() {
    thread_local std::mt19937_64 source{std::random_device{}()};
    // Both bounds are included, hence the size less one: indexes 0 to 30.
    std::uniform_int_distribution<std::size_t> pick(0, kCodeAlphabet.size() - 1);
    std::string code;
    for (std::size_t i = 0; i < kBatchCodeLength; ++i) code += kCodeAlphabet[pick(source)];
    return code;
}

int Coupon(BackendStores& stores, Words& words, std::ostream& out, std::ostream& err) {
    const std::string action = words.Next("coupon action (add or batch)");
    std::optional<std::int64_t> expires;
    // Taken before the branches because add and batch both allow it, and before any plain word is
    // read.
    if (auto text = words.Flag("--expires")) expires = Time(*text, "--expires");
    if (action == "add") {
        std::optional<int> uses;
        if (auto text = words.Flag("--uses")) uses = static_cast<int>(Number(*text, 1, 1000000000, "--uses"));
        const std::string code = words.Next("coupon code");
        if (!FollowsRule(code, kCouponCode))
            throw UsageError{"a coupon code is 1 to 32 letters, digits or -"};
        // The rewards are parsed as an argument of the call, so a bad one throws before the coupon
        // is stored. A code that exists already is reported with exit code 1 and left as it is.
        if (!stores.operators.AddCoupon(code, Rewards(words), uses, expires)) {
            err << "coupon " << CouponKey(code) << " exists already\n";
            return 1;
        }
        out << CouponKey(code) << "\n";
        return 0;
    }
    if (action == "batch") {
        const int count =
            static_cast<int>(Number(words.Next("number of codes"), 1, kMaxBatch, "the number of codes"));
        const CouponRewards rewards = Rewards(words);
        // `made` goes up only when a code was added, so a random code that is already taken is
        // replaced by another draw and the batch still yields `count` codes. Each is printed as
        // soon as it is stored, so if storage fails midway the output shows the ones made so far.
        for (int made = 0; made < count;) {
            std::string code = RandomCode();
            if (stores.operators.AddCoupon(code, rewards, 1, expires)) {
                out << code << "\n";
                ++made;
            }
        }
        return 0;
    }
    throw UsageError{"unknown coupon action " + action};
}

int Notice(BackendStores& stores, Words& words, std::ostream& out, std::ostream& err) {
    const std::string action = words.Next("notice action (add, remove or list)");
    if (action == "add") {
        // Removed first, so that "--top" is not taken for the title.
        const bool top = words.Switch("--top");
        const std::string title = words.Next("title");
        const std::string contents = words.Next("contents");
        words.End();
        out << stores.operators.AddNotice(title, contents, top) << "\n";
        return 0;
    }
    if (action == "remove") {
        const std::int64_t id = Number(words.Next("notice id"), 1, INT64_MAX, "the notice id");
        words.End();
        if (stores.operators.RemoveNotice(id)) return 0;
        err << "no notice " << id << "\n";
        return 1;
    }
    if (action == "list") {
        words.End();
        for (const auto& notice : stores.operators.Notices())
            out << notice.id << "\t" << notice.createDate << "\t" << notice.title << "\n";
        return 0;
    }
    throw UsageError{"unknown notice action " + action};
}

// The value is checked against its kind before the action is looked at, and all of it before the
// list is touched. Removing an entry that is not there gives exit code 1.
int BlackList(BackendStores& stores, Words& words, std::ostream& err) {
    const std::string action = words.Next("black-list action (add or remove)");
    const std::string kind = words.Next("entry kind (id or gg_id)");
    const std::string value = words.Next("value");
    words.End();
    if (kind == "id" && !IsIdentity(value)) throw UsageError{"a player identity is 23 digits"};
    if (kind == "gg_id" && !FollowsRule(value, TextRules::kGameServicesId))
        throw UsageError{"not a game-services id"};
    if (kind != "id" && kind != "gg_id") throw UsageError{"the entry kind is id or gg_id"};
    if (action == "add") {
        stores.operators.AddToBlackList(kind, value);
        return 0;
    }
    if (action == "remove") {
        if (stores.operators.RemoveFromBlackList(kind, value)) return 0;
        err << "not on the black list\n";
        return 1;
    }
    throw UsageError{"unknown black-list action " + action};
}

int Player(BackendStores& stores, Words& words, std::ostream& out, std::ostream& err) {
    const std::string action = words.Next("player action (show or set)");
    // Tested ahead of the identity, so a mistyped action is reported as such and not as a missing
    // or bad identity.
    if (action != "show" && action != "set") throw UsageError{"unknown player action " + action};
    const auto gems = words.Flag("--gems");
    const auto lives = words.Flag("--lives");
    const auto openLevel = words.Flag("--open-level");
    const std::string id = Identity(words);
    words.End();
    auto player = stores.players.Find(id);
    if (!player) {
        err << "no player " << id << "\n";
        return 1;
    }
    if (action == "set") {
        // The record is written with all three values, so those without a flag are filled in from
        // the player just read: "player set --lives 3 ID" keeps gems and open level. The numbers
        // are checked while the arguments are built, so one out of range leaves the record
        // unchanged.
        stores.players.SetRecord(
            id, gems ? Number(*gems, 0, 1000000000, "--gems") : player->gems,
            lives ? static_cast<int>(Number(*lives, 0, PlayerStore::kLivesCap, "--lives")) : player->lives,
            openLevel ? static_cast<int>(Number(*openLevel, 1, 100000, "--open-level")) : player->openLevel);
        return 0;
    }
    out << "name\t" << player->name << "\ngg_id\t" << player->ggId << "\navatar\t" << player->avatar
        << "\ngems\t" << player->gems << "\nlives\t" << player->lives << "\nopen_level\t" << player->openLevel
        << "\nstar_sum\t" << player->starSum << "\nscore_sum\t" << player->scoreSum << "\n";
    for (const auto& boost : stores.players.Boosts(player->pk))
        out << boost.itemName << "\t" << boost.itemCount << "\n";
    return 0;
}

// Runs one command and returns the process exit code: 0 when done, 1 when the target is absent or
// exists already. Wrong words leave through UsageError instead.
int Dispatch(BackendStores& stores, Words& words, std::ostream& out, std::ostream& err) {
    const std::string command = words.Next("command");
    if (command == "game-version") {
        // Here "--clear" is read as an ordinary word in the place of the version, not as a flag.
        const std::string version = words.Next("version (digits and dots) or --clear");
        words.End();
        if (version == "--clear") {
            stores.operators.ClearSetting("game_ver");
        } else {
            if (!FollowsRule(version, {1, 20, "."}))
                throw UsageError{"a version is digits and dots, like 1.2.3"};
            stores.operators.SetSetting("game_ver", version);
        }
        return 0;
    }
    if (command == "maintenance") {
        const std::string start = words.Next("start \"yyyy-MM-dd HH:mm:ss\" or --clear");
        if (start == "--clear") {
            words.End();
            stores.operators.ClearSetting("maintenance_start");
            stores.operators.ClearSetting("maintenance_end");
            return 0;
        }
        const std::string end = words.Next("end \"yyyy-MM-dd HH:mm:ss\"");
        words.End();
        // Both times are parsed and compared before either is stored, so a bad end cannot leave a
        // new start beside an old end. A window whose start equals its end is accepted.
        const std::int64_t from = Time(start, "the start");
        const std::int64_t to = Time(end, "the end");
        if (to < from) throw UsageError{"the end lies before the start"};
        stores.operators.SetSetting("maintenance_start", ServerClock::DateTimeText(from));
        stores.operators.SetSetting("maintenance_end", ServerClock::DateTimeText(to));
        return 0;
    }
    if (command == "setting") {
        const std::string name = words.Next("setting kind");
        const std::string value = words.Next("value");
        words.End();
        if (!FollowsRule(name, TextRules::kSettingKind))
            throw UsageError{"a setting kind is letters, digits and _"};
        // The prefix keeps these settings apart from the server's own: "setting game_ver 1" writes
        // "game.game_ver" and leaves "game_ver" alone.
        stores.operators.SetSetting("game." + name, value);
        return 0;
    }
    if (command == "mission-set") {
        const std::string kind = words.Next("mission set (MissionA to MissionT)");
        const int levels =
            static_cast<int>(Number(words.Next("number of levels"), 1, 1000, "the number of levels"));
        words.End();
        // The length test comes first, so index 7, the letter after "Mission", exists when it is
        // read. A to T makes 20 sets.
        if (kind.size() != 8 || !kind.starts_with("Mission") || kind[7] < 'A' || kind[7] > 'T')
            throw UsageError{"a mission set is MissionA to MissionT"};
        stores.scores.SetMissionSetSize(kind, levels);
        return 0;
    }
    if (command == "coupon") return Coupon(stores, words, out, err);
    if (command == "notice") return Notice(stores, words, out, err);
    if (command == "blacklist") return BlackList(stores, words, err);
    if (command == "player") return Player(stores, words, out, err);
    throw UsageError{"unknown command " + command};
}

}  // namespace

// Written by hand, so a command or flag added to Dispatch or its helpers must be added here as
// well.
void AdminCommand::PrintUsage(std::ostream& out) {
    out << "usage: brisvale-server admin [--db URL] COMMAND\n"
           "  game-version VERSION | --clear\n"
           "  maintenance START END | --clear         (\"yyyy-MM-dd HH:mm:ss\", server local time)\n"
           "  notice add [--top] TITLE CONTENTS | notice remove ID | notice list\n"
           "  coupon add [--uses N] [--expires DATE] CODE ID:COUNT...   (up to 4 rewards)\n"
           "  coupon batch N [--expires DATE] ID:COUNT...               (N single-use codes)\n"
           "  blacklist add|remove id|gg_id VALUE\n"
           "  mission-set MissionX LEVELS\n"
           "  setting KIND VALUE\n"
           "  player show ID | player set [--gems N] [--lives N] [--open-level N] ID\n";
}

int AdminCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        Words words(args);
        // Searched through all the words before the command is read, so it may stand before or
        // after it.
        std::string url = words.Flag("--db").value_or("");
        if (url.empty()) url = DefaultDatabaseUrl();
        // Tested before the database is opened, so a call without a command needs no connection.
        if (!words.More()) throw UsageError{"missing command"};
        auto pool = ConnectionPool::Open(url);
        {
            auto connection = pool->Acquire();
            // Brings the schema up to date before any command uses it. This happens ahead of
            // Dispatch, so it is done even when the command then turns out to be wrong. The inner
            // block lets go of the connection before the stores draw on the pool.
            SchemaMigrations::Apply(*connection);
        }
        BackendStores stores(*pool);
        return Dispatch(stores, words, out, err);
    } catch (const UsageError& error) {
        // Exit code 2 marks a wrongly typed command and comes with the usage; a storage failure
        // gives 1 and just its message.
        err << "admin: " << error.message << "\n";
        PrintUsage(err);
        return 2;
    } catch (const StorageError& error) {
        err << "admin: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace Brisvale::Server
