#include "app/web/WebPage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <memory>
#include <thread>

#include "tests/support/Eventually.h"

namespace lumeridan {

// Set by the build for the Windows test programs, which run under Wine.
constexpr bool kUnderWine = LUMERIDAN_UNDER_WINE;

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A raw HTTP client: what it sends and reads is exactly the bytes, so that bad requests can be
// made and a stalled reader played.
class Client {
  public:
    explicit Client(std::uint16_t port, std::string address = "127.0.0.1")
        : port_(port), address_(std::move(address)) {
        boost::system::error_code error;
        socket_.connect({asio::ip::make_address(address_), port}, error);
        EXPECT_FALSE(error) << address_ << ": " << error.message();
    }

    void Send(const std::string& bytes) {
        boost::system::error_code error;
        asio::write(socket_, asio::buffer(bytes), error);
    }

    std::string Get(const std::string& target, const std::string& extra = "") {
        Send("GET " + target + " HTTP/1.1\r\nHost: " + HostHeader() + "\r\n" + extra + "\r\n");
        return ReadUntil("\r\n\r\n");
    }

    std::string HostHeader() const { return FormatWebAddress({address_, port_}); }

    // Reads until text has arrived, the server closes, or 10 s have passed.
    std::string ReadUntil(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::size_t from = 0;
        while (received_.find(text, from) == std::string::npos && !closed_ &&
               std::chrono::steady_clock::now() < deadline) {
            from = received_.size() > text.size() ? received_.size() - text.size() : 0;
            ReadSome(std::chrono::milliseconds(100));
        }
        return received_;
    }

    // Reads everything until the server closes.
    std::string ReadAll() { return ReadUntil(std::string(1, '\0')); }

    bool Closed() const { return closed_; }
    // Forgets what has been read but the last bytes, for a long stream.
    void KeepLast(std::size_t bytes) {
        if (received_.size() > bytes) {
            received_.erase(0, received_.size() - bytes);
        }
    }

  private:
    void ReadSome(std::chrono::milliseconds wait) {
        char buffer[65536];
        socket_.async_read_some(
            asio::buffer(buffer), [this, &buffer](boost::system::error_code error, std::size_t n) {
                received_.append(buffer, n);
                closed_ = closed_ || (error && error != asio::error::operation_aborted);
            });
        context_.restart();
        context_.run_for(wait);
        if (!context_.stopped()) {
            socket_.cancel();
            context_.restart();
            context_.run();
        }
    }

    std::uint16_t port_;
    std::string address_;
    asio::io_context context_;
    tcp::socket socket_{context_};
    std::string received_;
    bool closed_ = false;
};

Announcement Line(const std::string& name, const std::string& text) {
    Announcement announcement;
    announcement.kind = PoiKind::NearestCity;
    announcement.text = text;
    announcement.clock = 3;
    announcement.distanceNm = 7;
    announcement.landmark = {name, 1200, 51.0, 0.0, "Region"};
    return announcement;
}

class WebPageTest : public ::testing::Test {
  protected:
    void Open(const WebPage::Limits& limits = {}) {
        std::string error;
        page_ = WebPage::Open({"127.0.0.1", 0},
                              {[this] { return Status(); }, &radar_, [this] { ++asks_; }}, error,
                              limits);
        ASSERT_TRUE(page_) << error;
    }
    std::uint16_t Port() const { return page_->Port(); }
    std::string Status() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return status_;
    }
    void SetStatus(const std::string& text) {
        const std::lock_guard<std::mutex> lock(mutex_);
        status_ = text;
    }

    std::mutex mutex_;
    std::string status_ = "Waiting for connection with FSX...";
    RadarFeed radar_;
    std::atomic<int> asks_{0};
    std::unique_ptr<WebPage> page_;
};

