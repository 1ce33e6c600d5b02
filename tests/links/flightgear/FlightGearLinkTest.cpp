#include <string>
#include <vector>

#include "tests/links/flightgear/FlightGearLinkFixture.h"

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
    fake.SetPositionAnswer(kBusy);
    onPause = [this] {
        if (Pauses() == 60) {  // two retry waits
            fake.AnswerWith(kSample);
        }
        flags.stopRequested = Pauses() == 61;
    };
    EXPECT_EQ(link.Run(), 0);
    EXPECT_EQ(statuses, (Strings{kWaiting, kConnected}));
    EXPECT_EQ(sleeper.Count(100ms), 61u);
    EXPECT_EQ(sleeper.Total(), 6100ms);
    EXPECT_TRUE(processed.empty()) << "the connecting read serves no tick";
}

TEST_F(FlightGearLinkTest, AStopEndsTheWaitWithinOneStep) {
    link.SetEndpoint({"127.0.0.1", ClosedPort()});
    onPause = [this] { flags.stopRequested = Pauses() == 5; };
    EXPECT_EQ(link.Run(), 0);
    EXPECT_EQ(statuses, Strings{kWaiting});
    EXPECT_EQ(Pauses(), 5u);
}

TEST_F(FlightGearLinkTest, ServesEachTickWithOneSampleAndTellsWhenTheSimulatorGoesAndComes) {
    // Pass by pass: a tick; the simulator gone and a tick; another tick; back and a tick; none.
    onPause = [this] {
        const std::size_t pass = Pauses();
        if (pass == 2) {
            fake.SetPositionAnswer(kBusy);
        } else if (pass == 3) {
            link.SetEndpoint({"127.0.0.1", ClosedPort()});
        } else if (pass == 4) {
            link.SetEndpoint(fake.Endpoint());
            fake.AnswerWith(kSample);
        }
        flags.tickPending = pass <= 4;
        flags.stopRequested = pass == 6;
    };
    link.Run();
    EXPECT_EQ(statuses, (Strings{kWaiting, kConnected, kLost, kConnected}));
    EXPECT_EQ(processed.size(), 2u);
    EXPECT_FALSE(flags.tickPending);
    EXPECT_EQ(Pauses(), 6u);
}

TEST_F(FlightGearLinkTest, TicksRaisedWhileWaitingAreServedOnceAfterConnecting) {
    fake.SetPositionAnswer(kBusy);
    flags.tickPending = true;
    onPause = [this] {
        if (Pauses() == 30) {
            fake.AnswerWith(kSample);
        }
        flags.tickPending = flags.tickPending || Pauses() < 30;
        flags.stopRequested = Pauses() == 32;
    };
    link.Run();
    EXPECT_EQ(processed.size(), 1u);
}

TEST_F(FlightGearLinkTest, AReadCutShortByAStopIsNoLostConnection) {
    flags.tickPending = true;
    fake.SetPositionAnswer({200, FakeFlightGear::PositionNode(kSample), {}, [this] {
                                flags.stopRequested = fake.Requests() > 1;
                            }});
    link.Run();
    EXPECT_EQ(statuses, (Strings{kWaiting, kConnected}));
    EXPECT_TRUE(processed.empty());
}
