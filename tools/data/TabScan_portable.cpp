// The tab finder of processors without a vector unit the program knows: the portable one alone.
#include "core/scan/PortableMarks.h"
#include "tools/data/TabFinding.h"
#include "tools/data/TabScan.h"

TabFinder TabFinderOf(LineScan /*scan*/) {
    return [](std::string_view line, std::size_t from, std::size_t limit, std::size_t* tabs) {
        return tab_finding::FindTabsMarkedBy<PortableMarks>(line, from, limit, tabs);
    };
}
