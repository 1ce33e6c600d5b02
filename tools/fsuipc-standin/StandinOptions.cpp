#include "tools/fsuipc-standin/StandinOptions.h"

#include <charconv>
#include <map>
#include <set>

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

bool ParseCount(const std::string& text, unsigned& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

bool ApplyOption(StandinOptions& options, const std::string& name, const std::string& value,
                 std::string& error) {
    static const std::map<std::string, Misbehaviour> kModes = {
        {"none", Misbehaviour::None},
        {"no-answer", Misbehaviour::NoAnswer},
        {"bad-answer", Misbehaviour::BadAnswer},
        {"reject-version", Misbehaviour::RejectVersion},
        {"vanish", Misbehaviour::Vanish},
    };
    bool valid = true;
    if (name == "--track") {
        options.trackPath = value;
    } else if (name == "--speed") {
        valid = ParseNumber(value, options.speed) && options.speed >= 0.0;
    } else if (name == "--interval") {
        valid = ParseNumber(value, options.sampleIntervalSec) && options.sampleIntervalSec > 0.0;
    } else if (name == "--class") {
        options.className = value;
        valid = value == "UIPCMAIN" || value == "FS98MAIN";
    } else if (name == "--misbehave") {
        const auto mode = kModes.find(value);
        valid = mode != kModes.end();
        if (valid) {
            options.misbehaviour = mode->second;
        }
    } else if (name == "--after") {
        valid = ParseCount(value, options.after);
    } else {
        error = "unknown option " + name;
        return false;
    }
    if (!valid) {
        error = "invalid value for " + name + ": " + value;
    }
    return valid;
}

}  // namespace

std::optional<StandinOptions> ParseStandinOptions(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    StandinOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            static const std::set<std::string> kValueOptions = {
                "--track", "--speed", "--interval", "--class", "--misbehave", "--after"};
            error = (kValueOptions.count(name) ? "missing value for " : "unknown option ") + name;
            return std::nullopt;
        }
        if (!ApplyOption(options, name, arguments[++i], error)) {
            return std::nullopt;
        }
    }
    return options;
}
