// The SimConnect loader where no library can be found: this program's folder holds none.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/win32/SimConnectAssembly.h"
#include "links/simconnect/SimConnectLibrary_win32.h"

namespace {

TEST(SimConnectAbsentTest, OpeningFailsAndTheLibraryIsReportedMissingUntilItIsThere) {
    SimConnectLibrary library;
    EXPECT_EQ(library.OpenProblem(), "");  // not looked for yet
    SimConnectHandle handle = nullptr;
    SimConnectResult result = 0;

    // The simulators' manifests are not in a 64-bit program: the plain search runs.
    SimConnectAssembly(GetModuleHandleW(nullptr), SimConnectManifests()).RunActivated([&] {
        result = library.SimConnect_Open(&handle, "Lumeridan1", nullptr, 0, nullptr, 0);
    });

    EXPECT_LT(result, 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(library.OpenProblem(), "SimConnect library not found");
    EXPECT_LT(library.SimConnect_Text(handle, 0x101, 1.0f, 2, 2, "x"), 0);
    EXPECT_LT(library.SimConnect_Close(handle), 0);
}

}  // namespace
