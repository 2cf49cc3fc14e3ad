// The HTTP client against a real server on loopback: form encoding, GET, status errors, aborts, the body
// limit, redirects, and transfers that progress without the frame.
#include "platform/http_client.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/awaitables.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"

using namespace Brisvale::Platform;

namespace {

// Upper bound on one loopback exchange, so a broken client fails the test instead of hanging it.
constexpr auto ExchangeLimit = std::chrono::seconds(10);

// Drives the client by hand, one Pump about every millisecond, until the predicate holds or
// ExchangeLimit has passed. The predicate is asked before the first Pump, so a condition that
// already holds costs no Pump at all.
template <typename Predicate>
bool PumpUntil(HttpClient& client, Predicate finished) {
    const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
    while (!finished() && std::chrono::steady_clock::now() < deadline) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more instead of reporting how the loop ended, so a predicate that turned true in
    // the last pass before the deadline still counts as success.
    return finished();
}

// False means the limit passed with the request still open, so the tests assert the result before
// they read the reply.
bool PumpUntilDone(HttpClient& client, const HttpRequest& request) {
    return PumpUntil(client, [&request] { return request.isDone(); });
}

// Replies with the content type and then one "name=value" line per decoded field, in body order.
void EchoForm(const httplib::Request& req, httplib::Response& res) {
    // Written before the loop, so an empty body still yields this one line.
    std::string lines = req.get_header_value("Content-Type") + "\n";
    std::size_t start = 0;
    // For "k=v&empty=" the first pass cuts "k=v" from 0 to 3. The second starts at 4, finds no '&'
    // and takes the rest up to 10; start then becomes 11 and the loop ends.
    while (start < req.body.size()) {
        std::size_t end = req.body.find('&', start);
        if (end == std::string::npos) end = req.body.size();
        const std::string pair = req.body.substr(start, end - start);
        // The pair is split before decoding, so an escaped '=' or '&' inside a name or value
        // cannot pass for a separator. Without any '=' the whole pair is the name and the value is
        // empty.
        const std::size_t equals = pair.find('=');
        lines +=
            httplib::detail::decode_url(pair.substr(0, equals), true) + "=" +
            (equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), true)) +
            "\n";
        start = end + 1;
    }
    res.set_content(lines, "text/plain");
}

// The server thread and its routes; the /hold route answers only once the server is being stopped.
class LoopbackServer {
public:
    // Routes are registered before the server thread starts, so the route tables do not change
    // while requests are served. The port is bound on the calling thread and is therefore final
    // when the constructor returns.
    LoopbackServer() {
        server.Post("/form", EchoForm);
        server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_param_value("n"), "text/plain");
        });
        server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The code comes from the path: /status/404 answers 404 with "body of 404". A 3xx code
            // asked for here carries no Location header.
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        server.Get(R"(/fixed/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The whole body is known at this point, so the reply announces its length up front.
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        // No length announced: the client only learns the size as the chunks arrive.
        server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            // The provider runs after this handler has returned, which is why total is captured by
            // value.
            res.set_chunked_content_provider(
                "text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
                    // The offset counts the bytes already sent. For a total of 100000 the pieces
                    // are 65536 and 34464 bytes, and the second one reaches the total and calls
                    // done.
                    const std::string chunk(std::min<std::size_t>(64 * 1024, total - offset), 'y');
                    // A failed write means the client has gone; returning false ends the stream
                    // early instead of producing the remaining bytes.
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                    if (offset + chunk.size() >= total) sink.done();
                    return true;
                });
        });
        server.Get("/redirect",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello?n=3"); });
        // Promises 100 bytes, sends 10 and drops the connection.
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         // Ten characters leave out the closing quote of the name,
                                         // so the partial body is not even complete JSON.
                                         // Returning false gives up the other 90 bytes.
                                         sink.write(R"({"UserInfo")", 10);
                                         return false;
                                     });
        });
        server.Post("/seen", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the reply is set, so the test can see that the request has arrived
            // without the client being pumped.
            seenPosts.fetch_add(1);
            res.set_content("seen", "text/plain");
        });
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(holdMutex);
            // The predicate covers a release that came before the wait began, and the time limit
            // keeps the handler from blocking forever.
            holdReleased.wait_for(lock, ExchangeLimit, [this] { return released; });
            res.set_content("late", "text/plain");
        });
        // Without it the server's split writes meet delayed acknowledgements: 40 ms a reply.
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        // No thread exists after a failed bind. SetUp turns the bad port into a test failure, and
        // the destructor checks joinable before joining.
        if (port <= 0) return;
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the thread in accept for good.
        const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The order matters: handlers held in /hold are released first, then the server is stopped,
    // then the thread is joined. Joining with a handler still held could wait for as long as
    // ExchangeLimit.
    ~LoopbackServer() {
        {
            // The flag changes under the mutex, so a handler between checking it and going to
            // sleep cannot miss the notification.
            std::lock_guard lock(holdMutex);
            released = true;
        }
        holdReleased.notify_all();
        server.stop();
        if (thread.joinable()) thread.join();
    }

    // The path follows the port directly and has to bring its own leading slash.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    int port = 0;
    // Atomic because the server increments it on its own threads while the test thread polls it.
    std::atomic<int> seenPosts{0};

