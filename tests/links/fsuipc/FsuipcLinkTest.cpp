#include "links/fsuipc/FsuipcLink.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/AnnouncerSettings.h"
#include "links/common/LinkWorker.h"
#include "tests/links/common/TestAnnouncement.h"
#include "tests/links/common/TestRun.h"
#include "tests/links/fsuipc/FakeIpcPlatform.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

using namespace request_block;
using std::chrono::milliseconds;

namespace {

const std::string kWaiting = "Waiting for connection with FS...";
const std::string kConnected = "Connected with FS!";
const std::string kLost = "Lost connection with FS!";

std::vector<std::uint32_t> ReadOffsets(const std::vector<std::uint8_t>& block) {
    std::vector<std::uint32_t> offsets;
    for (std::size_t at = 0; LoadLe32(block.data() + at) == kReadType; at += 20) {
        offsets.push_back(LoadLe32(block.data() + at + kOffsetField));
    }
    return offsets;
}

// A link on a client of a fake module, opened by the test or driven by a worker. The worker's
// core announces "Hello" for every sample, for as long as the settings let a line stay. onWait
// runs on each 100 ms step of a connection wait, onPass on each pause of the connected loop
// (both numbered from 1 over the whole test); the handshake's pauses run neither.
struct FsuipcLinkTest : testing::Test {
    FakeIpcPlatform platform;
    RecordingSleeper sleeper;
    CFSUIPC client{platform, sleeper};
    LinkFlags flags;
    TestStop stop;
    FsuipcLink link{client, stop.Token()};

    StatusChannel status;
    StatusEvents events{status};
    std::int32_t displaySec = 36000;
    std::vector<std::string> statuses;
    bool connected = false;
    std::vector<FlightSample> samples;
    std::vector<bool> taken;
    std::function<void(int step)> onWait;
    std::function<void(int pass)> onPass;
    int waitSteps = 0;
    int passes = 0;
    LinkEnvironment environment{stop.Token(), flags, sleeper, events,
                                [this](const FlightSample& sample) {
                                    samples.push_back(sample);
                                    return AnnouncementOf("Hello", displaySec);
                                }};

    void SetUp() override {
        events.announced = [this](const Announcement&, bool shown) { taken.push_back(shown); };
        status.SetNotifier([this](const LinkStatus& published) {
            statuses.push_back(published.text);
            connected = published.state == LinkState::Connected;
        });
        // The sleeper runs a copy of its hook, so the counts live here.
        sleeper.SetHook([this](milliseconds) {
            if (connected && onPass) {
                onPass(++passes);
            } else if (!connected && !client.IsOpen() && onWait) {
                onWait(++waitSteps);
            }
        });
    }

    void RunWorker() { RunLinkWorker(link, environment); }

    // The display time the module holds now.
    std::uint32_t ModuleDisplayTime() const {
        std::uint8_t time[2];
        platform.offsets.Read(0x32FA, time, 2);
        return static_cast<std::uint32_t>(time[0] | time[1] << 8);
    }
};

}  // namespace

TEST_F(FsuipcLinkTest, OpensOnlyWhenTheModuleIsThereAndGivesBackAllItTookOnClose) {
    EXPECT_EQ(link.DisplayName(), "FS");
    platform.windowClasses.clear();
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(client.resultCode(), IpcResult::NoServerWindow);
    EXPECT_EQ(platform.LiveResources(), 0);
    platform.windowClasses = {"UIPCMAIN"};
    ASSERT_TRUE(link.Open());
    EXPECT_GT(platform.LiveResources(), 0);
    link.Close();
    link.Close();
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(platform.LiveResources(), 0);
    EXPECT_TRUE(link.Open()) << "a closed link opens again";
}

TEST_F(FsuipcLinkTest, ReadsTheSixPositionWordsInOneExchange) {
    platform.offsets.Store32(0x564, 10001750);
    platform.offsets.Store32(0x574, 1000);
    ASSERT_TRUE(link.Open());
    platform.sentBlocks.clear();
    const SampleRead read = link.ReadSample();
    ASSERT_EQ(read.outcome, SampleRead::Outcome::Sample);
    EXPECT_DOUBLE_EQ(read.sample.latitude, 90.0);
    EXPECT_DOUBLE_EQ(read.sample.altitudeFt, 3280.0);
    ASSERT_EQ(platform.sentBlocks.size(), 1u);
    EXPECT_EQ(platform.sentBlocks[0].size(), 124u);
    EXPECT_EQ(ReadOffsets(platform.sentBlocks[0]),
              (std::vector<std::uint32_t>{0x564, 0x560, 0x56C, 0x568, 0x574, 0x580}));
}

TEST_F(FsuipcLinkTest, AnExchangeThatFailsIsALostConnectionAndAnUntakenLine) {
    EXPECT_EQ(link.ReadSample().outcome, SampleRead::Outcome::Lost) << "never opened";
    EXPECT_FALSE(link.ShowText(AnnouncementOf("Hello", 10)));
    ASSERT_TRUE(link.Open());
    platform.answer = 0;
    EXPECT_EQ(link.ReadSample().outcome, SampleRead::Outcome::Lost);
    EXPECT_FALSE(link.ShowText(AnnouncementOf("Hello", 10)));
}

