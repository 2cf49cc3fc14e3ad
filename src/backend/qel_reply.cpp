// A backend reply: the rows of its "UserInfo" array, read value by value, the first fault kept.
#include "backend/qel_reply.h"

#include "platform/debug_log.h"

namespace Brisvale::Scripts::QEL {

// Failures come back inside the reply rather than as an exception or a null. `rows` is filled in
// last, after both checks, so a body that fails either of them leaves it at its default.
QELReply QELReply::Parse(std::string_view body) {
    QELReply reply;
    const Platform::JsonNode document = Platform::JsonNode::Parse(body);
    if (!document.IsValid()) {
        reply.Fault("not JSON (" + document.Error() + ")");
        return reply;
    }
    const Platform::JsonNode rows = document.Member("UserInfo");
    if (!rows.IsArray()) {
        reply.Fault("no UserInfo array");
        return reply;
    }
    reply.rows = rows;
    return reply;
}

bool QELReply::Check(std::string_view operation) {
    if (ok()) return true;
    // The flag lets a handler call Check more than once for one reply and still write a single log
    // line. The return value stays false on each of those calls.
    if (!faultLogged)
        Platform::Debug::LogError(std::string(operation) + ": the reply is not applied: " + fault);
    faultLogged = true;
    return false;
}

std::string QELReply::Text(std::size_t row, std::string_view key) {
    const Platform::JsonNode value = Value(row, key);
    return value.IsValid() ? value.AsText() : std::string();
}

int QELReply::Int(std::size_t row, std::string_view key) {
    const Platform::JsonNode value = Value(row, key);
    // Value has already recorded the missing row or key, so returning here avoids reading a node
    // that is not there.
    if (!value.IsValid()) return 0;
    const std::optional<int> number = value.ToInt();
    if (!number)
        Fault("row " + std::to_string(row) + " " + std::string(key) + " \"" + value.AsText() +
              "\" is not a whole number");
    return number.value_or(0);
}

Platform::JsonNode QELReply::Value(std::size_t row, std::string_view key) {
    const Platform::JsonNode value = rows.Element(row).Member(key);
    if (!value.IsValid()) Fault("row " + std::to_string(row) + " has no " + std::string(key));
    return value;
}

void QELReply::Fault(std::string text) {
    // Later faults are dropped, because ok() needs just one and the first is the one reported.
    if (fault.empty()) fault = std::move(text);
}

}  // namespace Brisvale::Scripts::QEL
