// The answer of one endpoint: the rows of {"UserInfo":[...]} (or a plain text body) and the status.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/form_reader.h"

namespace Brisvale::Server {

struct Reply {
    int status = 200;
    nlohmann::json rows = nlohmann::json::array();
    std::optional<std::string> plainText;

    void Add(nlohmann::json row) { rows.push_back(std::move(row)); }
    // A refused request: an error status and one row whose `result` names the refusal. `resultKey`
    // is the key the client reads for this endpoint's result text.
    void Refuse(int refusedStatus, std::string_view result, std::string_view resultKey = "result");
    // A form that failed its checks: 400, "Error_Input" and the field that failed.
    void RefuseForm(const FormReader& form, std::string_view resultKey = "result");

    std::string Body() const;
};

}  // namespace Brisvale::Server
