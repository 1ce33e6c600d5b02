/*
 * Runs the FlightGear command-line tool in-process against a fake simulator, capturing its output
 * and errors in string streams and recording its pauses instead of sleeping. The fixture's Run
 * forwards the arguments together with an optional text for the endpoint variable, which errors
 * name as LUMERIDAN_FLIGHTGEAR, and returns the tool's exit code: 0 for a completed run or help, 2
 * for a refused option or endpoint. The tests cover one full tick, option checking and the help
 * text.
 */
#include "tools/flightgear/FlightGearTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/links/flightgear/FakeFlightGear.h"
#include "tests/support/RecordingSleeper.h"

namespace {

class FlightGearToolTest : public ::testing::Test {
  protected:
    // A null endpointVariable leaves the endpoint variable unset.
    int Run(std::vector<std::string> arguments, const char* endpointVariable = nullptr) {
        return RunFlightGearTool(arguments,
                                 {out, err, sleeper, [] { return false; }, endpointVariable});
    }

    FakeFlightGear fake;
    RecordingSleeper sleeper;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(FlightGearToolTest, ShowsTheLineOfEachTickInTheSimulatorAndPrintsIt) {
    fake.AnswerWith({37.70, -122.40, 12000.0, 0.0});  // over the bay, heading north
    const std::string endpoint = DescribeFlightGearEndpoint(fake.Endpoint());
    // One tick, kind 1 only, a 20 NM range and a 12 s display: the printed line must match, and
    // the single show command must carry 12 as its value.
    EXPECT_EQ(Run({"--data-dir", LUMERIDAN_DATA_DIR, "--ticks", "1", "--kinds", "1", "--range",
                   "20", "--display", "12"},
                  endpoint.c_str()),
              0);
    EXPECT_EQ(out.str(),
              "Largest City : [12 o'clock, 4 NM] San Francisco (California, United States) - "
              "864816 people\n");
    ASSERT_EQ(fake.Commands().size(), 1u);
    EXPECT_NE(fake.Commands()[0].body.find(R"("value":12)"), std::string::npos);
    // The connection status goes to the error stream, not to out.
    EXPECT_NE(err.str().find("status: Connected with FlightGear!\n"), std::string::npos);
}

TEST_F(FlightGearToolTest, RefusesBadOptionsAndAnUnreadableVariable) {
    // Each set must be refused with exit 2 and an error naming its first argument: a zero period,
    // a bare port for --flightgear, a non-numeric range, negative ticks and display, an unknown
    // option, and --data-dir without its value.
    const std::vector<std::string> refused[] = {
        {"--period", "0"}, {"--flightgear", "5400"}, {"--range", "far"},
        {"--ticks", "-1"}, {"--display", "-5"},      {"--bogus"},
        {"--data-dir"},
    };
    for (const auto& arguments : refused) {
        err.str("");
        EXPECT_EQ(Run(arguments), 2) << arguments[0];
        EXPECT_NE(err.str().find(arguments[0]), std::string::npos) << err.str();
    }
    // "localhost" has no port, so the variable is refused and nothing is sent.
    EXPECT_EQ(Run({}, "localhost"), 2);
    EXPECT_NE(err.str().find("LUMERIDAN_FLIGHTGEAR: not HOST:PORT: \"localhost\""),
              std::string::npos);
    EXPECT_TRUE(fake.Commands().empty());
}

TEST_F(FlightGearToolTest, HelpNamesEveryOption) {
    EXPECT_EQ(Run({"--help"}), 0);
    // The help output must mention every option listed here, so a new option needs adding to this
    // list.
    for (const char* option : {"--flightgear", "--data-dir", "--period", "--range", "--front-only",
                               "--suppress-below", "--display", "--kinds", "--ticks"}) {
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    }
}

}  // namespace
