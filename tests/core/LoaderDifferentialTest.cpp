// The loader against the earlier, line-copying loader kept in tests/reference: the same bytes
// must give the same records, field for field and bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/LandmarkLoader.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/reference/ReferenceLoader.h"

namespace lumeridan {

namespace {

struct Position {
    double latitude;
    double longitude;
};

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every way of scanning lines the processor runs against the reference.
void ExpectSameLists(const std::string& bytes, Position at) {
    AnnouncerSettings settings;
    settings.cosLatitude = CosLatitudeAt(at.latitude);
    const FlightSample sample{at.latitude, at.longitude, 0.0, 0.0};
    MemoryByteSource bytesForReference(bytes);
    PoiList expected;
    ASSERT_TRUE(ReferenceLoadLandmarks(bytesForReference, expected, settings, sample));
    for (const LineScan scan : RunnableLineScans()) {
        SCOPED_TRACE(LineScanName(scan));
        MemoryByteSource bytesForLoader(bytes);
        PoiList loaded;
        ASSERT_EQ(LoadLandmarksWithScan(scan, bytesForLoader, loaded, settings, sample),
                  LoadOutcome::Loaded);
        // Record by record first: the first difference shows which line was read otherwise.
        for (std::size_t at = 0; at < std::min(loaded.size(), expected.size()); ++at) {
            ASSERT_EQ(loaded[at].name, expected[at].name) << at;
            ASSERT_EQ(loaded[at].value, expected[at].value) << at;
            ASSERT_TRUE(SameBits(loaded[at].latitude, expected[at].latitude)) << at;
            ASSERT_TRUE(SameBits(loaded[at].longitude, expected[at].longitude)) << at;
            ASSERT_EQ(loaded[at].region, expected[at].region) << at;
        }
        ASSERT_EQ(loaded.size(), expected.size()) << at.latitude << ", " << at.longitude;
    }
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// London, Fiji (across the 180th meridian), the mid-Pacific, 0/0 and near the pole.
const Position kPlaces[] = {
    {51.5, -0.13}, {-16.5, -179.9}, {0.0, -140.0}, {0.0, 0.0}, {89.5, 10.0}};

TEST(LoaderDifferential, TheBundledDataGivesTheSameListsEverywhere) {
    for (const char* name :
         {"Lumeridan_Cities.csv", "Lumeridan_Mountains.csv", "Lumeridan_Others.csv"}) {
        const std::string bytes = ReadWhole(std::filesystem::path(LUMERIDAN_DATA_DIR) / name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (const Position& place : kPlaces) {
            SCOPED_TRACE(name);
            ExpectSameLists(bytes, place);
        }
    }
}

TEST(LoaderDifferential, TheFuzzCorpusGivesTheSameLists) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LUMERIDAN_LOADER_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = ReadWhole(entry.path());
        ExpectSameLists(bytes, {0.0, 0.0});
        ExpectSameLists(bytes, {48.5, 48.5});
        ++files;
    }
    EXPECT_GT(files, 0);
}

// Lines built from the pieces that make parsing hard: commas, blanks and tabs around numbers,
// CR in and at the end of lines, NUL bytes, comments, odd numbers, and lines around and beyond
// the 1023-character limit, so that read blocks end everywhere inside them.
std::string AwkwardLines(std::uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {",",
                                             ",",
                                             ",",
                                             ",",
                                             "0",
                                             "1.5",
                                             "-0.25",
                                             "3",
                                             " ",
                                             "\t",
                                             "\r",
                                             "\n",
                                             "\n",
                                             "\r\n",
                                             "#",
                                             "e5",
                                             "+",
                                             ".",
                                             "9999999999",
                                             "-",
                                             "x",
                                             "N",
                                             "0x1",
                                             "1e-3 ",
                                             "inf",
                                             "00.500",
                                             "7.",
                                             ".5",
                                             std::string(1, '\0')};
    const std::vector<std::string> longPieces = {std::string(1021, 'L'), std::string(1022, 'M'),
                                                 std::string(1023, 'N'), std::string(1024, 'O'),
                                                 std::string(1500, 'P'), std::string(70000, 'Q')};
    std::string bytes;
    while (bytes.size() < size) {
        if (random() % 200 == 0) {
            bytes += longPieces[random() % longPieces.size()];
        } else {
            bytes += pieces[random() % pieces.size()];
        }
    }
    return bytes;
}

TEST(LoaderDifferential, GeneratedAwkwardLinesGiveTheSameLists) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const std::string bytes = AwkwardLines(seed, 300000);
        ExpectSameLists(bytes, {0.0, 0.0});
        ExpectSameLists(bytes, {1.0, 1.0});
    }
}