// A POST of "What's around?" as the page's own script sends it, with headers changed or added.
std::string AskRequest(const Client& client, const std::string& headers) {
    return "POST /api/ask HTTP/1.1\r\nHost: " + client.HostHeader() + "\r\n" + headers +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

std::string PageOrigin(const Client& client) {
    return "Origin: http://" + client.HostHeader();
}

constexpr const char* kJson = "Content-Type: application/json";

TEST_F(WebPageTest, ServesThePageTheStateAndRefusesTheRest) {
    Open();
    const struct {
        std::string request;
        std::string startsWith;
        std::string contains;
    } cases[] = {
        {"GET / HTTP/1.1", "HTTP/1.1 200", "text/html"},
        {"GET /page.js?v=1 HTTP/1.1", "HTTP/1.1 200", "text/javascript"},
        {"GET /api/state HTTP/1.1", "HTTP/1.1 200", "\"status\":{\"text\":\"Waiting"},
        {"GET /nothing HTTP/1.1", "HTTP/1.1 404", "Not found"},
        {"GET /../etc/passwd HTTP/1.1", "HTTP/1.1 404", ""},
        {"POST /api/state HTTP/1.1", "HTTP/1.1 405", "Allow: GET, HEAD"},
        {"PUT / HTTP/1.1", "HTTP/1.1 405", ""},
        {"OPTIONS * HTTP/1.1", "HTTP/1.1 405", ""},
        {"GARBAGE", "HTTP/1.1 400", ""},
    };
    for (const auto& [request, startsWith, contains] : cases) {
        Client client(Port());
        client.Send(request + "\r\nHost: " + client.HostHeader() + "\r\nConnection: close\r\n\r\n");
        const std::string response = client.ReadAll();
        EXPECT_EQ(response.rfind(startsWith, 0), 0u) << request << "\n" << response;
        EXPECT_NE(response.find(contains), std::string::npos) << request << "\n" << response;
        EXPECT_EQ(response.find("Access-Control-Allow-Origin"), std::string::npos);
    }
    // HEAD: the headers of GET and no body.
    Client head(Port());
    head.Send("HEAD / HTTP/1.1\r\nHost: " + head.HostHeader() + "\r\nConnection: close\r\n\r\n");
    const std::string response = head.ReadAll();
    EXPECT_EQ(response.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(response.find("<html"), std::string::npos);
    EXPECT_EQ(response.find("Content-Length: 0"), std::string::npos);
}

TEST_F(WebPageTest, RefusesHostsItDoesNotServeAndOversizedRequests) {
    Open();
    const std::string port = std::to_string(Port());
    const struct {
        std::string headers;
        std::string status;
    } cases[] = {
        {"Host: 127.0.0.1:" + port, "200"},
        {"Host: localhost:" + port, "200"},
        {"Host: LOCALHOST:" + port, "200"},
        {"Host: attacker.example:" + port, "421"},  // a name rebound to this machine
        {"Host: 127.0.0.1:1" + port, "421"},
        {"Host: 127.0.0.1", "421"},
        {"X: y", "421"},  // no Host at all
        {"Host: 127.0.0.1:" + port + "\r\nX-Long: " + std::string(9000, 'a'), "431"},
        {"Host: 127.0.0.1:" + port + "\r\nContent-Length: 5", "413"},
    };
    for (const auto& [headers, status] : cases) {
        Client client(Port());
        client.Send("GET /api/state HTTP/1.1\r\n" + headers + "\r\nConnection: close\r\n\r\n");
        const std::string response = client.ReadAll();
        EXPECT_EQ(response.rfind("HTTP/1.1 " + status, 0), 0u) << headers.substr(0, 80) << "\n"
                                                               << response.substr(0, 200);
    }
    std::string many = "Host: 127.0.0.1:" + port;
    for (int i = 0; i < 100; ++i) {
        many += "\r\nX-" + std::to_string(i) + ": 1";
    }
    Client client(Port());
    client.Send("GET / HTTP/1.1\r\n" + many + "\r\n\r\n");
    EXPECT_EQ(client.ReadAll().rfind("HTTP/1.1 431", 0), 0u);
}

TEST_F(WebPageTest, StreamsAnnouncementsStatusAndRadarAsEscapedJson) {
    WebPage::Limits limits;
    limits.writeTimeout = std::chrono::milliseconds(100);
    Open(limits);
    Client events(Port());
    EXPECT_NE(events.Get("/events").find("text/event-stream"), std::string::npos);
    EXPECT_NE(events.ReadUntil("event: state\n").find("event: state\n"), std::string::npos);
    // A quiet stream outlives the write timeout: only a write that makes no progress ends it.
    std::this_thread::sleep_for(limits.writeTimeout * 3);
    page_->Announce(Line("<script>\"\\\x01\xFF", "Nearest City : [3 o'clock, 7 NM] x"));
    const std::string announced = events.ReadUntil("event: announcement");
    EXPECT_NE(events.ReadUntil("\n\n").find(R"("name":"\u003cscript\u003e\"\\\u0001)"
                                            "\xEF\xBF\xBD"
                                            R"(","region":"Region")"),
              std::string::npos)
        << announced;
    SetStatus("Connected with FSX!");
    EXPECT_NE(events.ReadUntil("Connected with FSX!")
                  .find("event: status\ndata: {\"text\":\"Connected with FSX!\"}\n\n"),
              std::string::npos);
    RadarSnapshot snapshot;
    snapshot.scanRangeNm = 20;
    radar_.Publish(std::make_shared<const RadarSnapshot>(snapshot));
    EXPECT_NE(events.ReadUntil("event: radar").find("event: radar\ndata: {\"position\""),
              std::string::npos);
    // A page opening now gets all of it at once.
    Client state(Port());
    const std::string json = state.Get("/api/state", "Connection: close\r\n");
    const std::string body = state.ReadAll();
    EXPECT_NE(body.find("\"history\":[{\"text\":\"Nearest City"), std::string::npos) << body;
    EXPECT_NE(body.find("\"radar\":{\"position\""), std::string::npos);
}

TEST_F(WebPageTest, TheClientAfterTheLimitGetsBusyUntilOneLeaves) {
    WebPage::Limits limits;
    limits.streams = 3;
    Open(limits);
    std::vector<std::unique_ptr<Client>> streams;
    for (int i = 0; i < 3; ++i) {
        streams.push_back(std::make_unique<Client>(Port()));
        EXPECT_EQ(streams.back()->Get("/events").rfind("HTTP/1.1 200", 0), 0u);
    }
    EXPECT_TRUE(Eventually([this] { return page_->Streams() == 3; }));
    Client refused(Port());
    EXPECT_EQ(refused.Get("/events").rfind("HTTP/1.1 503", 0), 0u);
    // Plain requests are still served.
    Client plain(Port());
    EXPECT_EQ(plain.Get("/api/state").rfind("HTTP/1.1 200", 0), 0u);
    streams.pop_back();
    EXPECT_TRUE(Eventually([this] {
        Client next(Port());
        return next.Get("/events").rfind("HTTP/1.1 200", 0) == 0;
    }));
}

TEST_F(WebPageTest, AStalledClientIsDroppedWhileTheWorkerGoesOnAndAReaderCatchesUp) {
    if (kUnderWine) {
        // Wine's loopback takes whatever is sent, so a reader that never reads never holds a
        // write up there, and nothing tells it apart from one that keeps up.
        GTEST_SKIP() << "no stalled reader can be seen under Wine";
    }
    WebPage::Limits limits;
    limits.queuedBytes = 64 * 1024;
    limits.writeTimeout = std::chrono::milliseconds(1000);
    Open(limits);
    Client stalled(Port());
    stalled.Get("/events");  // and never reads again
    Client reader(Port());
    reader.Get("/events");
    ASSERT_TRUE(Eventually([this] { return page_->Streams() == 2; }));
    // The worker never waits: it goes on until the stalled client has been dropped.
    std::thread worker([this] {
        const std::string text(120, 'x');
        for (int i = 0; i < 5'000'000 && page_->Streams() > 1; ++i) {
            page_->Announce(Line("Town " + std::to_string(i), text));
        }
        page_->Announce(Line("Last", "the last line"));
    });
    bool seen = false;
    while (!seen && !reader.Closed()) {
        seen = reader.ReadUntil("the last line").find("the last line") != std::string::npos;
        reader.KeepLast(64);
    }
    worker.join();
    EXPECT_TRUE(seen);
    EXPECT_EQ(page_->Streams(), 1u);
}

// The one request that does something: only from the page itself, as JSON, with no body.
TEST_F(WebPageTest, AnAskIsTakenOnlyFromThePageItself) {
    WebPage::Limits limits;
    limits.askInterval = std::chrono::milliseconds(0);
    Open(limits);
    const std::string port = std::to_string(Port());
    const struct {
        const char* name;
        std::string request;  // given the page's own Origin and host, or empty for the ask itself
        std::string status;
    } cases[] = {
        {"the page's ask", "", "202"},
        {"JSON with a charset", "ORIGIN\r\nContent-Type: application/json; charset=utf-8", "202"},
        {"another site", "Origin: http://attacker.example\r\n" + std::string(kJson), "403"},
        {"no origin", kJson, "403"},
        {"an opaque origin", "Origin: null\r\n" + std::string(kJson), "403"},
        {"another name of this machine",
         "Origin: http://localhost:" + port + "\r\n" + std::string(kJson), "403"},
        {"a secure origin", "Origin: https://127.0.0.1:" + port + "\r\n" + std::string(kJson),
         "403"},
        {"a form", "ORIGIN\r\nContent-Type: application/x-www-form-urlencoded", "415"},
        {"plain text", "ORIGIN\r\nContent-Type: text/plain", "415"},
        {"no content type", "ORIGIN", "415"},
    };
    int accepted = 0;
    for (const auto& [name, headers, status] : cases) {
        SCOPED_TRACE(name);
        Client client(Port());
        std::string sent = headers.empty() ? "ORIGIN\r\n" + std::string(kJson) : headers;
        if (const std::size_t at = sent.find("ORIGIN"); at != std::string::npos) {
            sent.replace(at, 6, PageOrigin(client));
        }
        client.Send(AskRequest(client, sent));
        const std::string all = client.ReadAll();
        EXPECT_EQ(all.rfind("HTTP/1.1 " + status, 0), 0u) << all.substr(0, 200);
        accepted += status == "202" ? 1 : 0;
        EXPECT_EQ(asks_, accepted);
    }
    const struct {
        const char* name;
        std::string request;
        std::string status;
    } others[] = {
        {"read, not asked", "GET /api/ask HTTP/1.1\r\nHost: 127.0.0.1:" + port, "405"},
        {"a body",
         "POST /api/ask HTTP/1.1\r\nHost: 127.0.0.1:" + port +
             "\r\nOrigin: http://127.0.0.1:" + port + "\r\n" + kJson + "\r\nContent-Length: 2",
         "413"},
        {"a name rebound to this machine",
         "POST /api/ask HTTP/1.1\r\nHost: attacker.example:" + port +
             "\r\nOrigin: http://attacker.example:" + port + "\r\n" + kJson,
         "421"},
    };
    for (const auto& [name, request, status] : others) {
        SCOPED_TRACE(name);
        Client client(Port());
        client.Send(request + "\r\nConnection: close\r\n\r\n{}");
        const std::string response = client.ReadAll();
        EXPECT_EQ(response.rfind("HTTP/1.1 " + status, 0), 0u) << response.substr(0, 200);
        if (status == "405") {
            EXPECT_NE(response.find("Allow: POST\r\n"), std::string::npos);
        }
    }
    EXPECT_EQ(asks_, accepted);
}

// At most one ask an interval from one client: a page that repeats itself, or a stuck button,
// cannot fill the history.
TEST_F(WebPageTest, AClientThatAsksTooOftenIsToldToWait) {
    WebPage::Limits limits;
    limits.askInterval = std::chrono::milliseconds(300);
    Open(limits);
    const auto ask = [this] {
        Client client(Port());
        client.Send(AskRequest(client, PageOrigin(client) + "\r\n" + kJson));
        return client.ReadAll();
    };
    EXPECT_EQ(ask().rfind("HTTP/1.1 202", 0), 0u);
    const std::string soon = ask();
    EXPECT_EQ(soon.rfind("HTTP/1.1 429", 0), 0u) << soon.substr(0, 200);
    EXPECT_NE(soon.find("Retry-After: 1\r\n"), std::string::npos);
    EXPECT_EQ(asks_, 1);
    EXPECT_TRUE(Eventually([&] { return ask().rfind("HTTP/1.1 202", 0) == 0; }));
    EXPECT_EQ(asks_, 2);
}

TEST(WebPageOpen, AnAskToAPageWithNobodyToAskIsNotFound) {
    std::string error;
    const std::unique_ptr<WebPage> page = WebPage::Open({"127.0.0.1", 0}, {}, error);
    ASSERT_TRUE(page);
    Client client(page->Port());
    client.Send(AskRequest(client, PageOrigin(client) + "\r\n" + kJson));
    EXPECT_EQ(client.ReadAll().rfind("HTTP/1.1 404", 0), 0u);
}

TEST(WebPageOpen, SaysWhyThePageCannotBeServed) {
    std::string error;
    const std::unique_ptr<WebPage> first = WebPage::Open({"127.0.0.1", 0}, {}, error);
    ASSERT_TRUE(first);
    const WebAddress taken{"127.0.0.1", first->Port()};
    EXPECT_FALSE(WebPage::Open(taken, {}, error));
    EXPECT_EQ(error, "Cannot open the web page on 127.0.0.1:" + std::to_string(first->Port()) +
                         ": address in use");
    // TEST-NET-1: never an address of a machine running the tests.
    EXPECT_FALSE(WebPage::Open({"192.0.2.1", 8474}, {}, error));
    EXPECT_EQ(error, "Cannot open the web page on 192.0.2.1:8474: not an address of this machine");
    EXPECT_EQ(first->Urls(),
              std::vector<std::string>{"http://127.0.0.1:" + std::to_string(first->Port()) + "/"});
}

// Both loopbacks, as a browser may try either for localhost; and a socket that takes both kinds,
// as one on [::] does, which sees its IPv4 clients at mapped addresses (::ffff:127.0.0.1).
TEST(WebPageOpen, ServesIpv4AndIpv6ClientsAlikeAtTheHostsTheyAskedFor) {
    std::string error;
    const std::unique_ptr<WebPage> local = WebPage::Open({"localhost", 0}, {}, error);
    ASSERT_TRUE(local) << error;
    const std::string port = std::to_string(local->Port());
    EXPECT_EQ(local->Urls(), std::vector<std::string>{"http://localhost:" + port + "/"});
    const std::unique_ptr<WebPage> dual = WebPage::Open({"::ffff:127.0.0.1", 0}, {}, error);
    ASSERT_TRUE(dual) << error;
    const std::string dualPort = std::to_string(dual->Port());
    const struct {
        std::uint16_t port;
        const char* connectTo;
        std::string host;
        const char* status;
    } cases[] = {
        {local->Port(), "127.0.0.1", "localhost:" + port, "200"},
        {local->Port(), "127.0.0.1", "127.0.0.1:" + port, "200"},
        {local->Port(), "::1", "localhost:" + port, "200"},
        {local->Port(), "::1", "[::1]:" + port, "200"},
        {local->Port(), "::1", "127.0.0.1:" + port, "421"},  // not where it connected
        {dual->Port(), "127.0.0.1", "127.0.0.1:" + dualPort, "200"},
        {dual->Port(), "127.0.0.1", "localhost:" + dualPort, "200"},
        {dual->Port(), "127.0.0.1", "192.0.2.1:" + dualPort, "421"},
    };
    for (const auto& [to, connectTo, host, status] : cases) {
        Client client(to, connectTo);
        client.Send("GET /api/state HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(client.ReadAll().rfind("HTTP/1.1 " + std::string(status), 0), 0u)
            << connectTo << " " << host;
    }
}

}  // namespace

}  // namespace lumeridan
