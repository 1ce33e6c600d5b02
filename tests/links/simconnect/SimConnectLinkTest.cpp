#include "links/simconnect/SimConnectLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "links/common/LinkWorker.h"
#include "links/simconnect/SimConnectRecord.h"
#include "tests/links/common/TestAnnouncement.h"
#include "tests/links/common/TestRun.h"
#include "tests/links/simconnect/FakeSimConnect.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

using std::chrono::milliseconds;
using Strings = std::vector<std::string>;
using Outcome = SampleRead::Outcome;
namespace Record = SimConnectRecord;

namespace {

const std::string kWaiting = "status Waiting for connection with FSX...";
const std::string kConnected = "status Connected with FSX!";
const std::string kLost = "status Lost connection with FSX!";
const std::string kOpen = "Open(Lumeridan1)";
const std::string kDispatch = "Dispatch()";
const std::string kPause = "pause 100ms";
const std::string kRequest = "RequestPosition()";
const std::string kClose = "Close()";
constexpr FlightSample kSample{51.47, -0.46, 12000.5, 140.8};

Strings operator+(Strings head, const Strings& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Strings Repeated(const std::string& entry, std::size_t count) {
    return Strings(count, entry);
}

// A read's passes that found no answer: each dispatches, then pauses.
Strings EmptyPasses(std::size_t count) {
    Strings passes;
    for (std::size_t pass = 0; pass < count; ++pass) {
        passes = passes + Strings{kDispatch, kPause};
    }
    return passes;
}

void ExpectSample(const SampleRead& read, const FlightSample& expected) {
    ASSERT_EQ(read.outcome, Outcome::Sample);
    EXPECT_EQ(read.sample.latitude, expected.latitude);
    EXPECT_EQ(read.sample.longitude, expected.longitude);
    EXPECT_EQ(read.sample.altitudeFt, expected.altitudeFt);
    EXPECT_EQ(read.sample.trueHeading, expected.trueHeading);
}

// A link over a scripted library. Pauses and status texts are noted in the library's log, so that
// a test sees them in order with the calls; onPause runs on every pause with its number.
class SimConnectLinkTest : public ::testing::Test {
  protected:
    SimConnectLinkTest() {
        status.SetNotifier([this](const LinkStatus& published) {
            statuses.push_back(published.text);
            fake.Note("status " + published.text);
        });
        sleeper.SetHook([this](milliseconds pause) {
            fake.Note("pause " + std::to_string(pause.count()) + "ms");
            if (onPause) {
                onPause(sleeper.Pauses().size());
            }
        });
    }

    void RunWorker() { RunLinkWorker(link, environment); }

    // The log from the first call after the link was opened.
    Strings LogAfterOpening() const {
        const Strings log = fake.Log();
        return Strings(log.begin() + 1, log.end());
    }

    FakeSimConnect fake;
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events{status};
    TestStop stop;
    RecordingSleeper sleeper;
    Strings statuses;
    std::vector<FlightSample> processed;
    std::function<void(std::size_t pause)> onPause;
    LinkEnvironment environment{stop.Token(), flags, sleeper, events,
                                [this](const FlightSample& sample) {
                                    processed.push_back(sample);
                                    return AnnouncementOf("Nearest City", 36000);
                                }};
    SimConnectLink link{fake, environment};
};

}  // namespace

TEST_F(SimConnectLinkTest, OpensAsItsOwnClientAndClosesOnlyAnOpenConnection) {
    EXPECT_EQ(link.DisplayName(), "FSX");
    fake.ScriptOpenResults({false, true, false, true});
    fake.SetOpenProblem("no library");
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(link.OpenProblem(), "no library");
    EXPECT_TRUE(link.Open());
    link.Close();
    link.Close();
    EXPECT_FALSE(link.Open());
    EXPECT_TRUE(link.Open());
    EXPECT_EQ(fake.Log(), (Strings{kOpen, kOpen, kClose, kOpen, kOpen}));
}

TEST_F(SimConnectLinkTest, AReadRequestsTheSampleAndDispatchesUntilItsAnswerComes) {
    ASSERT_TRUE(link.Open());
    onPause = [this](std::size_t pause) {
        if (pause == 2) {
            fake.QueueRecord(Record::MakeSampleData(0, 1, 0, kSample));
        }
    };
    ExpectSample(link.ReadSample(), kSample);
    EXPECT_EQ(LogAfterOpening(), Strings{kRequest} + EmptyPasses(2) + Strings{kDispatch});
}

TEST_F(SimConnectLinkTest, AnUnansweredReadGivesUpAfterThirtyPassesAndItsLateAnswerIsIgnored) {
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(link.ReadSample().outcome, Outcome::Missed);
    EXPECT_EQ(LogAfterOpening(), Strings{kRequest} + EmptyPasses(30));
    // The late answer comes between ticks and is dropped; the next read asks afresh.
    fake.QueueRecord(Record::MakeSampleData(0, 1, 0, FlightSample{1.0, 2.0, 3.0, 4.0}));
    EXPECT_TRUE(link.KeepUp());
    fake.QueueRecord(Record::MakeSampleData(0, 1, 0, kSample));
    ExpectSample(link.ReadSample(), kSample);
    EXPECT_EQ(fake.Calls("RequestPosition").size(), 2u);
}

TEST_F(SimConnectLinkTest, TakesOnlyCompleteAnswersToItsOwnRequestAndLosesTheLinkOnTheQuitNotice) {
    const Record::Bytes answer = Record::MakeSampleData(0, 1, 0, kSample);
    struct Case {
        const char* name;
        Record::Bytes record;
        std::size_t size;
        Outcome outcome;
    };
    const Case cases[] = {
        {"answer to the sample request", answer, answer.size(), Outcome::Sample},
        {"other definition and object", Record::MakeSampleData(0, 7, 3, kSample), answer.size(),
         Outcome::Sample},
        {"other request", Record::MakeSampleData(5, 1, 0, kSample), answer.size(), Outcome::Missed},
        {"answer one byte short", answer, Record::kSampleEnd - 1, Outcome::Missed},
        {"answer without request id", answer, Record::kRequestIdEnd - 1, Outcome::Missed},
        {"record without kind", answer, Record::kKindEnd - 1, Outcome::Missed},
        {"empty record", answer, 0, Outcome::Missed},
        {"event notice", Record::Make(Record::kEvent), Record::kKindEnd, Outcome::Missed},
        {"unknown kind", Record::Make(99), Record::kKindEnd, Outcome::Missed},
        {"quit notice", Record::Make(Record::kQuit), Record::kKindEnd, Outcome::Lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSimConnect fresh;
        SimConnectLink caseLink(fresh, environment);
        ASSERT_TRUE(caseLink.Open());
        // Exactly size bytes, so that the address sanitizer catches any read past them.
        fresh.QueueRecord(Record::Bytes(c.record.begin(), c.record.begin() + c.size));
        const SampleRead read = caseLink.ReadSample();
        EXPECT_EQ(read.outcome, c.outcome);
        if (c.outcome == Outcome::Sample) {
            ExpectSample(read, kSample);
        }
    }
    EXPECT_FALSE(stop.Raised()) << "the quit notice is the link's own affair";
}

TEST_F(SimConnectLinkTest, KeepingUpBetweenTicksDispatchesAndSeesTheQuitNotice) {
    ASSERT_TRUE(link.Open());
    EXPECT_TRUE(link.KeepUp());
    fake.QueueRecord(Record::Make(Record::kEvent));
    EXPECT_TRUE(link.KeepUp());
    fake.QueueRecord(Record::Make(Record::kQuit));
    EXPECT_FALSE(link.KeepUp());
    EXPECT_EQ(LogAfterOpening(), Repeated(kDispatch, 3));
    EXPECT_FALSE(stop.Raised());
}

TEST_F(SimConnectLinkTest, TheLastAnswerBeforeTheQuitNoticeIsStillASample) {
    ASSERT_TRUE(link.Open());
    fake.QueueRecord(Record::MakeSampleData(0, 1, 0, kSample));
    fake.QueueRecord(Record::Make(Record::kQuit));
    ExpectSample(link.ReadSample(), kSample);
    EXPECT_FALSE(link.KeepUp());
    EXPECT_EQ(link.ReadSample().outcome, Outcome::Lost);
}

TEST_F(SimConnectLinkTest, AStopEndsAReadWithinOnePauseWithoutLosingTheLink) {
    ASSERT_TRUE(link.Open());
    onPause = [this](std::size_t pause) { stop.RaiseWhen(pause == 3); };
    EXPECT_EQ(link.ReadSample().outcome, Outcome::Missed);
    EXPECT_EQ(sleeper.Pauses().size(), 3u);
}

TEST_F(SimConnectLinkTest, ShowsTheLineForItsDisplayTimeUnchanged) {
    struct Case {
        std::string text;
        std::int32_t displaySec;
    };
    const Case cases[] = {
        {"ten seconds", 10},
        {"no time", 0},
        {"largest the dialog accepts", 36000},
        {"beyond sixteen bits", 65536 + 10},
        {std::string(124, 'x'), 10},
        {"", 10},
    };
    ASSERT_TRUE(link.Open());
    for (const Case& c : cases) {
        EXPECT_TRUE(link.ShowText(AnnouncementOf(c.text, c.displaySec)));
    }
    const auto texts = fake.Texts();
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(texts[i].seconds, static_cast<float>(cases[i].displaySec));
        EXPECT_EQ(texts[i].text, cases[i].text);
    }
}

TEST_F(SimConnectLinkTest, ShowTextWithoutAnOpenConnectionDoesNothing) {
    EXPECT_FALSE(link.ShowText(AnnouncementOf("before any connection", 10)));
    fake.ScriptOpenResults({false});
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.ShowText(AnnouncementOf("after a failed open", 10)));
    ASSERT_TRUE(link.Open());
    link.Close();
    EXPECT_FALSE(link.ShowText(AnnouncementOf("after the close", 10)));
    EXPECT_TRUE(fake.Calls("ShowText").empty());
}