private:
    httplib::Server server;
    std::thread thread;
    std::mutex holdMutex;
    std::condition_variable holdReleased;
    // Guarded by holdMutex; it goes from false to true once, in the destructor.
    bool released = false;
};

// The framework builds a new fixture for each test, so the server, its port, the post count and
// the client's requests are not shared between tests.
class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running against a server that never
        // started.
        ASSERT_GT(loopback.port, 0);
        // The timeout is given in seconds as a float, so the ten-second limit becomes 10.0f.
        client.SetTimeout(std::chrono::duration<float>(ExchangeLimit).count());
    }

    std::string Url(const std::string& path) const { return loopback.Url(path); }

    LoopbackServer loopback;
    // Declared after the server so it goes first and the server is not left waiting on open connections.
    HttpClient client;
};

// The fields hold the characters that form encoding itself uses: '&', '=', '+' and '%', in a name
// as well as in values. A '+' sent unescaped in "a+b" would come back as "a b", and a bare '&'
// would split the name field in two.
TEST_F(HttpClientTest, FormFieldsArriveDecodedInTheirOrder) {
    const auto request = client.Post(Url("/form"), {{"id", "20240131120000123456789"},
                                                    {"name", "Anna & Bo = friends"},
                                                    {"empty", ""},
                                                    {"greeting", "Grüße 안녕 €"},
                                                    {"a+b", "100% sure?"},
                                                    {"cnt", "-5"}});
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(),
              "application/x-www-form-urlencoded\n"
              "id=20240131120000123456789\n"
              "name=Anna & Bo = friends\n"
              "empty=\n"
              "greeting=Grüße 안녕 €\n"
              "a+b=100% sure?\n"
              "cnt=-5\n");
}

// The content type is sent even though there are no fields; the echo then consists of its first
// line alone.
TEST_F(HttpClientTest, AnEmptyFormPostsAnEmptyBody) {
    const auto request = client.Post(Url("/form"), {});
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "application/x-www-form-urlencoded\n");
}

TEST_F(HttpClientTest, GetReturnsTheBody) {
    const auto request = client.Get(Url("/hello?n=7"));
    // A request becomes done through Pump, so it is still open here however quickly the server
    // replied.
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello 7");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, ARequestNobodyHoldsStillRunsToTheEnd) {
    // The returned pointer is dropped at once, so the client itself has to keep the request alive.
    // The count in flight is what remains to watch.
    client.Post(Url("/form"), {{"kind", "G"}, {"cnt", "-3"}});
    EXPECT_EQ(client.inFlight(), 1u);
    EXPECT_TRUE(PumpUntil(client, [this] { return client.inFlight() == 0; }));
}

