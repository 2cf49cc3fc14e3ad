// The asynchronous HTTP client: form POSTs and GETs on libcurl's multi interface, pumped once a frame.
#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>

#include "platform/debug_log.h"
#include "platform/engine.h"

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

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

struct StatusReason {
    long code;
    const char* text;
};

constexpr std::array<StatusReason, 39> ErrorReasons{{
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
std::string StatusError(long code) {
    std::string text = "HTTP/1.1 " + std::to_string(code);
    const auto found = std::find_if(ErrorReasons.begin(), ErrorReasons.end(),
                                    [code](const StatusReason& reason) { return reason.code == code; });
    if (found != ErrorReasons.end()) text.append(" ").append(found->text);
    return text;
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

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    // libcurl reads the body in place until the transfer ends.
    std::string formBody;
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    // In start order; each Transfer stays at one address because libcurl keeps a pointer to it.
    std::vector<std::unique_ptr<Transfer>> transfers;
    long timeoutMs = 0;
};

HttpClient& HttpClient::Instance() {
    return Engine::Current().GetOrAddSystem<HttpClient>();
}

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {
    if (CurlReady()) impl->multi = curl_multi_init();
    if (!impl->multi) Debug::LogError("HTTP: no transfer handle; every request will fail");
}

HttpClient::~HttpClient() {
    for (auto& transfer : impl->transfers) {
        curl_multi_remove_handle(impl->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->request->Finish(0, AbortedText);
    }
    impl->transfers.clear();
    if (impl->multi) curl_multi_cleanup(impl->multi);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    return Start(url, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const FormFields& formFields) {
    return Start(url, &formFields);
}

void HttpClient::SetTimeout(float seconds) {
    impl->timeoutMs = seconds > 0.0f ? static_cast<long>(std::min(seconds, MaxTimeoutSeconds) * 1000.0f) : 0;
}

std::size_t HttpClient::inFlight() const {
    return impl->transfers.size();
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const FormFields* formFields) {
    auto request = std::make_shared<HttpRequest>(url);
    CURL* easy = impl->multi ? curl_easy_init() : nullptr;
    if (!easy) {
        Debug::LogError("HTTP: cannot start a request to " + url);
        request->Finish(0, "HTTP client unavailable");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->request = request;

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->body);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    if (impl->timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, impl->timeoutMs);

    if (formFields) {
        if (!EncodeForm(easy, *formFields, transfer->formBody)) {
            curl_easy_cleanup(easy);
            Debug::LogError("HTTP: cannot encode the form for " + url);
            request->Finish(0, "Form encoding failed");
            return request;
        }
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->formBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->formBody.c_str());
    }

    const CURLMcode added = curl_multi_add_handle(impl->multi, easy);
    if (added != CURLM_OK) {
        curl_easy_cleanup(easy);
        Debug::LogError("HTTP: cannot queue a request to " + url + ": " + curl_multi_strerror(added));
        request->Finish(0, curl_multi_strerror(added));
        return request;
    }
    request->owner = this;
    impl->transfers.push_back(std::move(transfer));
    return request;
}

void HttpClient::Pump() {
    if (impl->transfers.empty()) return;
    int running = 0;
    const CURLMcode performed = curl_multi_perform(impl->multi, &running);
    if (performed != CURLM_OK) Debug::LogError(std::string("HTTP: ") + curl_multi_strerror(performed));

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with its handle, so take what is needed before completing.
        const CURLcode result = message->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        Complete(*reinterpret_cast<Transfer*>(owner), result);
    }
}

void HttpClient::Complete(Transfer& transfer, int curlResult) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (curlResult != CURLE_OK)
        error = curl_easy_strerror(static_cast<CURLcode>(curlResult));
    else if (status >= 400)
        error = StatusError(status);
    const std::shared_ptr<HttpRequest> request = transfer.request;
    Remove(transfer);
    request->Finish(status, std::move(error));
}

void HttpClient::Abort(HttpRequest& request) {
    const auto found =
        std::find_if(impl->transfers.begin(), impl->transfers.end(),
                     [&request](const auto& transfer) { return transfer->request.get() == &request; });
    if (found == impl->transfers.end()) return;
    const std::shared_ptr<HttpRequest> keep = (*found)->request;
    Remove(**found);
    keep->Finish(0, AbortedText);
}

void HttpClient::Remove(Transfer& transfer) {
    curl_multi_remove_handle(impl->multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    std::erase_if(impl->transfers, [&transfer](const auto& held) { return held.get() == &transfer; });
}

}  // namespace Brisvale::Platform
