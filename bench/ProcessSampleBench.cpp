// lumeridan-bench-sample: the cost of handling one aircraft sample, with the pauses off, when
// each landmark list holds a given number of candidates within range and ahead.
//
//   lumeridan-bench-sample WORK_DIR [benchmark flags]    Google Benchmark timings
//   lumeridan-bench-sample WORK_DIR --calls N --landmarks M
//       M landmarks per list, then N calls of ProcessSample and nothing else: the run to count
//       instructions under callgrind (--toggle-collect on ProcessSample or SelectLandmark).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/FlightSample.h"
#include "core/LandmarkCore.h"
#include "core/LandmarkSelection.h"
#include "core/Sleeper.h"

using namespace lumeridan;

namespace {

constexpr double kAircraftLatitude = 51.5;
constexpr double kAircraftLongitude = -0.13;
constexpr double kRadiansPerDegree = 0.01745329;
constexpr std::int32_t kScanRangeNm = 100;

std::string workDirectory;

FlightSample Aircraft() {
    FlightSample sample;
    sample.latitude = kAircraftLatitude;
    sample.longitude = kAircraftLongitude;
    sample.altitudeFt = 30000.0;
    sample.trueHeading = 0.0;
    return sample;
}

// count landmarks spread over the sector ahead of the aircraft, 5 to 90 NM away: every one is a
// candidate under the front-only search.
void WriteLandmarkFile(const std::filesystem::path& path, int count) {
    std::ofstream file(path);
    const double cosLatitude = std::cos(kAircraftLatitude * kRadiansPerDegree);
    for (int index = 0; index < count; ++index) {
        const double bearing = (-80.0 + 160.0 * index / count) * kRadiansPerDegree;
        const double degrees = (5.0 + (index * 37) % 85) / 60.0;
        file << "Landmark " << index << "," << (index * 7919) % 1000000 << ","
             << kAircraftLatitude + degrees * std::cos(bearing) << ","
             << kAircraftLongitude + degrees * std::sin(bearing) / cosLatitude
             << ",Region of landmark " << index << "\n";
    }
}

// A core whose three lists each hold count candidates, loaded from files in the work directory.
class LoadedCore {
  public:
    explicit LoadedCore(int count) {
        const std::filesystem::path directory =
            std::filesystem::path(workDirectory) / ("landmarks-" + std::to_string(count));
        std::filesystem::create_directories(directory);
        for (const char* name :
             {"Lumeridan_Cities.csv", "Lumeridan_Mountains.csv", "Lumeridan_Others.csv"}) {
            WriteLandmarkFile(directory / name, count);
        }
        core.SetSleeper(NoSleeper());
        core.SetDataDirectory(directory.string());
        DialogSettings dialog;
        dialog.scanRangeNm = kScanRangeNm;
        core.GetActiveSettings().Apply(dialog);
        core.GetActiveSettings().cosLatitude = std::cos(kAircraftLatitude * kRadiansPerDegree);
        core.RefreshLandmarks(Aircraft(), core.GetActiveSettings());
    }

    // Every call must announce: a list that lost its candidates would make the figures meaningless.
    bool AllLoaded(int count) const {
        return core.cityList.size() == static_cast<std::size_t>(count) &&
               core.mountainList.size() == static_cast<std::size_t>(count) &&
               core.otherList.size() == static_cast<std::size_t>(count);
    }

    // Counts the lines made, so a run can tell that every call announced. The form a link's run
    // calls, so that callgrind's count of ProcessSample is not toggled off again by the
    // one-argument form that forwards to it.
    void Process(const FlightSample& sample) {
        if (core.ProcessSample(sample, core.GetActiveSettings(), {})) {
            ++linesShown;
        }
    }

    LandmarkCore core;
    long linesShown = 0;
};

void BM_ProcessSample(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LoadedCore loaded(count);
    if (!loaded.AllLoaded(count)) {
        state.SkipWithError("landmark files did not load");
        return;
    }
    const FlightSample sample = Aircraft();
    for (auto _ : state) {
        loaded.Process(sample);
    }
    if (loaded.linesShown != static_cast<long>(state.iterations())) {
        state.SkipWithError("a call made no line");
    }
}

void BM_SelectLandmark(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LoadedCore loaded(count);
    if (!loaded.AllLoaded(count)) {
        state.SkipWithError("landmark files did not load");
        return;
    }
    const FlightSample sample = Aircraft();
    const AnnouncerSettings& settings = loaded.core.GetActiveSettings();
    std::int32_t clock = 0;
    std::int32_t distanceNm = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SelectLandmark(settings, loaded.core.cityList, sample, true, clock,
                                                distanceNm, NoSleeper()));
    }
}

BENCHMARK(BM_ProcessSample)->Arg(300)->Arg(3000);
BENCHMARK(BM_SelectLandmark)->Arg(300)->Arg(3000);

int CountedCalls(int calls, int count) {
    LoadedCore loaded(count);
    if (!loaded.AllLoaded(count)) {
        std::fprintf(stderr, "landmark files did not load\n");
        return 1;
    }
    const FlightSample sample = Aircraft();
    for (int call = 0; call < calls; ++call) {
        loaded.Process(sample);
    }
    std::printf("calls=%d lines=%ld\n", calls, loaded.linesShown);
    return loaded.linesShown == calls ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORK_DIR [--calls N --landmarks M] [benchmark flags]\n",
                     argv[0]);
        return 2;
    }
    workDirectory = argv[1];
    if (argc == 6 && std::strcmp(argv[2], "--calls") == 0 &&
        std::strcmp(argv[4], "--landmarks") == 0) {
        return CountedCalls(std::atoi(argv[3]), std::atoi(argv[5]));
    }
    if (argc != 2) {
        std::fprintf(stderr, "unknown argument %s\n", argv[2]);
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
