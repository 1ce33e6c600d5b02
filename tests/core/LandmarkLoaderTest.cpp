#include "core/LandmarkLoader.h"

#include <optional>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

using namespace std::string_literals;

constexpr double kNear = 48.5;  // the aircraft sits at kNear, kNear in most cases

class LandmarkLoaderTest : public ::testing::Test {
  protected:
    // Loads content as a data file with the aircraft at latitude, longitude.
    PoiList Load(const std::string& content, double latitude = kNear, double longitude = kNear) {
        PoiList list;
        LoadInto(list, directory.WriteFile("Lumeridan_Cities.csv", content), latitude, longitude);
        return list;
    }

    void LoadInto(PoiList& list, const std::string& path, double latitude = kNear,
                  double longitude = kNear) {
        settings.cosLatitude = CosLatitudeAt(latitude);
        LoadLandmarkFile(path.c_str(), list, settings, FlightSample{latitude, longitude, 0, 0},
                         prompt);
    }

    TempDirectory directory;
    AnnouncerSettings settings;
    ScriptedPrompt prompt;
};

// Appended rather than concatenated: GCC 12 warns of a false overlap for "text" + std::string.
std::string Numbered(const char* prefix, int number) {
    return std::string(prefix).append(std::to_string(number));
}

std::vector<std::string> Names(const PoiList& list) {
    std::vector<std::string> names;
    for (const PoiRecord& record : list) {
        names.emplace_back(record.name);
    }
    return names;
}

TEST_F(LandmarkLoaderTest, AWellFormedLineGivesItsFiveFields) {
    const PoiList list = Load("Reims \t,182460,48.25,48.75,Grand Est, France, EU\t \n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Reims");
    EXPECT_EQ(list[0].value, 182460);
    EXPECT_EQ(list[0].latitude, 48.25);
    EXPECT_EQ(list[0].longitude, 48.75);
    EXPECT_EQ(list[0].region, "Grand Est, France, EU");
}

struct LineCase {
    std::string content;
    std::vector<PoiRecord> expected;
};

class LoaderLineTable : public LandmarkLoaderTest,
                        public ::testing::WithParamInterface<LineCase> {};

TEST_P(LoaderLineTable, ReadsTheRecordsTheLinesHold) {
    const PoiList list = Load(GetParam().content, 0.0, 0.0);
    ASSERT_EQ(list.size(), GetParam().expected.size());
    for (std::size_t at = 0; at < list.size(); ++at) {
        const PoiRecord& expected = GetParam().expected[at];
        EXPECT_EQ(list[at].name, expected.name) << at;
        EXPECT_EQ(list[at].value, expected.value) << at;
        EXPECT_EQ(list[at].latitude, expected.latitude) << at;
        EXPECT_EQ(list[at].longitude, expected.longitude) << at;
        EXPECT_EQ(list[at].region, expected.region) << at;
    }
}

// The aircraft is at 0, 0 for these, so that lines without coordinates fall in the window.
INSTANTIATE_TEST_SUITE_P(
    Lines, LoaderLineTable,
    ::testing::Values(
        LineCase{"#A,1,0,0,r\n #B,2,0,0,r\n", {Landmark(0, 0, 2, " #B", "r")}},
        LineCase{"\n\nA,1,0,0,r\n\n", {Landmark(0, 0, 1, "A", "r")}},
        LineCase{"A,1,0.5,0.5,\n", {Landmark(0.5, 0.5, 1, "A", "")}},
        // A UTF-8 byte order mark (as Notepad saves) heads the file, not the first name; only
        // there.
        LineCase{"\xEF\xBB\xBF"
                 "A,1,0,0,r\n\xEF\xBB\xBF"
                 "B,2,0,0,r\n",
                 {Landmark(0, 0, 1, "A", "r"), Landmark(0, 0, 2,
                                                        "\xEF\xBB\xBF"
                                                        "B",
                                                        "r")}},
        LineCase{"\xEF\xBB\xBF#A,1,0,0,r\nB,2,0,0,r\n", {Landmark(0, 0, 2, "B", "r")}},
        LineCase{"\xEF\xBB\xBF", {}},
        LineCase{"\xEF\xBB"
                 "A,1,0,0,r\n",
                 {Landmark(0, 0, 1,
                           "\xEF\xBB"
                           "A",
                           "r")}},
        LineCase{"A,7\n", {Landmark(0, 0, 7, "A", "")}},
        LineCase{"   \n", {Landmark(0, 0, 0, "", "")}},
        LineCase{"A,1,1,1,r\r\nB,2,2,2,s\r\n",
                 {Landmark(1, 1, 1, "A", "r"), Landmark(2, 2, 2, "B", "s")}},
        LineCase{"A,1,1,1,r\r\n\r\nB,7\r\n",
                 {Landmark(1, 1, 1, "A", "r"), Landmark(0, 0, 7, "B", "")}},
        LineCase{"A,1,1,1,r\nB,2,2,2,s",
                 {Landmark(1, 1, 1, "A", "r"), Landmark(2, 2, 2, "B", "s")}},
        LineCase{"A,1,1,1,mid\rline\n", {Landmark(1, 1, 1, "A", "mid\rline")}},
        LineCase{"A, 12abc , 1.5e0 ,\t-2.25 ,r\n", {Landmark(1.5, -2.25, 12, "A", "r")}},
        LineCase{"Big,99999999999,0,0,r\nSmall,-99999999999,0,0,r\n",
                 {Landmark(0, 0, std::numeric_limits<std::int32_t>::max(), "Big", "r"),
                  Landmark(0, 0, std::numeric_limits<std::int32_t>::min(), "Small", "r")}},
        LineCase{"A,1,nan,0,r\nB,1,0,inf,r\nC,1,0,1e400,r\n", {}},
        // A NUL byte ends the line there, as it ends the text in the line buffer.
        LineCase{"A,1,0.5,0.5,reg\0ion\n"s, {Landmark(0.5, 0.5, 1, "A", "reg")}},
        LineCase{"\0B,1,0,0,r\nC,2,0,0,r\n"s, {Landmark(0, 0, 2, "C", "r")}},
        LineCase{"D,3\0,0.5,0.5,r\n"s, {Landmark(0, 0, 3, "D", "")}},
        LineCase{"E,4,0.5\0,0.5,r\r\nF,5,0.5,0.5,s\n"s,
                 {Landmark(0.5, 0, 4, "E", ""), Landmark(0.5, 0.5, 5, "F", "s")}}));

