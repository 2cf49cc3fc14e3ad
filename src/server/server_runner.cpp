// Start-up and shutdown: signals are taken by one thread that stops the server, so requests in
// flight finish before the process exits.
#include "server/server_runner.h"

#include <csignal>
#include <ostream>
#include <pthread.h>
#include <thread>

#include "server/backend_server.h"
#include "server/server_log.h"

namespace Brisvale::Server {

void ServerRunner::PrintUsage(std::ostream& out) {
    out << "usage: brisvale-server serve [--listen HOST:PORT] [--db URL] [--threads N]\n"
           "         [--tls-cert FILE --tls-key FILE] [--access-log FILE|-|off]\n"
           "         [--write-limit-address N] [--write-limit-identity N]\n"
           "  --db sqlite:PATH (default: the data folder) or postgresql://USER@HOST:PORT/DB\n";
}

int ServerRunner::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ServeOptions options;
    if (auto problem = ParseServeOptions(args, options)) {
        err << "serve: " << *problem << "\n";
        PrintUsage(err);
        return 2;
    }
    // Blocked before any thread starts, so every thread inherits the mask and only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<BackendServer> server;
    try {
        server = std::make_unique<BackendServer>(options);
    } catch (const std::exception& error) {
        err << "serve: " << error.what() << "\n";
        return 1;
    }
    const int port = server->Bind();
    if (port < 0) {
        err << "serve: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    out << "brisvale-server listening on " << options.host << ":" << port
        << (options.tlsCert.empty() ? "" : " (TLS)") << std::endl;
    std::thread signalWaiter([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        ServerLog::Info("stopping on signal " + std::to_string(received));
        server->Stop();
    });
    const bool served = server->Run();
    if (signalWaiter.joinable()) {
        // Run also ends without a signal (a failed listener); wake the waiter so it can be joined.
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
        signalWaiter.join();
    }
    return served ? 0 : 1;
}

}  // namespace Brisvale::Server
