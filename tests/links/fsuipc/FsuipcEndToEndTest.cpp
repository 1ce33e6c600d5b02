#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "links/fsuipc/FsuipcLink.h"
#include "links/fsuipc/posix/PosixChannel.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kWaiting = "Waiting for connection with FS...";
const std::string kConnected = "Connected with FS!";
const std::string kLost = "Lost connection with FS!";

// Real pauses, twenty times shorter: the worker keeps its rhythm without slowing the tests.
class ShortSleeper final : public Sleeper {
  public:
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration / 20);
    }
};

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
    CFSUIPC client{ProcessIpcPlatform(), sleeper};
    LinkFlags flags;
    StatusChannel status;
    bool showText = false;
    std::mutex mutex;
    std::vector<FlightSample> samples;
    LinkEnvironment environment{flags, status, sleeper, [this](const FlightSample& sample) {
                                    {
                                        std::lock_guard lock(mutex);
                                        samples.push_back(sample);
                                    }
                                    if (showText) {
                                        FsuipcShowText(client, "Hello", 10);
                                    }
                                }};
    std::thread worker;

    void SetUp() override { setenv(posix_channel::kDirectoryVariable, endpoints.c_str(), 1); }
    void TearDown() override {
        if (worker.joinable()) {
            StopWorker();
        }
        unsetenv(posix_channel::kDirectoryVariable);
    }

    void StartWorker(LinkEnvironment& link) {
        flags.stopRequested = false;
        worker = std::thread([this, &link] { RunFsuipcLink(link, client); });
    }
    void StartWorker() { StartWorker(environment); }
    void StopWorker() {
        flags.stopRequested = true;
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
        flags.tickPending = true;
        return WaitFor([&] { return !flags.tickPending; });
    }
};

}  // namespace

TEST_F(EndToEnd, ConnectsWhenTheModuleAppearsLate) {
    StartWorker();
    ASSERT_TRUE(WaitForStatus(kWaiting));
    std::this_thread::sleep_for(200ms);  // a few connection attempts in vain
    ChildProcess standin(LUMERIDAN_FSUIPC_STANDIN, {});
    ASSERT_TRUE(standin.Started());
    EXPECT_TRUE(WaitForStatus(kConnected));
}

TEST_F(EndToEnd, OnePollPerTickAndEachTextArrivesWithItsZeroAndTime) {
    const std::string track =
        temp.WriteFile("track.csv",
                       "# latitude,longitude,altitudeFt,trueHeading\n51.5,-0.5,10000,90\n\n"
                       "52.25,-2.75,12000,180\n");
    ChildProcess standin(LUMERIDAN_FSUIPC_STANDIN, {"--track", track, "--verbose"});
    showText = true;
    StartWorker();
    ASSERT_TRUE(WaitForStatus(kConnected));
    for (int tick = 1; tick <= 2; ++tick) {
        ASSERT_TRUE(Tick());
        const auto poll = standin.ReadLine(2s);
        ASSERT_TRUE(poll);
        EXPECT_EQ(poll->rfind(
                      "poll " + std::to_string(tick) + " sample " + std::to_string(tick) + ":", 0),
                  0u)
            << *poll;
        EXPECT_EQ(standin.ReadLine(2s), "show 10s 6+2 bytes: Hello");
    }
    EXPECT_FALSE(standin.ReadLine(150ms)) << "no poll without a tick";
    ASSERT_EQ(SampleCount(), 2u);
    EXPECT_NEAR(samples[1].latitude, 52.25, 1e-6);
    EXPECT_NEAR(samples[1].longitude, -2.75, 1e-6);
    EXPECT_NEAR(samples[1].altitudeFt, 12000, 1.64);
    EXPECT_NEAR(samples[1].trueHeading, 180, 1e-6);
}

