#pragma once

#include "AnnouncerSettings.h"
#include "DataFilePrompt.h"
#include "FlightSample.h"
#include "PoiRecord.h"

// Refills list from the data file fileName, keeping the lines within the 10-degree window around
// the sample (settings.cosLatitude must already hold the cosine of its latitude). A file that
// cannot be opened goes to the prompt until one opens or the user cancels, in which case list
// keeps what it held.
void LoadLandmarkFile(const char* fileName, PoiList& list, const AnnouncerSettings& settings,
                      const FlightSample& sample, DataFilePrompt& prompt);
