// The FSUIPC client and link against the module stand-in in another process, through real
// windows, atoms and shared memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "links/common/LinkEnvironment.h"
#include "links/common/LinkWorker.h"
#include "links/fsuipc/FsuipcClient.h"
#include "links/fsuipc/FsuipcLink.h"
#include "tests/app/win32/ChildProcess.h"
#include "tests/app/win32/StandInModule.h"
#include "tests/links/common/TestRun.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan::win32 {

using namespace std::chrono_literals;

namespace {

class FsuipcModuleTest : public ::testing::Test {
  protected:
    RecordingSleeper sleeper;
    CFSUIPC client{ProcessIpcPlatform(), sleeper};

    // Reads size bytes at offset from the module, four at a time, in one exchange.
    std::vector<std::uint32_t> ReadWords(std::uint32_t offset, std::size_t count) {
        std::vector<std::uint32_t> words(count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(client.QueueRead(offset + static_cast<std::uint32_t>(4 * i), &words[i]));
        }
        EXPECT_TRUE(client.Exchange());
        return words;
    }
};

TEST_F(FsuipcModuleTest, HandshakeAcceptsTheModuleAndAPollReadsItsPosition) {
    StandInModule module(std::wstring(L"--class FS98MAIN ") + kModulePositionOption);
    ASSERT_TRUE(module.Ready());

    ASSERT_TRUE(client.Open());
    EXPECT_EQ(client.resultCode(), IpcResult::Ok);
    EXPECT_EQ(client.openCounter(), 1u);
    EXPECT_EQ(client.versionWord1(), 0x19980005u);
    EXPECT_EQ(client.versionWord2(), 1u);  // the signature's high half is dropped
    EXPECT_EQ(sleeper.Pauses(), (std::vector<std::chrono::milliseconds>{100ms}));

    FsuipcLink link(client, std::stop_token());
    const SampleRead read = link.ReadSample();
    ASSERT_EQ(read.outcome, SampleRead::Outcome::Sample);
    EXPECT_NEAR(read.sample.latitude, 47.25, 1e-6);
    EXPECT_NEAR(read.sample.longitude, 8.5, 1e-6);
    EXPECT_NEAR(read.sample.altitudeFt, 3500.0, 2.0);  // the module keeps whole metres
    EXPECT_NEAR(read.sample.trueHeading, 270.0, 0.01);
}

struct RejectionCase {
    const wchar_t* className;
    IpcResult expected;
};

class FsuipcVersionRejection : public FsuipcModuleTest,
                               public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(FsuipcVersionRejection, AModuleWithoutVersionWordsIsRejectedAfterFiveExchanges) {
    StandInModule module(std::wstring(L"--reject-version --class ") + GetParam().className);
    ASSERT_TRUE(module.Ready());

    EXPECT_FALSE(client.Open());
    EXPECT_EQ(client.resultCode(), GetParam().expected);
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(sleeper.Count(100ms), 5u);
}

INSTANTIATE_TEST_SUITE_P(ByWindowClass, FsuipcVersionRejection,
                         ::testing::Values(RejectionCase{L"UIPCMAIN", IpcResult::VersionRejected},
                                           RejectionCase{L"FS98MAIN",
                                                         IpcResult::VersionRejectedFallback}));

TEST_F(FsuipcModuleTest, WithoutAModuleOpenFindsNoServerWindow) {
    EXPECT_FALSE(client.Open());
    EXPECT_EQ(client.resultCode(), IpcResult::NoServerWindow);
}

TEST_F(FsuipcModuleTest, AnAnswerOtherThanOneIsABadReply) {
    StandInModule module(L"--answer 0");
    ASSERT_TRUE(module.Ready());

    EXPECT_FALSE(client.Open());
    EXPECT_EQ(client.resultCode(), IpcResult::BadReply);
    EXPECT_FALSE(client.IsOpen());
}

TEST_F(FsuipcModuleTest, ShownTextAndItsDisplayTimeReachTheModule) {
    StandInModule module(L"--class UIPCMAIN");
    ASSERT_TRUE(module.Ready());
    ASSERT_TRUE(client.Open());

    const char text[] = "Nearest City : [12 o'clock, 3 NM] Basel (CH) - 177000 people";
    ASSERT_TRUE(FsuipcShowText(client, text, 10));

    const std::vector<std::uint32_t> words = ReadWords(0x3380, (sizeof text + 3) / 4);
    std::string echoed(sizeof text, '\0');
    std::memcpy(echoed.data(), words.data(), sizeof text);
    EXPECT_STREQ(echoed.c_str(), text);
    // 0x32FA is the upper half of the word at 0x32F8.
    EXPECT_EQ(ReadWords(0x32F8, 1)[0] >> 16, 10u);
}

TEST_F(FsuipcModuleTest, AModuleThatWentAwayFailsEachExchangeButLeavesTheClientOpen) {
    StandInModule module(kModulePositionOption);
    ASSERT_TRUE(module.Ready());
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(module.GoAway());
    sleeper.Clear();

    std::uint32_t word = 0xDEADBEEF;
    ASSERT_TRUE(client.QueueRead(0x560, &word));
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(), IpcResult::SendFailed);  // the window handle is no longer valid
    EXPECT_EQ(word, 0xDEADBEEFu);
    EXPECT_EQ(sleeper.Count(100ms), 9u);
    EXPECT_TRUE(client.IsOpen());
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(), IpcResult::NothingQueued);
}

TEST_F(FsuipcModuleTest, TwoClientProcessesAreServedAtTheSameTime) {
    StandInModule module(kModulePositionOption);
    ASSERT_TRUE(module.Ready());
    ChildProcess probe(L"lumeridan-win32-fsuipc-probe.exe", L"200");
    ASSERT_TRUE(probe.Started());

    ASSERT_TRUE(client.Open());
    FsuipcLink link(client, std::stop_token());
    int polls = 0;
    for (int i = 0; i < 200; ++i) {
        const SampleRead read = link.ReadSample();
        polls += read.outcome == SampleRead::Outcome::Sample && read.sample.latitude > 47.0 ? 1 : 0;
    }
    EXPECT_EQ(polls, 200);
    EXPECT_EQ(probe.WaitForExit(30000), 0u);
}

TEST_F(FsuipcModuleTest, TheLinkWorkerConnectsAndServesATick) {
    StandInModule module(kModulePositionOption);
    ASSERT_TRUE(module.Ready());
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events(status);
    std::stop_source stop;
    std::vector<std::string> published;
    status.SetNotifier(
        [&published](const LinkStatus& notice) { published.push_back(notice.text); });
    std::vector<FlightSample> samples;
    LinkEnvironment environment{stop.get_token(), flags, sleeper, events,
                                [&](const FlightSample& sample) -> std::optional<Announcement> {
                                    samples.push_back(sample);
                                    stop.request_stop();
                                    return std::nullopt;
                                }};
    flags.tickPending = true;
    FsuipcLink link(client, stop.get_token());

    RunLinkWorker(link, environment);

    ASSERT_EQ(samples.size(), 1u);
    EXPECT_NEAR(samples[0].latitude, 47.25, 1e-6);
    EXPECT_FALSE(flags.tickPending);
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(published, (std::vector<std::string>{"Waiting for connection with FS...",
                                                   "Connected with FS!"}));
}

}  // namespace

}  // namespace lumeridan::win32
