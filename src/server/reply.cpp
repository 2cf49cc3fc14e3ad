// Reply bodies: names are stored as given and go out as JSON strings, never as markup.
#include "server/reply.h"

namespace Brisvale::Server {

void Reply::Refuse(int refusedStatus, std::string_view result, std::string_view resultKey) {
    status = refusedStatus;
    rows = nlohmann::json::array({{{std::string(resultKey), std::string(result)}}});
}

void Reply::RefuseForm(const FormReader& form, std::string_view resultKey) {
    Refuse(400, "Error_Input", resultKey);
    rows[0]["field"] = form.FailedField();
    rows[0]["reason"] = form.Reason();
}

std::string Reply::Body() const {
    if (plainText) return *plainText;
    return nlohmann::json{{"UserInfo", rows}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Brisvale::Server
