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

#include "app/web/WebJson.h"
#include "app/web/WebPage.h"
#include "core/WorldMap.h"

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

// The radar event's text, made once a snapshot for every page: over the Thames estuary with the
// bundled map at the scan range given (0: the same at 50 NM without the map).
void BM_RadarEvent(benchmark::State& state) {
    static const std::shared_ptr<const WorldMap> map =
        LoadWorldMap(std::string(LUMERIDAN_DATA_DIR) + "/" + kMapFileName);
    if (!map) {
        state.SkipWithError("no map file");
        return;
    }
    RadarSnapshot snapshot;
    snapshot.position = {51.5, 0.8, 12000.0, 270.0};
    snapshot.scanRangeNm = state.range(0) > 0 ? static_cast<std::int32_t>(state.range(0)) : 50;
    snapshot.map = state.range(0) > 0 ? map : nullptr;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = RadarJson(snapshot).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["mapMB"] = static_cast<double>(map->MemoryBytes()) / 1e6;
}
BENCHMARK(BM_RadarEvent)->Arg(0)->Arg(20)->Arg(50)->Arg(170)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
