#include "core/Longitude.h"

#include <gtest/gtest.h>

namespace lumeridan {

namespace {

struct DifferenceCase {
    double a;
    double b;
    double expected;
};

class LongitudeDifferenceTable : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(LongitudeDifferenceTable, TakesOneStepOf360AtMostTowardsTheShortWayRound) {
    EXPECT_EQ(LongitudeDifference(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, LongitudeDifferenceTable,
    ::testing::Values(DifferenceCase{10.0, 4.5, 5.5}, DifferenceCase{4.5, 10.0, -5.5},
                      DifferenceCase{-179.5, 179.5, 1.0}, DifferenceCase{179.5, -179.5, -1.0},
                      DifferenceCase{180.0, 0.0, 180.0}, DifferenceCase{-180.0, 0.0, -180.0},
                      DifferenceCase{180.0, -0.5, -179.5}, DifferenceCase{-180.0, 0.5, 179.5},
                      DifferenceCase{180.0, -180.0, 0.0}, DifferenceCase{540.0, 0.0, 180.0},
                      DifferenceCase{900.0, 0.0, 540.0}, DifferenceCase{-900.0, 0.0, -540.0}));

}  // namespace

}  // namespace lumeridan
