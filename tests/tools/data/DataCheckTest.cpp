#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"
#include "tools/data/DataCommands.h"
#include "tools/data/TextRules.h"

namespace lumeridan {

using namespace std::string_literals;

namespace {

struct CheckResult {
    int status;
    std::string out;
};

CheckResult Check(const std::vector<std::string>& files) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCheckCommand(files, out, err);
    return {status, out.str() + err.str()};
}

TEST(DataCheckTest, SaysWhatBecomesOfEachBadLine) {
    TempDirectory directory;
    const std::string path =
        directory.WriteFile("Lumeridan_Mountains.csv",
                            "# comment\n"
                            "\n"
                            "Good,100,46.5,7.5,Region, with comma\r\n"
                            "name,value,latitude,longitude,region\n"  // 4: a header without '#'
                            "Short,100\n"                             // 5
                            "   \n"                                   // 6
                            " Lead,100,46.5,7.6,x\n"                  // 7
                            "Far,100,95,7.5,x\n"                      // 8
                            "Wide,100,46,181,x\n"                     // 9
                            ",100,46.5,7.5,x\n"                       // 10
                            "Bad\xC3(,100,46.5,7.5,x\n"               // 11
                            "Big,99999999999,46.5,7.5,x\n"            // 12
                            "Good,200,46.51,7.51,again\n"             // 13: duplicate
                                + std::string(1100, 'x') + "\n");     // 14
    const CheckResult result = Check({path});
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> expected{
        ":4: value \"value\" is not a whole 32-bit number",
        ":4: latitude \"latitude\" is not a decimal number",
        ":5: 2 fields where 5 are needed",
        ":6: 1 field where 5 are needed",
        ":6: empty name",
        ":7: the name starts with a blank",
        ":8: latitude 95 out of range",
        ":9: longitude 181 out of range",
        ":10: empty name",
        ":11: the name or region is not valid UTF-8",
        ":12: value \"99999999999\" is not a whole 32-bit number; the programs read 2147483647",
        ":13: duplicate: \"Good\"",
        ":14: longer than 1023 characters",
        "Lumeridan_Mountains.csv: 2 mountains, 10 lines with problems, 1 duplicate\n",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    EXPECT_EQ(result.out.find(":1:"), std::string::npos);
    EXPECT_EQ(result.out.find(":3:"), std::string::npos);
}

TEST(DataCheckTest, CleanFilePassesAndUnreadableOnesAreNamed) {
    TempDirectory directory;
    const std::string clean =
        directory.WriteFile("Lumeridan_Cities.csv", "# header\nZürich,341730,47.37,8.55,ZH, CH");
    const CheckResult passed = Check({clean});
    EXPECT_EQ(passed.status, 0) << passed.out;
    EXPECT_NE(passed.out.find("1 city, 0 lines with problems, 0 duplicates"), std::string::npos);

    const std::string binary =
        directory.WriteFile("Lumeridan_Others.csv", std::string("A,1,2,3,x\n\x7F"
                                                                "ELF\0\0",
                                                                16));
    EXPECT_NE(Check({binary}).out.find("Lumeridan_Others.csv:2: NUL byte"), std::string::npos);
    EXPECT_NE(Check({directory.Path().string()}).out.find("is a directory"), std::string::npos);
    EXPECT_NE(Check({(directory.Path() / "missing").string()}).out.find("no such file"),
              std::string::npos);
}

// Lines far longer than any data line, which the reader holds whole up to its limit.
TEST(DataCheckTest, VeryLongLinesAreReadOverOrRefused) {
    TempDirectory directory;
    const std::string longLine = "Long," + std::string(300000, '1') + ",46,7,x\n";
    const std::string readOver = directory.WriteFile(
        "Lumeridan_Others.csv", longLine + "After,1,46,7,x\n" + longLine + "Last,1,46,7,x");
    const CheckResult result = Check({readOver});
    EXPECT_NE(result.out.find(":3: longer than 1023 characters"), std::string::npos);
    EXPECT_NE(result.out.find("2 others, 2 lines with problems"), std::string::npos) << result.out;

    const std::string refused = directory.WriteFile(
        "Lumeridan_Cities.csv", "A,1,2,3,x\n" + std::string(std::size_t{1} << 21, 'x'));
    EXPECT_NE(Check({refused}).out.find("Lumeridan_Cities.csv:2: longer than 1048576 bytes"),
              std::string::npos);
}

// Lines the programs read otherwise than they look: a position that is no number, line ends of
// CR alone (one line to the programs, its CRs in the region), and a NUL byte after good lines.
TEST(DataCheckTest, CatchesWhatTheProgramsReadWrongly) {
    TempDirectory directory;
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> said;
    } cases[] = {
        {"not a number",
         "Good,1,46,7,x\nNan,1,nan,nan,x\nInf,1,46,-inf,x\n",
         {":2: latitude nan out of range", ":2: longitude nan out of range",
          ":3: longitude -inf out of range", ": 1 other, 2 lines with problems, 0 duplicates\n"}},
        {"line ends of CR alone",
         "A,1,46,7,x\rB,2,46.1,7.1,y\r",
         {":1: a carriage return inside the line", ": 0 others, 1 line with problems"}},
        {"NUL on line 2",
         std::string("Good,1,46,7,x\nBad\0,1,46,7,x\nAfter,1,46,7,x\n", 43),
         {":2: NUL byte (a binary file?); the rest of the file was not checked",
          ": 1 other, 1 line with problems"}},
        {"NUL on line 1",
         std::string("B\0d,1,46,7,x\nAfter,1,46,7,x\n", 28),
         {":1: NUL byte", ": 0 others, 1 line with problems"}},
    };
    for (const auto& c : cases) {
        const std::string path = directory.WriteFile("Lumeridan_Others.csv", c.content);
        const CheckResult result = Check({path});
        EXPECT_EQ(result.status, 1) << c.name;
        for (const std::string& said : c.said) {
            EXPECT_NE(result.out.find(path + said), std::string::npos)
                << c.name << ": " << said << "\n"
                << result.out;
        }
    }
}

TEST(TextRulesTest, CleanedTextsHoldOnlyWhatLoadsAsWritten) {
    struct Case {
        std::string raw;
        std::string name;
        std::string region;
    };
    const std::vector<Case> cases{
        {"Plain", "Plain", "Plain"},
        {"Washington, D.C.", "Washington; D.C.", "Washington, D.C."},
        {"# Hash #1", "Hash #1", "# Hash #1"},
        {"  tab\there\r\nend  ", "tab here end", "tab here end"},
        {"Nul\0in"s, "Nul in", "Nul in"},
        {"Bad\xFF"
         "byte",
         "Bad?byte", "Bad?byte"},
        {"\xC0\xAF overlong", "?? overlong", "?? overlong"},
        {"Ünïcödé 山", "Ünïcödé 山", "Ünïcödé 山"},
        {std::string(98, 'a') + "é", std::string(98, 'a') + "é", std::string(98, 'a') + "é"},
        {std::string(99, 'a') + "é", std::string(99, 'a'), std::string(99, 'a')},
        {"###", "", "###"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanName(c.raw), c.name) << c.raw;
        EXPECT_EQ(CleanRegion(c.raw), c.region) << c.raw;
        EXPECT_TRUE(IsValidUtf8(CleanName(c.raw)));
    }
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

}  // namespace

}  // namespace lumeridan
