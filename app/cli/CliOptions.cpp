#include "app/cli/CliOptions.h"

#include <array>

#include "app/options/OptionTable.h"
#include "app/process/LinkTable.h"

namespace lumeridan {

namespace {

struct FieldOption {
    const char* name;
    SettingField field;
    const char* value;
    const char* help;
};

constexpr std::array<FieldOption, 5> kFieldOptions{{
    {"range", SettingField::ScanRange, "NM", "scan range, 0..500 (default 100)"},
    {"suppress-below", SettingField::SuppressBelow, "FT",
     "announce nothing below this altitude, 0..60000 (default 10000)"},
    {"display", SettingField::DisplayTime, "SEC",
     "seconds a line stays on screen, 0..36000 (default 10)"},
    {"period", SettingField::Period, "SEC",
     "seconds between announcements, 0..36000 (default 120)"},
    {"fresh", SettingField::FreshMinutes, "MINUTES",
     "leave out a landmark announced within this many minutes, 0..1440 (default 0: never)"},
}};

std::optional<std::uint32_t> KindBit(const std::string& name) {
    for (std::int32_t kind = 0; kind < kPoiKindCount; ++kind) {
        if (name == PoiKindName(static_cast<PoiKind>(kind))) {
            return std::uint32_t{1} << kind;
        }
    }
    return std::nullopt;
}

// An empty list ticks no kind; an empty item inside a list is an unknown kind.
std::optional<std::string> ParseKinds(const std::string& list, std::uint32_t& mask) {
    std::uint32_t bits = 0;
    std::size_t start = 0;
    while (!list.empty()) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma - start);
        const std::optional<std::uint32_t> bit = KindBit(item);
        if (!bit) {
            return "unknown kind \"" + item + "\"";
        }
        bits |= *bit;
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    mask = bits;
    return std::nullopt;
}

std::string LinkNames() {
    std::string names;
    for (const LinkRow* row : LinkTable()) {
        if (!names.empty()) {
            names += '|';
        }
        names += row->name;
    }
    return names;
}

std::optional<std::string> ParseLink(const std::string& name, LinkMode& link) {
    const LinkRow* row = FindLinkRow(name);
    if (row == nullptr) {
        return "unknown link \"" + name + "\" (" + LinkNames() + ")";
    }
    link = row->mode;
    return std::nullopt;
}

// "en|de|fr", from the codes a choice is given by.
template <typename Choice, std::size_t N>
std::string CodeList(const std::array<ChoiceCode<Choice>, N>& codes) {
    std::string list;
    for (const ChoiceCode<Choice>& entry : codes) {
        if (!list.empty()) {
            list += '|';
        }
        list += entry.code;
    }
    return list;
}

template <typename Choice, std::size_t N>
void AddChoiceOption(OptionTable& table, const char* name, const char* noun, const char* help,
                     const std::array<ChoiceCode<Choice>, N>& codes, Choice& choice) {
    table.Value(name, CodeList(codes),
                std::string(help) + " (default " + CodeOf(codes, Choice{}).code + ")",
                [&codes, &choice, noun](const std::string& value) {
                    const std::optional<Choice> chosen = ChoiceOfCode(codes, value);
                    if (!chosen) {
                        return std::optional<std::string>("unknown " + std::string(noun) + " \"" +
                                                          value + "\" (" + CodeList(codes) + ")");
                    }
                    choice = *chosen;
                    return std::optional<std::string>();
                });
}

void AddWordingOptions(OptionTable& table, Wording& wording) {
    AddChoiceOption(table, "language", "language", "the language of every line, shown and spoken",
                    kLanguageCodes, wording.language);
    AddChoiceOption(table, "distance", "unit", "the unit of a landmark's distance", kDistanceCodes,
                    wording.distance);
    AddChoiceOption(table, "height", "unit", "the unit of a mountain's height", kHeightCodes,
                    wording.height);
}

void AddOutputOptions(OptionTable& table, CliOptions& options) {
    table.Flag("no-sim-text", "do not hand the lines to the simulator's own text",
               [&options] { options.simulatorText = false; });
    table.Flag("speak", "speak each line through the system's speech service",
               [&options] { options.speak = true; });
    table.Value("speech-wav", "FILE", "speak each line into the WAV file FILE, not the speakers",
                [&options](const std::string& value) {
                    options.speechWav = value;
                    return std::optional<std::string>();
                });
    table.Value("log", "DIR",
                "keep the flight log in DIR (default: flights/ in the user's data directory)",
                [&options](const std::string& value) {
                    options.flightLogDirectory = value;
                    options.flightLog = true;
                    return std::optional<std::string>();
                });
    table.Flag("no-log", "keep no flight log", [&options] { options.flightLog = false; });
    table.Value("web", "[HOST:]PORT",
                "serve a live page of the lines and the radar for a browser on a tablet or phone "
                "(default host 127.0.0.1; [::] for every address of this machine, 0.0.0.0 for "
                "every IPv4 one; default port " +
                    std::to_string(kDefaultWebPort) + ")",
                [&options](const std::string& value) {
                    WebAddress address;
                    if (std::optional<std::string> refusal = ParseWebAddress(value, address)) {
                        return refusal;
                    }
                    options.web = address;
                    return std::optional<std::string>();
                });
    table.Value("ask-button", "\"DEVICE button N\"",
                "a joystick, yoke or throttle button that asks for a line now, as the dialog "
                "shows it after \"Learn\"",
                [&options](const std::string& value) {
                    options.askButton = ParseAskButton(value);
                    return options.askButton ? std::optional<std::string>()
                                             : std::optional<std::string>(
                                                   "not a device's name, \" button \" and a "
                                                   "number from 1: \"" +
                                                   value + "\"");
                });
    table.Flag("overlay", "refused: the overlay is a window of the dialog program",
               [&options] { options.overlay = true; });
}

OptionTable MakeTable(CliOptions& options) {
    OptionTable table;
    table.Value("link", LinkNames(), "the connection (default fsuipc)",
                [&options](const std::string& value) { return ParseLink(value, options.link); });
    for (const FieldOption& number : kFieldOptions) {
        table.Value(
            number.name, number.value, number.help,
            [&options, field = number.field](const std::string& v) {
                options.fieldTexts[field] = v;
                return std::optional<std::string>();
            },
            OptionTable::Empty::Taken);
    }
    table.Flag("front-only", "search ahead only (the default)",
               [&options] { options.frontOnly = true; });
    table.Flag("front-and-back", "search all round", [&options] { options.frontOnly = false; });
    table.Value(
        "kinds", "LIST",
        "comma-separated from largest-city, nearest-city, highest-mountain, "
        "nearest-mountain, greatest-other, nearest-other (default all six; empty for none)",
        [&options](const std::string& value) { return ParseKinds(value, options.kindMask); },
        OptionTable::Empty::Taken);
    AddWordingOptions(table, options.wording);
    table.Value("data-dir", "DIR",
                "where the three data files are opened (default: each file is looked for in the "
                "current directory, then in the user's data directory, then beside the program)",
                [&options](const std::string& value) {
                    options.dataDirectory = value;
                    return std::optional<std::string>();
                });
    for (const LinkRow* row : LinkTable()) {
        if (row->endpointOption != nullptr) {
            table.Value(row->endpointOption, row->endpointValue,
                        std::string(row->endpointHelp) + "; without it, $" + row->endpointVariable,
                        [&options, mode = row->mode](const std::string& value) {
                            options.endpoints[mode] = value;
                            return std::optional<std::string>();
                        });
        }
    }
    AddOutputOptions(table, options);
    table.Flag("ask-with-ident",
               "a press of the transponder's IDENT button in the cockpit asks for a line now, as "
               "Enter does",
               [&options] { options.askWithIdent = true; });
    table.Flag("exit-on-quit",
               "end once the simulator has gone, instead of waiting for it to come back",
               [&options] { options.exitOnQuit = true; });
    table.Flag("verbose", "also tell what the link drops of the simulator's input",
               [&options] { options.verbose = true; });
    table.Flag("help", "show this help", [&options] { options.help = true; });
    table.Flag("version", "show the version", [&options] { options.version = true; });
    return table;
}

}  // namespace

std::string OptionOfField(SettingField field) {
    for (const FieldOption& option : kFieldOptions) {
        if (option.field == field) {
            return std::string("--") + option.name;
        }
    }
    return {};
}

CliOptionsResult ParseCliOptions(const std::vector<std::string>& arguments) {
    CliOptions options;
    const OptionTable table = MakeTable(options);
    if (std::optional<std::string> error = table.Parse(arguments)) {
        return {{}, std::move(error)};
    }
    return {options, std::nullopt};
}

std::string CliUsage() {
    CliOptions unused;
    return "usage: lumeridan-cli [options]\n"
           "Connects to the simulator and announces landmarks like the settings dialog after "
           "\"&Set!\".\n" +
           MakeTable(unused).Help() +
           "Lines announced are printed on standard output, status changes and notices on\n"
           "standard error. Ctrl-C, SIGTERM or SIGHUP ends the program.\n";
}

}  // namespace lumeridan
