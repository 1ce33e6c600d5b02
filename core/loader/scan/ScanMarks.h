#pragma once

#include <cstdint>
#include <vector>

#include "core/loader/LineScan.h"
#include "core/loader/scan/MarkTypes.h"

namespace lumeridan {

// One way of marking bytes, as plain functions, so that each way the processor runs can be
// compared with a byte-by-byte look.
struct ScanMarks {
    LineScan scan;
    ChunkMarks (*chunk)(const char*);
    std::uint32_t (*lineFeeds)(const char*);
    NumberMarks (*number)(const char*);
};

// The marking of every way in RunnableLineScans(), in the same order.
std::vector<ScanMarks> RunnableScanMarks();

}  // namespace lumeridan
