// A backend reply: the rows of its "UserInfo" array, read value by value, the first fault kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json_reader.h"

namespace Brisvale::Scripts::QEL {

// Handlers read every value they need first and apply only when the reply is still ok, so a fault in
// the last row never leaves the first rows applied.
class QELReply {
public:
    // A body that is not a JSON object holding a "UserInfo" array gives a faulty reply with no rows.
    static QELReply Parse(std::string_view body);

    bool ok() const { return fault.empty(); }
    // The first fault: what was wrong and where ("row 2 has no level_id").
    const std::string& error() const { return fault; }
    // ok(), with the fault logged once under the operation's name when there is one.
    bool Check(std::string_view operation);
    std::size_t RowCount() const { return rows.Count(); }

    // A missing row or key is a fault; "" is then returned.
    std::string Text(std::size_t row, std::string_view key);
    // The decimal text of a 32-bit integer (a JSON number or a string of digits); anything else is a
    // fault and 0 is returned.
    int Int(std::size_t row, std::string_view key);

private:
    Platform::JsonNode Value(std::size_t row, std::string_view key);
    void Fault(std::string text);

    Platform::JsonNode rows;
    std::string fault;
    bool faultLogged = false;
};

}  // namespace Brisvale::Scripts::QEL
