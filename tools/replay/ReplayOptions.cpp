#include "tools/replay/ReplayOptions.h"

#include <cstdint>
#include <limits>

#include "app/options/OptionTable.h"

namespace lumeridan {

namespace {

// A taker for any value of the setting's own type: the replay hands the settings to the core
// unchecked, so that what the core makes of any value can be seen.
template <typename Integer>
OptionTable::ValueTaker WholeNumberInto(Integer& value) {
    return [&value](const std::string& text) -> std::optional<std::string> {
        std::int64_t read = 0;
        if (std::optional<std::string> refusal =
                ReadWholeNumber(text, std::numeric_limits<Integer>::min(),
                                std::numeric_limits<Integer>::max(), read)) {
            return refusal;
        }
        value = static_cast<Integer>(read);
        return std::nullopt;
    };
}

OptionTable::ValueTaker TextInto(std::string& value) {
    return [&value](const std::string& text) {
        value = text;
        return std::optional<std::string>();
    };
}

OptionTable MakeTable(ReplayOptions& options) {
    DialogSettings& settings = options.settings;
    OptionTable table;
    table.Value(
        "data-dir", "DIR",
        "directory where the three data files are opened (default: each file is looked for in the "
        "current directory, then in the user's data directory, then beside the program)",
        TextInto(options.dataDirectory));
    table.Value("link-mode", "N",
                "linkMode (default 1); 0 and 1 show lines, any other value shows nothing",
                WholeNumberInto(options.linkMode));
    table.Value("range", "NM", "scanRangeNm (default 100; any 32-bit value is taken)",
                WholeNumberInto(settings.scanRangeNm));
    table.Flag("front-only", "frontOnly 1 (the default)", [&settings] { settings.frontOnly = 1; });
    table.Flag("front-and-back", "frontOnly 0", [&settings] { settings.frontOnly = 0; });
    table.Value("suppress-below", "FT", "suppressBelowFt (default 10000)",
                WholeNumberInto(settings.suppressBelowFt));
    table.Value("display", "SEC", "displaySec (default 10)", WholeNumberInto(settings.displaySec));
    table.Value("kinds", "MASK", "kindMask, decimal (default 63)",
                WholeNumberInto(settings.kindMask));
    table.Flag("no-pauses", "skip every timed pause", [&options] { options.pauses = false; });
    table.Value("picture", "DIR",
                "also write the radar picture of each line shown to DIR/<sample index>.png",
                TextInto(options.pictureDirectory));
    table.Flag("help", "show this help", [&options] { options.help = true; });
    return table;
}

ReplayOptionsResult Refused(std::string reason) {
    return {{}, std::move(reason)};
}

}  // namespace

ReplayOptionsResult ParseReplayOptions(const std::vector<std::string>& arguments) {
    ReplayOptions options;
    std::vector<std::string> tracks;
    if (std::optional<std::string> refusal = MakeTable(options).Parse(arguments, &tracks)) {
        return Refused(std::move(*refusal));
    }
    if (tracks.size() > 1) {
        return Refused(tracks[1] + ": only one TRACK may be given");
    }
    if (tracks.empty() && !options.help) {
        return Refused("TRACK: missing");
    }
    if (!tracks.empty()) {
        options.trackPath = tracks.front();
    }
    return {options, std::nullopt};
}

std::string ReplayUsage() {
    ReplayOptions unused;
    return "usage: lumeridan-replay [options] TRACK\n" + MakeTable(unused).Help() +
           "TRACK: one sample a line, latitude,longitude,altitudeFt,trueHeading; empty lines\n"
           "and lines starting with # are skipped. Each line shown is printed as\n"
           "<sample index><TAB><text>.\n";
}

}  // namespace lumeridan
