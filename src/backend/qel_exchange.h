// One request of the backend client and what came back: the transport every operation shares.
#pragma once

#include <string>
#include <string_view>

#include "backend/qel_reply.h"
#include "platform/http_client.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::QEL {

struct QELExchange {
    // The transport's error text; "" when a reply came.
    std::string error;
    std::string body;
    // No backend address is set: nothing was sent.
    bool offline = false;

    bool failed() const { return !error.empty(); }
    // Logs "DB Error : " and the error text; offline, an info line that nothing was sent.
    void LogDbError() const;
    // Parses the body; a faulty reply is logged once, naming `operation`, and comes back not ok.
    QELReply Reply(std::string_view operation) const;
};

// Posts the fields, in order, to `script` under the base URL and waits; offline it fails at once.
Platform::Routine QELPost(std::string script, Platform::HttpClient::FormFields form, QELExchange& out);
// A plain GET of `script` under the base URL.
Platform::Routine QELGet(std::string script, QELExchange& out);

// A request whose reply tells the game nothing: sent, waited for, a failure logged when `logFailure`.
Platform::Routine QELSendUnread(std::string script, Platform::HttpClient::FormFields form, bool logFailure);

// The device identity ("Phone_id_real"), sent as `id`.
std::string QELIdentity();
// A mission level is being played while "MissionLevel" is not empty.
bool QELMissionLevelPlaying();
// `normalScript`, or while a mission level is played `missionScript` with the field `level_kind` (the
// mission's kind) added to `form`.
std::string QELLevelScript(std::string normalScript, std::string missionScript,
                           Platform::HttpClient::FormFields& form);

}  // namespace Brisvale::Scripts::QEL
