#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnnouncerSettings.h"
#include "links/fsuipc/FsuipcLink.h"
#include "tests/links/fsuipc/FakeIpcPlatform.h"
#include "tests/support/RecordingSleeper.h"

using namespace request_block;
using std::chrono::milliseconds;

namespace {

const std::string kWaiting = "Waiting for connection with FS...";
const std::string kConnected = "Connected with FS!";
const std::string kLost = "Lost connection with FS!";

// A link worker on a fake module, driven from the pauses it makes: onWait runs on each 100 ms
// step of the connection wait, onPass on each pause of the connected loop (numbered from 1).
struct LinkFixture : testing::Test {
    FakeIpcPlatform platform;
    RecordingSleeper sleeper;
    CFSUIPC client{platform, sleeper};
    LinkFlags flags;
    StatusChannel status;
    std::vector<std::string> statuses;
    std::vector<FlightSample> samples;
    std::function<void()> onSample;
    std::function<void(int step)> onWait;
    std::function<void(int pass)> onPass;
    int waitSteps = 0;
    int passes = 0;
    LinkEnvironment environment{flags, status, sleeper, [this](const FlightSample& sample) {
                                    samples.push_back(sample);
                                    if (onSample) {
                                        onSample();
                                    }
                                }};

    void SetUp() override {
        status.SetNotifier([this](const std::string& text) { statuses.push_back(text); });
        // The sleeper runs a copy of its hook, so the counts live here.
        sleeper.SetHook([this](milliseconds) {
            if (!client.IsOpen()) {
                if (onWait) {
                    onWait(++waitSteps);
                }
            } else if (status.Text() != kWaiting && onPass) {
                onPass(++passes);
            }
        });
    }

    // Sends made by polls: blocks that start with a read of 0x564.
    int PollsSent() const {
        int polls = 0;
        for (const auto& block : platform.sentBlocks) {
            polls += block.size() >= 8 && LoadLe32(block.data() + kOffsetField) == 0x564;
        }
        return polls;
    }
};

std::vector<std::uint32_t> ReadOffsets(const std::vector<std::uint8_t>& block) {
    std::vector<std::uint32_t> offsets;
    for (std::size_t at = 0; LoadLe32(block.data() + at) == kReadType; at += 20) {
        offsets.push_back(LoadLe32(block.data() + at + kOffsetField));
    }
    return offsets;
}

}  // namespace

TEST_F(LinkFixture, ConnectsWhenTheModuleAppearsRetryingEveryThreeSeconds) {
    platform.windowClasses.clear();
    onWait = [&](int step) {
        if (step == 60) {
            platform.windowClasses = {"UIPCMAIN"};
        }
    };
    flags.tickPending = true;  // a tick raised while waiting is served once connected
    onPass = [&](int pass) { flags.stopRequested = pass == 1; };
    EXPECT_EQ(RunFsuipcLink(environment, client), 0);
    EXPECT_EQ(statuses, (std::vector<std::string>{kWaiting, kConnected}));
    EXPECT_EQ(sleeper.Count(milliseconds(100)), 60u + 1 + 1);  // two waits, handshake, one pass
    EXPECT_EQ(samples.size(), 1u);
    EXPECT_FALSE(flags.tickPending);
    EXPECT_EQ(platform.LiveResources(), 0);
}

TEST_F(LinkFixture, OnePollPerTickWithTicksDuringAPollAbsorbed) {
    platform.offsets.Store32(0x564, 10001750);
    platform.offsets.Store32(0x574, 1000);
    onSample = [&] { flags.tickPending = true; };
    onPass = [&](int pass) {
        flags.tickPending = flags.tickPending || pass == 1 || pass == 4;
        flags.stopRequested = pass == 8;
    };
    RunFsuipcLink(environment, client);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(PollsSent(), 2);
    EXPECT_DOUBLE_EQ(samples[0].latitude, 90.0);
    EXPECT_DOUBLE_EQ(samples[0].altitudeFt, 3280.0);
    const auto& poll = platform.sentBlocks.back();
    EXPECT_EQ(poll.size(), 124u);
    EXPECT_EQ(ReadOffsets(poll),
              (std::vector<std::uint32_t>{0x564, 0x560, 0x56C, 0x568, 0x574, 0x580}));
}

