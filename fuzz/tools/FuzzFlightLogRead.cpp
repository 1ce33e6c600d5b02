#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/data/log/FlightLogExport.h"

using namespace lumeridan;

namespace {

std::string Quoted(const std::string& field) {
    std::string text = "\"";
    for (char c : field) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    return text + '"';
}

}  // namespace

// Any file handed to "lumeridan-data log": whatever the reader takes, written again with every
// field quoted, must read back the same; what it accepts as a flight log, whole or in part, must
// export.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CsvText csv = ParseCsv(text);
    if (!csv.openQuoteLine) {
        std::string again;
        for (const auto& record : csv.records) {
            for (std::size_t i = 0; i < record.size(); ++i) {
                again += (i == 0 ? "" : ",") + Quoted(record[i]);
            }
            again += "\r\n";
        }
        if (ParseCsv(again).records != csv.records) {
            std::abort();
        }
    }
    const FlightLogReading reading = ReadFlightLog(text);
    if (!reading.error) {
        std::ostringstream out;
        WriteGpx(reading.lines, "flight", out);
        WriteUserpoints(reading.lines, "flight.csv", out);
        WriteKml(reading.lines, "flight", out);
    }
    return 0;
}
