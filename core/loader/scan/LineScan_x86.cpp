// The ways of scanning lines on x86 processors, chosen by what the processor running the program
// has: the build enables no instruction set beyond its target's, each way's reading loop carries
// its own.
#include "core/loader/LandmarkLoaderLines.h"
#include "core/loader/LineScan.h"
#include "core/loader/scan/Avx2Marks.h"
#include "core/loader/scan/PortableMarks.h"
#include "core/loader/scan/ScanMarks.h"
#include "core/loader/scan/Sse2Marks.h"

namespace lumeridan {

namespace {

// Each entry inlines the whole reading loop into itself, where its instruction set is on: a
// marking function of a wider set cannot be inlined into code built without it.
[[gnu::flatten]] LoadOutcome LoadPortable(ByteSource& source, PoiList& list,
                                          const AnnouncerSettings& settings,
                                          const FlightSample& sample, std::stop_token stop) {
    return landmark_lines::LoadMarkedBy<PortableMarks>(source, list, settings, sample, stop);
}

[[gnu::target("sse2"), gnu::flatten]] LoadOutcome LoadSse2(ByteSource& source, PoiList& list,
                                                           const AnnouncerSettings& settings,
                                                           const FlightSample& sample,
                                                           std::stop_token stop) {
    return landmark_lines::LoadMarkedBy<Sse2Marks>(source, list, settings, sample, stop);
}

[[gnu::target("avx2"), gnu::flatten]] LoadOutcome LoadAvx2(ByteSource& source, PoiList& list,
                                                           const AnnouncerSettings& settings,
                                                           const FlightSample& sample,
                                                           std::stop_token stop) {
    return landmark_lines::LoadMarkedBy<Avx2Marks>(source, list, settings, sample, stop);
}

template <typename Marks>
ScanMarks MarksOf(LineScan scan) {
    return {scan, &Marks::Chunk, &Marks::LineFeeds, &Marks::Number};
}

}  // namespace

const std::vector<LineScan>& RunnableLineScans() {
    static const std::vector<LineScan> runnable = [] {
        // Before any other static object may have asked the processor.
        __builtin_cpu_init();
        std::vector<LineScan> scans{LineScan::Portable};
        if (__builtin_cpu_supports("sse2")) {
            scans.push_back(LineScan::Sse2);
        }
        if (__builtin_cpu_supports("avx2")) {
            scans.push_back(LineScan::Avx2);
        }
        return scans;
    }();
    return runnable;
}

std::vector<ScanMarks> RunnableScanMarks() {
    std::vector<ScanMarks> marks;
    for (const LineScan scan : RunnableLineScans()) {
        switch (scan) {
            case LineScan::Portable:
                marks.push_back(MarksOf<PortableMarks>(scan));
                break;
            case LineScan::Sse2:
                marks.push_back(MarksOf<Sse2Marks>(scan));
                break;
            case LineScan::Avx2:
                marks.push_back(MarksOf<Avx2Marks>(scan));
                break;
        }
    }
    return marks;
}

LoadOutcome LoadLandmarksWithScan(LineScan scan, ByteSource& source, PoiList& list,
                                  const AnnouncerSettings& settings, const FlightSample& sample,
                                  std::stop_token stop) {
    switch (scan) {
        case LineScan::Avx2:
            return LoadAvx2(source, list, settings, sample, stop);
        case LineScan::Sse2:
            return LoadSse2(source, list, settings, sample, stop);
        case LineScan::Portable:
            break;
    }
    return LoadPortable(source, list, settings, sample, stop);
}

}  // namespace lumeridan
