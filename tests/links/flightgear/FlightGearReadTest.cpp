#include <chrono>
#include <optional>
#include <stop_token>
#include <string>

#include "links/flightgear/FlightGearHttp.h"
#include "links/flightgear/FlightGearJson.h"
#include "tests/links/flightgear/FlightGearLinkFixture.h"

namespace lumeridan {

using namespace std::chrono_literals;
using Answer = FakeFlightGear::Answer;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

void ExpectSample(const SampleRead& read, const FlightSample& expected) {
    ASSERT_EQ(read.outcome, SampleRead::Outcome::Sample);
    EXPECT_DOUBLE_EQ(read.sample.latitude, expected.latitude);
    EXPECT_DOUBLE_EQ(read.sample.longitude, expected.longitude);
    EXPECT_DOUBLE_EQ(read.sample.altitudeFt, expected.altitudeFt);
    EXPECT_DOUBLE_EQ(read.sample.trueHeading, expected.trueHeading);
}

}  // namespace

using FlightGearReadTest = FlightGearLinkFixture;

TEST_F(FlightGearReadTest, ReadsTheFourValuesFromTwoNodes) {
    EXPECT_TRUE(link.Open());
    ExpectSample(link.ReadSample(), kSample);
    const FlightSample southWest{-33.9461, 151.177, -12.0, 0.0};
    fake.AnswerWith(southWest);
    ExpectSample(link.ReadSample(), southWest);
}

TEST_F(FlightGearReadTest, AnythingButTwoGoodAnswersIsALostConnection) {
    const std::string position = FakeFlightGear::PositionNode(kSample);
    const std::string heading = FakeFlightGear::HeadingNode(kSample.trueHeading);
    const std::string latitude =
        R"("name":"latitude-deg","value":37.618800000,"type":"double","index":0)";
    const auto latitudeAs = [&](const std::string& field) {
        return Answer{200, Replaced(position, latitude, R"("name":"latitude-deg")" + field)};
    };
    struct Case {
        const char* name;
        std::optional<Answer> position;  // nothing: the good answer
        std::optional<Answer> heading;
    };
    const Case cases[] = {
        {"latitude missing",
         Answer{200, Replaced(position, R"("name":"latitude-deg")", R"("name":"latitude-rad")")},
         {}},
        {"latitude a string", latitudeAs(R"(,"value":"37.6")"), {}},
        {"latitude null", latitudeAs(R"(,"value":null)"), {}},
        {"latitude without value", latitudeAs(""), {}},
        {"latitude of another index", latitudeAs(R"(,"value":37.6,"type":"double","index":1)"), {}},
        {"not JSON", Answer{200, "<html>busy</html>"}, {}},
        {"empty", Answer{200, ""}, {}},
        {"an array", Answer{200, "[" + position + "]"}, {}},
        {"cut short", Answer{200, position.substr(0, position.size() / 2)}, {}},
        {"not found", Answer{404, position}, {}},
        {"server error", Answer{500, position}, {}},
        {"longer than the limit", Answer{200, position + std::string(kMaxBody, ' ')}, {}},
        {"too late", Answer{200, position, kTimeout + 1s}, {}},
        {"heading a string", {}, Answer{200, Replaced(heading, "287.25", "\"287.25\"")}},
        {"heading without value", {}, Answer{200, R"({"path":"/orientation/heading-deg"})"}},
        {"heading garbage", {}, Answer{200, "\x01\x02\xff"}},
        {"heading too late", {}, Answer{200, heading, kTimeout + 1s}},
    };
    for (const Case& c : cases) {
        fake.SetPositionAnswer(c.position.value_or(Answer{200, position}));
        fake.SetHeadingAnswer(c.heading.value_or(Answer{200, heading}));
        EXPECT_EQ(link.ReadSample().outcome, SampleRead::Outcome::Lost) << c.name;
    }
}

TEST_F(FlightGearReadTest, NothingListeningIsALostConnectionAndNoOpen) {
    fake.Stop();
    EXPECT_EQ(link.ReadSample().outcome, SampleRead::Outcome::Lost);
    EXPECT_FALSE(link.Open());
}

TEST_F(FlightGearReadTest, AStopGivesUpTheReadInProgress) {
    fake.SetPositionAnswer(
        {200, FakeFlightGear::PositionNode(kSample), {}, [this] { stop.Raise(); }});
    EXPECT_EQ(link.ReadSample().outcome, SampleRead::Outcome::Lost);
}

// A stop raised while the simulator is still working on its answer ends the wait for it: the
// exchange does not sit out the simulator's delay nor its own time-out.
TEST_F(FlightGearReadTest, AStopEndsTheWaitForALateAnswer) {
    std::stop_source stop;
    const FlightGearHttp http(fake.Endpoint(), {10s, kMaxBody}, stop.get_token());
    fake.SetPositionAnswer(
        {200, FakeFlightGear::PositionNode(kSample), 1500ms, [&stop] { stop.request_stop(); }});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(http.Get("/json/position"));
    // Well below the 1.5 s the answer takes; only a wait for the answer reaches it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(FlightGearSwitchNode, ReadsABoolOrANumberAndNothingElse) {
    struct Case {
        const char* body;
        std::optional<bool> on;
    };
    const Case cases[] = {
        {R"({"name":"ident-btn","value":true,"type":"bool"})", true},
        {R"({"name":"ident-btn","value":false,"type":"bool"})", false},
        {R"({"name":"ident-btn","value":1,"type":"int"})", true},
        {R"({"name":"ident-btn","value":0.0,"type":"double"})", false},
        {R"({"name":"ident-btn","value":"true","type":"string"})", std::nullopt},
        {R"({"name":"ident-btn","type":"none"})", std::nullopt},
        {R"([true])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(ParseSwitchNode(c.body), c.on);
    }
}

}  // namespace lumeridan
