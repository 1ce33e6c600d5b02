// What a recorded flight announces must not change when the program's insides do: each case's
// output was recorded once and is compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"
#include "tools/replay/Replay.h"

namespace lumeridan {

namespace {

namespace fs = std::filesystem;

const fs::path kData = LUMERIDAN_DATA_DIR;
const fs::path kGolden = LUMERIDAN_GOLDEN_DIR;
// The dense city file (every place with 1,000 people) lives beside the project, not in it.
const fs::path kDenseCities =
    fs::path(LUMERIDAN_SOURCE_DIR) / "../shared/data/Lumeridan_Cities_1000.csv";

struct GoldenCase {
    const char* golden;
    bool denseCities;
    std::vector<std::string> options;
    const char* track;
};

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bundled mountains and others beside the dense cities.
class DenseDataDirectory {
  public:
    DenseDataDirectory() {
        fs::copy_file(kDenseCities, directory_.Path() / "Lumeridan_Cities.csv");
        for (const char* name : {"Lumeridan_Mountains.csv", "Lumeridan_Others.csv"}) {
            fs::copy_file(kData / name, directory_.Path() / name);
        }
    }
    std::string Path() const { return directory_.Path().string(); }

  private:
    TempDirectory directory_;
};

class ReplayGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ReplayGolden, PrintsExactlyWhatWasRecorded) {
    const GoldenCase& run = GetParam();
    std::unique_ptr<DenseDataDirectory> dense;
    if (run.denseCities) {
        if (!fs::exists(kDenseCities)) {
            GTEST_SKIP() << kDenseCities << " is not beside the project";
        }
        dense = std::make_unique<DenseDataDirectory>();
    }
    std::vector<std::string> arguments{"--data-dir", dense ? dense->Path() : kData.string(),
                                       "--no-pauses"};
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    arguments.push_back((kData / "tracks" / run.track).string());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunReplay(arguments, out, err), 0) << err.str();
    const std::string expected =
        run.golden[0] == '\0' ? std::string() : ReadWhole(kGolden / run.golden);
    EXPECT_EQ(out.str(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flights, ReplayGolden,
    ::testing::Values(
        GoldenCase{"egll_default.txt", false, {}, "EGLL_LFPG.csv"},
        GoldenCase{"egll_range20_all_round.txt",
                   false,
                   {"--range", "20", "--front-and-back", "--suppress-below", "0"},
                   "EGLL_LFPG.csv"},
        GoldenCase{"ksfo_range500_kinds21.txt",
                   false,
                   {"--range", "500", "--front-and-back", "--suppress-below", "0", "--display",
                    "36000", "--kinds", "21"},
                   "KSFO_KSEA.csv"},
        GoldenCase{
            "ksfo_range60_nearest.txt",
            false,
            {"--link-mode", "0", "--range", "60", "--suppress-below", "5000", "--kinds", "42"},
            "KSFO_KSEA.csv"},
        GoldenCase{"", false, {"--link-mode", "2"}, "EGLL_LFPG.csv"},
        GoldenCase{"cities1000_egll_range100.txt", true, {"--range", "100"}, "EGLL_LFPG.csv"},
        GoldenCase{"cities1000_ksfo_range30.txt",
                   true,
                   {"--range", "30", "--front-and-back", "--suppress-below", "0", "--kinds", "3"},
                   "KSFO_KSEA.csv"}));

}  // namespace

}  // namespace lumeridan