TEST_F(FsuipcLinkTest, AStopGivesWayInsideAnUnansweredExchange) {
    ASSERT_TRUE(link.Open());
    const int first = platform.sendAttempts + 1;
    platform.failingSends = first + 100;
    platform.onSend = [&] { stop.RaiseWhen(platform.sendAttempts == first + 1); };
    EXPECT_EQ(link.ReadSample().outcome, SampleRead::Outcome::Lost);
    EXPECT_EQ(platform.sendAttempts, first + 1) << "two of the nine attempts";
}

TEST_F(FsuipcLinkTest, ShowTextWritesTheTextWithItsZeroAndTheTimeInOneExchange) {
    ASSERT_TRUE(client.Open());
    for (const std::string text : {"Hello", ""}) {
        platform.sentBlocks.clear();
        EXPECT_TRUE(FsuipcShowText(client, text.c_str(), 0x1234));
        ASSERT_EQ(platform.sentBlocks.size(), 1u);
        const auto& block = platform.sentBlocks[0];
        const std::size_t n = text.size();
        ASSERT_EQ(block.size(), 31u + n);
        EXPECT_EQ(LoadLe32(block.data()), kWriteType);
        EXPECT_EQ(LoadLe32(block.data() + kOffsetField), 0x3380u);
        EXPECT_EQ(LoadLe32(block.data() + kSizeField), n + 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 12), n + 1),
                  text + '\0');
        const std::uint8_t* time = block.data() + 12 + n + 1;
        EXPECT_EQ(LoadLe32(time + kOffsetField), 0x32FAu);
        EXPECT_EQ(LoadLe32(time + kSizeField), 2u);
        EXPECT_EQ(time[12], 0x34);
        EXPECT_EQ(time[13], 0x12);
    }
}

// The module reads its display time as a signed 16-bit word, where a longer time would wrap
// into a negative one.
TEST_F(FsuipcLinkTest, TheDisplayTimeIsHeldToWhatTheModulesWordCanSay) {
    ASSERT_TRUE(link.Open());
    struct Case {
        std::int32_t displaySec;
        std::uint32_t written;
    };
    const Case cases[] = {
        {10, 10},       {0, 0},           {32767, 32767}, {32768, 32767}, {36000, 32767},
        {65546, 32767}, {INT_MAX, 32767}, {-1, 0},        {-32768, 0},    {INT_MIN, 0},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.displaySec);
        EXPECT_TRUE(link.ShowText(AnnouncementOf("Hi", c.displaySec)));
        EXPECT_EQ(ModuleDisplayTime(), c.written);
    }
    char text[3];
    platform.offsets.Read(0x3380, reinterpret_cast<std::uint8_t*>(text), 3);
    EXPECT_STREQ(text, "Hi");
}

TEST_F(FsuipcLinkTest, TheWorkerConnectsWhenTheModuleAppearsAndShowsTheLinesOfItsTicks) {
    platform.windowClasses.clear();
    onWait = [&](int step) {
        if (step == 60) {
            platform.windowClasses = {"UIPCMAIN"};
        }
    };
    flags.tickPending = true;  // a tick raised while waiting is served once connected
    onPass = [&](int pass) { stop.RaiseWhen(pass == 1); };
    RunWorker();
    EXPECT_EQ(statuses, (std::vector<std::string>{kWaiting, kConnected}));
    EXPECT_EQ(sleeper.Count(milliseconds(100)), 60u + 1 + 1);  // two waits, handshake, one pass
    EXPECT_EQ(samples.size(), 1u);
    EXPECT_FALSE(flags.tickPending);
    EXPECT_EQ(taken, std::vector<bool>{true});
    EXPECT_EQ(ModuleDisplayTime(), 32767u);
    EXPECT_EQ(platform.LiveResources(), 0);
}

TEST_F(FsuipcLinkTest, AModuleThatStopsAnsweringIsLostAndFoundAgainWhenItAnswers) {
    // The first tick is read; then the module stops answering and the next tick's poll fails.
    // It answers again in the second retry wait; once reconnected, the tick of pass 2 is read.
    onPass = [&](int pass) {
        if (pass == 1) {
            platform.answer = 0;
        }
        flags.tickPending = pass <= 2;
        stop.RaiseWhen(pass == 3);
    };
    onWait = [&](int step) {
        if (step == 45) {
            platform.answer = 1;
        }
    };
    flags.tickPending = true;
    RunWorker();
    EXPECT_EQ(statuses, (std::vector<std::string>{kWaiting, kConnected, kLost, kConnected}));
    EXPECT_EQ(samples.size(), 2u);
    EXPECT_EQ(waitSteps, 60) << "a retry every three seconds until the module answers";
    EXPECT_EQ(platform.LiveResources(), 0);
}

TEST_F(FsuipcLinkTest, AStopDuringAnUnansweredExchangeEndsTheWorkerWithoutALostLink) {
    onPass = [&](int pass) {
        if (pass == 1) {
            flags.tickPending = true;
            platform.failingSends = platform.sendAttempts + 100;
            platform.onSend = [&, first = platform.sendAttempts + 1] {
                stop.RaiseWhen(platform.sendAttempts == first + 1);
            };
        }
    };
    RunWorker();
    EXPECT_EQ(statuses, (std::vector<std::string>{kWaiting, kConnected}));
    EXPECT_EQ(platform.sendAttempts, 1 + 2);  // the handshake and two attempts of the poll
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(platform.LiveResources(), 0);
}

}  // namespace lumeridan
