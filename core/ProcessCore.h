#pragma once

#include "AnnouncerSettings.h"
#include "FlightSample.h"
#include "LandmarkCore.h"

// The one landmark core of the process, created on first use with real pauses, a prompt that
// cancels and the working directory; front-ends adjust it at start-up.
LandmarkCore& ProcessLandmarkCore();

// The entry points the links and the dialog use, onto ProcessLandmarkCore().
AnnouncerSettings& GetActiveSettings();
std::optional<Announcement> ProcessSample(const FlightSample& sample);
