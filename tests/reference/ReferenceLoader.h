#pragma once

#include "core/AnnouncerSettings.h"
#include "core/ByteSource.h"
#include "core/FlightSample.h"
#include "core/PoiRecord.h"

namespace lumeridan {

// The loader as it was before it parsed lines in place: every line copied into the 1024-byte
// line buffer and cut by CStringTokenizer. Kept only so that tests, the differential fuzz target
// and the benchmark can hold the loader to its results. False when the source cannot be read.
bool ReferenceLoadLandmarks(ByteSource& source, PoiList& list, const AnnouncerSettings& settings,
                            const FlightSample& sample);

}  // namespace lumeridan
