// A backend that answers what the test scripts, misbehaving on demand, and records every request.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace Brisvale::Testing {

// Listens on 127.0.0.1 only; every path answers the scripted reply for it, or `{"UserInfo":[]}`.
class ScriptedBackend {
public:
    enum class Fault {
        None,
        // The reply comes only after `delay`: later than the client's time-out in the tests.
        Late,
        // The body is cut off halfway and the connection dropped.
        CutBody,
    };
    struct Reply {
        std::string body = R"({"UserInfo":[]})";
        int status = 200;
        Fault fault = Fault::None;
    };
    struct Request {
        std::string method;
        std::string path;
        // Decoded, in the order of the body.
        std::vector<std::pair<std::string, std::string>> form;
    };

    ScriptedBackend();
    ~ScriptedBackend();
    ScriptedBackend(const ScriptedBackend&) = delete;
    ScriptedBackend& operator=(const ScriptedBackend&) = delete;

    // The base URL the game is given ("http://127.0.0.1:PORT/").
    std::string BaseUrl() const;
    bool listening() const { return port > 0; }

    // `path` without the leading slash ("games/PZ/PZ_UserCreate_I.asp").
    void Script(const std::string& path, Reply reply);
    void Script(const std::string& path, std::string body) { Script(path, Reply{std::move(body)}); }
    std::vector<Request> Requests() const;
    // Requests to `path`, in arrival order.
    std::vector<Request> RequestsTo(const std::string& path) const;

    // How long a Late reply waits (stopping the server cuts it short).
    std::chrono::milliseconds delay{1500};

private:
    void Answer(const httplib::Request& request, httplib::Response& response);

    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, Reply> replies;
    std::vector<Request> requests;
};

}  // namespace Brisvale::Testing
