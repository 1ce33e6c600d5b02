/*
 * Tests that FlightGearLink::ShowText sends an announcement to the fake simulator as one
 * show-message command whose JSON body carries the text as a "label" child and the display seconds
 * as a "delay" child. LastMessage reads back the single recorded command and picks those two
 * children out, so each test only compares what arrived. The cases cover percent signs being
 * doubled, non-UTF-8 bytes being replaced, the delay passing through unchanged, and false results
 * for a refused command, a stopped fake and a raised stop.
 */
#include <nlohmann/json.hpp>

#include <string>

#include "tests/links/flightgear/FlightGearLinkFixture.h"

namespace lumeridan {

using Json = nlohmann::json;

namespace {

// The label and delay of the show-message command the fake received last.
struct ShownMessage {
    std::string label;
    Json delay;
};

// Expects exactly one recorded command; with none it returns an empty message so the later checks
// fail instead of reading past the end.
ShownMessage LastMessage(const FakeFlightGear& fake) {
    const auto commands = fake.Commands();
    EXPECT_EQ(commands.size(), 1u);
    if (commands.empty()) {
        return {};
    }
    EXPECT_EQ(commands.back().name, "show-message");
    const Json arguments = Json::parse(commands.back().body, nullptr, false);
    // The top-level node must have an empty name; the default "-" makes a missing name fail here
    // rather than pass as empty.
    EXPECT_EQ(arguments.value("name", "-"), "");
    ShownMessage message;
    // Children are matched by name, so their order in the body does not matter; a missing
    // "children" key yields an empty array and leaves both fields at their defaults.
    for (const Json& child : arguments.value("children", Json::array())) {
        if (child.value("name", "") == "label") {
            message.label = child.value("value", "");
        } else if (child.value("name", "") == "delay") {
            // Kept as Json so the test compares the number exactly as sent, e.g. 25, with no
            // conversion in between.
            message.delay = child["value"];
        }
    }
    return message;
}

}  // namespace

using FlightGearShowTextTest = FlightGearLinkFixture;

TEST_F(FlightGearShowTextTest, SendsTheLineAsTheLabelOfShowMessageAndPercentSignsDoubled) {
    // Quotes, backslashes, brackets, a newline and a percent sign all appear here; only the % may
    // change, becoming %%.
    const std::string text =
        "Largest City : [2 o'clock, 12 NM] \"San\" Francisco\\ (CA}) - 100% ;\n]} done";
    EXPECT_TRUE(link.ShowText(AnnouncementOf(text, 25)));
    const ShownMessage message = LastMessage(fake);
    EXPECT_EQ(message.label,
              "Largest City : [2 o'clock, 12 NM] \"San\" Francisco\\ (CA}) - 100%% ;\n]} done");
    EXPECT_EQ(message.delay, 25);
}

TEST_F(FlightGearShowTextTest, BytesThatAreNotUtf8AreReplacedNotDropped) {
    EXPECT_TRUE(link.ShowText(AnnouncementOf("Mont Saint-Michel (Normandie, \xE9t\xE9)", 10)));
    EXPECT_EQ(LastMessage(fake).label, "Mont Saint-Michel (Normandie, \uFFFDt\uFFFD)");
}

TEST_F(FlightGearShowTextTest, TheDisplayTimeGoesUnchanged) {
    for (const std::int32_t displaySec : {0, 10, 36000}) {
        // A fresh fake and link per value keep LastMessage's one-command expectation true; 0 and
        // 36000 show that neither zero nor a large value is altered.
        FakeFlightGear simulator;
        FlightGearLink caseLink(simulator.Endpoint(), stop.Token());
        EXPECT_TRUE(caseLink.ShowText(AnnouncementOf("Nearest City", displaySec)));
        EXPECT_EQ(LastMessage(simulator).delay, displaySec);
    }
}

TEST_F(FlightGearShowTextTest, ReportsALineTheSimulatorDidNotTake) {
    // A 501 answer means the line was not taken; after Stop the fake no longer answers, which must
    // also give false.
    fake.SetCommandAnswer({501, "command 'show-message' failed."});
    EXPECT_FALSE(link.ShowText(AnnouncementOf("x", 10)));
    fake.Stop();
    EXPECT_FALSE(link.ShowText(AnnouncementOf("x", 10)));
}

TEST_F(FlightGearShowTextTest, NothingIsSentOnceAStopIsRaised) {
    // Raised before any call, so ShowText and ReadSample both give up without contacting the fake,
    // as the zero request and command counts show.
    stop.Raise();
    EXPECT_FALSE(link.ShowText(AnnouncementOf("Nearest City", 10)));
    EXPECT_EQ(link.ReadSample().outcome, SampleRead::Outcome::Lost);
    EXPECT_EQ(fake.Requests(), 0u);
    EXPECT_TRUE(fake.Commands().empty());
}

}  // namespace lumeridan
