#include "app/cli/CliProgram.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "app/cli/ConsoleSession.h"
#include "app/cli/TerminalInput.h"
#include "app/cli/TerminalLines.h"
#include "app/cli/TerminalPrompt.h"
#include "app/flightlog/FlightLog.h"
#include "app/joystick/JoystickAsk.h"
#include "app/outputs/OutputTable.h"
#include "app/process/LumeridanProcess.h"
#include "app/signals/StopSignals.h"
#include "app/speech/SpeechOutput.h"
#include "app/web/WebPage.h"
#include "core/loader/LineScan.h"

namespace lumeridan {

namespace {

constexpr int kUsageError = 2;
// Ran, but what it printed did not all reach standard output.
constexpr int kOutputLost = 1;

// --help's and --version's answer, which is all such a run is for: if it cannot be written the
// run failed.
int Answer(ConsoleOutput& output, const LineWriter& shown, const std::string& text) {
    const LineWrite write = shown(text);
    if (write.outcome == LineWrite::Outcome::Written) {
        return 0;
    }
    output.Notice("cannot write standard output: " + write.reason);
    return kOutputLost;
}

int Refuse(ConsoleOutput& output, const std::string& reason) {
    output.Notice(reason);
    output.Notice(std::string("run '") + kProgramName + " --help' for the options");
    return kUsageError;
}

// Whether the recording can be made at all: checked before the flight, like the track to
// replay, rather than found out at the first line.
std::optional<std::string> RecordingProblem(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return "--speech-wav: " + path + ": " + std::generic_category().message(errno);
    }
    std::fclose(file);
    return std::nullopt;
}

// Why the options cannot be served; empty when they can.
std::string OptionsProblem(const CliOptions& options, LumeridanProcess& process) {
    if (options.overlay) {
        return "--overlay: the overlay is a window of the dialog program (lumeridan); the console "
               "cannot show one";
    }
    if (const std::optional<std::string> problem =
            process.UseDataDirectory(options.dataDirectory)) {
        return *problem;
    }
    for (const auto& [mode, endpoint] : options.endpoints) {
        process.SetEndpoint(*FindLinkRow(mode), endpoint);
    }
    if (std::optional<std::string> problem = RecordingProblem(options.speechWav)) {
        return *problem;
    }
    // Only the chosen link's endpoint must be right: the others are never made.
    return process.LinkProblem(*FindLinkRow(options.link)).value_or("");
}

// Every line also goes to standard output, so the console user sees what the pilot sees.
class ConsoleLines final : public AnnouncementOutput {
  public:
    explicit ConsoleLines(ConsoleOutput& output) : output_(output) {}
    void Announce(const Announcement& announcement) override {
        output_.ShownLine(announcement.text);
    }

