#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "links/common/LinkWorker.h"
#include "links/xplane/XPlaneLink.h"
#include "tests/links/common/TestRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

// For the link, time runs ten times faster than on the wall: its 5 s of silence and its 3 s
// between attempts take half a second and 0.3 s, while the stand-in keeps real time.
constexpr int kSpeedUp = 10;

// Every pass of the worker finds a tick pending, so that samples come as fast as it can read;
// unless ticking is turned off, when only an ask brings one.
class FastSleeper final : public Sleeper {
  public:
    explicit FastSleeper(LinkFlags& flags) : flags_(flags) {}
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration / kSpeedUp);
        flags_.tickPending = flags_.tickPending || ticking;
    }

    std::atomic<bool> ticking{true};

  private:
    LinkFlags& flags_;
};

const std::vector<FlightSample> kTrack = {
    {10.0, 20.0, 1000.0, 90.0}, {10.5, 20.5, 2000.0, 91.0}, {11.0, 21.0, 3000.0, 92.0}};

bool OnTrack(const FlightSample& sample) {
    for (const FlightSample& point : kTrack) {
        if (std::abs(sample.latitude - point.latitude) < 1e-5 &&
            std::abs(sample.longitude - point.longitude) < 1e-5 &&
            std::abs(sample.altitudeFt - point.altitudeFt) < 0.01 &&
            std::abs(sample.trueHeading - point.trueHeading) < 1e-4) {
            return true;
        }
    }
    return false;
}

// The real worker loop and the link on a real socket, against the stand-in program over
// loopback.
struct XPlaneEndToEnd : testing::Test {
    TempDirectory temp;
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events{status};
    TestStop stop;
    FastSleeper sleeper{flags};
    std::mutex mutex;
    std::vector<FlightSample> samples;
    std::vector<std::string> texts;
    LinkEnvironment environment{stop.Token(), flags, sleeper, events,
                                [this](const FlightSample& sample) {
                                    std::lock_guard lock(mutex);
                                    samples.push_back(sample);
                                    return std::nullopt;
                                }};
    std::unique_ptr<ChildProcess> standin;
    std::unique_ptr<XPlaneLink> link;
    std::thread worker;

    void SetUp() override {
        status.SetNotifier([this](const LinkStatus& now) {
            std::lock_guard lock(mutex);
            texts.push_back(now.text);
        });
    }
    void TearDown() override {
        if (worker.joinable()) {
            StopWorker();
        }
        status.SetNotifier({});
    }

    // Starts the stand-in on a free port with the track and extra options; the port it took.
    std::uint16_t StartStandin(std::vector<std::string> options) {
        std::string track = "# latitude,longitude,altitudeFt,trueHeading\n";
        for (const FlightSample& point : kTrack) {
            track += std::to_string(point.latitude) + "," + std::to_string(point.longitude) + "," +
                     std::to_string(point.altitudeFt) + "," + std::to_string(point.trueHeading) +
                     "\n";
        }
        options.insert(options.begin(), LUMERIDAN_XPLANE_STANDIN);
        options.insert(options.end(), {"--port", "0", "--sample-sec", "0.2", "--track",
                                       temp.WriteFile("track.csv", track)});
        standin = std::make_unique<ChildProcess>(options, std::map<std::string, std::string>{},
                                                 temp.Path(), "standin");
        const auto listening = standin->WaitForLine("listening on 127.0.0.1:", 10s);
        EXPECT_TRUE(listening);
        return listening ? static_cast<std::uint16_t>(std::stoi(listening->substr(23))) : 0;
    }

    void StartWorker(std::uint16_t port) {
        const auto start = std::chrono::steady_clock::now();
        stop.Renew(environment);
        link = std::make_unique<XPlaneLink>(
            NetworkEndpoint{"127.0.0.1", port}, environment, MakeUdpSocket(),
            [start] { return start + (std::chrono::steady_clock::now() - start) * kSpeedUp; });
        worker = std::thread([this] { RunLinkWorker(*link, environment); });
    }

    void StopWorker() {
        stop.Raise();
        worker.join();
    }

    bool SawSample(double latitude) {
        std::lock_guard lock(mutex);
        return std::any_of(samples.begin(), samples.end(), [latitude](const FlightSample& s) {
            return std::abs(s.latitude - latitude) < 1e-5;
        });
    }
    std::vector<std::string> Texts() {
        std::lock_guard lock(mutex);
        return texts;
    }
};

