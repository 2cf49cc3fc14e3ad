// The asynchronous HTTP client: form POSTs and GETs on libcurl's multi interface, collected once a frame.
#include "platform/http_client.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <curl/curl.h>

#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/http_transfer_thread.h"

namespace Brisvale::Platform {

namespace {

constexpr const char* AbortedText = "aborted";
constexpr long MaxRedirects = 8;
constexpr float MaxTimeoutSeconds = 24.0f * 60.0f * 60.0f;
// A configured or redirected address never reaches files or other schemes.
constexpr const char* AllowedProtocols = "http,https";

bool CurlReady() {
    // Initialised once for the process and never cleaned up: process exit does that, and no static
    // destruction order can then pull libcurl from under a client that is still alive.
    static const bool ready = [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK)
            Debug::LogError(std::string("HTTP: libcurl failed to initialise: ") + curl_easy_strerror(code));
        return code == CURLE_OK;
    }();
    return ready;
}

long TimeoutMs(float seconds) {
    return seconds > 0.0f ? static_cast<long>(std::min(seconds, MaxTimeoutSeconds) * 1000.0f) : 0;
}

struct StatusReason {
    long code;
    const char* text;
};

constexpr std::array<StatusReason, 46> StatusReasons{{
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Payload Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {418, "I'm a teapot"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Entity"},
    {423, "Locked"},
    {424, "Failed Dependency"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"},
    {507, "Insufficient Storage"},
    {508, "Loop Detected"},
    {511, "Network Authentication Required"},
}};

// The status line as an HTTP/1.1 server words it, whatever protocol carried the reply (HTTP/2 has
// no reason phrase), so the text a caller logs does not depend on the server.
std::string StatusLine(long code) {
    std::string text = "HTTP/1.1 " + std::to_string(code);
    const auto found = std::find_if(StatusReasons.begin(), StatusReasons.end(),
                                    [code](const StatusReason& reason) { return reason.code == code; });
    if (found != StatusReasons.end()) text.append(" ").append(found->text);
    return text;
}

// Redirects with a Location are followed, so a final 3xx is one that could not be: it carries no
// usable reply and must not pass for a success.
std::string StatusError(long code) {
    if (code >= 300 && code < 400) return StatusLine(code) + " without a Location to follow";
    if (code >= 400) return StatusLine(code);
    return {};
}

bool AppendEscaped(CURL* easy, const std::string& raw, std::string& out) {
    char* escaped = curl_easy_escape(easy, raw.data(), static_cast<int>(raw.size()));
    if (!escaped) return false;
    out += escaped;
    curl_free(escaped);
    return true;
}

bool EncodeForm(CURL* easy, const HttpClient::FormFields& fields, std::string& out) {
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        if (!AppendEscaped(easy, name, out)) return false;
        out += '=';
        if (!AppendEscaped(easy, value, out)) return false;
    }
    return true;
}

}  // namespace

struct HttpClient::Impl {
    struct Active {
        uint64_t id;
        std::shared_ptr<HttpRequest> request;
    };

    // Main thread only: the requests not yet finished, in start order.
    std::vector<Active> active;
    uint64_t nextId = 1;
    long timeoutMs = TimeoutMs(DefaultTimeoutSeconds);
    // Declared last so it stops before the rest goes.
    std::unique_ptr<HttpTransferThread> network;
};

HttpClient& HttpClient::Instance() {
    return Engine::Current().GetOrAddSystem<HttpClient>();
}

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {
    if (CurlReady()) impl->network = std::make_unique<HttpTransferThread>(MaxBodyBytes);
    if (!impl->network || !impl->network->ready())
        Debug::LogError("HTTP: no transfer handle; every request will fail");
}

HttpClient::~HttpClient() {
    impl->network.reset();
    for (auto& active : impl->active) active.request->Finish(0, AbortedText);
    impl->active.clear();
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    return Start(url, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const FormFields& formFields) {
    return Start(url, &formFields);
}

void HttpClient::SetTimeout(float seconds) {
    impl->timeoutMs = TimeoutMs(seconds);
}

std::size_t HttpClient::inFlight() const {
    return impl->active.size();
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const FormFields* formFields) {
    auto request = std::make_shared<HttpRequest>(url);
    const bool usable = impl->network && impl->network->ready();
    CURL* easy = usable ? curl_easy_init() : nullptr;
    if (!easy) {
        Debug::LogError("HTTP: cannot start a request to " + url);
        request->Finish(0, "HTTP client unavailable");
        return request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    // Refuses an announced oversized body before any of it arrives; the write callback catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    if (impl->timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, impl->timeoutMs);

    std::optional<std::string> formBody;
    if (formFields) {
        formBody.emplace();
        if (!EncodeForm(easy, *formFields, *formBody)) {
            curl_easy_cleanup(easy);
            Debug::LogError("HTTP: cannot encode the form for " + url);
            request->Finish(0, "Form encoding failed");
            return request;
        }
    }
    const uint64_t id = impl->nextId++;
    request->owner = this;
    impl->active.push_back({id, request});
    impl->network->Add(id, easy, std::move(formBody));
    return request;
}

void HttpClient::Pump() {
    if (!impl->network) return;
    for (HttpTransferResult& result : impl->network->TakeFinished()) {
        const auto found =
            std::find_if(impl->active.begin(), impl->active.end(),
                         [&result](const Impl::Active& active) { return active.id == result.id; });
        // An aborted request has already finished.
        if (found == impl->active.end()) continue;
        const std::shared_ptr<HttpRequest> request = std::move(found->request);
        impl->active.erase(found);
        request->body = std::move(result.body);
        std::string error =
            result.transportError.empty() ? StatusError(result.status) : std::move(result.transportError);
        request->Finish(result.status, std::move(error));
    }
}

void HttpClient::Abort(HttpRequest& request) {
    const auto found =
        std::find_if(impl->active.begin(), impl->active.end(),
                     [&request](const Impl::Active& active) { return active.request.get() == &request; });
    if (found == impl->active.end()) return;
    const std::shared_ptr<HttpRequest> keep = std::move(found->request);
    impl->network->Cancel(found->id);
    impl->active.erase(found);
    keep->Finish(0, AbortedText);
}

}  // namespace Brisvale::Platform
