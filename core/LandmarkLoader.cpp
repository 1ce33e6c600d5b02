#include "LandmarkLoader.h"

#include <memory>
#include <optional>
#include <string>

#include "DataFileSource.h"
#include "core/loader/LineScan.h"

namespace lumeridan {

LineScan ChosenLineScan() {
    // Asked once: the processor does not change while the program runs.
    static const LineScan chosen = RunnableLineScans().back();
    return chosen;
}

std::string_view LineScanName(LineScan scan) {
    switch (scan) {
        case LineScan::Portable:
            return "portable";
        case LineScan::Sse2:
            return "SSE2";
        case LineScan::Avx2:
            return "AVX2";
    }
    return "unknown";
}

LoadOutcome LoadLandmarks(ByteSource& source, PoiList& list, const AnnouncerSettings& settings,
                          const FlightSample& sample, std::stop_token stop) {
    return LoadLandmarksWithScan(ChosenLineScan(), source, list, settings, sample, stop);
}

LoadOutcome LoadLandmarkFile(const char* fileName, PoiList& list, const AnnouncerSettings& settings,
                             const FlightSample& sample, DataFilePrompt& prompt,
                             std::stop_token stop) {
    std::string path = fileName;
    while (true) {
        if (const std::unique_ptr<ByteSource> source = OpenDataFile(path)) {
            const LoadOutcome outcome = LoadLandmarks(*source, list, settings, sample, stop);
            if (outcome != LoadOutcome::Unreadable) {
                return outcome;
            }
        }
        std::optional<std::string> chosen = prompt.AskForDataFile(path, stop);
        if (!chosen) {
            return LoadOutcome::Cancelled;
        }
        path = std::move(*chosen);
    }
}

}  // namespace lumeridan
