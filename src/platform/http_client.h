// The asynchronous HTTP client: form POSTs and GETs on libcurl's multi interface, collected once a frame.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine_system.h"
#include "platform/http_request.h"

namespace Brisvale::Platform {

// Never blocks the frame: Get and Post only hand a transfer to the client's network thread, which does
// every piece of network work (name look-up, connect, TLS set-up and handshake, sending, receiving);
// Pump only hands the finished replies to their requests. The interface is main thread only. As an
// engine system it pumps in PreUpdate, so a routine that awaits
// `WaitUntil([&request] { return request->isDone(); })` sees the reply in the first frame after it
// arrived. (Capture the request by reference: GCC 12 destroys the by-value captures of a temporary
// awaitable twice.)
class HttpClient : public IEngineSystem {
public:
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    // A reply body beyond this ends its request with an error: the backend's largest reply is a few
    // kilobytes, and a runaway or hostile server must not grow the game without bound.
    static constexpr std::size_t MaxBodyBytes = 1024 * 1024;
    // A server that never answers cannot hold a request longer than this.
    static constexpr float DefaultTimeoutSeconds = 15.0f;

    // The client of the current engine, made and registered on first use (one per engine).
    static HttpClient& Instance();

    HttpClient();
    // Transfers still in flight end here; their requests report "aborted".
    ~HttpClient() override;

    std::shared_ptr<HttpRequest> Get(const std::string& url);
    // Body application/x-www-form-urlencoded: the fields in the given order, names and values
    // percent-encoded; an empty list sends an empty body.
    std::shared_ptr<HttpRequest> Post(const std::string& url, const FormFields& formFields);

    void Pump();
    void PreUpdate() override { Pump(); }

    // Seconds a request started after this call may take in total (up to a day); 0 or less means no
    // limit. DefaultTimeoutSeconds until set.
    void SetTimeout(float seconds);
    // Requests started and not yet finished as seen by the main thread.
    std::size_t inFlight() const;

private:
    friend class HttpRequest;
    struct Transfer;
    struct Impl;

    std::shared_ptr<HttpRequest> Start(const std::string& url, const FormFields* formFields);
    void Abort(HttpRequest& request);

    std::unique_ptr<Impl> impl;
};

}  // namespace Brisvale::Platform