TEST_F(LinkFixture, AFailedExchangeSilencesTheLinkAndSaysSo) {
    struct Case {
        const char* name;
        bool failInText;
    };
    for (const Case c : {Case{"poll", false}, Case{"text", true}}) {
        FakeIpcPlatform module;
        RecordingSleeper pauses;
        CFSUIPC fresh(module, pauses);
        LinkFlags linkFlags;
        std::vector<std::string> shown;
        StatusChannel channel;
        channel.SetNotifier([&](const std::string& text) { shown.push_back(text); });
        int sampleCount = 0;
        LinkEnvironment link{linkFlags, channel, pauses, [&](const FlightSample&) {
                                 ++sampleCount;
                                 if (c.failInText) {
                                     module.answer = 0;
                                     FsuipcShowText(fresh, "Hello", 10);
                                 }
                             }};
        int passes = 0;
        int sendsAtFailure = 0;
        pauses.SetHook([&](milliseconds) {
            if (channel.Text() == kWaiting) {
                return;
            }
            ++passes;
            if (passes == 2 && !c.failInText) {
                module.answer = 0;
            }
            if (passes == 3) {
                sendsAtFailure = module.sendAttempts;
            }
            linkFlags.tickPending = passes <= 5;
            linkFlags.stopRequested = passes == 6;
        });
        RunFsuipcLink(link, fresh);
        EXPECT_EQ(shown, (std::vector<std::string>{kWaiting, kConnected, kLost})) << c.name;
        EXPECT_EQ(sampleCount, 1) << c.name;
        EXPECT_EQ(module.sendAttempts, sendsAtFailure) << c.name;
        EXPECT_EQ(module.LiveResources(), 0) << c.name;
    }
}

TEST_F(LinkFixture, AStopDuringTheConnectionWaitEndsTheWorker) {
    platform.windowClasses.clear();
    onWait = [&](int step) { flags.stopRequested = step == 5; };
    EXPECT_EQ(RunFsuipcLink(environment, client), 0);
    EXPECT_EQ(statuses, std::vector<std::string>{kWaiting});
    EXPECT_EQ(sleeper.Total(), milliseconds(500));
}

TEST_F(LinkFixture, AStopDuringAnUnansweredExchangeEndsTheWorkerWithoutALostLink) {
    onPass = [&](int pass) {
        if (pass == 1) {
            flags.tickPending = true;
            platform.failingSends = platform.sendAttempts + 100;
            platform.onSend = [&, first = platform.sendAttempts + 1] {
                flags.stopRequested = platform.sendAttempts == first + 1;
            };
        }
    };
    RunFsuipcLink(environment, client);
    EXPECT_EQ(statuses, (std::vector<std::string>{kWaiting, kConnected}));
    EXPECT_EQ(platform.sendAttempts, 1 + 2);  // the handshake and two attempts of the poll
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(platform.LiveResources(), 0);
}

TEST_F(LinkFixture, ShowTextWritesTheTextWithItsZeroAndTheTimeInOneExchange) {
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

TEST_F(LinkFixture, TheRegisteredDisplayPassesTheLowSixteenBitsOfTheDisplayTime) {
    ASSERT_TRUE(client.Open());
    TextDisplays displays;
    RegisterFsuipcDisplay(displays, client);
    struct Case {
        std::int32_t displaySec;
        std::uint32_t expected;
    };
    for (const Case c : {Case{10, 10}, Case{0x12345, 0x2345}, Case{-1, 0xFFFF}}) {
        displays.Show(LinkFsuipc, "Hi", c.displaySec);
        std::uint8_t time[2];
        platform.offsets.Read(0x32FA, time, 2);
        EXPECT_EQ(static_cast<std::uint32_t>(time[0] | time[1] << 8), c.expected);
    }
    char text[3];
    platform.offsets.Read(0x3380, reinterpret_cast<std::uint8_t*>(text), 3);
    EXPECT_STREQ(text, "Hi");
}
