#include "tools/xplane-standin/XPlaneStandinOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/options/OptionTable.h"

namespace lumeridan {

namespace {

enum class Zero { Taken, Refused };

// Reads text as a finite decimal number of seconds, never below zero.
std::optional<std::string> ReadSeconds(const std::string& text, Zero zero, double& seconds) {
    double read = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, read);
    const bool inRange = zero == Zero::Taken ? read >= 0.0 : read > 0.0;
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(read) || !inRange) {
        return std::string(zero == Zero::Taken ? "not a number of seconds from 0"
                                               : "not a number of seconds above 0") +
               ": \"" + text + "\"";
    }
    seconds = read;
    return std::nullopt;
}

// A taker for seconds into a number or an optional one.
template <typename Seconds>
OptionTable::ValueTaker SecondsInto(Seconds& value, Zero zero = Zero::Taken) {
    return [&value, zero](const std::string& text) -> std::optional<std::string> {
        double seconds = 0.0;
        if (std::optional<std::string> refusal = ReadSeconds(text, zero, seconds)) {
            return refusal;
        }
        value = seconds;
        return std::nullopt;
    };
}

OptionTable MakeTable(XPlaneStandinOptions& options) {
    OptionTable table;
    table.Value("host", "ADDRESS", "address to listen on (default 127.0.0.1)",
                [&options](const std::string& text) -> std::optional<std::string> {
                    if (text.empty()) {
                        return "an address is needed";
                    }
                    options.host = text;
                    return std::nullopt;
                });
    table.Value("port", "N", "UDP port (default 49000; 0: any free one)",
                [&options](const std::string& text) -> std::optional<std::string> {
                    std::int64_t port = 0;
                    if (std::optional<std::string> refusal = ReadWholeNumber(
                            text, 0, std::numeric_limits<std::uint16_t>::max(), port)) {
                        return refusal;
                    }
                    options.port = static_cast<std::uint16_t>(port);
                    return std::nullopt;
                });
    table.Value("track", "FILE", "track file to fly (default: parked at 0,0)",
                [&options](const std::string& text) {
                    options.trackPath = text;
                    return std::optional<std::string>();
                });
    table.Value("sample-sec", "S", "seconds per track sample (default 1); the last one is held",
                SecondsInto(options.sampleSec, Zero::Refused));
    table.Value("silent-after", "S", "answer nothing after S seconds",
                SecondsInto(options.silentAfterSec));
    table.Value("restart-after", "S",
                "after S seconds forget every subscription and be away for --down-sec seconds, "
                "as a restarted simulator would",
                SecondsInto(options.restartAfterSec));
    table.Value("down-sec", "S", "seconds away after a restart (default 8)",
                SecondsInto(options.downSec));
    table.Flag("garbage", "send a malformed datagram before each answer",
               [&options] { options.garbage = true; });
    table.Flag("foreign", "send each answer, with other values, from a second port as well",
               [&options] { options.foreign = true; });
    table.Value("ident-after", "S",
                "press the transponder's IDENT button after S seconds: its light is on for 18 s",
                SecondsInto(options.identAfterSec));
    table.Flag("help", "show this help", [&options] { options.help = true; });
    return table;
}

}  // namespace

XPlaneStandinOptionsResult ParseXPlaneStandinOptions(const std::vector<std::string>& arguments) {
    XPlaneStandinOptions options;
    if (std::optional<std::string> refusal = MakeTable(options).Parse(arguments)) {
        return {{}, std::move(refusal)};
    }
    return {options, std::nullopt};
}

std::string XPlaneStandinUsage() {
    XPlaneStandinOptions unused;
    return "usage: lumeridan-xplane-standin [options]\n"
           "Answers X-Plane RREF subscriptions over UDP from a recorded track, as the\n"
           "simulator would.\n" +
           MakeTable(unused).Help() +
           "The first line on standard output is \"listening on ADDRESS:PORT\"; each\n"
           "subscription, restart and fall into silence is reported on a line of its own.\n";
}

}  // namespace lumeridan
