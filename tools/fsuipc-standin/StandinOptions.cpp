#include "tools/fsuipc-standin/StandinOptions.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <map>

#include "app/options/OptionTable.h"

namespace lumeridan {

const char* const kStandinUsage =
    "usage: lumeridan-fsuipc-standin [--track FILE] [--speed X] [--interval SEC]\n"
    "                                [--class UIPCMAIN|FS98MAIN] [--misbehave MODE]\n"
    "                                [--after N] [--verbose]\n"
    "Plays the FSUIPC module over the local channel: serves the aircraft's position from the\n"
    "track (one sample per poll, or in real time at X times speed with samples SEC apart,\n"
    "10 by default) and prints every text written to it.\n"
    "MODE, after N messages served normally: no-answer, bad-answer, reject-version, vanish.\n"
    "Endpoints live in $LUMERIDAN_FSUIPC_DIR, else $XDG_RUNTIME_DIR/lumeridan, else\n"
    "/tmp/lumeridan-<uid>.\n";

namespace {

bool ParseNumber(const std::string& text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// A taker for a number that must pass valid.
OptionTable::ValueTaker NumberInto(double& value, bool (*valid)(double)) {
    return [&value, valid](const std::string& text) -> std::optional<std::string> {
        if (!ParseNumber(text, value) || !valid(value)) {
            return "invalid value: " + text;
        }
        return std::nullopt;
    };
}

// A taker for one of the named choices.
template <typename Choice>
OptionTable::ValueTaker ChoiceInto(Choice& value, std::map<std::string, Choice> choices) {
    return [&value,
            choices = std::move(choices)](const std::string& text) -> std::optional<std::string> {
        const auto found = choices.find(text);
        if (found == choices.end()) {
            return "invalid value: " + text;
        }
        value = found->second;
        return std::nullopt;
    };
}

}  // namespace

std::optional<StandinOptions> ParseStandinOptions(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    StandinOptions options;
    OptionTable table;
    table.Value("track", "FILE", "the flight to serve", [&options](const std::string& path) {
        options.trackPath = path;
        return std::optional<std::string>();
    });
    table.Value("speed", "X", "replay in real time at X times speed (0: one sample per poll)",
                NumberInto(options.speed, [](double speed) { return speed >= 0.0; }));
    table.Value(
        "interval", "SEC", "seconds between the track's samples",
        NumberInto(options.sampleIntervalSec, [](double interval) { return interval > 0.0; }));
    table.Value(
        "class", "NAME", "the window class to stand in for",
        ChoiceInto(options.className, std::map<std::string, std::string>{
                                          {"UIPCMAIN", "UIPCMAIN"}, {"FS98MAIN", "FS98MAIN"}}));
    table.Value(
        "misbehave", "MODE", "how to misbehave",
        ChoiceInto(options.misbehaviour, std::map<std::string, Misbehaviour>{
                                             {"none", Misbehaviour::None},
                                             {"no-answer", Misbehaviour::NoAnswer},
                                             {"bad-answer", Misbehaviour::BadAnswer},
                                             {"reject-version", Misbehaviour::RejectVersion},
                                             {"vanish", Misbehaviour::Vanish},
                                         }));
    table.Value("after", "N", "messages served normally before misbehaving",
                [&options](const std::string& text) -> std::optional<std::string> {
                    std::int64_t after = 0;
                    if (const auto refusal = ReadWholeNumber(text, 0, UINT_MAX, after)) {
                        return refusal;
                    }
                    options.after = static_cast<unsigned>(after);
                    return std::nullopt;
                });
    table.Flag("verbose", "report every message", [&options] { options.verbose = true; });
    if (const std::optional<std::string> refusal = table.Parse(arguments)) {
        error = *refusal;
        return std::nullopt;
    }
    return options;
}

}  // namespace lumeridan
