#include "ProcessCore.h"

LandmarkCore& ProcessLandmarkCore() {
    // Created on first use and never destroyed: a link worker may still be inside it while the
    // process ends.
    static LandmarkCore* const core = new LandmarkCore();
    return *core;
}

AnnouncerSettings& GetActiveSettings() {
    return ProcessLandmarkCore().GetActiveSettings();
}

std::optional<Announcement> ProcessSample(const FlightSample& sample) {
    return ProcessLandmarkCore().ProcessSample(sample);
}