TEST_F(EndToEnd, AVanishedModuleSilencesTheLinkAndANewWorkerReconnects) {
    {
        ChildProcess vanishing(LUMERIDAN_FSUIPC_STANDIN, {"--misbehave", "vanish", "--after", "2"});
        StartWorker();
        ASSERT_TRUE(WaitForStatus(kConnected));
        ASSERT_TRUE(Tick());
        EXPECT_EQ(SampleCount(), 1u);
        ASSERT_TRUE(Tick());
        EXPECT_TRUE(WaitForStatus(kLost));
        EXPECT_TRUE(vanishing.Exited(2s));
    }
    ChildProcess standin(LUMERIDAN_FSUIPC_STANDIN, {});
    ASSERT_TRUE(WaitForEndpoint());
    ASSERT_TRUE(Tick());  // the silent link reads nothing, also with a module back
    EXPECT_EQ(SampleCount(), 1u);
    EXPECT_EQ(status.Text(), kLost);
    StopWorker();
    StartWorker();
    ASSERT_TRUE(WaitForStatus(kConnected));
    ASSERT_TRUE(Tick());
    EXPECT_EQ(SampleCount(), 2u);
}

TEST_F(EndToEnd, AStopDuringAnUnansweredExchangeReturnsPromptly) {
    ChildProcess silent(LUMERIDAN_FSUIPC_STANDIN, {"--misbehave", "no-answer"});
    ASSERT_TRUE(WaitForEndpoint());
    StartWorker();
    std::this_thread::sleep_for(300ms);  // the handshake's first send is waiting for its answer
    const auto stop = Clock::now();
    StopWorker();
    EXPECT_LT(Clock::now() - stop, 1s);  // one unanswered attempt alone lasts 2 s
    EXPECT_EQ(status.Text(), kWaiting);
}

TEST_F(EndToEnd, AStopDuringTheConnectionWaitReturnsPromptly) {
    LinkEnvironment realPauses{flags, status, RealSleeper(), environment.processSample};
    StartWorker(realPauses);
    ASSERT_TRUE(WaitForStatus(kWaiting));
    std::this_thread::sleep_for(300ms);
    const auto stop = Clock::now();
    StopWorker();
    EXPECT_LT(Clock::now() - stop, 1s);  // the wait between attempts is 3 s
}

TEST_F(EndToEnd, RejectedVersionWordsAreReportedByWindowClass) {
    struct Case {
        const char* className;
        IpcResult expected;
    };
    for (const Case c :
         {Case{"UIPCMAIN", VersionRejected}, Case{"FS98MAIN", VersionRejectedFallback}}) {
        ChildProcess standin(LUMERIDAN_FSUIPC_STANDIN,
                             {"--misbehave", "reject-version", "--class", c.className});
        ASSERT_TRUE(WaitForEndpoint(c.className));
        EXPECT_FALSE(client.Open());
        EXPECT_EQ(client.resultCode(), c.expected);
        EXPECT_FALSE(client.IsOpen());
    }
}

TEST_F(EndToEnd, AnEndpointDirectoryOthersMayEnterIsNoWindow) {
    ChildProcess standin(LUMERIDAN_FSUIPC_STANDIN, {});
    ASSERT_TRUE(WaitForEndpoint());
    ASSERT_EQ(chmod(endpoints.c_str(), 0755), 0);
    EXPECT_FALSE(client.Open());
    EXPECT_EQ(client.resultCode(), NoServerWindow);
    ASSERT_EQ(chmod(endpoints.c_str(), 0700), 0);
    EXPECT_TRUE(client.Open());
    client.Close();
}

TEST_F(EndToEnd, AnExistingSharedMemoryObjectOfTheNameIsNeverTakenOver) {
    ChildProcess standin(LUMERIDAN_FSUIPC_STANDIN, {});
    ASSERT_TRUE(WaitForEndpoint());
    char name[64];
    std::snprintf(name, sizeof name, "/FsasmLib:IPC:%X:%X", static_cast<unsigned>(getpid()),
                  client.openCounter() + 1);
    const int squatter = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(squatter, 0);
    EXPECT_FALSE(client.Open());
    EXPECT_EQ(client.resultCode(), MappingFailed);
    struct stat status {};
    EXPECT_EQ(fstat(squatter, &status), 0);
    EXPECT_EQ(status.st_size, 0) << "the existing object was resized";
    EXPECT_TRUE(client.Open());  // the next attempt uses a fresh name
    client.Close();
    close(squatter);
    shm_unlink(name);
}
