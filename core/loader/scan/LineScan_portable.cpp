// The ways of scanning lines on processors without a vector unit the program knows: the portable
// one alone.
#include "core/loader/LandmarkLoaderLines.h"
#include "core/loader/LineScan.h"
#include "core/loader/scan/PortableMarks.h"
#include "core/loader/scan/ScanMarks.h"

namespace lumeridan {

const std::vector<LineScan>& RunnableLineScans() {
    static const std::vector<LineScan> runnable{LineScan::Portable};
    return runnable;
}

std::vector<ScanMarks> RunnableScanMarks() {
    return {{LineScan::Portable, &PortableMarks::Chunk, &PortableMarks::LineFeeds,
             &PortableMarks::Number}};
}

LoadOutcome LoadLandmarksWithScan(LineScan /*scan*/, ByteSource& source, PoiList& list,
                                  const AnnouncerSettings& settings, const FlightSample& sample,
                                  std::stop_token stop) {
    return landmark_lines::LoadMarkedBy<PortableMarks>(source, list, settings, sample, stop);
}

}  // namespace lumeridan
