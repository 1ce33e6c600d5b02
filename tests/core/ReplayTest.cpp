#include "tools/replay/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "tests/support/Lines.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan {

namespace {

const std::string kData = LUMERIDAN_DATA_DIR;
const std::string kTrack = kData + "/tracks/EGLL_LFPG.csv";

struct ReplayRun {
    int status;
    std::string out;
    std::string err;
};

ReplayRun Replay(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunReplay(arguments, out, err);
    return {status, out.str(), err.str()};
}

// The sample index of an output line shaped "<index>\t<Kind> : [<clock> o'clock, <n> NM] ...",
// or -1 when the line has another shape.
long IndexOfAnnouncement(const std::string& line) {
    static const char* const kKinds[] = {"Largest City",     "Nearest City",   "Highest Mountain",
                                         "Nearest Mountain", "Greatest Other", "Nearest Other"};
    std::istringstream in(line);
    long index = -1;
    std::string kind;
    int clock = 0;
    int distanceNm = -1;
    if (!(in >> index) || in.get() != '\t' || !std::getline(in, kind, ':') ||
        std::find(std::begin(kKinds), std::end(kKinds), kind.substr(0, kind.size() - 1)) ==
            std::end(kKinds)) {
        return -1;
    }
    std::string oClock;
    std::string nm;
    if (in.get() != ' ' || in.get() != '[' || !(in >> clock >> oClock >> distanceNm >> nm) ||
        clock < 1 || clock > 12 || oClock != "o'clock," || distanceNm < 0 || nm != "NM]") {
        return -1;
    }
    return index;
}

TEST(Replay, AnnouncesAlongTheBundledTrack) {
    const ReplayRun run = Replay({"--data-dir", kData, "--no-pauses", kTrack});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GT(lines.size(), 20u);
    long previous = -1;
    for (const std::string& line : lines) {
        const long index = IndexOfAnnouncement(line);
        ASSERT_GE(index, 0) << line;
        EXPECT_LE(line.size() - line.find('\t') - 1, 124u);
        EXPECT_GT(index, previous);  // one line per sample at most
        previous = index;
    }
}

TEST(Replay, TheSettingsOptionsReachTheCore) {
    const ReplayRun cities = Replay({"--data-dir", kData, "--no-pauses", "--kinds", "2", "--range",
                                     "500", "--front-and-back", "--suppress-below", "0", kTrack});
    ASSERT_EQ(cities.status, 0);
    const std::vector<std::string> lines = Lines(cities.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("0\tNearest City : ", 0), 0u) << lines[0];
    for (const char* mode : {"2", "-1"}) {
        const ReplayRun silent =
            Replay({"--data-dir", kData, "--no-pauses", "--link-mode", mode, kTrack});
        EXPECT_EQ(silent.status, 0);
        EXPECT_EQ(silent.out, "");
    }
    const ReplayRun simConnect =
        Replay({"--data-dir", kData, "--no-pauses", "--link-mode", "0", kTrack});
    EXPECT_FALSE(simConnect.out.empty());
}

TEST(Replay, MissingDataFilesAreNamedAndSkipped) {
    TempDirectory directory;
    const std::string track = directory.WriteFile("t.csv", "50,0,20000,0\n");
    const ReplayRun run = Replay({"--data-dir", directory.Path().string(), "--no-pauses", track});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Lumeridan_Cities.csv: Cannot open data file!"), std::string::npos);
    EXPECT_NE(run.err.find("Lumeridan_Others.csv: Cannot open data file!"), std::string::npos);
}

TEST(Replay, ABadTrackLineStopsBeforeAnythingIsProcessed) {
    TempDirectory directory;
    const std::string track = directory.WriteFile("t.csv", "51.47,-0.46,20000,140\n#\n1,2,x,4\n");
    const ReplayRun run = Replay({"--data-dir", kData, "--no-pauses", track});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, track + ":3: altitudeFt is not a decimal number: \"x\"\n");
}

TEST(Replay, BadOptionsAreRefusedWithStatusTwo) {
    const std::vector<std::vector<std::string>> refused = {
        {"--bogus", kTrack},       {"--range", "abc", kTrack}, {"--range", "2147483648", kTrack},
        {"--kinds", "-1", kTrack}, {kTrack, "--display"},      {},
        {kTrack, kTrack}};
    for (const auto& arguments : refused) {
        const ReplayRun run = Replay(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("lumeridan-replay: "), std::string::npos);
    }
    EXPECT_EQ(Replay({"--bogus", kTrack}).err.rfind("lumeridan-replay: --bogus: ", 0), 0u);
    EXPECT_EQ(Replay({"--range", "-2147483648", "--no-pauses", "--link-mode", "9", kTrack}).status,
              0);
}

TEST(Replay, ADataDirectoryThatIsNoDirectoryIsRefusedBeforeAnythingIsRead) {
    TempDirectory directory;
    const std::string missing = (directory.Path() / "none").string();
    const std::string file = directory.WriteFile("t.csv", "1,2,3,4\n");
    const struct {
        std::string directory;
        std::string message;
    } cases[] = {{missing, "lumeridan-replay: no such directory: " + missing + "\n"},
                 {file, "lumeridan-replay: not a directory: " + file + "\n"}};
    for (const auto& refused : cases) {
        const ReplayRun run = Replay({"--data-dir", refused.directory, "--no-pauses", kTrack});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, refused.message);
    }
}

TEST(Replay, ATrackThatIsNoRegularFileIsRefusedWithStatusTwo) {
    TempDirectory directory;
    const std::string folder = directory.Path().string();
    const ReplayRun run = Replay({"--data-dir", kData, "--no-pauses", folder});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, folder + ": cannot open the track file: not a regular file\n");
}

// Takes the first capacity characters, then fails every write as a full disk does.
class FullDisk final : public std::streambuf {
  public:
    explicit FullDisk(std::size_t capacity) : capacity_(capacity) {}
    const std::string& Written() const { return written_; }

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (written_.size() == capacity_) {
            errno = ENOSPC;
            return traits_type::eof();
        }
        written_.push_back(traits_type::to_char_type(c));
        return c;
    }

  private:
    std::size_t capacity_;
    std::string written_;
};

TEST(Replay, AFailedWriteEndsTheReplayWithStatusOneTellingTheFirstFailureOnce) {
    const std::string all = Replay({"--data-dir", kData, "--no-pauses", kTrack}).out;
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{100}, all.size() - 1}) {
        FullDisk disk(capacity);
        std::ostream out(&disk);
        std::ostringstream err;
        const int status = RunReplay({"--data-dir", kData, "--no-pauses", kTrack}, out, err);
        EXPECT_EQ(status, 1) << capacity;
        EXPECT_EQ(disk.Written(), all.substr(0, capacity));
        EXPECT_EQ(err.str(), "lumeridan-replay: cannot write the output: " +
                                 std::string(std::strerror(ENOSPC)) + "\n");
    }
}

TEST(Replay, HelpDescribesTheOptions) {
    const ReplayRun run = Replay({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--no-pauses"), std::string::npos);
}

}  // namespace

}  // namespace lumeridan
