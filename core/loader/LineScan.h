#pragma once

#include <string_view>
#include <vector>

namespace lumeridan {

// The ways the loader can look for a line's line feed, commas and number bytes. Which ones a
// processor runs is known only when the program runs: the same program serves processors with
// and without the wider vector units.
enum class LineScan {
    Portable,  // plain 64-bit integer arithmetic, any processor
    Sse2,      // 16 bytes an instruction (every x86-64 processor)
    Avx2,      // 32 bytes an instruction
};

// "portable", "SSE2" or "AVX2".
std::string_view LineScanName(LineScan scan);

// The ways this processor runs, slowest first; never empty.
const std::vector<LineScan>& RunnableLineScans();

// The fastest of them: the one LoadLandmarks and LoadLandmarkFile use.
LineScan ChosenLineScan();

}  // namespace lumeridan
