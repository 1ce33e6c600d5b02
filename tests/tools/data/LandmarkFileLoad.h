#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/AnnouncerSettings.h"
#include "core/DataFileSource.h"
#include "core/FlightSample.h"
#include "core/LandmarkLoader.h"

namespace lumeridan {

// What the programs hold of a landmark file around a position.
inline PoiList Load(const std::string& path, double latitude, double longitude) {
    AnnouncerSettings settings;
    settings.cosLatitude = std::cos(latitude * 0.01745329);
    PoiList list;
    const std::unique_ptr<ByteSource> source = OpenDataFile(path);
    EXPECT_NE(source, nullptr) << path;
    if (source) {
        EXPECT_EQ(LoadLandmarks(*source, list, settings, FlightSample{latitude, longitude, 0, 0}),
                  LoadOutcome::Loaded);
    }
    return list;
}

inline const PoiRecord* Named(const PoiList& list, std::string_view name) {
    for (const PoiRecord& record : list) {
        if (record.name == name) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace lumeridan
