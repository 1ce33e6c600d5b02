/*
 * Checks ConvertPositionWords, which turns raw FSUIPC position words into a FlightSample, against
 * hand-picked words with known results, and that it undoes EncodePositionWords. Each case sets one
 * word through a small builder lambda and compares one output field chosen by a member pointer.
 * From the cases: a latitude high word of 10001750 is the pole, longitude and heading spread a
 * full turn over the 32-bit range so 0x40000000 is a quarter, and altitude is whole metres times
 * 3.28.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "links/fsuipc/FsuipcConversions.h"
#include "protocol/fsuipc/PositionEncoding.h"

namespace lumeridan {

TEST(FsuipcConversions, KnownWords) {
    struct Case {
        const char* name;
        FsuipcPositionWords words;
        // Member pointer choosing which FlightSample field this case checks.
        double FlightSample::*field;
        double expected;
    };
    auto latitude = [](std::uint32_t high, std::uint32_t low) {
        FsuipcPositionWords w;
        w.latHigh = high;
        w.latLow = low;
        return w;
    };
    auto longitude = [](std::uint32_t high) {
        FsuipcPositionWords w;
        w.lonHigh = high;
        return w;
    };
    auto altitude = [](std::int32_t metres) {
        FsuipcPositionWords w;
        w.altitudeMetres = static_cast<std::uint32_t>(metres);
        return w;
    };
    auto heading = [](std::uint32_t raw) {
        FsuipcPositionWords w;
        w.headingRaw = raw;
        return w;
    };
    const Case cases[] = {
        {"north pole", latitude(10001750, 0), &FlightSample::latitude, 90.0},
        {"south pole", latitude(static_cast<std::uint32_t>(-10001750), 0), &FlightSample::latitude,
         -90.0},
        {"half a unit", latitude(0, 0x80000000), &FlightSample::latitude,
         0.5 * 8.998425275576774e-06},
        {"90 east", longitude(0x40000000), &FlightSample::longitude, 90.0},
        {"90 west", longitude(0xC0000000), &FlightSample::longitude, -90.0},
        {"antimeridian", longitude(0x80000000), &FlightSample::longitude, -180.0},
        {"below sea level", altitude(-10), &FlightSample::altitudeFt, -32.8},
        {"1000 m", altitude(1000), &FlightSample::altitudeFt, 3280.0},
        {"south", heading(0x80000000), &FlightSample::trueHeading, 180.0},
        {"west", heading(0xC0000000), &FlightSample::trueHeading, 270.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ConvertPositionWords(c.words).*c.field, c.expected) << c.name;
    }
    // The top heading word maps just under 360 rather than onto 360.
    const double justUnder = ConvertPositionWords(heading(0xFFFFFFFF)).trueHeading;
    EXPECT_LT(justUnder, 360.0);
    EXPECT_GT(justUnder, 359.9999999);
}

TEST(FsuipcConversions, TheStandInsEncodingRoundTrips) {
    const FlightSample samples[] = {
        {51.4706, -0.461941, 133.0, 140.7},
        {-33.9, 151.2, 39000.0, 359.9},
        {0.0, 179.999, -32.8, 0.0},
    };
    for (const FlightSample& sample : samples) {
        const FlightSample back = ConvertPositionWords(EncodePositionWords(sample));
        EXPECT_NEAR(back.latitude, sample.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, sample.longitude, 1e-9);
        // Altitude travels as whole metres, so the round trip may be off by up to half a metre,
        // 3.28 / 2 feet.
        EXPECT_NEAR(back.altitudeFt, sample.altitudeFt, 3.28 / 2);
        EXPECT_NEAR(back.trueHeading, sample.trueHeading, 1e-6);
    }
}

}  // namespace lumeridan
