// One request of the backend client and what came back: the transport every operation shares.
#include "backend/qel_exchange.h"

#include "backend/qel_manager.h"
#include "core/preference_keys.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"

namespace Brisvale::Scripts::QEL {

namespace {

// Goes into `out.error` when there is no address, so an offline exchange counts as failed and
// every caller takes its error path without a request.
constexpr const char* OfflineText = "no backend address; playing offline";

// A null `form` selects a GET, anything else a POST. `form` and `out` are borrowed across the
// wait: QELPost keeps the fields in its own coroutine frame, and whoever awaits must keep `out`
// alive until the routine ends.
Platform::Routine Exchange(std::string script, const Platform::HttpClient::FormFields* form,
                           QELExchange& out) {
    if (QELManager::HTTP_IP_VerCheck.empty()) {
        out.error = OfflineText;
        out.offline = true;
        co_return;
    }
    const std::string url = QELManager::HTTP_IP_VerCheck + script;
    auto request =
        form ? Platform::HttpClient::Instance().Post(url, *form) : Platform::HttpClient::Instance().Get(url);
    co_await Platform::WaitUntil([&request] { return request->isDone(); });
    out.error = request->error();
    out.body = request->text();
}

}  // namespace

void QELExchange::LogDbError() const {
    // Without an address the game plays offline by choice; only a backend that fails is an error.
    if (offline)
        Platform::Debug::Log("Backend: not sent; " + error);
    else
        Platform::Debug::LogError("DB Error : " + error);
}

// The check here covers the parse only. Callers read their fields and then call Check again,
// because a field that cannot be read turns the reply not ok afterwards.
QELReply QELExchange::Reply(std::string_view operation) const {
    QELReply reply = QELReply::Parse(body);
    reply.Check(operation);
    return reply;
}

Platform::Routine QELPost(std::string script, Platform::HttpClient::FormFields form, QELExchange& out) {
    co_await Exchange(std::move(script), &form, out);
}

Platform::Routine QELGet(std::string script, QELExchange& out) {
    co_await Exchange(std::move(script), nullptr, out);
}

// The body is never parsed, so only a transport failure can be noticed here.
Platform::Routine QELSendUnread(std::string script, Platform::HttpClient::FormFields form, bool logFailure) {
    QELExchange exchange;
    co_await QELPost(std::move(script), std::move(form), exchange);
    if (exchange.failed() && logFailure) exchange.LogDbError();
}

std::string QELIdentity() {
    return Core::Read(Core::PreferenceKeys::PhoneIdReal);
}

bool QELMissionLevelPlaying() {
    return !Core::Read(Core::PreferenceKeys::MissionLevel).empty();
}

// Call it before `form` is moved into QELPost, since the mission branch appends to it. With
// "MissionLevel" empty, the form stays untouched.
std::string QELLevelScript(std::string normalScript, std::string missionScript,
                           Platform::HttpClient::FormFields& form) {
    if (!QELMissionLevelPlaying()) return normalScript;
    form.emplace_back("level_kind", Core::Read(Core::PreferenceKeys::MissionLevel));
    return missionScript;
}

}  // namespace Brisvale::Scripts::QEL
