#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ByteSource.h"
#include "tools/data/Inputs.h"
#include "tools/data/LineReader.h"
#include "tools/data/TextRules.h"

namespace lumeridan {

// Any bytes through the line reader and one parser: whatever a parser hands on must be a
// landmark whose cleaned texts are valid and within their limits.
inline int FuzzParser(InputFormat format, const std::uint8_t* data, std::size_t size) {
    MemoryByteSource source(std::string_view(reinterpret_cast<const char*>(data), size));
    LineReader lines(source);
    SourceChoices choices;
    PlaceNames names;
    const std::unique_ptr<InputParser> parser = MakeParser(format, choices, names);
    const LandmarkSink sink = [](Landmark&& landmark) {
        const std::string name = CleanName(landmark.name);
        const std::string region = CleanRegion(landmark.region);
        if (!IsValidUtf8(name) || !IsValidUtf8(region) || name.size() > kLongestText ||
            region.size() > kLongestText || name.find(',') != std::string::npos ||
            (!name.empty() && name.front() == '#')) {
            std::abort();
        }
    };
    std::string_view line;
    while (lines.Next(line)) {
        if (parser->Line(line, sink)) {
            return 0;
        }
    }
    (void)parser->Finish(lines.LastLineUnended());
    return 0;
}

}  // namespace lumeridan
