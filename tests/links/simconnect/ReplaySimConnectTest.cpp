#include "links/simconnect/ReplaySimConnect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LandmarkCore.h"
#include "core/TrackFile.h"
#include "links/common/LinkWorker.h"
#include "links/simconnect/SimConnectLink.h"
#include "tests/links/common/TestAnnouncement.h"
#include "tests/links/common/TestRun.h"
#include "tests/support/RecordingSleeper.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

using std::chrono::milliseconds;
namespace Record = SimConnectRecord;

namespace {

const std::string kDataDirectory = LUMERIDAN_DATA_DIR;

// Every record the dispatch delivers, copied.
std::vector<Record::Bytes> Dispatch(ReplaySimConnect& replay) {
    std::vector<Record::Bytes> records;
    EXPECT_TRUE(replay.Dispatch([&records](const void* record, std::uint32_t size) {
        const auto* bytes = static_cast<const std::byte*>(record);
        records.emplace_back(bytes, bytes + size);
    }));
    return records;
}

void ExpectSampleData(const Record::Bytes& record, const FlightSample& expected) {
    const auto size = static_cast<std::uint32_t>(record.size());
    EXPECT_EQ(Record::Kind(record.data(), size), Record::kObjectData);
    EXPECT_EQ(Record::RequestId(record.data(), size), SAMPLE_REQUEST_ID);
    const auto sample = Record::Sample(record.data(), size);
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->latitude, expected.latitude);
    EXPECT_EQ(sample->longitude, expected.longitude);
    EXPECT_EQ(sample->altitudeFt, expected.altitudeFt);
    EXPECT_EQ(sample->trueHeading, expected.trueHeading);
}

TEST(ReplaySimConnect, OpenFailsWithAReasonUntilAUsableTrackIsConfigured) {
    TempDirectory directory;
    struct Case {
        const char* name;
        std::string trackPath;
        std::string reason;
    };
    const std::string folder = directory.Path().string();
    const Case cases[] = {
        {"no track", "", "no track to replay"},
        {"missing file", (directory.Path() / "missing.csv").string(),
         "missing.csv: cannot open the track file: No such file or directory"},
        {"malformed line", directory.WriteFile("short.csv", "51.4,-0.4,133,140\n51.5,-0.4,200\n"),
         "short.csv:2: expected 4 comma-separated fields, found 3"},
        {"no sample", directory.WriteFile("empty.csv", "# latitude,longitude\n\n"),
         "empty.csv: holds no sample"},
        {"not a regular file", folder, folder + ": cannot open the track file: not a regular file"},
        {"over-long line",
         directory.WriteFile("long.csv", "1,2,3,4\n" + std::string(kLongestTrackLine + 1, '1')),
         "long.csv:2: line longer than"},
        {"off the globe", directory.WriteFile("pole.csv", "90.5,0,20000,0\n"),
         "pole.csv:1: latitude is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaySimConnect replay(c.trackPath);
        EXPECT_FALSE(replay.Open("Lumeridan1"));
        EXPECT_NE(replay.LastError().find(c.reason), std::string::npos) << replay.LastError();
        EXPECT_FALSE(replay.RequestPosition());
    }
}

TEST(ReplaySimConnect, AnswersEachRequestOnTheNextDispatchAndQuitsAfterTheLastSample) {
    TempDirectory directory;
    ReplaySimConnect replay;
    replay.SetTrackPath(
        directory.WriteFile("two.csv",
                            "# latitude,longitude,altitudeFt,trueHeading\n\n51.5,-0.5,12000,140\r\n"
                            "49.0,2.5,3000.5,95.25\n"));
    ASSERT_TRUE(replay.Open("Lumeridan1"));
    EXPECT_TRUE(Dispatch(replay).empty());

    ASSERT_TRUE(replay.RequestPosition());
    auto records = Dispatch(replay);
    ASSERT_EQ(records.size(), 1u);
    ExpectSampleData(records[0], FlightSample{51.5, -0.5, 12000, 140});

    ASSERT_TRUE(replay.RequestPosition());
    records = Dispatch(replay);
    ASSERT_EQ(records.size(), 2u);
    ExpectSampleData(records[0], FlightSample{49.0, 2.5, 3000.5, 95.25});
    EXPECT_EQ(Record::Kind(records[1].data(), static_cast<std::uint32_t>(records[1].size())),
              Record::kQuit);

    EXPECT_FALSE(replay.RequestPosition());
    EXPECT_TRUE(Dispatch(replay).empty());
}

TEST(ReplaySimConnect, HandsEveryTextUpToItsFirstNulToTheSink) {
    TempDirectory directory;
    ReplaySimConnect replay(directory.WriteFile("one.csv", "1,2,3,4\n"));
    ASSERT_TRUE(replay.Open("Lumeridan1"));
    EXPECT_TRUE(replay.ShowText("hello", 10.0f)) << "without a sink";
    std::vector<ShownText> sunk;
    replay.SetTextSink([&](const ShownText& shown) { sunk.push_back(shown); });
    EXPECT_TRUE(replay.ShowText("hello", 10.0f));
    EXPECT_TRUE(replay.ShowText(std::string("abc\0def", 7), 36000.0f));
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_EQ(sunk[0].text, "hello");
    EXPECT_EQ(sunk[0].durationSec, 10.0f);
    EXPECT_EQ(sunk[1].text, "abc");
    EXPECT_EQ(sunk[1].durationSec, 36000.0f);
}

TEST(ReplaySimConnect, RefusesCallsOnAClosedConnectionAndReplaysFromTheStartWhenReopened) {
    TempDirectory directory;
    ReplaySimConnect replay(directory.WriteFile("two.csv", "1,2,3,4\n5,6,7,8\n"));
    std::vector<ShownText> sunk;
    replay.SetTextSink([&](const ShownText& shown) { sunk.push_back(shown); });
    ASSERT_TRUE(replay.Open("Lumeridan1"));
    ASSERT_TRUE(replay.RequestPosition());
    replay.Close();
    replay.Close();
    EXPECT_FALSE(replay.ShowText("x", 1.0f));
    EXPECT_FALSE(replay.RequestPosition());
    EXPECT_FALSE(replay.Dispatch([](const void*, std::uint32_t) { ADD_FAILURE(); }));
    EXPECT_TRUE(sunk.empty());

    ASSERT_TRUE(replay.Open("Lumeridan1"));
    ASSERT_TRUE(replay.RequestPosition());
    const auto records = Dispatch(replay);
    ASSERT_EQ(records.size(), 1u);
    ExpectSampleData(records[0], FlightSample{1, 2, 3, 4});
}

// A core of its own over the bundled data, without pauses.
void SetUpCore(LandmarkCore& core) {
    DialogSettings settings;
    settings.linkMode = LinkMode::SimConnect;
    core.GetActiveSettings().Apply(settings);
    core.SetSleeper(NoSleeper());
    core.SetDataDirectory(kDataDirectory);
}

// The replay quits after the track's last sample, as the simulator would; the console ends there,
// and so does this test, rather than let the worker reconnect and replay the track again.
TEST(ReplaySimConnect, TheWorkerOverTheBundledTrackShowsWhatTheCoreSaysForTheSameSamples) {
    const std::string trackPath = kDataDirectory + "/tracks/EGLL_LFPG.csv";

    LandmarkCore core;
    SetUpCore(core);
    ReplaySimConnect replay(trackPath);
    std::vector<ShownText> shown;
    replay.SetTextSink([&](const ShownText& text) { shown.push_back(text); });
    LinkFlags flags;
    StatusChannel status;
    StatusEvents events(status);
    TestStop stop;
    status.SetNotifier([&](const LinkStatus& published) {
        if (published.state == LinkState::Lost) {
            stop.Raise();
        }
    });
    RecordingSleeper sleeper;
    sleeper.SetHook([&](milliseconds) { flags.tickPending = true; });
    LinkEnvironment environment{
        stop.Token(), flags, sleeper, events,
        [&](const FlightSample& sample) { return core.ProcessSample(sample); }};
    SimConnectLink link(replay, environment);
    RunLinkWorker(link, environment);
    EXPECT_EQ(status.Text(), "Lost connection with FSX!");

    LandmarkCore reference;
    SetUpCore(reference);
    std::vector<std::string> expected;
    for (const FlightSample& sample : ReadTrackFile(trackPath).samples) {
        if (const std::optional<Announcement> announcement = reference.ProcessSample(sample)) {
            expected.push_back(announcement->text);
        }
    }

    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].text, expected[i]);
        EXPECT_EQ(shown[i].durationSec, 10.0f);
    }
}

