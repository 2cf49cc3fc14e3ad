// The client of the maker's backend: its lifetime, the account at start-up and the maintenance loop.
#include "backend/qel_manager.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "backend/game_manager.h"
#include "backend/gm_main.h"
#include "backend/qel_exchange.h"
#include "backend/version_compare.h"
#include "core/boost_type.h"
#include "core/preference_keys.h"
#include "platform/application.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/device_clock.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/scene_manager.h"
#include "platform/static_resets.h"
#include "system/date_time.h"

namespace Brisvale::Scripts::QEL {

using Platform::PlayerPrefs;
using System::DateTime;

namespace {

// The request gets this long to answer before the stored dates are evaluated. Together with the
// period below, one cycle takes 1 + 60 = 61 seconds.
constexpr float ServerCheckSettleSeconds = 1.0f;
constexpr float ServerCheckPeriodSeconds = 60.0f;
// QEL_UserCreate cuts five characters from position 18, and 18 + 5 = 23, so an identity of this
// length yields exactly its last five.
constexpr std::size_t IdentityLength = 23;

// Reached from three places: a failed account check, an account check that needs no restore, and a
// finished "L" restore.
void LetTitleScreenGoOn() {
    if (GMMain::instance) GMMain::instance->_tryGoogleLogin = true;
}

// A restore may only write the keys of the owned boosts: a reply must not reach the identity or any
// other key of the save.
bool IsBoostKey(const std::string& name) {
    // `None` serves as the end marker: the kinds run from 0 up to the one before it, so a new
    // boost must be placed ahead of `None` to be restorable.
    for (int kind = 0; kind < static_cast<int>(Core::BoostType::None); ++kind)
        if (name == Core::BoostTypeName(static_cast<Core::BoostType>(kind))) return true;
    return false;
}

}  // namespace

void QELManager::SetBaseUrl(std::string address) {
    // Scripts are appended to the base directly, so the slash must be there. The empty test comes
    // first because back() must not be called on an empty string.
    if (!address.empty() && address.back() != '/') address += '/';
    HTTP_IP_VerCheck = std::move(address);
}

std::string QELManager::ServerTimeUrl() {
    return HTTP_IP_VerCheck.empty() ? std::string() : HTTP_IP_VerCheck + "games/Server_Time.asp";
}

// The first instance wins. A later one, such as a copy in a scene loaded again, destroys its own
// game object and returns before it can replace `Instance`.
void QELManager::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    Platform::Application::SetSleepTimeout(Platform::Application::NeverSleep);
}

void QELManager::Start() {
    // A duplicate that Awake has turned away must not get here, or a second maintenance loop would
    // run beside the first.
    if (Instance.get() != this) return;
    _gameVer = std::string(Platform::Application::version());
    StartCoroutine(ServerCheckRepeat());
}

void QELManager::OnDestroy() {
    // Only the registered instance clears the reference; a duplicate being destroyed leaves the
    // living one in place.
    if (Instance.get() == this) Instance = nullptr;
}

// Compares the app's version, which Start has stored in `_gameVer`, with the one in the first row,
// and opens the version window only when the app is behind. An empty reply changes nothing.
Platform::Routine QELManager::QEL_VersionCheck() {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"game_name", "PZ"}};
    co_await QELPost("games/PZ/PZ_PresentGameVerInfo_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_VersionCheck");
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    const std::string game_ver = reply.Text(0, "game_ver");
    if (!reply.Check("QEL_VersionCheck")) co_return;
    // Part by part: joining the digits would send an app at 1.1.0 to the store for 1.0.10.
    const std::optional<int> order = CompareVersions(_gameVer, game_ver);
    if (!order) {
        Platform::Debug::LogError("QEL_VersionCheck: cannot compare version \"" + _gameVer + "\" with \"" +
                                  game_ver + "\"");
        co_return;
    }
    // A negative order means the app is older. With the app at 1.0.9 and the backend at 1.0.10 the
    // last parts decide, 9 against 10, and the window opens; an equal or newer app sees nothing.
    if (*order < 0 && GameManager::THIS) GameManager::THIS->VersionCheck_OnOff("On", game_ver);
}

