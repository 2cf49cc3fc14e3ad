// Wiring of the HTTP server: thread pool, body limit, error replies, health check and access log.
#include "server/backend_server.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "server/game_endpoints.h"
#include "server/schema_migrations.h"
#include "server/server_log.h"

namespace Brisvale::Server {

namespace {

// A whole second of writes is allowed at once above the steady rate, and at least ten.
double BurstFor(double perSecond) {
    return std::max(10.0, perSecond * 10);
}

// Set when a request reaches routing; the access log measures from here.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

}  // namespace

BackendServer::BackendServer(const ServeOptions& options)
    : options(options),
      addressLimit(options.addressWritesPerSecond, BurstFor(options.addressWritesPerSecond)),
      identityLimit(options.identityWritesPerSecond, BurstFor(options.identityWritesPerSecond)) {
    pool = ConnectionPool::Open(options.databaseUrl);
    {
        auto connection = pool->Acquire();
        SchemaMigrations::Apply(*connection);
    }
    stores = std::make_unique<BackendStores>(*pool);
    accessLog = std::make_unique<AccessLog>(options.accessLog);
    if (!accessLog->IsOpen()) throw std::runtime_error("cannot open the access log " + options.accessLog);
    if (options.tlsCert.empty()) {
        http = std::make_unique<httplib::Server>();
    } else {
        auto tls = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
        if (!tls->is_valid()) throw std::runtime_error("cannot load the TLS certificate or key");
        http = std::move(tls);
    }
    Configure();
}

BackendServer::~BackendServer() {
    Stop();
    if (maintenance.joinable()) maintenance.join();
}

void BackendServer::MaintainUntilStopped() {
    std::unique_lock lock(maintenanceMutex);
    while (!maintenanceWake.wait_for(lock, std::chrono::seconds(1), [this] { return stopping; })) {
        lock.unlock();
        try {
            auto connection = pool->Acquire();
            connection->Maintain();
        } catch (const StorageError& error) {
            ServerLog::Warning(std::string("database maintenance: ") + error.what());
        }
        lock.lock();
    }
}

void BackendServer::Configure() {
    const int threads = options.threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http->set_payload_max_length(kMaxBodyBytes);
    // Headers and body leave in separate writes; without this, Nagle's algorithm holds the body until
    // the client's delayed acknowledgement, some 40 ms per request.
    http->set_tcp_nodelay(true);
    router = std::make_unique<EndpointRouter>(*http, addressLimit, identityLimit);
    RegisterAccountEndpoints(*router, *stores);
    RegisterScoreEndpoints(*router, *stores);
    RegisterOperatorEndpoints(*router, *stores);

    http->Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        try {
            auto connection = pool->Acquire();
            connection->Query("SELECT 1");
            response.set_content("ok\n", "text/plain");
        } catch (const StorageError& error) {
            ServerLog::Error(std::string("health check: ") + error.what());
            response.status = 503;
            response.set_content("storage unavailable\n", "text/plain");
        }
    });
    http->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        ++unlogged;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;  // an endpoint's own refusal already has its body
        Reply reply;
        reply.Refuse(response.status, response.status == 413   ? "Error_TooLarge"
                                      : response.status == 404 ? "Error_NoPath"
                                                               : "Error_Request");
        Send(reply, response);
    });
    http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        const auto latency = requestStart ? std::chrono::steady_clock::now() - *requestStart
                                          : std::chrono::steady_clock::duration::zero();
        const bool counted = requestStart.has_value();
        requestStart.reset();
        // An unknown path is whatever a client sent, so it is not written out.
        const bool known = router->Knows(request.path) || request.path == "/healthz";
        accessLog->Write(request.method, known ? request.path : "(unknown path)", response.status, latency);
        if (counted) --unlogged;
    });
}

int BackendServer::Bind() {
    if (options.port == 0) return http->bind_to_any_port(options.host);
    return http->bind_to_port(options.host, options.port) ? options.port : -1;
}

bool BackendServer::Run() {
    return http->listen_after_bind();
}

void BackendServer::Stop() {
    http->stop();
}

}  // namespace Brisvale::Server
