#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "links/xplane/XPlaneProtocol.h"

namespace lumeridan {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) {
    return {text.begin(), text.end()};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The request as the public description lays it out, field by field.
TEST(XPlaneSubscription, FieldsAtTheirOffsets) {
    const std::string path = "sim/flightmodel/position/elevation";
    const auto bytes = EncodeSubscription({0x01020304, -2, path});
    struct Field {
        const char* name;
        std::size_t offset;
        Bytes expected;
    };
    const Field fields[] = {
        {"label", 0, Text("RREF")},
        {"label's NUL", 4, {0}},
        {"frequency, int32 little-endian", 5, {0x04, 0x03, 0x02, 0x01}},
        {"index, int32 little-endian", 9, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"path", 13, Text(path)},
        {"NUL padding to 400 bytes", 13 + path.size(), Bytes(400 - path.size(), 0)},
    };
    ASSERT_EQ(bytes.size(), 413u);
    for (const Field& field : fields) {
        const Bytes actual(bytes.begin() + field.offset,
                           bytes.begin() + field.offset + field.expected.size());
        EXPECT_EQ(actual, field.expected) << field.name;
    }
}

TEST(XPlaneSubscription, UnsubscribingIsFrequencyZero) {
    const auto bytes = EncodeSubscription({0, 3, "sim/flightmodel/position/true_psi"});
    EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.begin() + 13), (Bytes{0, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(XPlaneSubscription, PathTooLongIsCutToKeepItsNul) {
    const auto bytes = EncodeSubscription({1, 0, std::string(500, 'a')});
    EXPECT_EQ(bytes[411], 'a');
    EXPECT_EQ(bytes[412], 0);
}

TEST(XPlaneSubscription, DecodesWhatWasEncodedAndNothingMalformed) {
    const Subscription subscription{4, 2, "sim/flightmodel/position/latitude"};
    const auto bytes = EncodeSubscription(subscription);
    EXPECT_EQ(DecodeSubscription(bytes), subscription);

    Bytes longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    Bytes unterminated(bytes.begin(), bytes.end());
    std::fill(unterminated.begin() + 13, unterminated.end(), 'a');
    Bytes noNul(bytes.begin(), bytes.end());
    noNul[4] = ',';
    for (const Bytes& bad : {longer, unterminated, noNul, Bytes(bytes.begin(), bytes.end() - 1)}) {
        EXPECT_FALSE(DecodeSubscription(bad)) << bad.size();
    }
}

// 1.0f is 0x3F800000, -0.5f is 0xBF000000: little-endian on the wire.
TEST(XPlaneValues, ReadsRecordsAfterTheFiveByteHeader) {
    const Bytes datagram = Concat({Text("RREF,"),
                                   {7, 0, 0, 0},
                                   {0x00, 0x00, 0x80, 0x3F},
                                   {0xFF, 0xFF, 0xFF, 0x7F},
                                   {0x00, 0x00, 0x00, 0xBF}});
    const DecodedValues decoded = DecodeValues(datagram);
    ASSERT_EQ(decoded.problem, ValuesProblem::None);
    EXPECT_EQ(decoded.values, (std::vector<IndexedValue>{{7, 1.0f}, {0x7FFFFFFF, -0.5f}}));
}

TEST(XPlaneValues, EncodesWhatItDecodes) {
    const std::vector<IndexedValue> values{{0, 51.47f}, {3, 140.8f}};
    const Bytes bytes = EncodeValues(values);
    EXPECT_EQ(bytes.size(), 5u + 2 * 8);
    EXPECT_EQ(DecodeValues(bytes).values, values);
}

TEST(XPlaneValues, RefusesAnythingButWholeRecordsAfterRref) {
    const Bytes record = {0, 0, 0, 0, 0, 0, 0x80, 0x3F};
    struct Case {
        const char* name;
        Bytes bytes;
        ValuesProblem problem;
    };
    Bytes tooMany = Text("RREF");
    tooMany.resize(5 + 65 * 8, 0);
    const Case cases[] = {
        {"empty", {}, ValuesProblem::WrongHeader},
        {"another label", Concat({Text("DATA*"), record}), ValuesProblem::WrongHeader},
        {"lower case", Concat({Text("rref,"), record}), ValuesProblem::WrongHeader},
        {"label only", Text("RREF"), ValuesProblem::WrongSize},
        {"header only", Text("RREF,"), ValuesProblem::WrongSize},
        {"a byte short", Concat({Text("RREF,"), Bytes(record.begin(), record.end() - 1)}),
         ValuesProblem::WrongSize},
        {"a byte over", Concat({Text("RREF,"), record, {0}}), ValuesProblem::WrongSize},
        {"more records than any answer", tooMany, ValuesProblem::WrongSize},
    };
    for (const Case& c : cases) {
        const DecodedValues decoded = DecodeValues(c.bytes);
        EXPECT_EQ(decoded.problem, c.problem) << c.name;
        EXPECT_TRUE(decoded.values.empty()) << c.name;
    }
}

}  // namespace

}  // namespace lumeridan
