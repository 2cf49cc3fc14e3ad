// What a frame pays for the HTTP client: starting a request and pumping while HTTPS connections open.
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/http_client.h"

using namespace Brisvale::Platform;

namespace {

// A loopback port whose connections the kernel accepts and nobody ever answers: every HTTPS request to
// it stays in its TLS handshake, the costliest moment of a connection for the caller.
class SilentListener {
public:
    SilentListener() {
        socketFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socketFd < 0 || bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(socketFd, 512) != 0 ||
            getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~SilentListener() {
        if (socketFd >= 0) close(socketFd);
    }
    int port = 0;

private:
    int socketFd = -1;
};

// The address of an HTTPS request to the listener; empty (the benchmark skipped) without one.
std::string SilentHttpsUrl(const SilentListener& listener, benchmark::State& state) {
    if (listener.port == 0) {
        state.SkipWithError("no loopback listener");
        return {};
    }
    return "https://127.0.0.1:" + std::to_string(listener.port) + "/games/Server_Time.asp";
}

// One frame that starts an HTTPS request and pumps; the request is dropped before the next frame.
void HttpsStartAndPump(benchmark::State& state) {
    SilentListener listener;
    const std::string url = SilentHttpsUrl(listener, state);
    if (url.empty()) return;
    HttpClient client;
    for (auto _ : state) {
        auto request = client.Get(url);
        client.Pump();
        benchmark::DoNotOptimize(request->isDone());
        request->Abort();
    }
}
BENCHMARK(HttpsStartAndPump)->Unit(benchmark::kMicrosecond);

// A frame's pump while 16 HTTPS connections are opening.
void PumpWithHttpsConnectsInFlight(benchmark::State& state) {
    SilentListener listener;
    const std::string url = SilentHttpsUrl(listener, state);
    if (url.empty()) return;
    HttpClient client;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 16; ++i) requests.push_back(client.Get(url));
    for (auto _ : state) client.Pump();
}
BENCHMARK(PumpWithHttpsConnectsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
