#pragma once

#include "AnnouncerSettings.h"
#include "ByteSource.h"
#include "DataFilePrompt.h"
#include "FlightSample.h"
#include "PoiRecord.h"
#include "core/loader/LineScan.h"

#include <stop_token>

namespace lumeridan {

enum class LoadOutcome {
    Loaded,      // the list now holds what the data lay in the window
    Unreadable,  // the source could not be read at all; the list is as it was
    Cancelled,   // no file could be opened and the user gave up; the list is as it was
    Stopped,     // a stop was requested; the list is as it was
};

// Refills list from the data file fileName, keeping the lines within the 10-degree window around
// the sample (settings.cosLatitude must already hold the cosine of its latitude). A file that
// cannot be opened, or is not a regular file, goes to the prompt until one opens or the user
// cancels. stop is looked at after each block read; Unreadable is never the outcome.
LoadOutcome LoadLandmarkFile(const char* fileName, PoiList& list, const AnnouncerSettings& settings,
                             const FlightSample& sample, DataFilePrompt& prompt,
                             std::stop_token stop = {});

// The same from any source of bytes, without the prompt: Unreadable when its first read fails.
LoadOutcome LoadLandmarks(ByteSource& source, PoiList& list, const AnnouncerSettings& settings,
                          const FlightSample& sample, std::stop_token stop = {});

// The same with a given way of scanning lines, which must be one of RunnableLineScans(): every
// way gives the same list.
LoadOutcome LoadLandmarksWithScan(LineScan scan, ByteSource& source, PoiList& list,
                                  const AnnouncerSettings& settings, const FlightSample& sample,
                                  std::stop_token stop = {});

}  // namespace lumeridan
