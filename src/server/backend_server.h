// The running backend: HTTP(S) listener, the game's endpoints, /healthz and the access log.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "server/access_log.h"
#include "server/backend_stores.h"
#include "server/connection_pool.h"
#include "server/endpoint_router.h"
#include "server/server_options.h"
#include "server/write_limiter.h"

namespace Brisvale::Server {

class BackendServer {
public:
    // The largest request body taken; anything longer is refused with 413 before it is read.
    static constexpr std::size_t kMaxBodyBytes = 8 * 1024;

    // Opens the database and applies the migrations; throws StorageError or std::runtime_error.
    explicit BackendServer(const ServeOptions& options);
    ~BackendServer();

    // Binds the listening socket; returns the port (the chosen one for port 0), or -1 on failure.
    int Bind();
    // Serves until Stop; returns false when serving failed.
    bool Run();
    // Safe from any thread; Run returns soon after.
    void Stop();

    BackendStores& Stores() { return *stores; }
    // Requests taken by an endpoint whose access-log line is not written yet: the line follows the
    // reply, so a client can hold its answer a moment before the log shows it.
    int UnloggedRequests() const { return unlogged.load(); }

private:
    void Configure();
    void MaintainUntilStopped();

    ServeOptions options;
    std::unique_ptr<ConnectionPool> pool;
    std::unique_ptr<BackendStores> stores;
    std::unique_ptr<httplib::Server> http;
    std::unique_ptr<AccessLog> accessLog;
    WriteLimiter addressLimit;
    WriteLimiter identityLimit;
    std::unique_ptr<EndpointRouter> router;
    std::mutex maintenanceMutex;
    std::condition_variable maintenanceWake;
    bool stopping = false;
    std::atomic<int> unlogged{0};
    std::thread maintenance;
};

}  // namespace Brisvale::Server
