#include "app/controller/LinkSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "tests/app/controller/FakeDialogView.h"
#include "tests/app/controller/FakeWorkers.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

// A session over two fake links, with the fake view as its timer.
class LinkSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session = std::make_unique<LinkSession>(
            SessionServices{flags,
                            settings,
                            sleeper,
                            {{LinkMode::Fsuipc, workers.UntilStopped("FSUIPC")},
                             {LinkMode::SimConnect, workers.UntilStopped("SimConnect")}}},
            timer);
    }
    void TearDown() override {
        workers.Release();
        session->End();
    }

    static DialogSettings Settings(LinkMode link, std::int32_t periodSec) {
        DialogSettings values;
        values.linkMode = link;
        values.periodSec = periodSec;
        return values;
    }

    LinkFlags flags;
    AnnouncerSettings settings;
    RecordingSleeper sleeper;
    FakeDialogView timer;
    FakeWorkers workers;
    std::unique_ptr<LinkSession> session;
};

TEST_F(LinkSessionTest, EachApplyHandsOverToOneWorkerForItsLink) {
    const LinkMode links[] = {LinkMode::SimConnect, LinkMode::Fsuipc, LinkMode::Fsuipc};
    std::size_t applied = 0;
    for (LinkMode link : links) {
        session->Apply(Settings(link, 120));
        ++applied;
        // Each worker runs before the next Apply; one superseded before it began never would.
        ASSERT_TRUE(Eventually(
            [&] { return workers.Started().size() == applied && workers.Running() == 1; }));
    }
    EXPECT_EQ(workers.Started(), (std::vector<std::string>{"SimConnect", "FSUIPC", "FSUIPC"}));
    EXPECT_EQ(workers.MaxConcurrent(), 1);
    // The first Apply has nothing to stop; each later one stops the run before it.
    EXPECT_EQ(sleeper.Pauses(), (std::vector<std::chrono::milliseconds>{150ms, 150ms}));
    EXPECT_EQ(workers.Ended(), 2u);
    EXPECT_EQ(settings.linkMode, static_cast<std::int32_t>(LinkMode::Fsuipc));
}

TEST_F(LinkSessionTest, ALinkTheProgramLacksGetsTheFirstLinkOffered) {
    EXPECT_TRUE(session->Offers(LinkMode::SimConnect));
    EXPECT_FALSE(session->Offers(LinkMode::FlightGear));
    session->Apply(Settings(LinkMode::FlightGear, 120));
    ASSERT_TRUE(Eventually([&] { return workers.Started().size() == 1; }));
    EXPECT_EQ(workers.Started()[0], "FSUIPC");
}

// A restart is a stop and a fresh start, so the first tick comes one new period after the Apply.
TEST_F(LinkSessionTest, TheTimerStartsOnceAndRestartsOnlyWhenThePeriodChanges) {
    struct Step {
        std::int32_t periodSec;
        std::vector<std::int32_t> started;  // every interval asked for so far
        std::vector<std::int32_t> stopped;
    };
    const Step steps[] = {
        {120, {120000}, {}},
        {120, {120000}, {}},
        {30, {120000, 30000}, {1}},
        {30, {120000, 30000}, {1}},
        {0, {120000, 30000, 0}, {1, 1}},
        {120, {120000, 30000, 0, 120000}, {1, 1, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.periodSec);
        session->Apply(Settings(LinkMode::Fsuipc, step.periodSec));
        EXPECT_EQ(timer.timerIntervals, step.started);
        EXPECT_EQ(timer.stoppedTimers, step.stopped);
        EXPECT_EQ(session->m_timerId, 1);
    }
}

TEST_F(LinkSessionTest, TheTimerOnlyRaisesTickPending) {
    session->OnAnnounceTimer();
    EXPECT_TRUE(flags.tickPending);
    EXPECT_FALSE(session->HasWorker());
}

// The run answers a press in the cockpit by itself; the tick after it is let go, the next one
// raised again.
TEST_F(LinkSessionTest, TheTickAfterACockpitAskIsLetGo) {
    flags.cockpitAsked = true;
    session->OnAnnounceTimer();
    EXPECT_FALSE(flags.tickPending);
    session->OnAnnounceTimer();
    EXPECT_TRUE(flags.tickPending);
}

// An ask raises askPending for the run and starts the period again, so the next timed tick comes
// one whole period after it; with no run there is nobody to ask and the timer is left alone.
TEST_F(LinkSessionTest, AnAskRaisesAskPendingAndStartsThePeriodAgain) {
    struct Step {
        const char* name;
        std::function<void()> act;
        bool answered;
        std::vector<std::int32_t> started;
        std::vector<std::int32_t> stopped;
    };
    const Step steps[] = {
        {"before any Set!", [] {}, false, {}, {}},
        {"running",
         [&] { session->Apply(Settings(LinkMode::Fsuipc, 30)); },
         true,
         {30000, 30000},
         {1}},
        {"twice quickly", [] {}, true, {30000, 30000, 30000}, {1, 1}},
        {"after the run ended", [&] { session->End(); }, false, {30000, 30000, 30000}, {1, 1, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        flags.askPending = false;
        EXPECT_EQ(session->Ask(), step.answered);
        EXPECT_EQ(flags.askPending, step.answered);
        EXPECT_FALSE(flags.tickPending);
        EXPECT_EQ(timer.timerIntervals, step.started);
        EXPECT_EQ(timer.stoppedTimers, step.stopped);
    }
}

TEST_F(LinkSessionTest, EndStopsTheTimerAndJoinsTheWorkerOnce) {
    session->Apply(Settings(LinkMode::Fsuipc, 120));
    ASSERT_TRUE(Eventually([&] { return workers.Running() == 1; }));
    sleeper.Clear();
    session->End();
    EXPECT_EQ(workers.Ended(), 1u);
    EXPECT_FALSE(session->HasWorker());
    EXPECT_EQ(timer.stoppedTimers, std::vector<std::int32_t>{1});
    EXPECT_EQ(session->m_timerId, -1);
    EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>{150ms});

    session->End();
    EXPECT_EQ(timer.stoppedTimers.size(), 1u);
    EXPECT_EQ(sleeper.Pauses().size(), 1u);
}

TEST_F(LinkSessionTest, EndBeforeAnyApplyStopsNoTimer) {
    session->End();
    EXPECT_TRUE(timer.stoppedTimers.empty());
    EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>{150ms});
    EXPECT_TRUE(workers.Started().empty());
}

}  // namespace

}  // namespace lumeridan