TEST(LoaderDifferential, LinesOfEveryLengthAroundTheLimitGiveTheSameLists) {
    std::string bytes;
    for (std::size_t length = 1015; length <= 1030; ++length) {
        for (const char* end : {"\n", "\r\n", "\r\r\n", ",\n", "\t\r\n"}) {
            const std::string head = "A,1,0.5,0.5,";
            bytes += head + std::string(length - head.size(), 'r') + end;
        }
    }
    ExpectSameLists(bytes, {0.0, 0.0});
    ExpectSameLists(bytes + "B,2,0,0,last\r", {0.0, 0.0});
}

// The line scan looks for commas in a line's first 64 bytes and then for its end alone: lines
// whose commas or ends fall on either side of every 16-byte step up to there and beyond.
TEST(LoaderDifferential, CommasAndLineEndsAroundTheScanStepsGiveTheSameLists) {
    std::string bytes;
    for (std::size_t nameLength = 0; nameLength <= 150; ++nameLength) {
        const std::string name(nameLength, 'n');
        for (const char* rest :
             {"", ",1", ",1,0.5", ",1,0.5,0.5", ",1,0.5,0.5,r", ",1,-5.25,7,r\r"}) {
            bytes += name + rest + "\n";
        }
    }
    ExpectSameLists(bytes, {0.0, 0.0});
    ExpectSameLists(bytes, {0.0, 5.0});
}

// Most lines are ruled out by the whole degrees of their latitude or longitude alone: numbers of
// every shape, whose whole part may or may not tell where the value lies, on both sides of the
// window's edges and of the 180th meridian.
TEST(LoaderDifferential, NumbersOfEveryShapeAtTheWindowsEdgesGiveTheSameLists) {
    const std::vector<std::string> numbers = {"30.5",
                                              "30.5e-1",
                                              "3.05e1",
                                              "0x1E",
                                              "-30.5",
                                              "-3.05e1",
                                              "-0x1E",
                                              "31",
                                              "31.",
                                              "30.99999999999999999999",
                                              "10.0",
                                              "10",
                                              "9.99999999999",
                                              "  30",
                                              " 3",
                                              "30 ",
                                              "+30",
                                              "3e1",
                                              "300e-1",
                                              ".3e2",
                                              "0030.5",
                                              "0003",
                                              "-.5",
                                              "1234.5",
                                              "-1234.5",
                                              "9.5e",
                                              "9.5E+",
                                              "inf",
                                              "nan",
                                              "1e400",
                                              "-179.5",
                                              "179.5",
                                              "180",
                                              "-180",
                                              "190",
                                              "540",
                                              "-0",
                                              "20.5",
                                              "-20.5",
                                              "5.123456789012",
                                              "12.5x",
                                              "12-5",
                                              "1.2.3",
                                              "--5",
                                              "-",
                                              ".",
                                              "e1",
                                              "0.000001e7"};
    std::string bytes;
    for (const std::string& latitude : numbers) {
        for (const std::string& longitude : numbers) {
            bytes += "n," + std::to_string(bytes.size() % 97) + "," + latitude + "," + longitude +
                     ",r\n";
        }
        bytes += "cut," + latitude;  // the last field of a line, with no comma after it
        bytes += "\n";
    }
    for (const Position at : {Position{20.0, 20.0}, Position{20.5, -170.0}, Position{0.0, 0.0},
                              Position{-20.5, 179.5}, Position{40.0, -179.99}}) {
        ExpectSameLists(bytes, at);
    }
}

}  // namespace

}  // namespace lumeridan
