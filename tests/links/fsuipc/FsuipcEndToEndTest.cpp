/*
 * Runs FsuipcLink's worker and CFSUIPC over the real POSIX local channel against the module
 * program started as a child process, with endpoints in a private temporary directory named
 * through posix_channel::kDirectoryVariable. The fixture's sample callback stores every
 * FlightSample under a mutex and, when showText is set, returns a "Hello" announcement for 10 s.
 * Tests drive the worker by setting flags.tickPending and waiting for it to clear, and follow the
 * status text through the waiting, connected and lost messages. Cases cover late and restarted
 * modules, modules started together, stops during sends and waits, rejected versions, directory
 * permissions and shared-memory names already taken.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "links/common/LinkWorker.h"
#include "links/fsuipc/FsuipcLink.h"
#include "links/fsuipc/LocalChannel_posix.h"
#include "tests/links/common/TestRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kWaiting = "Waiting for connection with FS...";
const std::string kConnected = "Connected with FS!";
const std::string kLost = "Lost connection with FS!";

// Real pauses, twenty times shorter: the worker keeps its rhythm without slowing the tests.
class ShortSleeper final : public Sleeper {
  public:
    // Integer division: the 100 ms pause between send attempts becomes 5 ms.
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration / 20);
    }
};

// Polls every 2 ms until the condition holds, returning false once the deadline has passed so
// callers can assert on it.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 3s) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A link worker on the real local channel, with the stand-in in a private endpoint directory.
struct EndToEnd : testing::Test {
    TempDirectory temp;
    const std::string endpoints = (temp.Path() / "endpoints").string();
    ShortSleeper sleeper;
    // One client serves every run of a test; ProcessIpcPlatform is the real platform.
    CFSUIPC client{ProcessIpcPlatform(), sleeper};
    LinkFlags flags;
    TestStop stop;
    // Optional so StartWorker can build a new link with the renewed stop token for each run.
    std::optional<FsuipcLink> link;  // made for each run, with that run's stop
    StatusChannel status;
    StatusEvents events{status};
    bool showText = false;
    std::mutex mutex;
    std::vector<FlightSample> samples;
    // The callback runs on the worker thread, hence the mutex around samples; SampleCount takes
    // the same lock.
    LinkEnvironment environment{stop.Token(), flags, sleeper, events,
                                [this](const FlightSample& sample) -> std::optional<Announcement> {
                                    {
                                        std::lock_guard lock(mutex);
                                        samples.push_back(sample);
                                    }
                                    if (!showText) {
                                        return std::nullopt;
                                    }
                                    Announcement announcement;
                                    announcement.text = "Hello";
                                    announcement.displaySec = 10;
                                    return announcement;
                                }};
    std::thread worker;
    int modulesStarted = 0;

    // Set before any module or client starts, so both look for endpoints inside the temporary
    // directory.
    void SetUp() override { setenv(posix_channel::kDirectoryVariable, endpoints.c_str(), 1); }
    // A still-running worker is stopped first, since its thread uses the fixture's members.
    void TearDown() override {
        if (worker.joinable()) {
            StopWorker();
        }
        unsetenv(posix_channel::kDirectoryVariable);
    }

    // The module stand-in program as a child process, with output files of its own.
    std::unique_ptr<ChildProcess> StartModule(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {LUMERIDAN_FSUIPC_STANDIN};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // Each child gets a numbered name, module-1, module-2 and so on, so several modules'
        // output files never collide.
        return std::make_unique<ChildProcess>(command, std::map<std::string, std::string>{},
                                              temp.Path(),
                                              "module-" + std::to_string(++modulesStarted));
    }
    void StartWorker(LinkEnvironment& used) {
        // The stop is renewed before the link takes its token; `used` must outlive the thread,
        // which runs on it by reference.
        stop.Renew(used);
        link.emplace(client, stop.Token());
        worker = std::thread([this, &used] { RunLinkWorker(*link, used); });
    }
    void StartWorker() { StartWorker(environment); }
    void StopWorker() {
        // Join blocks until RunLinkWorker has returned after seeing the stop.
        stop.Raise();
        worker.join();
    }
    bool WaitForStatus(const std::string& text) {
        return WaitFor([&] { return status.Text() == text; });
    }
    bool WaitForEndpoint(const char* className = "UIPCMAIN") {
        return WaitFor([&] { return std::filesystem::exists(endpoints + "/" + className); });
    }
    std::size_t SampleCount() {
        std::lock_guard lock(mutex);
        return samples.size();
    }
    // Raises a tick and waits until the worker has served it.
    bool Tick() {
        // The worker clears tickPending once it has served the tick, so a true result means one
        // whole poll finished.
        flags.tickPending = true;
        return WaitFor([&] { return !flags.tickPending; });
    }
};

}  // namespace

TEST_F(EndToEnd, ConnectsWhenTheModuleAppearsLate) {
    StartWorker();
    ASSERT_TRUE(WaitForStatus(kWaiting));
    // Gives the worker time to fail a few attempts before the module exists.
    std::this_thread::sleep_for(200ms);  // a few connection attempts in vain
    const auto standin = StartModule({});
    ASSERT_TRUE(standin->Started());
    EXPECT_TRUE(WaitForStatus(kConnected));
}

TEST_F(EndToEnd, OnePollPerTickAndEachTextArrivesWithItsZeroAndTime) {
    // The comment and blank lines carry no sample; samples[1] must match the second data line.
    const std::string track =
        temp.WriteFile("track.csv",
                       "# latitude,longitude,altitudeFt,trueHeading\n51.5,-0.5,10000,90\n\n"
                       "52.25,-2.75,12000,180\n");
    const auto standin = StartModule({"--track", track, "--verbose"});
    showText = true;
    StartWorker();
    ASSERT_TRUE(WaitForStatus(kConnected));
    for (int tick = 1; tick <= 2; ++tick) {
        ASSERT_TRUE(Tick());
        const auto poll = standin->ReadLine(2s);
        ASSERT_TRUE(poll);
        // rfind at position 0 is a prefix test: each poll line must start with matching poll and
        // sample numbers.
        EXPECT_EQ(poll->rfind(
                      "poll " + std::to_string(tick) + " sample " + std::to_string(tick) + ":", 0),
                  0u)
            << *poll;
        // Each poll is followed by exactly one show of the callback's 10 s text.
        EXPECT_EQ(standin->ReadLine(2s), "show 10s 6+2 bytes: Hello");
    }
    // No tick, so no line within 150 ms: the worker polls only on ticks.
    EXPECT_FALSE(standin->ReadLine(150ms)) << "no poll without a tick";
    ASSERT_EQ(SampleCount(), 2u);
    EXPECT_NEAR(samples[1].latitude, 52.25, 1e-6);
    EXPECT_NEAR(samples[1].longitude, -2.75, 1e-6);
    // Half a metre in feet, as altitude crosses the channel in whole metres.
    EXPECT_NEAR(samples[1].altitudeFt, 12000, 1.64);
    EXPECT_NEAR(samples[1].trueHeading, 180, 1e-6);
}

// The pilot restarts the simulator or its module: the running worker says the module is lost and
// finds the new one by itself.
TEST_F(EndToEnd, AModuleThatGoesAwayAndComesBackIsFoundAgainByTheRunningWorker) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int signal;  // how the module is ended; 0: it ends by itself after its second poll
    };
    const Case cases[] = {
        {"killed", {}, SIGKILL},
        {"ended", {}, SIGTERM},
        {"vanished", {"--misbehave", "vanish", "--after", "2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the status so a message left by the previous case cannot satisfy this case's
        // waits.
        status.Publish(LinkState::Waiting, "");  // nothing left from the case before
        {
            // The inner block destroys the first child before the second one starts.
            const auto first = StartModule(c.arguments);
            StartWorker();
            ASSERT_TRUE(WaitForStatus(kConnected));
            ASSERT_TRUE(Tick());
            EXPECT_EQ(SampleCount(), 1u);
            if (c.signal != 0) {
                first->EndWith(c.signal);
            }
            // The poll on this tick fails, the status turns to lost and no sample is added.
            ASSERT_TRUE(Tick());
            ASSERT_TRUE(WaitForStatus(kLost));
            EXPECT_EQ(SampleCount(), 1u);
            EXPECT_TRUE(first->Exited(2s));
        }
        const auto second = StartModule({});
        ASSERT_TRUE(second->Started());
        ASSERT_TRUE(WaitForStatus(kConnected));
        ASSERT_TRUE(Tick());
        ASSERT_TRUE(Tick());
        // One sample from the first module plus two from the second.
        EXPECT_EQ(SampleCount(), 3u);
        // Joins this case's thread so the next StartWorker can assign a new one; samples are
        // cleared to count from one again.
        StopWorker();
        samples.clear();
    }
}

TEST_F(EndToEnd, StandInsStartedTogetherLeaveOneServingAndItsEndpointInPlace) {
    constexpr int kRounds = 15;
    constexpr int kStandins = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<ChildProcess>> standins;
        for (int started = 0; started < kStandins; ++started) {
            standins.push_back(StartModule({}));
        }
        std::vector<bool> ended(kStandins, false);
        const auto endedCount = [&] { return std::count(ended.begin(), ended.end(), true); };
        EXPECT_TRUE(WaitFor([&] {
            for (int at = 0; at < kStandins; ++at) {
                // Each child is polled for 1 ms; once seen ended it stays marked.
                ended[at] = ended[at] || standins[at]->Exited(1ms);
            }
            return endedCount() == kStandins - 1;
        }));
        // A further 50 ms catches a late extra exit; exactly one module must still be running.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(endedCount(), kStandins - 1) << "exactly one serves";
        // The running module's endpoint must still be there and answer an open.
        EXPECT_TRUE(client.Open()) << "the winner's endpoint is in place and answers";
        client.Close();
    }
}

TEST_F(EndToEnd, AFileAtTheEndpointPathIsNeverDeleted) {
    // A plain file sits at the endpoint path: the module must exit within 3 s and leave the file
    // and its content as they were.
    ASSERT_TRUE(posix_channel::PreparePrivateDirectory(endpoints));
    const std::string path = endpoints + "/UIPCMAIN";
    std::ofstream(path) << "keep";
    const auto standin = StartModule({});
    EXPECT_TRUE(standin->Exited(3s));
    std::ifstream kept(path);
    std::string content;
    EXPECT_TRUE(std::getline(kept, content));
    EXPECT_EQ(content, "keep");
}

TEST_F(EndToEnd, AStopDuringAnUnansweredExchangeReturnsPromptly) {
    const auto silent = StartModule({"--misbehave", "no-answer"});
    ASSERT_TRUE(WaitForEndpoint());
    StartWorker();
    std::this_thread::sleep_for(300ms);  // the handshake's first send is waiting for its answer
    const auto stopped = Clock::now();
    StopWorker();
    EXPECT_LT(Clock::now() - stopped, 1s);  // one unanswered attempt alone lasts 2 s
    // The handshake never finished, so the status still reads waiting.
    EXPECT_EQ(status.Text(), kWaiting);
}

// One send on the local channel to a peer that takes the request and never answers: a stop,
// requested whichever step the send is in, ends it at once as an unanswered send, where the
// wait for the answer alone lasts 2 s.
TEST_F(EndToEnd, AStopEndsASendToAPeerThatNeverAnswers) {
    // The test plays the peer itself: a listening socket at the endpoint path that accepts a
    // connection and never answers.
    ASSERT_TRUE(posix_channel::PreparePrivateDirectory(endpoints));
    const std::string path = posix_channel::EndpointPath(endpoints, "UIPCMAIN");
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps a terminating NUL after the copied path, which the size check
    // leaves room for.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);

    IpcPlatform& platform = ProcessIpcPlatform();
    const IpcWindow window = platform.FindWindowByClass("UIPCMAIN");
    ASSERT_NE(window, 0u);
    const std::uint16_t atom = platform.AddAtom("FsasmLib:IPC:silent");
    ASSERT_NE(atom, 0);
    struct Case {
        const char* name;
        bool stopFirst;  // requested before the send, else once the peer has the connection
    };
    // In the first case the peer thread requests the stop right after accepting; in the second the
    // token is already stopped when Send begins.
    for (const Case c : {Case{"stop while waiting", false}, Case{"stop before sending", true}}) {
        SCOPED_TRACE(c.name);
        std::stop_source stopSource;
        if (c.stopFirst) {
            stopSource.request_stop();
        }
        int accepted = -1;
        std::thread peer([&] {
            accepted = accept(listener, nullptr, nullptr);
            stopSource.request_stop();
        });
        const auto started = Clock::now();
        const SendResult sent = platform.Send(window, posix_channel::MessageNumber("FsasmLib:IPC"),
                                              atom, stopSource.get_token());
        const auto took = Clock::now() - started;
        peer.join();
        close(accepted);
        EXPECT_FALSE(sent.delivered);
        // A last error of 0 marks the send as unanswered rather than failed, as in the exchange
        // tests' SendUnanswered case.
        EXPECT_EQ(sent.lastError, 0u);
        EXPECT_LT(took, 1s);
    }
    // Releases the atom, socket and path so later tests can create their own endpoint.
    platform.DeleteAtom(atom);
    close(listener);
    unlink(path.c_str());
}

TEST_F(EndToEnd, AStopDuringTheConnectionWaitReturnsPromptly) {
    // A real sleeper here, so the 3 s wait between connection attempts actually happens; the
    // sample callback is reused.
    LinkEnvironment realPauses{stop.Token(), flags, RealSleeper(), events,
                               environment.processSample};
    StartWorker(realPauses);
    ASSERT_TRUE(WaitForStatus(kWaiting));
    std::this_thread::sleep_for(300ms);
    const auto stopped = Clock::now();
    StopWorker();
    EXPECT_LT(Clock::now() - stopped, 1s);  // the wait between attempts is 3 s
}

TEST_F(EndToEnd, RejectedVersionWordsAreReportedByWindowClass) {
    struct Case {
        const char* className;
        IpcResult expected;
    };
    // The module rejects the version words, and the window class decides the result: UIPCMAIN
    // gives VersionRejected, FS98MAIN VersionRejectedFallback.
    for (const Case c : {Case{"UIPCMAIN", IpcResult::VersionRejected},
                         Case{"FS98MAIN", IpcResult::VersionRejectedFallback}}) {
        const auto standin = StartModule({"--misbehave", "reject-version", "--class", c.className});
        ASSERT_TRUE(WaitForEndpoint(c.className));
        EXPECT_FALSE(client.Open());
        EXPECT_EQ(client.resultCode(), c.expected);
        EXPECT_FALSE(client.IsOpen());
    }
}

TEST_F(EndToEnd, AnEndpointDirectoryOthersMayEnterIsNoWindow) {
    const auto standin = StartModule({});
    ASSERT_TRUE(WaitForEndpoint());
    // With 0755 others may enter the directory, and the client then finds no server window; back
    // at 0700 the open succeeds.
    ASSERT_EQ(chmod(endpoints.c_str(), 0755), 0);
    EXPECT_FALSE(client.Open());
    EXPECT_EQ(client.resultCode(), IpcResult::NoServerWindow);
    ASSERT_EQ(chmod(endpoints.c_str(), 0700), 0);
    EXPECT_TRUE(client.Open());
    client.Close();
}

TEST_F(EndToEnd, AnExistingSharedMemoryObjectOfTheNameIsNeverTakenOver) {
    const auto standin = StartModule({});
    ASSERT_TRUE(WaitForEndpoint());
    char name[64];
    // The name the client uses on its next open: the process id and openCounter() + 1, both in
    // hex.
    std::snprintf(name, sizeof name, "/FsasmLib:IPC:%X:%X", static_cast<unsigned>(getpid()),
                  client.openCounter() + 1);
    // O_EXCL creates the object first, so the client's open meets a name already in use.
    const int squatter = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(squatter, 0);
    EXPECT_FALSE(client.Open());
    EXPECT_EQ(client.resultCode(), IpcResult::MappingFailed);
    struct stat status {};
    EXPECT_EQ(fstat(squatter, &status), 0);
    // A size of 0 shows the client did not resize the existing object.
    EXPECT_EQ(status.st_size, 0) << "the existing object was resized";
    // This open has a higher counter and so a name nobody holds.
    EXPECT_TRUE(client.Open());  // the next attempt uses a fresh name
    client.Close();
    close(squatter);
    shm_unlink(name);
}

}  // namespace lumeridan
