#include "links/xplane/XPlaneLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "links/xplane/XPlaneProtocol.h"
#include "tests/links/common/TestRun.h"
#include "tests/links/xplane/FakeUdpSocket.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

const UdpAddress kSimulator{UdpAddress::Family::IPv4, {127, 0, 0, 1}, 49000};

Datagram Answer(std::vector<IndexedValue> values, UdpAddress sender = kSimulator) {
    return {sender, EncodeValues(values)};
}

Datagram FullSet(float latitude) {
    return Answer({{0, latitude}, {1, 8.5f}, {2, 1000.0f}, {3, 271.5f}});
}

// The link on a fake socket, with a clock that moves only as far as the link sleeps or a test
// says.
struct XPlaneLinkTest : testing::Test {
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events{status};
    TestStop stop;
    RecordingSleeper sleeper;
    LinkEnvironment environment{stop.Token(), flags, sleeper, events,
                                [](const FlightSample&) { return std::nullopt; }};
    std::chrono::steady_clock::time_point now{};
    FakeUdpSocket* socket = nullptr;
    std::unique_ptr<XPlaneLink> link;

    void SetUp() override {
        sleeper.SetHook([this](std::chrono::milliseconds slept) { now += slept; });
        auto fake = std::make_unique<FakeUdpSocket>();
        socket = fake.get();
        link = std::make_unique<XPlaneLink>(NetworkEndpoint{"127.0.0.1", 49000}, environment,
                                            std::move(fake), [this] { return now; });
    }

    bool OpenWith(std::vector<Datagram> answers) {
        socket->incoming.assign(answers.begin(), answers.end());
        return link->Open();
    }

    std::vector<Subscription> SentSubscriptions() const {
        std::vector<Subscription> subscriptions;
        for (const FakeUdpSocket::Sent& sent : socket->sent) {
            EXPECT_EQ(sent.receiver, kSimulator);
            subscriptions.push_back(DecodeSubscription(sent.bytes).value_or(Subscription{}));
        }
        return subscriptions;
    }
};

std::vector<Subscription> FourSubscriptions(std::int32_t frequency) {
    return {{frequency, 0, "sim/flightmodel/position/latitude"},
            {frequency, 1, "sim/flightmodel/position/longitude"},
            {frequency, 2, "sim/flightmodel/position/elevation"},
            {frequency, 3, "sim/flightmodel/position/true_psi"}};
}

TEST_F(XPlaneLinkTest, OpenSubscribesToTheFourValuesAndWaitsBrieflyForThem) {
    EXPECT_FALSE(link->Open());
    EXPECT_EQ(SentSubscriptions(), FourSubscriptions(kXPlaneFrequency));
    EXPECT_EQ(socket->localAddress, UdpAddress::AnyOf(UdpAddress::Family::IPv4));
    EXPECT_EQ(sleeper.Total(), XPlaneLink::kOpenWait);
    EXPECT_EQ(link->OpenProblem(), "");

    // The worker's next attempt subscribes again on the same socket.
    EXPECT_FALSE(link->Open());
    EXPECT_EQ(socket->opened, 1);
    EXPECT_EQ(socket->sent.size(), 8u);
}

TEST_F(XPlaneLinkTest, OpenGivesWayToAStop) {
    sleeper.SetHook([this](std::chrono::milliseconds) { stop.Raise(); });
    EXPECT_FALSE(link->Open());
    EXPECT_EQ(sleeper.Pauses().size(), 1u);
}

TEST_F(XPlaneLinkTest, TheFourValuesMakeASampleInFeet) {
    ASSERT_TRUE(OpenWith({FullSet(47.25f)}));
    const SampleRead read = link->ReadSample();
    ASSERT_EQ(read.outcome, SampleRead::Outcome::Sample);
    EXPECT_DOUBLE_EQ(read.sample.latitude, 47.25);
    EXPECT_DOUBLE_EQ(read.sample.longitude, 8.5);
    EXPECT_DOUBLE_EQ(read.sample.altitudeFt, 3280.84);
    EXPECT_DOUBLE_EQ(read.sample.trueHeading, 271.5);
    EXPECT_EQ(sleeper.Total(), 0ms);
}

