// The asynchronous HTTP client: form POSTs and GETs on libcurl's multi interface, pumped once a frame.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine_system.h"
#include "platform/http_request.h"

namespace Brisvale::Platform {

// Never blocks the frame: Get and Post only queue a transfer, Pump advances every transfer by what
// the sockets allow right now and completes the finished ones. Main thread only. As an engine system
// it pumps in PreUpdate, so a routine that awaits `WaitUntil([&request] { return request->isDone(); })`
// sees the reply in the first frame after it arrived. (Capture the request by reference: GCC 12
// destroys the by-value captures of a temporary awaitable twice.)
class HttpClient : public IEngineSystem {
public:
    using FormFields = std::vector<std::pair<std::string, std::string>>;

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

    // Seconds a request started after this call may take in total (up to a day); 0 (the default) or
    // less means no limit.
    void SetTimeout(float seconds);
    std::size_t inFlight() const;

private:
    friend class HttpRequest;
    struct Transfer;
    struct Impl;

    std::shared_ptr<HttpRequest> Start(const std::string& url, const FormFields* formFields);
    void Abort(HttpRequest& request);
    void Complete(Transfer& transfer, int curlResult);
    void Remove(Transfer& transfer);

    std::unique_ptr<Impl> impl;
};

}  // namespace Brisvale::Platform
