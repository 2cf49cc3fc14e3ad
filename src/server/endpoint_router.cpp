// Every handler runs inside the same guard: limits before it, storage failures turned into a 503.
#include "server/endpoint_router.h"

#include "server/server_log.h"
#include "server/sql_connection.h"

namespace Brisvale::Server {

// Turns registrations into guarded httplib routes and their results into responses. A request for
// a registered path runs through the function Wrap built, which may refuse it for the write
// limits, otherwise lets the handler fill a Reply, and ends in this function, so refusals carry
// the same headers as successes. The routes keep a pointer to the router and use its limiter
// references, so both must outlive the server's request handling.
void Send(const Reply& reply, httplib::Response& response) {
    response.status = reply.status;
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Cache-Control", "no-store");
    response.set_content(reply.Body(),
                         reply.plainText ? "text/plain; charset=utf-8" : "application/json; charset=utf-8");
}

httplib::Server::Handler EndpointRouter::Wrap(Access access, Handler handler) {
    return [this, access, handler = std::move(handler)](const httplib::Request& request,
                                                        httplib::Response& response) {
        Reply reply;
        if (access == Access::Write) {
            const std::string identity = request.get_param_value("id");
            // An address over its limit is refused before the identity limiter is asked. An id
            // that is not 23 digits counts against the address alone, so arbitrary text never
            // becomes a key in identityLimit.
            if (!addressLimit.Allow(request.remote_addr) ||
                (IsIdentity(identity) && !identityLimit.Allow(identity))) {
                reply.Refuse(429, "Error_Busy");
                Send(reply, response);
                return;
            }
        }
        try {
            handler(request, reply);
        } catch (const StorageError& error) {
            ServerLog::Error("storage failure on " + request.path + ": " + error.what());
            // Discards whatever the handler had put in the reply before storage failed, so no
            // half-built answer goes out with the 503.
            reply = Reply{};
            reply.Refuse(503, "Error_Storage");
        }
        Send(reply, response);
    };
}

namespace {

void RefuseMethod(const httplib::Request&, httplib::Response& response) {
    Reply reply;
    reply.Refuse(405, "Error_Method");
    Send(reply, response);
}

}  // namespace

void EndpointRouter::Post(const std::string& path, Access access, Handler handler) {
    paths.insert(path);
    server.Post(path, Wrap(access, std::move(handler)));
    // Without these routes httplib would find no match for the wrong method and answer 404.
    server.Get(path, RefuseMethod);
    server.Put(path, RefuseMethod);
    server.Delete(path, RefuseMethod);
    server.Patch(path, RefuseMethod);
}

void EndpointRouter::Get(const std::string& path, Handler handler) {
    paths.insert(path);
    server.Get(path, Wrap(Access::Read, std::move(handler)));
    server.Post(path, RefuseMethod);
    server.Put(path, RefuseMethod);
    server.Delete(path, RefuseMethod);
    server.Patch(path, RefuseMethod);
}

}  // namespace Brisvale::Server
