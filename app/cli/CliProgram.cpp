#include "app/cli/CliProgram.h"

#include <filesystem>

#include "app/cli/ConsoleSession.h"
#include "app/cli/TerminalInput.h"
#include "app/cli/TerminalPrompt.h"
#include "app/flightlog/FlightLog.h"
#include "app/outputs/OutputTable.h"
#include "app/process/LumeridanProcess.h"
#include "app/signals/StopSignals.h"
#include "app/speech/SpeechOutput.h"
#include "app/web/WebPage.h"
#include "core/LineScan.h"

namespace {

constexpr int kUsageError = 2;

int Refuse(ConsoleOutput& output, const std::string& reason) {
    output.Notice(reason);
    output.Notice(std::string("run '") + kProgramName + " --help' for the options");
    return kUsageError;
}

// Why the options cannot be served; empty when they can.
std::string OptionsProblem(const CliOptions& options, LumeridanProcess& process) {
    if (options.overlay) {
        return "--overlay: the overlay is a window of the dialog program (lumeridan); the console "
               "cannot show one";
    }
    if (!options.dataDirectory.empty() && !std::filesystem::is_directory(options.dataDirectory)) {
        return "--data-dir: no such directory: " + options.dataDirectory;
    }
    for (const auto& [mode, endpoint] : options.endpoints) {
        process.SetEndpoint(*FindLinkRow(mode), endpoint);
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

// The voice the options asked for, or none.
std::unique_ptr<SpeechService> MakeVoice(const CliOptions& options) {
    if (!options.speechWav.empty()) {
        return MakeWavRecorder(options.speechWav);
    }
    return options.speak ? MakeSpeakers() : nullptr;
}

// The page when asked for; a page that cannot be served is told and the rest goes on.
std::unique_ptr<WebPage> OpenWebPage(const CliOptions& options, ConsoleOutput& output,
                                     LumeridanProcess& process) {
    if (!options.web) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<WebPage> web = WebPage::Open(
        *options.web, {[&process] { return process.Status().Text(); }, &process.Radar()}, error);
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
    process.SetDataDirectory(options.dataDirectory);
    process.Flags().simulatorText = options.simulatorText;
    ConsoleLines lines(output);
    const std::unique_ptr<SpeechService> voice = MakeVoice(options);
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
    const std::unique_ptr<WebPage> web = OpenWebPage(options, output, process);
    if (web) {
        outputs.Add(OutputTable::Row::Web, *web, true);
    }
    process.SetAnnouncementObserver(outputs.Observer());
    if (options.verbose) {
        // Which of the loader's ways this processor got: a slow load on one machine and not on
        // another often comes down to it.
        output.Notice("landmark lines scanned with " + std::string(LineScanName(ChosenLineScan())));
        process.SetDiagnostics([&output](const std::string& text) { output.Notice(text); });
    }
    TerminalPrompt terminal(output, StandardInputIsTerminal(),
                            [] { return ReadStandardInputLine(&StopSignals::Raised); });
    ConsoleSession session(
        process.Services(), process.Status(), output,
        [&terminal](const std::string& file) { return terminal.AskForDataFile(file); });
    if (flightLog) {
        session.SetStatusListener(
            [&flightLog](const LinkStatus& status) { flightLog->OnLinkState(status.state); });
    }
    StopSignals signals([&session] { session.End(); });
    output.SetReaderGone([&session] { session.End(); });
    process.UsePrompt(session.Prompt());
    int status = 0;
    if (const std::optional<FieldRefusal> refusal = session.Start(options)) {
        status = Refuse(output, OptionOfBox(refusal->box) + ": " + refusal->message);
    } else {
        session.Run();
    }
    // Every worker has ended by now; a recording keeps the lines still waiting for the voice.
    if (speech && !options.speechWav.empty()) {
        speech->Finish();
    }
    output.SetReaderGone(nullptr);
    process.UsePrompt(CancellingPrompt());
    signals.Finished();
    return status;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, LineWriter shown, std::ostream& out,
           std::ostream& err) {
    ConsoleOutput output(std::move(shown), err);
    const CliOptionsResult parsed = ParseCliOptions(arguments);
    if (parsed.error) {
        return Refuse(output, *parsed.error);
    }
    const CliOptions& options = parsed.options;
    if (options.help) {
        out << CliUsage() << std::flush;
        return 0;
    }
    if (options.version) {
        out << kProgramName << " " << LUMERIDAN_VERSION << std::endl;
        return 0;
    }
    LumeridanProcess process;
    if (const std::string problem = OptionsProblem(options, process); !problem.empty()) {
        return Refuse(output, problem);
    }
    return Serve(options, output, process);
}
