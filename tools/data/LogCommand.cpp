#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options/OptionTable.h"
#include "tools/data/DataCommands.h"
#include "tools/data/FileRules.h"
#include "tools/data/TextRules.h"
#include "tools/data/log/FlightLogExport.h"

namespace lumeridan {

namespace {

constexpr const char* kCommand = "log";

struct LogOptions {
    std::string gpx;
    std::string userpoints;
    std::string kml;
    bool force = false;
    bool help = false;
};

OptionTable MakeTable(LogOptions& options) {
    OptionTable table;
    const auto keep = [](std::string& target) {
        return [&target](const std::string& value) {
            target = value;
            return std::optional<std::string>();
        };
    };
    table.Value("gpx", "FILE", "the flight as a GPX 1.1 track, the landmarks as waypoints",
                keep(options.gpx));
    table.Value("userpoints", "FILE", "the landmarks as Little Navmap userpoints (CSV)",
                keep(options.userpoints));
    table.Value("kml", "FILE", "the flight and its landmarks as KML for Google Earth",
                keep(options.kml));
    table.Flag("force", "replace output files that exist", [&options] { options.force = true; });
    table.Flag("help", "show this help", [&options] { options.help = true; });
    return table;
}

// One file to write: its option, its name and how its content is made.
struct Output {
    const char* option;
    std::string path;
    std::function<void(std::ostream&)> write;
};

// Why the outputs may not be written, or nothing: none may be the flight log itself, none may
// be named twice, and a file that exists is replaced only when that was asked for.
std::optional<std::string> RefusedOutputs(const std::vector<Output>& outputs,
                                          const std::string& flight, bool force) {
    for (auto output = outputs.begin(); output != outputs.end(); ++output) {
        if (SameFile(output->path, flight)) {
            return output->path + ": is the flight log itself; give another file name";
        }
        for (auto other = outputs.begin(); other != output; ++other) {
            if (SameFile(output->path, other->path)) {
                return output->path + ": named by both --" + other->option + " and --" +
                       output->option;
            }
        }
        if (const std::optional<std::string> reason = UnreplaceableReason(output->path, force)) {
            return output->path + ": " + *reason;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadText(const std::string& path, std::string& text) {
    if (const std::optional<std::string> reason = UnreadableReason(path)) {
        return path + ": " + *reason;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in) {
        return path + ": cannot be read";
    }
    text = content.str();
    return std::nullopt;
}

class LogExport {
  public:
    LogExport(const LogOptions& options, std::string flight, std::ostream& err)
        : options_(options), flight_(std::move(flight)), err_(err) {}

    int Run() {
        const int status = ReadAndWrite();
        if (status == 1 || status == 2) {
            err_ << "Nothing was written.\n";
        }
        return status;
    }

  private:
    int ReadAndWrite() {
        std::string text;
        if (const std::optional<std::string> problem = ReadText(flight_, text)) {
            err_ << *problem << "\n";
            return 2;
        }
        reading_ = ReadFlightLog(text);
        if (reading_.error) {
            err_ << FileLine(flight_, reading_.error->line) << ": " << reading_.error->reason
                 << "\n";
            return 2;
        }
        const std::vector<Output> outputs = Outputs();
        if (const std::optional<std::string> refusal =
                RefusedOutputs(outputs, flight_, options_.force)) {
            err_ << *refusal << "\n";
            return 1;
        }
        ReplacedFiles files;
        for (const Output& output : outputs) {
            if (const std::optional<std::string> problem = files.Write(output.path, output.write)) {
                err_ << *problem << "\n";
                return 1;
            }
        }
        if (const std::optional<std::string> problem = files.Commit()) {
            err_ << *problem << "\n";
            return 1;
        }
        return TellLeftOut();
    }

    std::vector<Output> Outputs() const {
        const std::string name = std::filesystem::path(flight_).stem().string();
        const std::string source = std::filesystem::path(flight_).filename().string();
        const std::vector<LoggedLine>& lines = reading_.lines;
        std::vector<Output> outputs;
        if (!options_.gpx.empty()) {
            outputs.push_back({"gpx", options_.gpx,
                               [&lines, name](std::ostream& o) { WriteGpx(lines, name, o); }});
        }
        if (!options_.userpoints.empty()) {
            outputs.push_back(
                {"userpoints", options_.userpoints,
                 [&lines, source](std::ostream& o) { WriteUserpoints(lines, source, o); }});
        }
        if (!options_.kml.empty()) {
            outputs.push_back({"kml", options_.kml,
                               [&lines, name](std::ostream& o) { WriteKml(lines, name, o); }});
        }
        return outputs;
    }

    // The rows left out, each with its line and why; 3 when there were any.
    int TellLeftOut() const {
        for (const FlightLogProblem& problem : reading_.leftOut) {
            err_ << FileLine(flight_, problem.line) << ": " << problem.reason << "; row left out\n";
        }
        if (reading_.leftOut.empty()) {
            return 0;
        }
        err_ << Counted(reading_.lines.size(), "row", "rows") << " exported, "
             << Counted(reading_.leftOut.size(), "row", "rows") << " left out\n";
        return 3;
    }

    const LogOptions& options_;
    const std::string flight_;
    std::ostream& err_;
    FlightLogReading reading_;
};

}  // namespace

int RunLogCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    LogOptions options;
    std::vector<std::string> positional;
    if (const std::optional<std::string> problem =
            MakeTable(options).Parse(arguments, &positional)) {
        err << Refusal(kCommand, *problem);
        return 2;
    }
    if (options.help) {
        out << LogUsage();
        return 0;
    }
    if (positional.size() != 1) {
        err << Refusal(kCommand, "give one flight log (FLIGHT.csv)");
        return 2;
    }
    if (options.gpx.empty() && options.userpoints.empty() && options.kml.empty()) {
        err << Refusal(kCommand, "nothing to write; give --gpx, --userpoints or --kml");
        return 2;
    }
    return LogExport(options, positional.front(), err).Run();
}

std::string LogUsage() {
    LogOptions unused;
    return "usage: lumeridan-data log FLIGHT.csv [options]\n" + MakeTable(unused).Help() +
           "Exports a flight log the programs wrote (--log). Each output is written whole under\n"
           "a temporary name and put in place when every output is written, so a failed run\n"
           "leaves every old file as it was; a file that exists is replaced only with --force.\n"
           "A row that cannot be read (such as the last one of a log cut short) is left out and\n"
           "named. Exit status: 0 all rows exported, 1 nothing written (an output refused or not\n"
           "writable), 2 bad arguments or no flight log, 3 written with rows left out.\n";
}

}  // namespace lumeridan
