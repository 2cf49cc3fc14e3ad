// A backend that answers what the test scripts, misbehaving on demand, and records every request.
#include "support/scripted_backend.h"

namespace Brisvale::Testing {

namespace {

// Runs an httplib server on its own thread, so the client under test talks to a real local socket.
// Each request goes to Answer, which records it, looks up the reply scripted for its path and acts
// out that reply's fault. Tests script and read while server threads answer, so the replies, the
// requests and the stopped flag are shared under one mutex.
constexpr auto StartLimit = std::chrono::seconds(10);

std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // "a=1&b" gives {"a", "1"} and {"b", ""}: without '=' the whole pair is the name. The true
        // argument turns '+' into a space.
        fields.emplace_back(
            httplib::detail::decode_url(pair.substr(0, equals), true),
            equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), true));
        start = end + 1;
    }
    return fields;
}

}  // namespace

ScriptedBackend::ScriptedBackend() {
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    };
    server.Get(".*", answer);
    server.Post(".*", answer);
    server.set_tcp_nodelay(true);
    port = server.bind_to_any_port("127.0.0.1");
    // Without a port no thread starts, listening() stays false and the destructor finds nothing to
    // join.
    if (port <= 0) return;
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the thread in accept for good.
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedBackend::~ScriptedBackend() {
    {
        std::lock_guard lock(mutex);
        stopped = true;
    }
    // Wakes Late replies before the join below, which would otherwise wait out their delay. The
    // flag is set under the mutex so that no waiter misses it.
    stopping.notify_all();
    server.stop();
    if (thread.joinable()) thread.join();
}

std::string ScriptedBackend::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void ScriptedBackend::Script(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex);
    replies[path] = std::move(reply);
}

std::vector<ScriptedBackend::Request> ScriptedBackend::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

std::vector<ScriptedBackend::Request> ScriptedBackend::RequestsTo(const std::string& path) const {
    std::vector<Request> matching;
    // Requests() returns a copy, so its elements can be moved out without the lock.
    for (Request& request : Requests())
        if (request.path == path) matching.push_back(std::move(request));
    return matching;
}

void ScriptedBackend::Answer(const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.path.substr(1);
    Reply reply;
    {
        std::unique_lock lock(mutex);
        // Recorded before any delay, so a test can see a Late request whose reply is still
        // pending.
        requests.push_back({request.method, path, DecodeForm(request.body)});
        if (const auto found = replies.find(path); found != replies.end()) reply = found->second;
        // The wait releases the mutex, so other requests and the test's own calls go on meanwhile.
        if (reply.fault == Fault::Late) stopping.wait_for(lock, delay, [this] { return stopped; });
    }
    response.status = reply.status;
    if (reply.fault != Fault::CutBody) {
        response.set_content(reply.body, "application/json");
        return;
    }
    const std::string half = reply.body.substr(0, reply.body.size() / 2);
    // Announces the full length but sends half: 5 of 10 bytes, then false makes httplib drop the
    // connection. The half is captured by value because the provider runs after Answer has
    // returned.
    response.set_content_provider(reply.body.size(), "application/json",
                                  [half](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(half.data(), half.size());
                                      return false;
                                  });
}

}  // namespace Brisvale::Testing
