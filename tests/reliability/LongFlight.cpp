// An accelerated ten-hour flight over the bundled landmarks, through each link in turn, with the
// process's resident memory sampled along the way; then a data file of a million over-long lines.
// Not part of the ordinary suite (minutes, not seconds): build it with the address sanitizer and
// run the program; LeakSanitizer checks for leaks when it ends. Figures go to the standard output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/LandmarkLoader.h"
#include "tests/reliability/DialogRig.h"

namespace lumeridan {

namespace {

constexpr std::size_t kSamples = 3600;  // ten hours at one sample every ten seconds
constexpr double kPi = 3.14159265358979;

// Ten hours at 480 kt across Europe and back, weaving north and south so the files reload often.
std::vector<FlightSample> TenHourTrack() {
    std::vector<FlightSample> track;
    for (std::size_t n = 0; n < kSamples; ++n) {
        const double leg = static_cast<double>(n % 1800) / 1800.0;
        const bool outbound = n < 1800;
        const double longitude = outbound ? -5.0 + 45.0 * leg : 40.0 - 45.0 * leg;
        const double latitude = 48.0 + 6.0 * std::sin(2.0 * kPi * 3.0 * leg);
        track.push_back(FlightSample{latitude, longitude, 35000.0, outbound ? 90.0 : 270.0});
    }
    return track;
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

double Mebibytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void CopyBundledData(const DialogRig& rig) {
    for (const char* name :
         {"Lumeridan_Cities.csv", "Lumeridan_Mountains.csv", "Lumeridan_Others.csv"}) {
        std::filesystem::copy_file(std::filesystem::path(LUMERIDAN_DATA_DIR) / name,
                                   rig.DataFile(name));
    }
}

void Fly(bool simConnect) {
    const auto start = std::chrono::steady_clock::now();
    DialogRig rig(TenHourTrack(), 1000);
    CopyBundledData(rig);
    rig.RecordLists(false);
    ASSERT_TRUE(rig.module.Start());
    rig.view.SetControlText(IDC_PERIOD, "10");
    if (simConnect) {
        rig.ChooseSimConnect();
    } else {
        rig.ChooseFsuipc();
    }
    ASSERT_TRUE(
        rig.PressSetAndWaitFor(simConnect ? DialogRig::kFsxConnected : DialogRig::kFsConnected));
    std::size_t afterFirstReload = 0;
    std::size_t outbound = 0;  // every area of the flight has been loaded once by then
    std::size_t highest = 0;
    std::size_t served = 0;
    // The replay substitute ends its track with the quit notice; the module stays on its last
    // sample, so the FSUIPC flight ends with the track. A tick fired again while a sample is on
    // its way may bring one more, so the count is the core's, not the loop's.
    while (served < kSamples - 1) {
        ASSERT_TRUE(rig.TickForSample()) << "sample " << served << ": " << rig.StatusLine();
        served = rig.Samples();
        const std::size_t resident = ResidentBytes();
        if (afterFirstReload == 0) {
            afterFirstReload = resident;
        }
        if (outbound == 0 && served >= kSamples / 2) {
            outbound = resident;
        }
        highest = std::max(highest, resident);
    }
    const std::size_t final = ResidentBytes();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%s: %zu samples (%.1f h of flight) in %.0f s; resident memory after the first "
        "reload %.1f MiB, after the outbound leg %.1f MiB, highest %.1f MiB, at the end "
        "%.1f MiB\n",
        simConnect ? "SimConnect" : "FSUIPC", served, static_cast<double>(served) * 10.0 / 3600.0,
        seconds, Mebibytes(afterFirstReload), Mebibytes(outbound), Mebibytes(highest),
        Mebibytes(final));
    // The way back flies over the areas already loaded: it must not need more memory, beyond
    // the substitute's own record of the lines it was shown (a few hundred kilobytes).
    EXPECT_LT(final, outbound + 1024 * 1024);
}

}  // namespace

TEST(LongFlight, TenHoursOverTheReplaySubstitute) {
    Fly(true);
}

TEST(LongFlight, TenHoursOverTheFsuipcModule) {
    Fly(false);
}

TEST(LongFlight, AMillionOverLongLinesLoadInOnePass) {
    const TempDirectory temp;
    const std::string path = (temp.Path() / "million.csv").string();
    {
        std::ofstream file(path, std::ios::binary);
        const std::string tail(1100, 'x');
        for (std::size_t n = 0; n < 1000000; ++n) {
            file << "long-" << n << ",1," << (n % 1000 == 0 ? 0.5 : 80.0) << ",0.5," << tail
                 << "\n";
        }
    }
    AnnouncerSettings settings;
    settings.cosLatitude = 1.0;
    PoiList list;
    const auto start = std::chrono::steady_clock::now();
    LoadLandmarkFile(path.c_str(), list, settings, FlightSample{0.0, 0.0, 20000.0, 0.0},
                     CancellingPrompt());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "a million lines of 1,1xx characters (%.2f GB): %zu kept, %.1f s, resident %.1f "
        "MiB\n",
        static_cast<double>(std::filesystem::file_size(path)) / 1e9, list.size(), seconds,
        Mebibytes(ResidentBytes()));
    ASSERT_EQ(list.size(), 1000u);
    EXPECT_EQ(list[0].region.size(), 1023u - std::string("long-0,1,0.5,0.5,").size());
}

}  // namespace lumeridan