TEST_F(XPlaneLinkTest, ASetMayComeInSeveralDatagramsAndTheNewestValuesCount) {
    EXPECT_FALSE(OpenWith({Answer({{0, 1.0f}, {1, 2.0f}})}));
    ASSERT_TRUE(OpenWith({Answer({{2, 3.0f}, {3, 4.0f}})}));
    socket->incoming.push_back(Answer({{0, 10.0f}}));
    socket->incoming.push_back(Answer({{0, 11.0f}, {3, 40.0f}}));
    const SampleRead read = link->ReadSample();
    EXPECT_EQ(read.sample.latitude, 11.0);
    EXPECT_EQ(read.sample.longitude, 2.0);
    EXPECT_EQ(read.sample.trueHeading, 40.0);
}

TEST_F(XPlaneLinkTest, FiveSecondsOfSilenceLoseTheSimulator) {
    ASSERT_TRUE(OpenWith({FullSet(1.0f)}));
    now += 4999ms;
    EXPECT_TRUE(link->KeepUp());
    EXPECT_EQ(link->ReadSample().outcome, SampleRead::Outcome::Sample);
    socket->incoming.push_back(FullSet(2.0f));
    EXPECT_TRUE(link->KeepUp());
    now += 4999ms;
    EXPECT_EQ(link->ReadSample().sample.latitude, 2.0);
    now += 1ms;
    EXPECT_FALSE(link->KeepUp());
    EXPECT_EQ(link->ReadSample().outcome, SampleRead::Outcome::Lost);
}

TEST_F(XPlaneLinkTest, CloseUnsubscribesOnceAndClosesTheSocket) {
    ASSERT_TRUE(OpenWith({FullSet(1.0f)}));
    socket->sent.clear();
    link->Close();
    EXPECT_EQ(SentSubscriptions(), FourSubscriptions(0));
    EXPECT_FALSE(socket->open);
    link->Close();
    EXPECT_EQ(socket->sent.size(), 4u);
}

TEST_F(XPlaneLinkTest, AfterARestartTheLinkSubscribesAgainAndForgetsTheOldValues) {
    ASSERT_TRUE(OpenWith({FullSet(1.0f)}));
    now += 5s;
    ASSERT_EQ(link->ReadSample().outcome, SampleRead::Outcome::Lost);
    link->Close();
    socket->sent.clear();

    EXPECT_FALSE(OpenWith({Answer({{0, 5.0f}})}));  // the old longitude must not complete it
    EXPECT_EQ(socket->opened, 2);
    EXPECT_EQ(SentSubscriptions(), FourSubscriptions(kXPlaneFrequency));
    ASSERT_TRUE(OpenWith({FullSet(6.0f)}));
    EXPECT_EQ(link->ReadSample().sample.latitude, 6.0);
}

TEST_F(XPlaneLinkTest, DropsAndCountsEverythingButTheSimulatorsWellFormedAnswers) {
    ASSERT_TRUE(OpenWith({FullSet(1.0f)}));
    socket->sent.clear();
    UdpAddress otherPort = kSimulator;
    otherPort.port = 49001;
    UdpAddress otherHost = kSimulator;
    otherHost.address[3] = 2;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Datagram wrongHeader = FullSet(9.0f);
    wrongHeader.bytes[0] = 'D';
    Datagram wrongSize = FullSet(9.0f);
    wrongSize.bytes.pop_back();
    struct Case {
        const char* name;
        Datagram datagram;
        std::uint64_t XPlaneInputCounts::*counted;
    };
    const Case cases[] = {
        {"another port", Answer({{0, 9.0f}}, otherPort), &XPlaneInputCounts::otherSender},
        {"another host", Answer({{0, 9.0f}}, otherHost), &XPlaneInputCounts::otherSender},
        {"wrong header", wrongHeader, &XPlaneInputCounts::wrongHeader},
        {"wrong size", wrongSize, &XPlaneInputCounts::wrongSize},
        {"unknown index", Answer({{0, 9.0f}, {4, 9.0f}}), &XPlaneInputCounts::unknownIndex},
        {"negative index", Answer({{-1, 9.0f}}), &XPlaneInputCounts::unknownIndex},
        {"not a number", Answer({{0, 9.0f}, {1, nan}}), &XPlaneInputCounts::notFinite},
        {"infinite", Answer({{0, infinity}}), &XPlaneInputCounts::notFinite},
    };
    for (const Case& c : cases) {
        XPlaneInputCounts expected = link->InputCounts();
        ++(expected.*c.counted);
        socket->incoming.push_back(c.datagram);
        now += 500ms;
        EXPECT_EQ(link->ReadSample().sample.latitude, 1.0) << c.name;
        EXPECT_EQ(link->InputCounts(), expected) << c.name;
    }
    EXPECT_TRUE(socket->sent.empty()) << "nothing that arrives is answered";
    // None of them showed the simulator to be there.
    now += 1s;
    EXPECT_EQ(link->ReadSample().outcome, SampleRead::Outcome::Lost);
    EXPECT_EQ(link->InputCounts().taken, 1u);
}

