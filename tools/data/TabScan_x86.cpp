// The tab finders of x86 processors: the build enables no instruction set beyond its target's,
// each finder carries its own.
#include "core/loader/scan/Avx2Marks.h"
#include "core/loader/scan/PortableMarks.h"
#include "core/loader/scan/Sse2Marks.h"
#include "tools/data/TabFinding.h"
#include "tools/data/TabScan.h"

namespace lumeridan {

namespace {

// Each finder inlines the marking into itself, where its instruction set is on.
[[gnu::flatten]] std::size_t FindTabsPortable(std::string_view line, std::size_t from,
                                              std::size_t limit, std::size_t* tabs) {
    return tab_finding::FindTabsMarkedBy<PortableMarks>(line, from, limit, tabs);
}

[[gnu::target("sse2"), gnu::flatten]] std::size_t FindTabsSse2(std::string_view line,
                                                               std::size_t from, std::size_t limit,
                                                               std::size_t* tabs) {
    return tab_finding::FindTabsMarkedBy<Sse2Marks>(line, from, limit, tabs);
}

[[gnu::target("avx2"), gnu::flatten]] std::size_t FindTabsAvx2(std::string_view line,
                                                               std::size_t from, std::size_t limit,
                                                               std::size_t* tabs) {
    return tab_finding::FindTabsMarkedBy<Avx2Marks>(line, from, limit, tabs);
}

}  // namespace

TabFinder TabFinderOf(LineScan scan) {
    switch (scan) {
        case LineScan::Avx2:
            return &FindTabsAvx2;
        case LineScan::Sse2:
            return &FindTabsSse2;
        case LineScan::Portable:
            break;
    }
    return &FindTabsPortable;
}

}  // namespace lumeridan