Platform::Routine QELManager::QEL_UserCreate() {
    // Read once and kept over the wait, so the name below is cut from the same identity that was
    // sent.
    std::string identity = QELIdentity();
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", identity}};
    co_await QELPost("games/PZ/PZ_UserCreate_I.asp", std::move(form), exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    // The row's `result` tells nothing the game acts on; a reply in the backend's form is enough.
    if (!exchange.Reply("QEL_UserCreate").ok()) co_return;
    // An identity ending in "7Q2XK" gives the name "U7Q2XK". With any other length the stored name
    // stays as it is, and substr is never asked for a position past the end.
    if (identity.size() == IdentityLength) {
        Core::Write(Core::PreferenceKeys::MyName, "U" + identity.substr(18, 5));
        PlayerPrefs::Save();
    }
}

// The `result` of the first row picks the path: "id update" restores the save from the backend,
// "ok" and "gg_id update" let the title screen go on at once, and any other text does nothing.
Platform::Routine QELManager::QEL_UserCheckAndProcess2(std::string _gUserID, std::string _gUserName) {
    // Once the preference UserNameChange is 1, the name from the game services is withheld and an
    // empty one is sent.
    const std::string name =
        Core::Read(Core::PreferenceKeys::UserNameChange) == 1 ? std::string() : _gUserName;
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}, {"gg_id", _gUserID}, {"name", name}};
    co_await QELPost("games/PZ/PZ_UserCheck2_SU.asp", std::move(form), exchange);
    if (exchange.failed()) {
        // A backend that cannot be reached must not hold the player at the title screen.
        LetTitleScreenGoOn();
        exchange.LogDbError();
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserCheckAndProcess2");
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    const std::string result = reply.Text(0, "result");
    if (!reply.Check("QEL_UserCheckAndProcess2")) co_return;
    if (result == "id update") {
        // Written and saved before the restores start, so these two values do not depend on how
        // the restores end.
        Core::Write(Core::PreferenceKeys::Lifes, 5);
        Core::Write(Core::PreferenceKeys::Lauched, 1);
        PlayerPrefs::Save();
        if (!Instance) co_return;
        // The four restores run side by side on the manager, not on the caller, so they go on if
        // the caller leaves. Their replies may come in any order; the "L" one lets the title
        // screen go on.
        for (const char* kind : {"G", "I", "S", "L"})
            Instance->StartCoroutine(Instance->QEL_UserInfoRestore(kind));
    } else if (result == "ok" || result == "gg_id update") {
        LetTitleScreenGoOn();
    }
}

// Turns the rows of one kind into key and value pairs and writes them in a second step, so a reply
// that breaks halfway leaves the save as it was.
Platform::Routine QELManager::QEL_UserInfoRestore(std::string _kind) {
    const std::string operation = "QEL_UserInfoRestore " + _kind;
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}, {"kind", _kind}};
    co_await QELPost("games/PZ/PZ_UserInfoRestore_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    QELReply reply = exchange.Reply(operation);
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    // Every row is read before any is applied.
    std::vector<std::pair<std::string, int>> writes;
    for (std::size_t row = 0; row < reply.RowCount(); ++row) {
        if (_kind == "G") {
            // Each row queues the same key, so with several rows the last one wins; the same holds
            // for the opened level below.
            writes.emplace_back("Gems", reply.Int(row, "gold"));
        } else if (_kind == "I") {
            std::string item = reply.Text(row, "item_name");
            const int count = reply.Int(row, "item_count");
            // Stops before the name is judged; otherwise a field that could not be read would also
            // be reported as an unknown boost.
            if (!reply.ok()) break;
            if (IsBoostKey(item))
                writes.emplace_back(std::move(item), count);
            else
                Platform::Debug::LogWarning(operation + ": \"" + item + "\" is no boost; skipped");
        } else if (_kind == "S") {
            writes.emplace_back(std::string(Core::PreferenceKeys::OpenLevel.name),
                                reply.Int(row, "level_id"));
        } else if (_kind == "L") {
            // One row queues two writes: level 7 with 3 stars and a score of 12000 puts 3 under
            // the stars key of level 7 and 12000 under its score key.
            const int level = reply.Int(row, "level_id");
            writes.emplace_back(Core::LevelStarsKey(level), reply.Int(row, "level_star"));
            writes.emplace_back(Core::LevelScoreKey(level), reply.Int(row, "level_score"));
        }
    }
    // One bad field in any row drops the whole batch, including the rows read before it.
    if (!reply.Check(operation)) co_return;
    for (const auto& [key, value] : writes) PlayerPrefs::SetInt(key, value);
    // The title screen is released only after the stars and scores have been written.
    if (_kind == "L") LetTitleScreenGoOn();
    PlayerPrefs::Save();
}

Platform::Routine QELManager::QEL_UserBlackListCheck() {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}, {"gg_id", "Nothing"}};
    co_await QELPost("games/PZ/PZ_UserBlackList_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserBlackListCheck");
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    const std::string result = reply.Text(0, "result");
    // Check runs first so that a faulty reply is logged whatever the text holds. `Instance` is
    // tested because the manager may have gone during the wait. Any result other than "BlackList"
    // leaves the mark as it was.
    if (reply.Check("QEL_UserBlackListCheck") && result == "BlackList" && Instance)
        Instance->_blackListUser = "Y";
}

