#include "app/platform/win32/WideText.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace lumeridan {

namespace {

TEST(WideTextTest, Utf8TextSurvivesTheWayToUtf16AndBack) {
    const std::string text = "Z\xC3\xBCrich \xE2\x80\x93 \xCE\xA9";  // Zürich – Ω
    EXPECT_EQ(WidenUtf8(text), L"Z\u00FCrich \u2013 \u03A9");
    EXPECT_EQ(NarrowToUtf8(WidenUtf8(text)), text);
    EXPECT_EQ(WidenUtf8(""), L"");
}

TEST(WideTextTest, APathTheAnsiCodePageCannotHoldIsRefusedNotReplaced) {
    const std::wstring path = L"C:\\Data\\\u0100\u03A9.csv";  // Ā has a best fit, Ω has none
    const auto narrow = NarrowToAnsiPath(path);
    if (GetACP() == CP_UTF8) {
        ASSERT_TRUE(narrow.has_value());
        EXPECT_EQ(*narrow, "C:\\Data\\\xC4\x80\xCE\xA9.csv");
    } else {
        EXPECT_FALSE(narrow.has_value());
    }
    EXPECT_EQ(NarrowToAnsiPath(L"C:\\Data\\Lumeridan_Cities.csv"),
              std::optional<std::string>("C:\\Data\\Lumeridan_Cities.csv"));
}

}  // namespace

}  // namespace lumeridan
