#include "app/cli/CliProgram.h"

#include "app/cli/CliSession.h"
#include "app/cli/StopSignals.h"
#include "app/cli/TerminalInput.h"
#include "app/cli/TerminalPrompt.h"
#include "app/process/ProcessSetup.h"
#include "links/simconnect/ProcessSimConnectLink.h"
#include "links/simconnect/ReplaySimConnect.h"

namespace {

constexpr int kUsageError = 2;

int Refuse(ConsoleOutput& output, const std::string& reason) {
    output.Notice(reason);
    output.Notice(std::string("run '") + kProgramName + " --help' for the options");
    return kUsageError;
}

// Where the replay substitute is the only SimConnect there is, a missing or unreadable track
// would leave the link waiting for ever; a trial open tells why up front instead. Empty when the
// link can go ahead.
std::string ReplayTrackProblem() {
    ReplaySimConnect& replay = ProcessReplaySimConnect();
    // Chosen here, once the track is known, as the link would choose it when it starts.
    if (&ProcessSimConnectCalls() != &replay) {
        return {};
    }
    SimConnectHandle handle = nullptr;
    if (replay.SimConnect_Open(&handle, "lumeridan-cli", nullptr, 0, nullptr, 0) < 0) {
        return "--link simconnect: " + replay.LastError();
    }
    replay.SimConnect_Close(handle);
    return {};
}

// Why the links cannot serve these options; empty when they can.
std::string LinkProblem(const CliOptions& options) {
    if (const std::optional<std::string> problem =
            ConfigureProcessLinks({options.replayTrack, options.flightGearEndpoint})) {
        return *problem;
    }
    if (options.linkButton == IDC_LINK_FLIGHTGEAR) {
        if (!ProcessOffersFlightGear()) {
            return "--link flightgear: this program was built without the FlightGear link";
        }
        if (options.flightGearEndpoint.empty()) {
            return FlightGearVariableProblem().value_or("");
        }
    }
    if (options.linkButton == IDC_LINK_SIMCONNECT) {
        return ReplayTrackProblem();
    }
    return {};
}

int Serve(const CliOptions& options, ConsoleOutput& output) {
    // Each line also goes to standard output once the simulator has taken it, so the console
    // user sees what the pilot sees.
    ProcessSetup setup(options.dataDirectory,
                       [&output](const char* text) { output.ShownLine(text); });
    TerminalPrompt terminal(output, StandardInputIsTerminal(),
                            [] { return ReadStandardInputLine(&StopSignals::Raised); });
    CliSession session(setup.Services(), output, [&terminal](const std::string& file) {
        return terminal.AskForDataFile(file);
    });
    StopSignals signals([&session] { session.End(); });
    setup.UsePrompt(session.Prompt());
    int status = 0;
    if (const std::optional<FieldRefusal> refusal = session.Start(options)) {
        status = Refuse(output, OptionOfBox(refusal->box) + ": " + refusal->message);
    } else {
        session.Run();
    }
    // Every worker has ended by now.
    setup.UsePrompt(CancellingPrompt());
    signals.Finished();
    return status;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    ConsoleOutput output(out, err);
    const CliOptionsResult parsed = ParseCliOptions(arguments);
    if (parsed.error) {
        return Refuse(output, *parsed.error);
    }
    const CliOptions& options = parsed.options;
    if (options.help) {
        out << kCliUsage << std::flush;
        return 0;
    }
    if (options.version) {
        out << kProgramName << " " << LUMERIDAN_VERSION << std::endl;
        return 0;
    }
    if (const std::string problem = LinkProblem(options); !problem.empty()) {
        return Refuse(output, problem);
    }
    return Serve(options, output);
}
