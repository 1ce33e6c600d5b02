// The tab finder of processors without a vector unit the program knows: the portable one alone.
#include "core/loader/scan/PortableMarks.h"
#include "tools/data/TabFinding.h"
#include "tools/data/TabScan.h"

namespace lumeridan {

TabFinder TabFinderOf(LineScan /*scan*/) {
    return [](std::string_view line, std::size_t from, std::size_t limit, std::size_t* tabs) {
        return tab_finding::FindTabsMarkedBy<PortableMarks>(line, from, limit, tabs);
    };
}

}  // namespace lumeridan