TEST_F(SimConnectLinkTest, TheWorkerRetriesTheOpenEveryThreeSecondsAndShowsTheLineOfEachTick) {
    fake.ScriptOpenResults({false, false});
    fake.QueueRecord(Record::MakeSampleData(0, 1, 0, kSample));
    flags.tickPending = true;
    onPause = [this](std::size_t pause) { stop.RaiseWhen(pause == 61); };
    RunWorker();
    const Strings text = {"ShowText(Nearest City, 36000)"};
    const Strings expected =
        Strings{kWaiting, kOpen} + Repeated(kPause, 30) + Strings{kOpen} + Repeated(kPause, 30) +
        Strings{kOpen, kConnected, kRequest, kDispatch} + text + Strings{kPause, kClose};
    EXPECT_EQ(fake.Log(), expected);
    ASSERT_EQ(processed.size(), 1u);
}

// The pilot quits the simulator and starts it again: the running worker says the link is lost and
// connects again by itself.
TEST_F(SimConnectLinkTest, TheWorkerFindsTheSimulatorAgainAfterItsQuitNotice) {
    // Pass 1 reads a sample. The quit notice comes before pass 2, whose dispatch sees it; the
    // simulator is away for one retry and back for the next; pass 1 of the new connection keeps
    // up and pass 2 reads again.
    fake.QueueRecord(Record::MakeSampleData(0, 1, 0, kSample));
    fake.ScriptOpenResults({true, false}, true);
    flags.tickPending = true;
    onPause = [this](std::size_t pause) {
        if (pause == 1) {
            fake.QueueRecord(Record::Make(Record::kQuit));
        } else if (pause == 32) {
            fake.QueueRecord(Record::MakeSampleData(0, 1, 0, FlightSample{1.0, 2.0, 3.0, 4.0}));
            flags.tickPending = true;
        }
        stop.RaiseWhen(pause == 33);
    };
    RunWorker();
    EXPECT_EQ(statuses, (Strings{"Waiting for connection with FSX...", "Connected with FSX!",
                                 "Lost connection with FSX!", "Connected with FSX!"}));
    ASSERT_EQ(processed.size(), 2u);
    EXPECT_EQ(processed[1].trueHeading, 4.0);
    EXPECT_EQ(fake.Calls("Open").size(), 3u);
    EXPECT_EQ(fake.Calls("Close").size(), 2u);
    EXPECT_EQ(fake.Calls("ShowText").size(), 2u);
}

}  // namespace lumeridan
