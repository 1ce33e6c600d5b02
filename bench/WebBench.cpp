// lumeridan-bench-web: the live page's share of an announcement. BM_WebHandOver is what the
// worker pays (its only cost: the server reads status and radar on its own thread); BM_WebEvent
// is the time from the hand-over until the event has reached every connected page.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/web/WebPage.h"

using namespace lumeridan;

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

Announcement Line() {
    Announcement announcement;
    announcement.kind = PoiKind::LargestCity;
    announcement.text =
        "Largest City : [10 o'clock, 12 NM] London (England, United Kingdom) - "
        "8961989 people";
    announcement.clock = 10;
    announcement.distanceNm = 12;
    announcement.landmark = {"London", 8961989, 51.507, -0.128, "England, United Kingdom"};
    return announcement;
}

// One page following the events, read on the benchmark's thread.
class Follower {
  public:
    Follower(asio::io_context& context, std::uint16_t port) : socket_(context) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        const std::string host = "127.0.0.1:" + std::to_string(port);
        asio::write(socket_, asio::buffer("GET /events HTTP/1.1\r\nHost: " + host + "\r\n\r\n"));
        WaitFor("\"radar\":null}\n\n");  // the end of the first event, the state
    }
    void WaitFor(const std::string& text) {
        asio::read_until(socket_, buffer_, text);
        buffer_.consume(buffer_.size());  // one event a round: nothing after it yet
    }

  private:
    tcp::socket socket_;
    asio::streambuf buffer_;
};

void BM_WebEvent(benchmark::State& state) {
    std::string error;
    const std::unique_ptr<WebPage> page = WebPage::Open({"127.0.0.1", 0}, {}, error);
    if (!page) {
        state.SkipWithError(error.c_str());
        return;
    }
    asio::io_context context;
    std::vector<std::unique_ptr<Follower>> followers;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        followers.push_back(std::make_unique<Follower>(context, page->Port()));
    }
    const Announcement line = Line();
    for (auto _ : state) {
        page->Announce(line);
        for (const auto& follower : followers) {
            follower->WaitFor("\"ageMs\":0}\n\n");
        }
    }
    state.counters["clients"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WebEvent)->Arg(1)->Arg(16)->UseRealTime();

void BM_WebHandOver(benchmark::State& state) {
    std::string error;
    const std::unique_ptr<WebPage> page = WebPage::Open({"127.0.0.1", 0}, {}, error);
    if (!page) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Announcement line = Line();
    for (auto _ : state) {
        page->Announce(line);
    }
}
BENCHMARK(BM_WebHandOver);

}  // namespace

BENCHMARK_MAIN();
