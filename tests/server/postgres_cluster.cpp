// The cluster lives for the whole test program; each test gets the public schema emptied.
#include "postgres_cluster.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "server/postgres_connection.h"

namespace Brisvale::Server::Testing {

namespace {

namespace fs = std::filesystem;

// The user the cluster runs as when the tests run as root (PostgreSQL refuses to run as root).
constexpr const char* kUnprivilegedUser = "nobody";

// A non-empty BRISVALE_PG_BINDIR wins and is returned without checking what it holds. Otherwise
// the version folders under /usr/lib/postgresql are compared by path as text, so 16 beats 15, and
// a folder counts only if it has both programs. An empty result means nothing was found.
std::string FindBinaries() {
    if (const char* configured = std::getenv("BRISVALE_PG_BINDIR"); configured && *configured)
        return configured;
    std::string best;
    std::error_code ignored;
    if (fs::is_directory("/usr/lib/postgresql", ignored))
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored))
            if (fs::exists(entry.path() / "bin/initdb") && fs::exists(entry.path() / "bin/pg_ctl") &&
                entry.path().string() > best)
                best = entry.path().string();
    return best.empty() ? "" : best + "/bin";
}

// Binding with sin_port left at zero makes the kernel pick a free port, which getsockname reads
// back. The socket is closed before returning so that the cluster can bind that port. The result
// is 0 if either call fails.
int FreeLoopbackPort() {
    int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socketFd);
    return port;
}

class Cluster {
public:
    // Every early return sets skipReason and leaves started false, which is what makes
    // FreshDatabase answer with an empty URL.
    Cluster() {
        const std::string bin = FindBinaries();
        if (bin.empty()) {
            skipReason =
                "PostgreSQL server programs (initdb, pg_ctl) are not installed; scripts/install-deps "
                "installs them";
            return;
        }
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char pattern[] = "/tmp/brisvale-pg-XXXXXX";
        if (!mkdtemp(pattern)) {
            skipReason = "cannot make a temporary folder";
            return;
        }
        folder = pattern;
        std::string runAs;
        // mkdtemp gives the folder to its creator alone, so as root it must change owner before
        // initdb can create anything in it.
        if (geteuid() == 0) {
            const passwd* user = getpwnam(kUnprivilegedUser);
            if (!user || chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
                skipReason = std::string("cannot hand the cluster folder to the user ") + kUnprivilegedUser;
                return;
            }
            runAs = std::string("runuser -u ") + kUnprivilegedUser + " -- ";
        }
        port = FreeLoopbackPort();
        const std::string data = folder + "/data";
        // The shell writes the setup log as the tests' user; the cluster writes its own as its user.
        const std::string log = folder + "/setup.log";
        // This log sits inside the data folder, which initdb creates and wants empty, so it can
        // only be opened by the later pg_ctl start.
        const std::string serverLog = folder + "/data/server.log";
        // Durability of the cluster itself is not under test here, so it skips syncing to disk.
        const std::string initdb =
            runAs + bin + "/initdb -D " + data + " -A trust -U brisvale -E UTF8 --no-sync > " + log + " 2>&1";
        // With -w, pg_ctl returns once the server is ready or 60 seconds have passed. The socket
        // goes into the cluster's own folder, which the user running it can write to.
        const std::string start = runAs + bin + "/pg_ctl -D " + data + " -l " + serverLog +
                                  " -w -t 60 -o '-p " + std::to_string(port) +
                                  " -c listen_addresses=127.0.0.1 -c unix_socket_directories=" + folder +
                                  " -c fsync=off -c full_page_writes=off' start >> " + log + " 2>&1";
        // Immediate mode skips the orderly shutdown, since the data is deleted right after.
        stop = runAs + bin + "/pg_ctl -D " + data + " -m immediate -w stop >> " + log + " 2>&1";
        // The start runs only if initdb succeeded.
        if (std::system(initdb.c_str()) != 0 || std::system(start.c_str()) != 0) {
            std::ifstream in(log);
            std::string tail((std::istreambuf_iterator<char>(in)), {});
            // Keeps the last 800 bytes, where the error usually is: a log of 1000 bytes is cut
            // from offset 200, a shorter one is kept whole.
            skipReason =
                "the test cluster did not start: " + tail.substr(tail.size() > 800 ? tail.size() - 800 : 0);
            return;
        }
        started = true;
        url = "postgresql://brisvale@127.0.0.1:" + std::to_string(port) + "/postgres";
    }

    // The server has to stop before its folder is removed. The folder is also removed when the
    // start failed halfway.
    ~Cluster() {
        if (started) {
            const int status = std::system(stop.c_str());
            (void)status;  // a cluster that will not stop is removed with its folder anyway
        }
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    // Each call empties the same database and returns the same URL, so tables made through an
    // earlier URL are gone afterwards.
    std::string FreshDatabase() {
        if (!started) return "";
        PostgresConnection connection(url);
        connection.Query("DROP SCHEMA public CASCADE");
        connection.Query("CREATE SCHEMA public");
        return url;
    }

    std::string skipReason;

private:
    std::string folder;
    std::string stop;
    std::string url;
    int port = 0;
    bool started = false;
};

// Holds a pointer so that the cluster can be created on first use and destroyed before the
// program's statics are.
std::unique_ptr<Cluster>& Instance() {
    static std::unique_ptr<Cluster> cluster;
    return cluster;
}

// Stops the cluster when the test program ends, after every test ran.
class ClusterEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Instance().reset(); }
};

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object.
[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);

// A cluster that failed to start is kept too, so later tests get the same skip reason without
// another attempt.
Cluster& Get() {
    if (!Instance()) Instance() = std::make_unique<Cluster>();
    return *Instance();
}

}  // namespace

std::string PostgresCluster::FreshDatabaseUrl() {
    return Get().FreshDatabase();
}

// Asking for the reason also starts the cluster if nothing has yet. The reference is valid until
// the environment's TearDown.
const std::string& PostgresCluster::SkipReason() {
    return Get().skipReason;
}

}  // namespace Brisvale::Server::Testing
