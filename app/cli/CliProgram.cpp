#include "app/cli/CliProgram.h"

#include "app/cli/CliSession.h"
#include "app/cli/StopSignals.h"
#include "app/cli/TerminalInput.h"
#include "app/cli/TerminalPrompt.h"
#include "app/controller/StopAwareSleeper.h"
#include "core/ProcessCore.h"
#include "links/common/LinkEnvironment.h"
#include "links/fsuipc/FsuipcLink.h"
#include "links/simconnect/ProcessSimConnectLink.h"
#include "links/simconnect/ReplaySimConnect.h"

namespace {

constexpr int kUsageError = 2;

int Refuse(ConsoleOutput& output, const std::string& reason) {
    output.Notice(reason);
    output.Notice(std::string("run '") + kProgramName + " --help' for the options");
    return kUsageError;
}

// Each line also goes to standard output once the link has shown it, so the console user sees
// what the pilot sees.
void RegisterPrintingDisplays(TextDisplays& displays, ConsoleOutput& output) {
    displays.Register(LinkFsuipc, [&output](const char* text, std::int32_t displaySec) {
        if (FsuipcShowText(text, static_cast<std::uint16_t>(displaySec))) {
            output.ShownLine(text);
        }
    });
    displays.Register(LinkSimConnect, [&output](const char* text, std::int32_t displaySec) {
        SimConnectShowText(text, displaySec);
        output.ShownLine(text);
    });
}

// Where the replay substitute is the only SimConnect there is, a missing or unreadable track
// would leave the link waiting for ever; a trial open tells why up front instead. Empty when the
// link can go ahead.
std::string ReplayTrackProblem(const CliOptions& options) {
    ReplaySimConnect& replay = ProcessReplaySimConnect();
    if (!options.replayTrack.empty()) {
        replay.SetTrackPath(options.replayTrack);
    }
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

int Serve(const CliOptions& options, ConsoleOutput& output) {
    LinkEnvironment& environment = ProcessLinkEnvironment();
    LandmarkCore& core = ProcessLandmarkCore();
    // The core's pauses give way to a stop, so ending never waits for a long selection.
    StopAwareSleeper coreSleeper(RealSleeper(), environment.flags);
    core.SetSleeper(coreSleeper);
    core.SetDataDirectory(options.dataDirectory);
    RegisterPrintingDisplays(core.Displays(), output);

    TerminalPrompt terminal(output, StandardInputIsTerminal(),
                            [] { return ReadStandardInputLine(&StopSignals::Raised); });
    DialogServices services{
        environment.flags,
        environment.status,
        GetActiveSettings(),
        RealSleeper(),
        [] { RunSimConnectLink(nullptr); },
        [] { RunFsuipcLink(nullptr); },
    };
    int status = 0;
    {
        CliSession session(std::move(services), output, [&terminal](const std::string& file) {
            return terminal.AskForDataFile(file);
        });
        StopSignals signals([&session] { session.End(); });
        core.SetPrompt(session.Prompt());
        if (const std::optional<FieldRefusal> refusal = session.Start(options)) {
            status = Refuse(output, OptionOfBox(refusal->box) + ": " + refusal->message);
        } else {
            session.Run();
        }
        // Every worker has ended by now.
        core.SetPrompt(CancellingPrompt());
        signals.Finished();
    }
    core.SetSleeper(RealSleeper());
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
    if (options.linkButton == IDC_LINK_SIMCONNECT) {
        const std::string problem = ReplayTrackProblem(options);
        if (!problem.empty()) {
            return Refuse(output, problem);
        }
    }
    return Serve(options, output);
}
