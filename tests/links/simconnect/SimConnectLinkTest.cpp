#include "links/simconnect/SimConnectLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "links/simconnect/SimConnectRecord.h"
#include "tests/links/simconnect/FakeSimConnect.h"
#include "tests/support/RecordingSleeper.h"

using std::chrono::milliseconds;
using Strings = std::vector<std::string>;
namespace Record = SimConnectRecord;

namespace {

const std::string kWaiting = "status Waiting for connection with FSX...";
const std::string kConnected = "status Connected with FSX!";
const std::string kOpen = "SimConnect_Open(Lumeridan1, 0, 0, 0, 0)";
const std::string kDispatch = "SimConnect_CallDispatch(handle)";
const std::string kPass = "pause 100ms";
const std::string kRequest = "SimConnect_RequestDataOnSimObject(handle, 0, 1, 0, 1, 0, 0, 0, 0)";
const std::string kClose = "SimConnect_Close(handle)";
const Strings kDefinitions = {
    "SimConnect_AddToDataDefinition(handle, 1, PLANE LATITUDE, Degrees, 4, 0, 4294967295)",
    "SimConnect_AddToDataDefinition(handle, 1, PLANE LONGITUDE, Degrees, 4, 0, 4294967295)",
    "SimConnect_AddToDataDefinition(handle, 1, PLANE ALTITUDE, Feet, 4, 0, 4294967295)",
    "SimConnect_AddToDataDefinition(handle, 1, PLANE HEADING DEGREES TRUE, Degrees, 4, 0, "
    "4294967295)",
};

Strings operator+(Strings head, const Strings& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Strings Repeated(const std::string& entry, std::size_t count) {
    return Strings(count, entry);
}

// The log of the connection's start: from the first status to the four definitions.
Strings ConnectingAfterFailedOpens(std::size_t failedOpens) {
    Strings log{kWaiting};
    for (std::size_t i = 0; i < failedOpens; ++i) {
        log = log + Strings{kOpen} + Repeated(kPass, 30);
    }
    return log + Strings{kOpen, kConnected} + kDefinitions;
}

class SimConnectLinkTest : public ::testing::Test {
  protected:
    SimConnectLinkTest() {
        status.SetNotifier([this](const std::string& text) {
            statuses.push_back(text);
            fake.Note("status " + text);
        });
        sleeper.SetHook([this](milliseconds pause) {
            fake.Note("pause " + std::to_string(pause.count()) + "ms");
            if (onPause) {
                onPause();
            }
        });
    }

    std::size_t Passes() const { return fake.Calls("SimConnect_CallDispatch").size(); }

    // Has the dialog stop the worker during the pause of its given pass.
    void StopInPass(std::size_t pass) {
        onPause = [this, pass] {
            if (Passes() >= pass) {
                flags.stopRequested = true;
            }
        };
    }

    FakeSimConnect fake;
    LinkFlags flags;
    StatusChannel status;
    RecordingSleeper sleeper;
    Strings statuses;
    std::vector<FlightSample> processed;
    std::function<void()> onPause;
    LinkEnvironment environment{flags, status, sleeper, [this](const FlightSample& sample) {
                                    processed.push_back(sample);
                                }};
    SimConnectLink link{environment, fake};
};

TEST_F(SimConnectLinkTest, RetriesTheOpenEveryThreeSecondsThenDefinesTheSampleDataOnce) {
    fake.ScriptOpenResults({-1, kSimConnectFailed, 0});
    StopInPass(1);
    EXPECT_EQ(link.Run(), 0);
    const Strings expected = ConnectingAfterFailedOpens(2) + Strings{kDispatch, kPass, kClose};
    EXPECT_EQ(fake.Log(), expected);
    EXPECT_EQ(link.simConnectHandle(), FakeSimConnect::kHandle);
}

TEST_F(SimConnectLinkTest, ServesEachPendingTickWithOneRequestAfterTheDispatchAndPause) {
    // Ticks arrive during the pauses of passes 1, 2 and 4, none during pass 3.
    onPause = [this] {
        const std::size_t pass = Passes();
        flags.tickPending = pass != 3;
        flags.stopRequested = pass == 4;
    };
    link.Run();
    const Strings expected = ConnectingAfterFailedOpens(0) +
                             Strings{kDispatch, kPass, kRequest,  kDispatch, kPass,    kRequest,
                                     kDispatch, kPass, kDispatch, kPass,     kRequest, kClose};
    EXPECT_EQ(fake.Log(), expected);
    EXPECT_FALSE(flags.tickPending);
}

TEST_F(SimConnectLinkTest, TicksRaisedWhileWaitingAreServedByOneRequestInTheFirstPass) {
    fake.ScriptOpenResults({-1, -1});
    onPause = [this] {
        flags.tickPending =
            flags.tickPending || Passes() == 0;  // a tick in every pause of the wait
        flags.stopRequested = Passes() == 2;
    };
    link.Run();
    const Strings expected = ConnectingAfterFailedOpens(2) +
                             Strings{kDispatch, kPass, kRequest, kDispatch, kPass, kClose};
    EXPECT_EQ(fake.Log(), expected);
}

TEST_F(SimConnectLinkTest, HandsOnlyCompleteAnswersToTheSampleRequestToTheCore) {
    const FlightSample sample{51.47, -0.46, 12000.5, 140.8};
    const Record::Bytes answer = Record::MakeSampleData(0, 1, 0, sample);
    struct Case {
        const char* name;
        Record::Bytes record;
        std::size_t size;
        bool processed;
        bool stops;
    };
    const Case cases[] = {
        {"answer to the sample request", answer, answer.size(), true, false},
        {"other definition and object", Record::MakeSampleData(0, 7, 3, sample), answer.size(),
         true, false},
        {"other request", Record::MakeSampleData(5, 1, 0, sample), answer.size(), false, false},
        {"answer one byte short", answer, Record::kSampleEnd - 1, false, false},
        {"answer without request id", answer, Record::kRequestIdEnd - 1, false, false},
        {"record without kind", answer, Record::kKindEnd - 1, false, false},
        {"empty record", answer, 0, false, false},
        {"event notice", Record::Make(Record::kEvent), Record::kKindEnd, false, false},
        {"unknown kind", Record::Make(99), Record::kKindEnd, false, false},
        {"quit notice", Record::Make(Record::kQuit), Record::kKindEnd, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        processed.clear();
        flags.stopRequested = false;
        // Exactly size bytes, so that the address sanitizer catches any read past them.
        const Record::Bytes bytes(c.record.begin(), c.record.begin() + c.size);
        SimConnectLink::OnSimConnectRecord(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                           &link);
        ASSERT_EQ(processed.size(), c.processed ? 1u : 0u);
        if (c.processed) {
            EXPECT_EQ(processed[0].latitude, sample.latitude);
            EXPECT_EQ(processed[0].longitude, sample.longitude);
            EXPECT_EQ(processed[0].altitudeFt, sample.altitudeFt);
            EXPECT_EQ(processed[0].trueHeading, sample.trueHeading);
        }
        EXPECT_EQ(flags.stopRequested, c.stops);
    }
}

TEST_F(SimConnectLinkTest, ProcessesAnAnswerInsideTheDispatchThatDeliversIt) {
    fake.QueueRecord(Record::MakeSampleData(0, 1, 0, FlightSample{1.0, 2.0, 3.0, 4.0}));
    onPause = [this] {
        EXPECT_EQ(processed.size(), 1u);
        flags.stopRequested = true;
    };
    link.Run();
    ASSERT_EQ(processed.size(), 1u);
    EXPECT_EQ(processed[0].trueHeading, 4.0);
}

TEST_F(SimConnectLinkTest, EndsOnTheQuitNoticeOrWhenStoppedAndClosesEitherWay) {
    struct Case {
        const char* name;
        bool quit;
        Strings statuses;
    };
    const Case cases[] = {
        {"quit notice",
         true,
         {"Waiting for connection with FSX...", "Connected with FSX!",
          "Lost connection with FSX!"}},
        {"stopped by the dialog",
         false,
         {"Waiting for connection with FSX...", "Connected with FSX!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSimConnect fresh;
        statuses.clear();
        flags.stopRequested = false;
        SimConnectLink caseLink(environment, fresh);
        if (c.quit) {
            fresh.QueueRecord(Record::Make(Record::kQuit));
        }
        onPause = [&] {
            flags.tickPending = true;
            flags.stopRequested = flags.stopRequested || !c.quit;
        };
        EXPECT_EQ(caseLink.Run(), 0);
        // The pass that got the notice still serves its tick; nothing follows the close.
        EXPECT_EQ(fresh.Calls("SimConnect_RequestDataOnSimObject").size(), 1u);
        EXPECT_EQ(fresh.Log().back(), kClose);
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_TRUE(flags.stopRequested);
    }
}

TEST_F(SimConnectLinkTest, ShowsTextWithTheSignedLowSixteenBitsOfTheDurationAndItsSize) {
    struct Case {
        std::string text;
        std::int32_t displaySec;
        float durationSec;
    };
    const Case cases[] = {
        {"ten seconds", 10, 10.0f},
        {"no time", 0, 0.0f},
        {"largest the dialog accepts", 36000, -29536.0f},
        {"largest positive", 32767, 32767.0f},
        {"first negative", 32768, -32768.0f},
        {"high bits dropped", 65536 + 10, 10.0f},
        {std::string(124, 'x'), 10, 10.0f},
        {"", 10, 10.0f},
    };
    onPause = [&] {
        for (const Case& c : cases) {
            link.ShowText(c.text.c_str(), c.displaySec);
        }
        flags.stopRequested = true;
    };
    link.Run();
    const auto texts = fake.Texts();
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(texts[i].handle, FakeSimConnect::kHandle);
        EXPECT_EQ(texts[i].textType, 0x101u);
        EXPECT_EQ(texts[i].durationSec, cases[i].durationSec);
        EXPECT_EQ(texts[i].eventId, TEXT_EVENT_ID);
        EXPECT_EQ(texts[i].size, cases[i].text.size() + 1);
        EXPECT_EQ(texts[i].text, cases[i].text);
    }
}

TEST_F(SimConnectLinkTest, ShowTextWithoutAnOpenConnectionDoesNothing) {
    link.ShowText("before any connection", 10);
    fake.ScriptOpenResults({-1});
    onPause = [this] {
        if (Passes() == 0) {
            link.ShowText("while waiting", 10);
        }
        flags.stopRequested = Passes() == 1;
    };
    link.Run();
    link.ShowText("after the close", 10);
    EXPECT_TRUE(fake.Calls("SimConnect_Text").empty());
}

TEST_F(SimConnectLinkTest, StopDuringTheConnectionWaitEndsTheWorkerWithinOnePause) {
    for (const std::size_t stopAtPause : {1u, 15u, 30u, 31u, 75u}) {
        SCOPED_TRACE(stopAtPause);
        FakeSimConnect fresh;
        fresh.ScriptOpenResults({}, -1);
        flags.stopRequested = false;
        statuses.clear();
        sleeper.Clear();
        onPause = [&] {
            flags.stopRequested = flags.stopRequested || sleeper.Pauses().size() == stopAtPause;
        };
        SimConnectLink caseLink(environment, fresh);
        EXPECT_EQ(caseLink.Run(), 0);
        EXPECT_EQ(sleeper.Total(), milliseconds(100) * stopAtPause);
        EXPECT_EQ(fresh.Calls("SimConnect_Open").size(), 1 + (stopAtPause - 1) / 30);
        EXPECT_TRUE(fresh.Calls("SimConnect_Close").empty());
        EXPECT_EQ(statuses, Strings{"Waiting for connection with FSX..."});
    }
}

TEST(SimConnectLinkThreads, AWaitingWorkerStopsWhenAnotherThreadAsksAndShowsNothing) {
    FakeSimConnect fake;
    fake.ScriptOpenResults({}, -1);
    LinkFlags flags;
    StatusChannel status;
    RecordingSleeper sleeper;
    // Each pause yields for a moment so that the worker does not spin.
    sleeper.SetHook([](milliseconds) { std::this_thread::sleep_for(milliseconds(1)); });
    LinkEnvironment environment{flags, status, sleeper, [](const FlightSample&) {}};
    SimConnectLink link(environment, fake);
    std::thread worker([&] { link.Run(); });
    while (fake.Calls("SimConnect_Open").size() < 2) {
        // A replaced worker of the other link may show its last line from its own thread.
        link.ShowText("from another thread", 10);
        std::this_thread::yield();
    }
    flags.stopRequested = true;
    worker.join();
    EXPECT_TRUE(fake.Calls("SimConnect_Text").empty());
    EXPECT_EQ(status.Text(), "Waiting for connection with FSX...");
}

}  // namespace
