// The HTTP client's network thread: runs libcurl's multi interface so no frame waits on the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisvale::Platform {

// What a finished transfer hands back to the main thread.
struct HttpTransferResult {
    uint64_t id = 0;
    long status = 0;
    // libcurl's message for a transport failure (or the body-limit text); empty when a response came.
    // libcurl's message for a transport failure, or the body-limit text; empty when a whole response
    // came. A failed transfer has no body.
    std::string transportError;
    std::string body;
};

// Owns the multi handle and every easy handle handed to it. The thread is started by the first Add and
// sleeps in the poll when nothing moves; Add, Cancel and TakeFinished may be called from one other
// thread (the main thread) at any time.
class HttpTransferThread {
public:
    explicit HttpTransferThread(std::size_t maxBodyBytes);
    // Stops the thread; transfers still running are dropped without a result.
    ~HttpTransferThread();
    HttpTransferThread(const HttpTransferThread&) = delete;
    HttpTransferThread& operator=(const HttpTransferThread&) = delete;

    bool ready() const;
    // Takes ownership of a configured easy handle (URL, protocols, time-out). `formBody` present makes
    // it a POST of that body.
    void Add(uint64_t id, void* easyHandle, std::optional<std::string> formBody);
    // The transfer ends without a result; an unknown or finished id is ignored.
    void Cancel(uint64_t id);
    // The transfers finished since the last call, in the order they finished.
    std::vector<HttpTransferResult> TakeFinished();

private:
    struct Transfer;
    struct Shared;

    void Run();
    void AdoptQueued();
    void Finish(Transfer& transfer, int curlResult);

    std::unique_ptr<Shared> shared;
};

}  // namespace Brisvale::Platform