// Each of the three requests has a different expected body, so replies handed to the wrong request
// would show up in the comparisons.
TEST_F(HttpClientTest, RequestsInFlightTogetherEachGetTheirOwnReply) {
    const auto first = client.Get(Url("/hello?n=1"));
    const auto second = client.Post(Url("/form"), {{"k", "v"}});
    const auto third = client.Get(Url("/status/404"));
    EXPECT_EQ(client.inFlight(), 3u);
    ASSERT_TRUE(PumpUntilDone(client, *first));
    // Pumping for the first request may already have finished this one, in which case the wait
    // returns without another Pump.
    ASSERT_TRUE(PumpUntilDone(client, *second));
    ASSERT_TRUE(PumpUntilDone(client, *third));
    EXPECT_EQ(first->text(), "hello 1");
    EXPECT_EQ(second->text(), "application/x-www-form-urlencoded\nk=v\n");
    EXPECT_EQ(third->text(), "body of 404");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, StatusesFromFourHundredOnAreErrorsThatKeepTheBody) {
    // The expected error is the status line of the reply; an empty string stands for success. A
    // redirect status without a Location counts as an error too, and for 599 the text ends after
    // the number because no reason phrase is expected.
    struct Case {
        int status;
        const char* error;
    };
    const Case cases[] = {
        {200, ""},
        {201, ""},
        {400, "HTTP/1.1 400 Bad Request"},
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {503, "HTTP/1.1 503 Service Unavailable"},
        {302, "HTTP/1.1 302 Found without a Location to follow"},
        {301, "HTTP/1.1 301 Moved Permanently without a Location to follow"},
        {599, "HTTP/1.1 599"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const auto request = client.Get(Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(PumpUntilDone(client, *request));
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.error);
        // The body stays readable next to the error, so a caller can still see what the server
        // said.
        EXPECT_EQ(request->text(), "body of " + std::to_string(c.status));
    }
}

TEST_F(HttpClientTest, ARefusedConnectionGivesTheTransportMessage) {
    // A bound socket that never listens: connections to its port are refused for as long as it lives.
    const int blocker = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(blocker, 0);
    // The zeroed address leaves the port at 0, which lets the system choose a free one;
    // getsockname reads the choice back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length), 0);

    const auto request =
        client.Post("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/form", {{"id", "x"}});
    const bool done = PumpUntilDone(client, *request);
    // Closed before the assertion, because a failed ASSERT leaves the function at once and would
    // skip it.
    close(blocker);
    ASSERT_TRUE(done);
    EXPECT_EQ(request->error(), "Couldn't connect to server");
    // No HTTP reply arrived, so there is no status and the code stays 0.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->text(), "");
}

TEST_F(HttpClientTest, BadAddressesFailWithoutFetchingAnything) {
    // The list mixes malformed addresses with well-formed ones of other schemes. The file address
    // must not return the contents of a local file, hence the check for an empty text. The wording
    // of the error is left open.
    for (const char* url : {"", "not an address", "http://", "file:///etc/hostname", "ftp://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        const auto request = client.Get(url);
        ASSERT_TRUE(PumpUntilDone(client, *request));
        EXPECT_NE(request->error(), "");
        EXPECT_EQ(request->text(), "");
    }
}

TEST_F(HttpClientTest, PumpReturnsWhileTheServerHoldsTheReplyAndAbortEndsIt) {
    const auto request = client.Get(Url("/hold"));
    // Twenty passes over a reply that is being held: the loop gets through them only if Pump does
    // not wait for the network.
    for (int frame = 0; frame < 20; ++frame) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(request->isDone());
    // Abort takes effect at once: the request is done and out of the count without a further Pump.
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(client.inFlight(), 0u);
    // A second Abort changes nothing.
    request->Abort();
    EXPECT_EQ(request->error(), "aborted");
}

TEST_F(HttpClientTest, AbortAfterCompletionKeepsTheResult) {
    const auto request = client.Get(Url("/hello?n=2"));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    // The request has its result already, so Abort must neither set an error nor clear the text.
    request->Abort();
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hello 2");
}

TEST_F(HttpClientTest, TheTimeOutEndsAHeldRequest) {
    // Set before the request is made, and far shorter than ExchangeLimit, so that the client's own
    // timeout ends the wait and not the deadline in PumpUntil.
    client.SetTimeout(0.1f);
    const auto request = client.Get(Url("/hold"));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), "Timeout was reached");
}

TEST_F(HttpClientTest, ARedirectWithALocationIsFollowed) {
    const auto request = client.Get(Url("/redirect"));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    // The 3 comes from the query in the redirect's Location, which shows that the second address
    // was fetched; the code above is that of the final reply.
    EXPECT_EQ(request->text(), "hello 3");
}