struct WindowCase {
    double aircraftLatitude;
    double aircraftLongitude;
    double latitude;
    double longitude;
    bool retained;
};

class LoaderWindowTable : public LandmarkLoaderTest,
                          public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LoaderWindowTable, KeepsOnlyLandmarksStrictlyInsideTheWindow) {
    const WindowCase& test = GetParam();
    const std::string line =
        "L,1," + std::to_string(test.latitude) + "," + std::to_string(test.longitude) + ",r\n";
    const PoiList list = Load(line, test.aircraftLatitude, test.aircraftLongitude);
    EXPECT_EQ(list.size(), test.retained ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Window, LoaderWindowTable,
                         ::testing::Values(WindowCase{37.0, 5.0, 47.0, 5.0, false},
                                           WindowCase{37.0, 5.0, 46.99, 5.0, true},
                                           WindowCase{37.0, 5.0, 27.0, 5.0, false},
                                           WindowCase{37.0, 5.0, 27.01, 5.0, true},
                                           WindowCase{60.0, 0.0, 60.0, 19.99, true},
                                           WindowCase{60.0, 0.0, 60.0, 20.0, false},
                                           WindowCase{60.0, 0.0, 60.0, -20.0, false},
                                           WindowCase{0.0, 179.5, 0.0, -179.5, true},
                                           WindowCase{0.0, -179.5, 0.0, 179.5, true},
                                           WindowCase{0.0, 179.5, 0.0, -170.5, false},
                                           WindowCase{0.0, 175.0, 0.0, -175.5, true},
                                           WindowCase{-16.5, -179.9, -16.4332, 179.36451, true},
                                           WindowCase{89.9, 179.5, 89.9, -179.5, true}));

TEST_F(LandmarkLoaderTest, ALongLineKeepsItsFirst1023CharactersAndReadingGoesOn) {
    const std::string head = "Long,7,48.5,48.5,";
    const std::string exactly1023 = "Full,8,48.5,48.5," + std::string(1023 - head.size(), 'y');
    const std::string content = head + std::string(5000, 'x') + "\n" + exactly1023 + "\r\n" +
                                exactly1023 + "z\r\n" + "Next,9,48.5,48.5,r";
    const PoiList list = Load(content);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].region, std::string(1023 - head.size(), 'x'));
    EXPECT_EQ(list[1].region, std::string(1023 - head.size(), 'y'));
    EXPECT_EQ(list[2].region, std::string(1023 - head.size(), 'y'));
    EXPECT_EQ(list[3].name, "Next");
}

TEST_F(LandmarkLoaderTest, LinesAcrossReadBlocksAreReadWhole) {
    // Far more than one read block, with lines of varying length so that block edges fall
    // inside lines, inside CR LF pairs and between them.
    std::string content = std::string("#").append(300000, 'c').append("\n");
    const int count = 40000;
    for (int at = 0; at < count; ++at) {
        content.append(Numbered("N", at)).append(static_cast<std::size_t>(at % 7), ' ');
        content.append(",").append(std::to_string(at)).append(",48.5,48.5,");
        content.append(Numbered("R", at)).append(at % 3 ? "\r\n" : "\n");
    }
    const PoiList list = Load(content);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at) {
        const PoiRecord& record = list[static_cast<std::size_t>(at)];
        ASSERT_EQ(record.name, Numbered("N", at));
        ASSERT_EQ(record.value, at);
        ASSERT_EQ(record.region, Numbered("R", at));
    }
}

