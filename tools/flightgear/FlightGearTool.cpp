#include "tools/flightgear/FlightGearTool.h"

#include <chrono>
#include <thread>

#include "core/LandmarkCore.h"
#include "links/flightgear/FlightGearLink.h"
#include "tools/flightgear/FlightGearToolOptions.h"

using namespace std::chrono_literals;

namespace {

constexpr int kUsageError = 2;
constexpr const char* kProgram = "lumeridan-flightgear";
constexpr auto kTimerStep = 100ms;

// There is nobody to ask for another file: say which one is missing and go on without it.
class NoticePrompt final : public DataFilePrompt {
  public:
    explicit NoticePrompt(std::ostream& err) : err_(err) {}

    std::optional<std::string> AskForDataFile(const std::string& fileName) override {
        err_ << kProgram << ": " << fileName << ": Cannot open data file!" << std::endl;
        return std::nullopt;
    }

  private:
    std::ostream& err_;
};

int Refuse(const FlightGearToolContext& context, const std::string& reason) {
    context.err << kProgram << ": " << reason << "\n" << kFlightGearToolUsage;
    return kUsageError;
}

// The announcement timer: a tick at once and one every period, until the last tick asked for has
// been served (the worker lowers the flag) or the run is interrupted.
void RaiseTicks(LinkFlags& flags, const FlightGearToolOptions& options,
                const FlightGearToolContext& context) {
    const std::int64_t stepsPerPeriod = std::int64_t{options.settings.periodSec} * 10;
    std::int64_t step = stepsPerPeriod;
    std::uint32_t raised = 0;
    const bool limited = options.ticks != 0;
    while (!context.interrupted()) {
        if (limited && raised == options.ticks && !flags.tickPending) {
            return;
        }
        if (step >= stepsPerPeriod && (!limited || raised < options.ticks)) {
            flags.tickPending = true;
            ++raised;
            step = 0;
        }
        context.sleeper.Sleep(kTimerStep);
        ++step;
    }
}

void Announce(const FlightGearToolOptions& options, const FlightGearEndpoint& endpoint,
              const FlightGearToolContext& context) {
    LandmarkCore core;
    NoticePrompt prompt(context.err);
    core.SetPrompt(prompt);
    core.SetSleeper(context.sleeper);
    core.SetDataDirectory(options.dataDirectory);
    core.GetActiveSettings().Apply(options.settings);

    LinkFlags flags;
    StatusChannel status;
    status.SetNotifier(
        [&err = context.err](const std::string& text) { err << "status: " << text << std::endl; });
    LinkEnvironment environment{
        flags, status, context.sleeper,
        [&core](const FlightSample& sample) { core.ProcessSample(sample); }};
    FlightGearLink link(environment, endpoint);
    core.Displays().Register(
        LinkFlightGear, [&link, &context](const char* text, std::int32_t displaySec) {
            if (link.ShowText(text, displaySec)) {
                context.out << text << std::endl;
            } else {
                context.err << kProgram << ": not shown: " << text << std::endl;
            }
        });

    context.err << kProgram << ": FlightGear at " << DescribeFlightGearEndpoint(endpoint)
                << std::endl;
    std::thread worker([&link] { link.Run(); });
    RaiseTicks(flags, options, context);
    flags.stopRequested = true;
    worker.join();
}

}  // namespace

int RunFlightGearTool(const std::vector<std::string>& arguments,
                      const FlightGearToolContext& context) {
    const FlightGearToolOptionsResult parsed = ParseFlightGearToolOptions(arguments);
    if (parsed.error) {
        return Refuse(context, *parsed.error);
    }
    const FlightGearToolOptions& options = parsed.options;
    if (options.help) {
        context.out << kFlightGearToolUsage;
        return 0;
    }
    const std::optional<FlightGearEndpoint> endpoint =
        options.endpoint ? options.endpoint
                         : FlightGearEndpointFromVariable(context.endpointVariable);
    if (!endpoint) {
        return Refuse(context, std::string(kFlightGearEndpointVariable) + ": not HOST:PORT: \"" +
                                   context.endpointVariable + "\"");
    }
    Announce(options, *endpoint, context);
    return 0;
}