TEST_F(XPlaneEndToEnd, FliesTheTrackTakingOnlyTheSimulatorsAnswersAndUnsubscribesAtTheEnd) {
    StartWorker(StartStandin({"--garbage", "--foreign"}));
    // The stand-in sends its four kinds of garbage in turn, one before each answer.
    ASSERT_TRUE(Eventually(
        [this] { return SawSample(kTrack.back().latitude) && link->InputCounts().notFinite > 0; }));
    StopWorker();

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Waiting for connection with X-Plane...",
                                                 "Connected with X-Plane!"}));
    for (const FlightSample& sample : samples) {
        EXPECT_TRUE(OnTrack(sample)) << sample.latitude << " " << sample.altitudeFt;
    }
    const XPlaneInputCounts counts = link->InputCounts();
    EXPECT_GT(counts.taken, 0u);
    for (std::uint64_t dropped : {counts.otherSender, counts.wrongHeader, counts.wrongSize,
                                  counts.unknownIndex, counts.notFinite}) {
        EXPECT_GT(dropped, 0u) << DescribeXPlaneInputCounts(counts);
    }
    int unsubscribed = 0;
    while (const auto line = standin->WaitForLine("subscription from port ", 5s)) {
        unsubscribed += line->ends_with(" 0") ? 1 : 0;
        if (unsubscribed == 4) {
            break;
        }
    }
    EXPECT_EQ(unsubscribed, 4);
}

// Another program floods the link's port, one datagram in twenty of 64 KiB: the simulator's
// answers must still get through, so the connection is never taken for lost.
TEST_F(XPlaneEndToEnd, AFloodFromAnotherPortDoesNotStarveTheSimulatorsAnswers) {
    StartWorker(StartStandin({}));
    const auto subscribed = standin->WaitForLine("subscription from port ", 10s);
    ASSERT_TRUE(subscribed);
    const auto linkPort = static_cast<std::uint16_t>(std::stoi(subscribed->substr(23)));
    ASSERT_TRUE(Eventually([this] { return Texts().size() == 2; }));

    const std::unique_ptr<UdpSocket> flooder = MakeUdpSocket();
    ASSERT_TRUE(flooder->Open(UdpAddress::AnyOf(UdpAddress::Family::IPv4)));
    const UdpAddress target{UdpAddress::Family::IPv4, {127, 0, 0, 1}, linkPort};
    const std::vector<std::uint8_t> small(100, 'x');
    const std::vector<std::uint8_t> large(65507, 'x');
    // Three seconds of the wall, thirty of the link: six times its limit of silence.
    const auto end = std::chrono::steady_clock::now() + 3s;
    // In bursts that fill the system's default receive buffer several times between two passes
    // of the link.
    for (int sent = 0; std::chrono::steady_clock::now() < end; ++sent) {
        flooder->SendTo(target, sent % 20 == 0 ? large : small);
        if (sent % 200 == 199) {
            std::this_thread::sleep_for(10ms);
        }
    }
    StopWorker();

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Waiting for connection with X-Plane...",
                                                 "Connected with X-Plane!"}));
    EXPECT_GT(link->InputCounts().otherSender, 1000u);
}

TEST_F(XPlaneEndToEnd, FindsTheSimulatorAgainAfterItRestarted) {
    StartWorker(StartStandin({"--restart-after", "0.3", "--down-sec", "0.3"}));
    ASSERT_TRUE(standin->WaitForLine("restarting", 10s));
    ASSERT_TRUE(Eventually([this] { return Texts().size() == 4; }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Waiting for connection with X-Plane...", "Connected with X-Plane!",
                           "Lost connection with X-Plane!", "Connected with X-Plane!"}));
    ASSERT_TRUE(Eventually([this] { return SawSample(kTrack.back().latitude); }));
}

}  // namespace

// No tick comes: the IDENT light going on in the cockpit alone brings a sample, and only one
// while it stays on.
TEST_F(XPlaneEndToEnd, APressOfTheIdentButtonBringsOneSample) {
    sleeper.ticking = false;
    flags.askWithIdent = true;
    // Late enough that the link has seen the light off first, on a busy machine too.
    StartWorker(StartStandin({"--ident-after", "2"}));
    bool identSubscribed = false;
    while (!identSubscribed) {
        const auto line = standin->WaitForLine("subscription from port ", 10s);
        ASSERT_TRUE(line);
        identSubscribed = line->find(kXPlaneIdentDataref) != std::string::npos;
    }
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(samples.empty()) << "no tick came";
    }
    ASSERT_TRUE(Eventually([this] {
        std::lock_guard lock(mutex);
        return !samples.empty();
    }));
    // Held for longer than the ten passes of the link this takes.
    std::this_thread::sleep_for(200ms);
    StopWorker();
    EXPECT_EQ(samples.size(), 1u);
    // Unsubscribed with the rest when the link closes.
    bool unsubscribed = false;
    while (const auto line = standin->WaitForLine("subscription from port ", 5s)) {
        unsubscribed = line->ends_with(std::string(kXPlaneIdentDataref) + " 0");
        if (unsubscribed) {
            break;
        }
    }
    EXPECT_TRUE(unsubscribed);
}

}  // namespace lumeridan