TEST_F(LandmarkLoaderTest, ANulByteEndsALineThatGoesOnIntoTheNextReadBlock) {
    constexpr std::size_t kReadBlock = 65536;  // the reader's block size
    const std::string line = "A,1,0\0,0,rest\n"s;
    const std::size_t nulAt = line.find('\0');
    // The comment fills the first block up to the line, whose NUL is the block's last byte.
    const std::string comment = std::string("#").append(kReadBlock - nulAt - 3, 'c').append("\n");
    const PoiList list = Load(comment + line + "B,2,0,0,r\n", 0.0, 0.0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "A");
    EXPECT_EQ(list[0].longitude, 0.0);
    EXPECT_EQ(list[0].region, "");
    EXPECT_EQ(list[1].region, "r");
}

TEST_F(LandmarkLoaderTest, AFileThatOpensReplacesTheListEvenWhenNothingFallsInTheWindow) {
    PoiList list = {Landmark(1, 1), Landmark(2, 2)};
    LoadInto(list, directory.WriteFile("far.csv", "Far,1,0,0,r\n"));
    EXPECT_TRUE(list.empty());
    list = {Landmark(1, 1)};
    LoadInto(list, directory.WriteFile("empty.csv", ""));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(LandmarkLoaderTest, AReloadKeepingFewerRecordsHoldsNoRoomForTheEarlierOnes) {
    std::string many;
    for (int at = 0; at < 1000; ++at) {
        many.append(Numbered("N", at)).append(",1,48.5,48.5,r\n");
    }
    PoiList list;
    LoadInto(list, directory.WriteFile("many.csv", many));
    ASSERT_EQ(list.size(), 1000u);
    LoadInto(list, directory.WriteFile("few.csv", many.substr(0, many.find('\n') + 1)));
    ASSERT_EQ(Names(list), std::vector<std::string>{"N0"});
    EXPECT_LE(list.capacity(), 2u);
    LoadInto(list, directory.WriteFile("many.csv", many));
    LoadInto(list, directory.WriteFile("none.csv", "Far,1,0,0,r\n"));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
}

TEST_F(LandmarkLoaderTest, ACancelledPromptLeavesTheListAsItWas) {
    PoiList list = {Landmark(1, 1, 5, "Old")};
    const std::string missing = (directory.Path() / "missing.csv").string();
    LoadInto(list, missing);
    EXPECT_EQ(Names(list), std::vector<std::string>{"Old"});
    EXPECT_EQ(prompt.asked, std::vector<std::string>{missing});
}

TEST_F(LandmarkLoaderTest, ThePromptComesBackUntilAPathOpensAndThatPathIsRead) {
    const std::string missing = (directory.Path() / "missing.csv").string();
    const std::string alsoMissing = (directory.Path() / "also-missing.csv").string();
    const std::string folder = directory.Path().string();
    const std::string good = directory.WriteFile("good.csv", "Good,1,48.5,48.5,r\n");
    prompt = ScriptedPrompt({alsoMissing, folder, good});
    PoiList list;
    LoadInto(list, missing);
    EXPECT_EQ(Names(list), std::vector<std::string>{"Good"});
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{missing, alsoMissing, folder}));
}

// Counts the blocks the loader reads, and asks to stop once the first one is read.
class CountingSource final : public ByteSource {
  public:
    explicit CountingSource(const std::string& bytes) : bytes_(bytes) {}
    std::optional<std::size_t> Read(char* buffer, std::size_t capacity) override {
        ++reads;
        stop.request_stop();
        return bytes_.Read(buffer, capacity);
    }
    std::uint64_t SizeHint() const override { return bytes_.SizeHint(); }

    int reads = 0;
    std::stop_source stop;

  private:
    MemoryByteSource bytes_;
};

TEST_F(LandmarkLoaderTest, AStopEndsTheLoadAfterOneReadBlockAndLeavesTheListAsItWas) {
    std::string many;
    while (many.size() < 1000000) {
        many.append("Near,1,48.5,48.5,r\n");
    }
    CountingSource source(many);
    PoiList list = {Landmark(1, 1, 5, "Old")};
    settings.cosLatitude = CosLatitudeAt(kNear);
    EXPECT_EQ(LoadLandmarks(source, list, settings, FlightSample{kNear, kNear, 0, 0},
                            source.stop.get_token()),
              LoadOutcome::Stopped);
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(Names(list), std::vector<std::string>{"Old"});
}

TEST_F(LandmarkLoaderTest, ADirectoryCountsAsAFileThatCannotBeOpened) {
    PoiList list = {Landmark(1, 1, 5, "Old")};
    LoadInto(list, directory.Path().string());
    EXPECT_EQ(Names(list), std::vector<std::string>{"Old"});
    EXPECT_EQ(prompt.asked.size(), 1u);
}

}  // namespace

}  // namespace lumeridan
