#include "app/cli/CliOptions.h"

#include <array>
#include <functional>
#include <string_view>

const char* const kCliUsage =
    "usage: lumeridan-cli [options]\n"
    "Connects to the simulator and announces landmarks like the settings dialog after \"&Set!\".\n"
    "  --link simconnect|fsuipc|flightgear\n"
    "                             the connection (default fsuipc)\n"
    "  --range NM                 scan range, 0..500 (default 100)\n"
    "  --front-only | --front-and-back\n"
    "                             search ahead only, or all round (default front-only)\n"
    "  --suppress-below FT        announce nothing below this altitude, 0..60000 (default 10000)\n"
    "  --display SEC              seconds a line stays on screen, 0..36000 (default 10)\n"
    "  --period SEC               seconds between announcements, 0..36000 (default 120)\n"
    "  --kinds LIST               comma-separated from largest-city, nearest-city,\n"
    "                             highest-mountain, nearest-mountain, greatest-other,\n"
    "                             nearest-other (default all six; empty for none)\n"
    "  --data-dir DIR             where the three data files are opened (default: the current\n"
    "                             directory)\n"
    "  --replay-track FILE        replay this track instead of a simulator on --link simconnect\n"
    "                             (default: $LUMERIDAN_REPLAY_TRACK)\n"
    "  --flightgear HOST:PORT     where FlightGear's property server listens on --link flightgear\n"
    "                             (default: $LUMERIDAN_FLIGHTGEAR, else 127.0.0.1:5400)\n"
    "  --exit-on-quit             end once the simulator has quit, instead of waiting\n"
    "  --help, --version\n"
    "Lines shown in the simulator are printed on standard output, status changes and notices\n"
    "on standard error. Ctrl-C or SIGTERM ends the program.\n";

namespace {

struct BoxOption {
    const char* name;
    ControlId box;
};

constexpr std::array<BoxOption, 4> kBoxOptions{{
    {"--range", IDC_SCAN_RANGE},
    {"--suppress-below", IDC_SUPPRESS_BELOW},
    {"--display", IDC_DISPLAY_TIME},
    {"--period", IDC_PERIOD},
}};

struct NamedKind {
    const char* name;
    std::uint32_t bit;
};

constexpr std::array<NamedKind, 6> kKindNames{{
    {"largest-city", 1},
    {"nearest-city", 2},
    {"highest-mountain", 4},
    {"nearest-mountain", 8},
    {"greatest-other", 16},
    {"nearest-other", 32},
}};

std::optional<std::uint32_t> KindBit(std::string_view name) {
    for (const NamedKind& kind : kKindNames) {
        if (name == kind.name) {
            return kind.bit;
        }
    }
    return std::nullopt;
}

// An empty list ticks no kind; an empty item inside a list is an unknown kind.
std::optional<std::string> ParseKinds(const std::string& list, std::uint32_t& bits) {
    bits = 0;
    if (list.empty()) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma - start);
        const std::optional<std::uint32_t> bit = KindBit(item);
        if (!bit) {
            return "--kinds: unknown kind \"" + item + "\"";
        }
        bits |= *bit;
        if (comma == std::string::npos) {
            return std::nullopt;
        }
        start = comma + 1;
    }
}

std::optional<std::string> ParseLink(const std::string& name, ControlId& button) {
    if (name == "simconnect") {
        button = IDC_LINK_SIMCONNECT;
    } else if (name == "fsuipc") {
        button = IDC_LINK_FSUIPC;
    } else if (name == "flightgear") {
        button = IDC_LINK_FLIGHTGEAR;
    } else {
        return "--link: unknown link \"" + name + "\" (simconnect, fsuipc or flightgear)";
    }
    return std::nullopt;
}

// Applies an option that takes a value; false when name is none of them.
bool ApplyValue(const std::string& name, const std::string& value, CliOptions& options,
                std::optional<std::string>& error) {
    for (const BoxOption& option : kBoxOptions) {
        if (name == option.name) {
            options.boxTexts[option.box] = value;
            return true;
        }
    }
    if (name == "--link") {
        error = ParseLink(value, options.linkButton);
    } else if (name == "--kinds") {
        error = ParseKinds(value, options.kindBits);
    } else if (name == "--data-dir") {
        options.dataDirectory = value;
    } else if (name == "--replay-track") {
        options.replayTrack = value;
    } else if (name == "--flightgear") {
        options.flightGearEndpoint = value;
    } else {
        return false;
    }
    return true;
}

// Applies an option without a value; false when name is none of them.
bool ApplyFlag(const std::string& name, CliOptions& options) {
    if (name == "--front-only") {
        options.searchButton = IDC_FRONT_ONLY;
    } else if (name == "--front-and-back") {
        options.searchButton = IDC_FRONT_AND_BACK;
    } else if (name == "--exit-on-quit") {
        options.exitOnQuit = true;
    } else if (name == "--help") {
        options.help = true;
    } else if (name == "--version") {
        options.version = true;
    } else {
        return false;
    }
    return true;
}

CliOptionsResult Refused(std::string reason) {
    return {{}, std::move(reason)};
}

}  // namespace

std::string OptionOfBox(ControlId box) {
    for (const BoxOption& option : kBoxOptions) {
        if (option.box == box) {
            return option.name;
        }
    }
    return {};
}

CliOptionsResult ParseCliOptions(const std::vector<std::string>& arguments) {
    CliOptions options;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        const std::size_t equals = argument.find('=');
        const bool inlineValue = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        const std::string name = inlineValue ? argument.substr(0, equals) : argument;
        if (ApplyFlag(name, options)) {
            if (inlineValue) {
                return Refused(name + ": takes no value");
            }
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = argument.substr(equals + 1);
        } else if (at + 1 < arguments.size()) {
            value = arguments[at + 1];
        }
        std::optional<std::string> error;
        CliOptions candidate = options;
        if (!ApplyValue(name, value, candidate, error)) {
            return Refused(name.rfind('-', 0) == 0 ? name + ": unknown option"
                                                   : name + ": unexpected argument");
        }
        if (!inlineValue && at + 1 == arguments.size()) {
            return Refused(name + ": missing value");
        }
        if (error) {
            return Refused(*error);
        }
        options = std::move(candidate);
        at += inlineValue ? 0 : 1;
    }
    return {options, std::nullopt};
}
