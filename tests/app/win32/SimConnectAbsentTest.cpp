// The SimConnect loader where no library can be found: this program's folder holds none.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/win32/SimConnectAssembly.h"
#include "links/simconnect/SimConnectLibrary_win32.h"

namespace lumeridan::win32 {

namespace {

TEST(SimConnectAbsentTest, OpeningFailsAndTheLibraryIsReportedMissingUntilItIsThere) {
    SimConnectLibrary library;
    EXPECT_EQ(library.OpenProblem(), "");  // not looked for yet
    bool opened = true;

    // The simulators' manifests are not in a 64-bit program: the plain search runs.
    SimConnectAssembly(GetModuleHandleW(nullptr), SimConnectManifests()).RunActivated([&] {
        opened = library.Open("Lumeridan1");
    });

    EXPECT_FALSE(opened);
    EXPECT_EQ(library.OpenProblem(), "SimConnect library not found");
    EXPECT_FALSE(library.ShowText("x", 1.0f));
    EXPECT_FALSE(library.RequestPosition());
    library.Close();
}

}  // namespace

}  // namespace lumeridan::win32
