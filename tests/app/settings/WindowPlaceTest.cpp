#include "app/settings/WindowPlace.h"

#include <gtest/gtest.h>

#include <tuple>

namespace lumeridan {

namespace {

auto Fields(const ScreenRect& r) {
    return std::tuple(r.x, r.y, r.width, r.height);
}

// A 1024x768 primary screen with a task bar of 40 at the bottom, and a 1920x1080 one to its left.
const std::vector<ScreenRect> kTwoScreens{{0, 0, 1024, 728}, {-1920, 0, 1920, 1080}};
constexpr ScreenRect kNatural{0, 0, 1150, 800};

struct Case {
    const char* what;
    std::optional<ScreenRect> kept;
    std::vector<ScreenRect> areas;
    ScreenRect expected;
};

TEST(WindowPlace, OpensWhereKeptWithinTheScreenElseCentredOnThePrimaryAndNeverLarger) {
    const Case cases[] = {
        {"nothing kept: the natural size cut to the primary screen",
         std::nullopt,
         kTwoScreens,
         {0, 0, 1024, 728}},
        {"kept on the second screen",
         ScreenRect{-1500, 100, 900, 700},
         kTwoScreens,
         {-1500, 100, 900, 700}},
        {"kept larger than its screen",
         ScreenRect{-1900, 10, 2500, 1200},
         kTwoScreens,
         {-1920, 0, 1920, 1080}},
        {"kept partly off the bottom right",
         ScreenRect{600, 500, 600, 400},
         kTwoScreens,
         {424, 328, 600, 400}},
        {"the second screen has gone",
         ScreenRect{-1500, 100, 900, 700},
         {kTwoScreens[0]},
         {62, 14, 900, 700}},
        {"kept far off every screen",
         ScreenRect{5000, 5000, 300, 200},
         kTwoScreens,
         {362, 264, 300, 200}},
        {"a small natural size is centred",
         std::nullopt,
         {{0, 0, 1920, 1080}},
         {385, 140, 1150, 800}},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(Fields(PlaceWindow(entry.kept, kNatural, entry.areas, 0)), Fields(entry.expected))
            << entry.what;
    }
}

}  // namespace

}  // namespace lumeridan
