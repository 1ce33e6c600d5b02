#include <functional>
#include <string>
#include <vector>

#include "tests/links/flightgear/FlightGearLinkFixture.h"

namespace lumeridan {

using namespace std::chrono_literals;
using Answer = FakeFlightGear::Answer;
using Strings = std::vector<std::string>;

namespace {

const std::string kWaiting = "Waiting for connection with FlightGear...";
const std::string kConnected = "Connected with FlightGear!";
const std::string kLost = "Lost connection with FlightGear!";

const Answer kBusy{503, "starting"};

}  // namespace

class FlightGearLinkTest : public FlightGearLinkFixture {
  protected:
    // The worker's pauses so far, all of them 100 ms steps.
    std::size_t Pauses() const { return sleeper.Pauses().size(); }
};

TEST_F(FlightGearLinkTest, RetriesEveryThreeSecondsUntilAReadSucceeds) {
    EXPECT_EQ(link.DisplayName(), "FlightGear");
    fake.SetPositionAnswer(kBusy);
    onPause = [this] {
        if (Pauses() == 60) {  // two retry waits
            fake.AnswerWith(kSample);
        }
        stop.RaiseWhen(Pauses() == 61);
    };
    RunWorker();
    EXPECT_EQ(statuses, (Strings{kWaiting, kConnected}));
    EXPECT_EQ(sleeper.Count(100ms), 61u);
    EXPECT_EQ(sleeper.Total(), 6100ms);
    EXPECT_TRUE(processed.empty()) << "the connecting read serves no tick";
}

TEST_F(FlightGearLinkTest, AStopEndsTheWaitWithinOneStep) {
    fake.Stop();
    onPause = [this] { stop.RaiseWhen(Pauses() == 5); };
    RunWorker();
    EXPECT_EQ(statuses, Strings{kWaiting});
    EXPECT_EQ(Pauses(), 5u);
}

// The pilot quits the simulator (or it stops answering for a while) and starts it again: the
// running worker says the link is lost and connects again by itself.
TEST_F(FlightGearLinkTest, TheWorkerFindsTheSimulatorAgainAfterItsServerStopsOrFails) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::function<void()> comeBack;
    };
    const Case cases[] = {
        {"server stopped and started", [this] { fake.Stop(); },
         [this] { ASSERT_TRUE(fake.Start()); }},
        {"server busy", [this] { fake.SetPositionAnswer(kBusy); },
         [this] { fake.AnswerWith(kSample); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        processed.clear();
        sleeper.Clear();
        RenewRun();
        const std::size_t shownBefore = fake.Commands().size();
        // The first tick is read; the simulator goes and the next tick's read fails; it comes back
        // during the retry wait (pauses 2 to 31); after reconnecting, pass 1 keeps up and the
        // tick of pass 2 is read.
        flags.tickPending = true;
        onPause = [&] {
            const std::size_t pause = Pauses();
            if (pause == 1) {
                c.leave();
            } else if (pause == 10) {
                c.comeBack();
            }
            flags.tickPending = pause == 1 || pause == 32;
            stop.RaiseWhen(pause == 33);
        };
        RunWorker();
        EXPECT_EQ(statuses, (Strings{kWaiting, kConnected, kLost, kConnected}));
        EXPECT_EQ(processed.size(), 2u);
        EXPECT_EQ(fake.Commands().size() - shownBefore, 2u) << "a line shown for each sample";
        EXPECT_FALSE(flags.tickPending);
    }
}

TEST_F(FlightGearLinkTest, TicksRaisedWhileWaitingAreServedOnceAfterConnecting) {
    fake.SetPositionAnswer(kBusy);
    flags.tickPending = true;
    onPause = [this] {
        if (Pauses() == 30) {
            fake.AnswerWith(kSample);
        }
        flags.tickPending = flags.tickPending || Pauses() < 30;
        stop.RaiseWhen(Pauses() == 32);
    };
    RunWorker();
    EXPECT_EQ(processed.size(), 1u);
}

TEST_F(FlightGearLinkTest, AReadCutShortByAStopIsNoLostConnection) {
    flags.tickPending = true;
    fake.SetPositionAnswer({200, FakeFlightGear::PositionNode(kSample), {}, [this] {
                                stop.RaiseWhen(fake.Requests() > 1);
                            }});
    RunWorker();
    EXPECT_EQ(statuses, (Strings{kWaiting, kConnected}));
    EXPECT_TRUE(processed.empty());
}

// The pilot presses IDENT in the cockpit (at pause 2) and holds it: one line, as for any ask.
TEST_F(FlightGearLinkTest, APressOfTheIdentButtonBringsOneLine) {
    flags.askWithIdent = true;
    onPause = [this] {
        if (Pauses() == 2) {
            fake.SetIdent(true);
        }
        stop.RaiseWhen(Pauses() == 6);
    };
    RunWorker();
    EXPECT_EQ(processed.size(), 1u);
    ASSERT_EQ(fake.Commands().size(), 1u);
    EXPECT_EQ(fake.Commands()[0].name, "show-message");
    EXPECT_FALSE(flags.askPending);
}

}  // namespace lumeridan