Platform::Routine QELManager::QEL_UserLevelInfo(std::string your_id) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", your_id}};
    co_await QELPost("games/PZ/PZ_UserLevelInfo_S.asp", std::move(form), exchange);
    // The level ranks are decoration: a failed request is not even logged.
    if (exchange.failed()) co_return;
    QELReply reply = exchange.Reply("QEL_UserLevelInfo");
    std::vector<std::pair<int, int>> ranks;
    // The loop ends at the first field that cannot be read; the check after it then logs the fault
    // and keeps the ranks already held.
    for (std::size_t row = 0; reply.ok() && row < reply.RowCount(); ++row) {
        const int level = reply.Int(row, "level_id");
        // Star and score are read only to be verified: a row without them makes the reply faulty,
        // though just the rank is kept.
        reply.Int(row, "level_star");
        reply.Int(row, "level_score");
        ranks.emplace_back(level, reply.Int(row, "level_rank"));
    }
    if (!reply.Check("QEL_UserLevelInfo")) co_return;
    // Merges into the map: a level the reply does not mention keeps its earlier rank.
    for (const auto& [level, rank] : ranks) myLevelRank[level] = rank;
}

Platform::Routine QELManager::ServerCheckRepeat() {
    for (;;) {
        // Started, not awaited, so a slow backend cannot stall the loop. A reply that takes longer
        // than the settle time is stored all the same, but counts only from the next evaluation.
        StartCoroutine(QEL_ServerCheck_S());
        co_await Platform::WaitForSecondsRealtime(ServerCheckSettleSeconds);
        EvaluateServerCheck();
        co_await Platform::WaitForSecondsRealtime(ServerCheckPeriodSeconds);
    }
}

// Fetches the maintenance window and stores it for EvaluateServerCheck. On any failure the dates
// stored earlier remain and go on being evaluated.
Platform::Routine QELManager::QEL_ServerCheck_S() {
    QELExchange exchange;
    co_await QELGet("games/PZ/PZ_ServerCheck_S.asp", exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_ServerCheck_S");
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    const std::string startText = reply.Text(0, "isc_start_datetime");
    const std::string endText = reply.Text(0, "isc_end_datetime");
    const std::string serverText = reply.Text(0, "server_datetime");
    if (!reply.Check("QEL_ServerCheck_S")) co_return;
    const std::optional<DateTime> start = DateTime::Parse(startText);
    const std::optional<DateTime> end = DateTime::Parse(endText);
    const std::optional<DateTime> server = DateTime::Parse(serverText);
    if (!start || !end || !server) {
        Platform::Debug::LogError("QEL_ServerCheck_S: the reply is not applied: a date is unreadable (\"" +
                                  startText + "\", \"" + endText + "\", \"" + serverText + "\")");
        co_return;
    }
    // The backend's dates moved onto the device's clock, which the evaluation reads.
    const int64_t offset = Platform::DeviceClock::LocalSeconds() - server->seconds;
    // With the device at 10:05 and the server at 10:00 the offset is +300 seconds, so a window
    // from 11:00 to 12:00 is stored as 11:05 to 12:05 and opens at the right moment by the
    // device's clock.
    Core::Write(Core::PreferenceKeys::ServerCheckStartDate, DateTime{start->seconds + offset}.ToString());
    Core::Write(Core::PreferenceKeys::ServerCheckEndDate, DateTime{end->seconds + offset}.ToString());
}

void QELManager::EvaluateServerCheck() {
    const std::string startText = Core::Read(Core::PreferenceKeys::ServerCheckStartDate);
    const std::string endText = Core::Read(Core::PreferenceKeys::ServerCheckEndDate);
    // Without both dates or without a game manager there is nothing to decide, and a window
    // already on screen stays as it is.
    if (startText.empty() || endText.empty() || !GameManager::THIS) return;
    const std::optional<DateTime> start = DateTime::Parse(startText);
    const std::optional<DateTime> end = DateTime::Parse(endText);
    if (!start || !end) return;
    const DateTime now{Platform::DeviceClock::LocalSeconds()};
    // Both ends belong to the window: it is still open in the very second of the end date.
    const bool open = *start <= now && *end >= now;
    GameManager& manager = *GameManager::THIS;
    // The scene is held in a local because `scene` is only a view of its name.
    const Platform::Scene active = Platform::SceneManager::GetActiveScene();
    const std::string_view scene = active.name;
    // Each scene has its own window. The Shown tests make this act on a change only, so a window
    // already open is not opened again every cycle. In other scenes nothing happens.
    if (scene == "main") {
        if (open && !manager.IntroServerCheckShown())
            manager.IntroServerCheck_OnOff("On", startText, endText);
        if (!open && manager.IntroServerCheckShown()) manager.IntroServerCheck_OnOff("Off", "0", "0");
    } else if (scene == "game") {
        if (open && !manager.InGameServerCheckShown())
            manager.InGameServerCheck_OnOff("On", startText, endText);
        if (!open && manager.InGameServerCheckShown()) manager.InGameServerCheck_OnOff("Off", "0", "0");
    }
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered = Platform::StaticResets::Add("QELManager", [] {
    // `_blackListUser` needs no reset here, as it belongs to the instance and goes with it.
    QELManager::Instance = {};
    QELManager::HTTP_IP_VerCheck.clear();
    QELManager::_gameVer.clear();
    QELManager::myLevelRank.clear();
});

}  // namespace

}  // namespace Brisvale::Scripts::QEL