TEST_F(HttpClientTest, BodiesAboveTheLimitFailWithoutKeepingAnyOfIt) {
    // The limit is inclusive: a body of exactly this size is kept, one byte more fails. Both are
    // tried with an announced length and with chunks.
    constexpr std::size_t limit = HttpClient::MaxBodyBytes;
    const std::string tooLarge = "Reply body larger than " + std::to_string(limit) + " bytes";
    struct Case {
        const char* route;
        std::size_t size;
        bool fits;
    };
    // Far beyond the limit stands for an endless stream: the server stops once the client hangs up.
    const Case cases[] = {
        {"/fixed/", limit, true},        {"/fixed/", limit + 1, false},  {"/chunked/", limit, true},
        {"/chunked/", limit + 1, false}, {"/chunked/", 1u << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + std::to_string(c.size));
        // The size is appended to the route, so the server builds a body of just that length.
        const auto request = client.Get(Url(c.route + std::to_string(c.size)));
        ASSERT_TRUE(PumpUntilDone(client, *request));
        EXPECT_EQ(request->error(), c.fits ? "" : tooLarge);
        EXPECT_EQ(request->text().size(), c.fits ? c.size : 0u);
    }
}

TEST_F(HttpClientTest, AConnectionDroppedInTheBodyFailsWithoutThePartialBody) {
    const auto request = client.Get(Url("/cut"));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    // Only the presence of an error is checked. The bytes that did arrive must not be offered as a
    // reply.
    EXPECT_NE(request->error(), "");
    EXPECT_EQ(request->text(), "");
}

TEST_F(HttpClientTest, TheTransferProgressesWithoutAnyPump) {
    const auto request = client.Post(Url("/seen"), {{"id", "x"}});
    const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
    // Waits on the server's counter and never calls Pump, so the post can arrive only if the
    // transfer runs independently of it.
    while (loopback.seenPosts.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(loopback.seenPosts.load(), 1);
    // The server has handled the post, yet the caller does not see completion until Pump is
    // called.
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->text(), "seen");
}

TEST_F(HttpClientTest, ARequestOutlivingItsClientReportsAborted) {
    std::shared_ptr<HttpRequest> request;
    {
        // The inner scope destroys the client while its request is still held by the server; that
        // must complete the request as aborted.
        HttpClient shortLived;
        request = shortLived.Get(Url("/hold"));
        shortLived.Pump();
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "aborted");
    // The client no longer exists, so this call has to work on the request alone.
    request->Abort();
    EXPECT_EQ(request->error(), "aborted");
}

// A backend-style caller: one routine that posts, awaits the reply and keeps what it got.
class FormSender : public Component {
public:
    explicit FormSender(std::string url) : url(std::move(url)) {}
    std::string outcome;
    int framesWaited = 0;

protected:
    void Start() override { StartCoroutine(Send(url)); }

private:
    // The address is taken by value, so the coroutine owns its copy for as long as it is
    // suspended.
    Routine Send(std::string address) {
        const auto request = HttpClient::Instance().Post(address, {{"id", "U12345"}});
        // By reference: GCC 12 destroys the by-value captures of a temporary awaitable twice.
        co_await WaitUntil([this, &request] {
            // Counts how often the condition is asked, which lets the test check that the routine
            // really went through the wait.
            ++framesWaited;
            return request->isDone();
        });
        // Both branches leave a non-empty outcome with this server, and the test takes that as the
        // sign that the routine has finished.
        outcome = request->error().empty() ? request->text() : "DB Error : " + request->error();
    }

    std::string url;
};

TEST_F(HttpClientTest, ARoutineAwaitsTheReplyPumpedByTheEngine) {
    HeadlessDriver driver;
    auto* sender = GameObject::Create("sender")->AddComponent<FormSender>(Url("/form"));
    const auto deadline = std::chrono::steady_clock::now() + ExchangeLimit;
    // The condition also turns true at the deadline, so a timeout passes this assertion and is
    // caught by the comparison of the outcome below. The sleep keeps the frames from spinning, and
    // the frame count is only an outer bound.
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !sender->outcome.empty() || std::chrono::steady_clock::now() > deadline;
        },
        1000000));
    EXPECT_EQ(sender->outcome, "application/x-www-form-urlencoded\nid=U12345\n");
    EXPECT_GT(sender->framesWaited, 0);
    // The shared instance is the system owned by this engine, which is why running frames is
    // enough to pump it.
    EXPECT_EQ(&HttpClient::Instance(), driver.engine().GetSystem<HttpClient>());
    EXPECT_EQ(HttpClient::Instance().inFlight(), 0u);
}

}  // namespace
