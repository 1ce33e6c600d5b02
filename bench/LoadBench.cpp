// lumeridan-bench-load: loads one landmark file around one position, as a reload pass does, and
// reports how long the load took and what the retained records cost in memory (resident memory
// the loads added).
//
//   lumeridan-bench-load [--reference | --scan NAME] FILE LATITUDE LONGITUDE [REPEATS]
//
// --reference measures the earlier, line-copying loader kept in tests/reference instead, so that
// both can be measured in the same run; --scan NAME (portable, SSE2, AVX2) a way of scanning lines
// other than the one the processor gets, when it can run it. Prints key=value lines. REPEATS
// (default 1) loads the file that many times into the same list and reports the fastest load, in
// CPU time of this thread: on a shared machine the wall clock also counts the time other programs
// held the processor. Peak memory should be measured with one load.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "core/AnnouncerSettings.h"
#include "core/DataFileSource.h"
#include "core/FlightSample.h"
#include "core/LandmarkLoader.h"
#include "core/PoiRecord.h"
#include "tests/reference/ReferenceLoader.h"

using namespace lumeridan;

namespace {

constexpr double kRadiansPerDegree = 0.01745329;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Memory the process holds in RAM: the heap and the lists' large blocks, which are mapped
// outside the heap, alike.
std::size_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    unsigned long resident = 0;
    if (statm == nullptr || std::fscanf(statm, "%lu %lu", &pages, &resident) != 2) {
        std::fprintf(stderr, "cannot read /proc/self/statm\n");
        std::exit(1);
    }
    std::fclose(statm);
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// What a record holds of its own: the two texts and the three numbers.
std::size_t ContentBytes(const PoiList& list) {
    std::size_t bytes = 0;
    for (const PoiRecord& record : list) {
        bytes += record.name.size() + record.region.size() + sizeof record.value +
                 sizeof record.latitude + sizeof record.longitude;
    }
    return bytes;
}

// One load of path with the earlier loader; false when the file cannot be read.
bool ReferenceLoad(const char* path, PoiList& list, const AnnouncerSettings& settings,
                   const FlightSample& sample) {
    const std::unique_ptr<ByteSource> source = OpenDataFile(path);
    return source && ReferenceLoadLandmarks(*source, list, settings, sample);
}

// One load of path with the given way of scanning lines; false when the file cannot be read.
bool ScanLoad(LineScan scan, const char* path, PoiList& list, const AnnouncerSettings& settings,
              const FlightSample& sample) {
    const std::unique_ptr<ByteSource> source = OpenDataFile(path);
    if (!source) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return false;
    }
    return LoadLandmarksWithScan(scan, *source, list, settings, sample) == LoadOutcome::Loaded;
}

// The way of scanning lines called name, when this processor runs it.
std::optional<LineScan> ScanNamed(const std::string& name) {
    for (const LineScan scan : RunnableLineScans()) {
        if (LineScanName(scan) == name) {
            return scan;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const bool reference = argc > 1 && std::string(argv[1]) == "--reference";
    if (reference) {
        --argc;
        ++argv;
    }
    std::optional<LineScan> scan = ChosenLineScan();
    if (argc > 2 && std::string(argv[1]) == "--scan") {
        scan = ScanNamed(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4 || !scan) {
        std::fprintf(stderr,
                     "usage: %s [--reference | --scan NAME] FILE LATITUDE LONGITUDE [REPEATS]\n",
                     argv[0]);
        return 2;
    }
    const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    FlightSample sample;
    sample.latitude = std::strtod(argv[2], nullptr);
    sample.longitude = std::strtod(argv[3], nullptr);
    AnnouncerSettings settings;
    settings.cosLatitude = std::cos(sample.latitude * kRadiansPerDegree);

    PoiList list;
    const std::size_t residentBefore = ResidentBytes();
    double fastest = 0.0;
    for (int run = 0; run < repeats; ++run) {
        const double start = ThreadCpuSeconds();
        if (reference ? !ReferenceLoad(argv[1], list, settings, sample)
                      : !ScanLoad(*scan, argv[1], list, settings, sample)) {
            return 1;
        }
        const double seconds = ThreadCpuSeconds() - start;
        fastest = run == 0 ? seconds : std::min(fastest, seconds);
    }
    const std::size_t heldBytes = ResidentBytes() - residentBefore;

    std::printf("line_scan=%s\n",
                reference ? "reference" : std::string(LineScanName(*scan)).c_str());
    std::printf("retained=%zu\n", list.size());
    std::printf("load_cpu_seconds=%.6f\n", fastest);
    std::printf("held_bytes=%zu\n", heldBytes);
    std::printf("content_bytes=%zu\n", ContentBytes(list));
    std::printf("record_size=%zu\n", sizeof(PoiRecord));
    std::printf("capacity=%zu\n", list.capacity());
    return 0;
}
