// The HTTP client's network thread: runs libcurl's multi interface so no frame waits on the network.
#include "platform/http_transfer_thread.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include <curl/curl.h>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

// The poll sleeps at most this long when nothing moves; a wake-up call cuts it short.
constexpr int IdlePollMs = 1000;
// Transfers beyond this to one host wait for a connection to come free and reuse it. A server with a
// thread per connection keeps a thread on every kept-alive connection, so a burst on fresh
// connections (the four restores side by side) can otherwise wait for an idle one to time out.
constexpr long MaxConnectionsPerHost = 2;

std::string BodyLimitText(std::size_t maxBodyBytes) {
    return "Reply body larger than " + std::to_string(maxBodyBytes) + " bytes";
}

}  // namespace

struct HttpTransferThread::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    // libcurl reads the form in place until the transfer ends.
    std::optional<std::string> formBody;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool overLimit = false;

    static std::size_t Append(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
            transfer.overLimit = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        transfer.body.append(data, bytes);
        return bytes;
    }
};

struct HttpTransferThread::Shared {
    std::size_t maxBodyBytes = 0;
    CURLM* multi = nullptr;

    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> queued;
    std::vector<uint64_t> cancelled;
    std::vector<HttpTransferResult> finished;
    bool stopping = false;

    // The network thread's own: in start order, each Transfer at one address (libcurl points at it).
    std::vector<std::unique_ptr<Transfer>> running;
    std::thread thread;
};

HttpTransferThread::HttpTransferThread(std::size_t maxBodyBytes) : shared(std::make_unique<Shared>()) {
    shared->maxBodyBytes = maxBodyBytes;
    shared->multi = curl_multi_init();
    if (shared->multi) curl_multi_setopt(shared->multi, CURLMOPT_MAX_HOST_CONNECTIONS, MaxConnectionsPerHost);
}

HttpTransferThread::~HttpTransferThread() {
    if (shared->thread.joinable()) {
        {
            std::lock_guard lock(shared->mutex);
            shared->stopping = true;
        }
        curl_multi_wakeup(shared->multi);
        shared->thread.join();
    }
    for (auto& transfer : shared->running) {
        curl_multi_remove_handle(shared->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    for (auto& transfer : shared->queued) curl_easy_cleanup(transfer->easy);
    if (shared->multi) curl_multi_cleanup(shared->multi);
}

bool HttpTransferThread::ready() const {
    return shared->multi != nullptr;
}

void HttpTransferThread::Add(uint64_t id, void* easyHandle, std::optional<std::string> formBody) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->easy = static_cast<CURL*>(easyHandle);
    transfer->formBody = std::move(formBody);
    transfer->maxBodyBytes = shared->maxBodyBytes;
    {
        std::lock_guard lock(shared->mutex);
        shared->queued.push_back(std::move(transfer));
        if (!shared->thread.joinable()) shared->thread = std::thread([this] { Run(); });
    }
    curl_multi_wakeup(shared->multi);
}

void HttpTransferThread::Cancel(uint64_t id) {
    {
        std::lock_guard lock(shared->mutex);
        shared->cancelled.push_back(id);
    }
    curl_multi_wakeup(shared->multi);
}

std::vector<HttpTransferResult> HttpTransferThread::TakeFinished() {
    std::lock_guard lock(shared->mutex);
    return std::exchange(shared->finished, {});
}

void HttpTransferThread::Run() {
    for (;;) {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stopping) return;
        }
        AdoptQueued();
        int stillRunning = 0;
        const CURLMcode performed = curl_multi_perform(shared->multi, &stillRunning);
        if (performed != CURLM_OK) Debug::LogError(std::string("HTTP: ") + curl_multi_strerror(performed));
        int messages = 0;
        while (CURLMsg* message = curl_multi_info_read(shared->multi, &messages)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with its handle, so take what is needed before finishing.
            const CURLcode result = message->data.result;
            char* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            Finish(*reinterpret_cast<Transfer*>(owner), result);
        }
        curl_multi_poll(shared->multi, nullptr, 0, IdlePollMs, nullptr);
    }
}

void HttpTransferThread::AdoptQueued() {
    std::vector<std::unique_ptr<Transfer>> queued;
    std::vector<uint64_t> cancelled;
    {
        std::lock_guard lock(shared->mutex);
        queued = std::exchange(shared->queued, {});
        cancelled = std::exchange(shared->cancelled, {});
    }
    for (auto& transfer : queued) {
        CURL* easy = transfer->easy;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        if (transfer->formBody) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->formBody->size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->formBody->c_str());
        }
        const CURLMcode added = curl_multi_add_handle(shared->multi, easy);
        if (added != CURLM_OK) {
            HttpTransferResult failed{transfer->id, 0, curl_multi_strerror(added), {}};
            curl_easy_cleanup(easy);
            std::lock_guard lock(shared->mutex);
            shared->finished.push_back(std::move(failed));
            continue;
        }
        shared->running.push_back(std::move(transfer));
    }
    for (const uint64_t id : cancelled) {
        const auto found = std::find_if(shared->running.begin(), shared->running.end(),
                                        [id](const auto& transfer) { return transfer->id == id; });
        if (found == shared->running.end()) continue;
        curl_multi_remove_handle(shared->multi, (*found)->easy);
        curl_easy_cleanup((*found)->easy);
        shared->running.erase(found);
    }
}

void HttpTransferThread::Finish(Transfer& transfer, int curlResult) {
    HttpTransferResult result;
    result.id = transfer.id;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (transfer.overLimit || curlResult == CURLE_FILESIZE_EXCEEDED) {
        result.transportError = BodyLimitText(transfer.maxBodyBytes);
    } else if (curlResult != CURLE_OK) {
        // A cut-off body is never handed on: a caller could apply half of it.
        result.transportError = curl_easy_strerror(static_cast<CURLcode>(curlResult));
    } else {
        result.body = std::move(transfer.body);
    }
    curl_multi_remove_handle(shared->multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    const Transfer* done = &transfer;
    std::erase_if(shared->running, [done](const auto& held) { return held.get() == done; });
    std::lock_guard lock(shared->mutex);
    shared->finished.push_back(std::move(result));
}

}  // namespace Brisvale::Platform