// No tick comes: the pilot presses IDENT (in pause 3) and the replay's next sample is announced
// and shown, once; the button is not even asked for while the setting is off.
TEST(ReplaySimConnect, APressOfItsIdentButtonBringsOneLine) {
    for (const bool askWithIdent : {true, false}) {
        SCOPED_TRACE(askWithIdent);
        TempDirectory folder;
        ReplaySimConnect replay(folder.WriteFile("track.csv",
                                                 "51.47,-0.46,12000,140\n"
                                                 "51.48,-0.45,12100,141\n"));
        std::vector<ShownText> shown;
        replay.SetTextSink([&](const ShownText& text) { shown.push_back(text); });
        LinkFlags flags;
        flags.askWithIdent = askWithIdent;
        StatusChannel status;
        StatusEvents events(status);
        TestStop stop;
        RecordingSleeper sleeper;
        sleeper.SetHook([&](milliseconds) {
            if (sleeper.Pauses().size() == 3) {
                replay.PressIdent();
            }
            stop.RaiseWhen(sleeper.Pauses().size() == 8);
        });
        std::vector<FlightSample> processed;
        LinkEnvironment environment{
            stop.Token(), flags, sleeper, events, [&](const FlightSample& sample) {
                processed.push_back(sample);
                return std::optional<Announcement>(AnnouncementOf("Nearest City", 10));
            }};
        SimConnectLink link(replay, environment);
        RunLinkWorker(link, environment);
        ASSERT_EQ(processed.size(), askWithIdent ? 1u : 0u);
        ASSERT_EQ(shown.size(), processed.size());
        if (askWithIdent) {
            EXPECT_EQ(processed[0].latitude, 51.47);
            EXPECT_EQ(shown[0].text, "Nearest City");
        }
    }
}

}  // namespace

}  // namespace lumeridan
