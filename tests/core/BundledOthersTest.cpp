// The bundled others file ranks its fields by size: over a big airport, "Greatest Other" names
// that airport, not a hilltop helipad.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/AnnouncerSettings.h"
#include "core/DataFileSource.h"
#include "core/LandmarkLoader.h"
#include "core/LandmarkSelection.h"
#include "core/Sleeper.h"

namespace lumeridan {

namespace {

struct Overflight {
    const char* over;
    double latitude;
    double longitude;
    const char* greatest;
};

class BundledOthers : public ::testing::TestWithParam<Overflight> {};

TEST_P(BundledOthers, TheGreatestOtherAllRoundIsTheAirportBelow) {
    const Overflight& flight = GetParam();
    AnnouncerSettings settings;
    settings.scanRangeNm = 30;
    settings.frontOnly = 0;
    settings.cosLatitude = std::cos(flight.latitude * 0.01745329);
    const FlightSample sample{flight.latitude, flight.longitude, 10000.0, 90.0};
    const std::unique_ptr<ByteSource> source =
        OpenDataFile((std::filesystem::path(LUMERIDAN_DATA_DIR) / "Lumeridan_Others.csv").string());
    ASSERT_NE(source, nullptr);
    PoiList others;
    ASSERT_EQ(LoadLandmarks(*source, others, settings, sample), LoadOutcome::Loaded);
    std::int32_t clock = 0;
    std::int32_t distanceNm = 0;
    const std::int32_t chosen =
        SelectLandmark(settings, others, sample, true, clock, distanceNm, NoSleeper());
    ASSERT_GE(chosen, 0) << flight.over;
    EXPECT_EQ(others[static_cast<std::size_t>(chosen)].name, flight.greatest) << flight.over;
    EXPECT_EQ(distanceNm, 0) << flight.over;
}

INSTANTIATE_TEST_SUITE_P(
    SixBigAirports, BundledOthers,
    ::testing::Values(Overflight{"London Heathrow", 51.4700, -0.4543,
                                 "London Heathrow Airport (EGLL)"},
                      Overflight{"Zurich", 47.4647, 8.5492, "Zürich Airport (LSZH)"},
                      Overflight{"San Francisco", 37.6213, -122.3790,
                                 "San Francisco International Airport (KSFO)"},
                      Overflight{"Paris Charles de Gaulle", 49.0097, 2.5479,
                                 "Charles de Gaulle International Airport (LFPG)"},
                      Overflight{"Milan Malpensa", 45.6306, 8.7281,
                                 "Milan Malpensa International Airport (LIMC)"},
                      Overflight{"New York JFK", 40.6413, -73.7781,
                                 "John F. Kennedy International Airport (KJFK)"}));

}  // namespace

}  // namespace lumeridan
