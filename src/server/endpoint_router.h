// Registers the game's script paths on the HTTP server: method checks, write limits, storage errors.
#pragma once

#include <functional>
#include <set>
#include <string>

#include <httplib.h>

#include "server/reply.h"
#include "server/write_limiter.h"

namespace Brisvale::Server {

class EndpointRouter {
public:
    using Handler = std::function<void(const httplib::Request&, Reply&)>;
    enum class Access { Read, Write };

    EndpointRouter(httplib::Server& server, WriteLimiter& addressLimit, WriteLimiter& identityLimit)
        : server(server), addressLimit(addressLimit), identityLimit(identityLimit) {}

    // The other method on the same path answers 405.
    void Post(const std::string& path, Access access, Handler handler);
    void Get(const std::string& path, Handler handler);

    bool Knows(const std::string& path) const { return paths.contains(path); }

private:
    httplib::Server::Handler Wrap(Access access, Handler handler);

    httplib::Server& server;
    WriteLimiter& addressLimit;
    WriteLimiter& identityLimit;
    std::set<std::string> paths;
};

void Send(const Reply& reply, httplib::Response& response);

}  // namespace Brisvale::Server