  private:
    ConsoleOutput& output_;
};

// The voice the options asked for, or none. A recording that loses lines says so once and makes
// the run a failed one.
std::unique_ptr<SpeechService> MakeVoice(const CliOptions& options, ConsoleOutput& output,
                                         std::atomic<bool>& lost) {
    if (!options.speechWav.empty()) {
        return MakeWavRecorder(options.speechWav, [&output, &lost, path = options.speechWav](
                                                      const std::string& reason) {
            lost = true;
            output.Notice("cannot write " + path + ": " + reason);
        });
    }
    return options.speak ? MakeSpeakers() : nullptr;
}

// The page when asked for; a page that cannot be served is told and the rest goes on.
std::unique_ptr<WebPage> OpenWebPage(const CliOptions& options, ConsoleOutput& output,
                                     LumeridanProcess& process, ConsoleSession& session) {
    if (!options.web) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<WebPage> web = WebPage::Open(*options.web,
                                                 {[&process] { return process.Status().Text(); },
                                                  &process.Radar(), [&session] { session.Ask(); }},
                                                 error);
    if (!web) {
        output.Notice(error);
        return nullptr;
    }
    for (const std::string& url : web->Urls()) {
        output.Notice("the live page is at " + url);
    }
    return web;
}

int Serve(const CliOptions& options, ConsoleOutput& output, LumeridanProcess& process) {
    process.Flags().simulatorText = options.simulatorText;
    process.Flags().askWithIdent = options.askWithIdent;
    ConsoleLines lines(output);
    std::atomic<bool> recordingLost = false;
    std::unique_ptr<SpeechService> voice = MakeVoice(options, output, recordingLost);
    std::optional<SpeechOutput> speech;
    OutputTable outputs;
    outputs.Add(OutputTable::Row::Console, lines, true);
    if (voice) {
        speech.emplace(*voice, [&output](const std::string& note) { output.Status(note); });
        speech->Start();
        outputs.Add(OutputTable::Row::Speech, *speech, true);
    }
    std::optional<FlightLog> flightLog;
    if (options.flightLog) {
        const std::filesystem::path directory =
            options.flightLogDirectory.empty() ? DefaultFlightDirectory()
                                               : std::filesystem::path(options.flightLogDirectory);
        flightLog.emplace(directory, [&output](const std::string& note) { output.Notice(note); });
        outputs.Add(OutputTable::Row::FlightLog, *flightLog, true);
    }
    process.SetAnnouncementObserver(outputs.Observer());
    if (options.verbose) {
        // Which of the loader's ways this processor got: a slow load on one machine and not on
        // another often comes down to it.
        output.Notice("landmark lines scanned with " + std::string(LineScanName(ChosenLineScan())));
        process.SetDiagnostics([&output](const std::string& text) { output.Notice(text); });
    }
    process.SetDataNotice([&output](const std::string& text) { output.Notice(text); },
                          options.verbose);
    process.SetNotices([&output](const std::string& text) { output.Notice(text); });
    // With a terminal, its lines are read on their own thread: the prompt's answers, and Enter
    // for a line now.
    std::optional<TerminalLines> terminalLines;
    TerminalPrompt terminal(output, StandardInputIsTerminal(), [&terminalLines] {
        return terminalLines ? terminalLines->Answer(&StopSignals::Raised) : std::nullopt;
    });
    ConsoleSession session(
        process.Services(), process.Status(), output,
        [&terminal](const std::string& file) { return terminal.AskForDataFile(file); });
    if (StandardInputIsTerminal()) {
        terminalLines.emplace(&ReadStandardInputLine, [&session] { session.Ask(); });
    }
    // After the session it asks: its thread ends first.
    std::optional<JoystickAsk> joystick;
    if (options.askButton) {
        joystick.emplace([&session] { session.Ask(); }, [](const AskButton&) {});
        joystick->Choose(options.askButton);
    }
    const std::unique_ptr<WebPage> web = OpenWebPage(options, output, process, session);
    process.SetRadarShown(web != nullptr);
    if (web) {
        outputs.Add(OutputTable::Row::Web, *web, true);
    }
    if (flightLog) {
        session.SetStatusListener(
            [&flightLog](const LinkStatus& status) { flightLog->OnLinkState(status.state); });
    }
    StopSignals signals([&session] { session.End(); });
    output.SetReaderGone([&session] { session.End(); });
    process.UsePrompt(session.Prompt());
    int status = 0;
    if (const std::optional<FieldRefusal> refusal = session.Start(options)) {
        status = Refuse(output, OptionOfField(refusal->field) + ": " + refusal->message);
    } else {
        session.Run();
    }
    // No ask may reach the session once it has ended.
    terminalLines.reset();
    // Every worker has ended by now; a recording keeps the lines still waiting for the voice.
    if (speech && !options.speechWav.empty()) {
        speech->Finish();
    }
    speech.reset();
    voice.reset();  // a recording is completed now, and may find it could not be
    if (status == 0 && (output.LostLines() || recordingLost)) {
        status = kOutputLost;
    }
    output.SetReaderGone(nullptr);
    process.SetDataNotice(nullptr, false);
    process.UsePrompt(CancellingPrompt());
    signals.Finished();
    return status;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, const LineWriter& shown, std::ostream& err) {
    ConsoleOutput output(shown, err);
    const CliOptionsResult parsed = ParseCliOptions(arguments);
    if (parsed.error) {
        return Refuse(output, *parsed.error);
    }
    const CliOptions& options = parsed.options;
    if (options.help) {
        return Answer(output, shown, CliUsage());
    }
    if (options.version) {
        return Answer(output, shown, std::string(kProgramName) + " " + LUMERIDAN_VERSION + "\n");
    }
    LumeridanProcess process;
    if (const std::string problem = OptionsProblem(options, process); !problem.empty()) {
        return Refuse(output, problem);
    }
    return Serve(options, output, process);
}

}  // namespace lumeridan