// Datagrams that arrive while none is usable say why the simulator seems absent; silence says
// nothing, and a connection clears the hint.
TEST_F(XPlaneLinkTest, AFailedOpenTellsWhatArrivedInstead) {
    UdpAddress otherPort = kSimulator;
    otherPort.port = 49001;
    Datagram wrongHeader = FullSet(9.0f);
    wrongHeader.bytes[0] = 'D';
    struct Case {
        const char* name;
        std::vector<Datagram> arriving;
        std::string hint;
    };
    const Case cases[] = {
        {"another port",
         {Answer({{0, 9.0f}}, otherPort)},
         "Datagrams arrive from 127.0.0.1:49001, not from the X-Plane port 127.0.0.1:49000"},
        {"not an answer",
         {wrongHeader},
         "Datagrams arrive from 127.0.0.1:49000, but none is an answer to the link's requests"},
        {"nothing", {}, ""},
        {"part of a set", {Answer({{0, 9.0f}})}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(OpenWith(c.arriving)) << c.name;
        EXPECT_EQ(link->OpenProblem(), c.hint) << c.name;
    }
    EXPECT_FALSE(OpenWith({Answer({{0, 9.0f}}, otherPort)}));
    ASSERT_TRUE(OpenWith({FullSet(1.0f)}));
    EXPECT_EQ(link->OpenProblem(), "");
}

TEST_F(XPlaneLinkTest, EachConnectionTellsItsOwnCountsWhenItCloses) {
    std::vector<std::string> told;
    events.diagnostics = [&told](const std::string& text) { told.push_back(text); };
    UdpAddress otherPort = kSimulator;
    otherPort.port = 49001;
    ASSERT_TRUE(OpenWith({FullSet(1.0f), Answer({{0, 9.0f}}, otherPort)}));
    link->Close();
    ASSERT_TRUE(OpenWith({FullSet(2.0f)}));
    link->Close();
    EXPECT_EQ(told, (std::vector<std::string>{
                        DescribeXPlaneInputCounts({1, 1, 0, 0, 0, 0}),
                        DescribeXPlaneInputCounts({1, 0, 0, 0, 0, 0}),
                    }));
}

TEST_F(XPlaneLinkTest, ShowsNoTextOfItsOwn) {
    EXPECT_EQ(link->DisplayName(), "X-Plane");
    EXPECT_FALSE(link->ShowText(Announcement{}));
}

TEST(XPlaneEndpoint, VariableOverridesTheDefaultUnlessUnreadable) {
    EXPECT_EQ(XPlaneEndpointFromVariable(nullptr), (NetworkEndpoint{"127.0.0.1", 49000}));
    EXPECT_EQ(XPlaneEndpointFromVariable("192.168.1.20:49010"),
              (NetworkEndpoint{"192.168.1.20", 49010}));
    EXPECT_EQ(XPlaneEndpointFromVariable("192.168.1.20"), std::nullopt);
    EXPECT_EQ(XPlaneEndpointFromVariable(""), std::nullopt);
}

TEST(XPlaneInputCountsText, NamesEveryCount) {
    EXPECT_EQ(DescribeXPlaneInputCounts({10, 1, 2, 3, 4, 5}),
              "X-Plane datagrams: 10 taken, 15 dropped (1 other sender, 2 wrong header, 3 wrong "
              "size, 4 unknown index, 5 not finite)");
}

}  // namespace

}  // namespace lumeridan
