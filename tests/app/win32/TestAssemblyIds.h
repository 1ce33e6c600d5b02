#pragma once

// Manifest resources of the SimConnect tests naming a test identity of the stand-in library;
// plain macros, for the resource compiler. Only the older version gets installed.
#define IDR_TEST_SIMCONNECT_NEWER 211
#define IDR_TEST_SIMCONNECT_INSTALLED 212
