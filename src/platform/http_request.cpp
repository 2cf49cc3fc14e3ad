// One HTTP request in flight or finished: completion, error text, status and body, read by routines.
#include "platform/http_request.h"

#include "platform/http_client.h"

namespace Brisvale::Platform {

void HttpRequest::Abort() {
    if (owner) owner->Abort(*this);
}

void HttpRequest::Finish(long code, std::string errorMessage) {
    statusCode = code;
    errorText = std::move(errorMessage);
    done = true;
    owner = nullptr;
}

}  // namespace Brisvale::Platform
