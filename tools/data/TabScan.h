#pragma once

#include <cstddef>
#include <string_view>

#include "core/loader/LineScan.h"

namespace lumeridan {

// Where the tabs of a line lie, marked a chunk at a time as the loader marks its commas
// (core/scan), in the way the processor running the program has: the tabs of a GeoNames line
// lie behind its long list of alternate names, and looking at it byte by byte, or a field at a
// time, would take most of an import's time.

// The offsets in line of its first tabs from offset from on, at most limit of them, into tabs: how
// many there are.
using TabFinder = std::size_t (*)(std::string_view line, std::size_t from, std::size_t limit,
                                  std::size_t* tabs);

// The finder that marks in the way scan does; scan must be one of RunnableLineScans().
TabFinder TabFinderOf(LineScan scan);

}  // namespace lumeridan
