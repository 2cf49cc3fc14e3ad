// One HTTP request in flight or finished: completion, error text, status and body, read by routines.
#pragma once

#include <string>
#include <utility>

#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Created by HttpClient::Get/Post and filled in by HttpClient::Pump on the main thread; a routine
// holds it through a shared_ptr and awaits isDone().
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : requestUrl(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return requestUrl; }
    bool isDone() const { return done; }
    // Empty on success; the transport's message on failure (time-out, reset, a body above
    // HttpClient::MaxBodyBytes; no body is kept); "HTTP/1.1 <code> <reason>" for a status of 400 or
    // more, with " without a Location to follow" for a redirect that could not be followed (the body
    // is kept); "aborted" after Abort or when the client went away.
    const std::string& error() const { return errorText; }
    // The HTTP status, 0 while in flight or when no response arrived.
    long responseCode() const { return statusCode; }
    const std::string& text() const { return body; }

    // Stops the transfer; a finished request is left as it is.
    void Abort();

private:
    friend class HttpClient;

    void Finish(long code, std::string errorMessage);

    std::string requestUrl;
    std::string body;
    std::string errorText;
    long statusCode = 0;
    bool done = false;
    // The client still transferring this request; cleared when it finishes or the client is gone.
    HttpClient* owner = nullptr;
};

}  // namespace Brisvale::Platform
