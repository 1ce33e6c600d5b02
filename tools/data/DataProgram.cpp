#include <functional>
#include <string>

#include "tools/data/DataCommands.h"

namespace lumeridan {

namespace {

constexpr const char* kProgramName = "lumeridan-data";

// The subcommands. Another one plugs in with a row here (its entry taking the arguments after its
// name, out and err) and its usage added to Usage().
struct Subcommand {
    const char* name;
    const char* summary;
    std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&,
                      const DataToolEnvironment&)>
        run;
};

const std::vector<Subcommand>& Subcommands() {
    static const std::vector<Subcommand> subcommands{
        {"import", "make the landmark files from downloaded data", RunImportCommand},
        {"check", "say what the programs make of each line of landmark files",
         [](const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
            const DataToolEnvironment& /*environment*/) {
             return RunCheckCommand(arguments, out, err);
         }},
        {"log", "export a flight log as GPX, Little Navmap userpoints or KML",
         [](const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
            const DataToolEnvironment& /*environment*/) {
             return RunLogCommand(arguments, out, err);
         }},
    };
    return subcommands;
}

std::string Usage() {
    std::string usage = std::string("Usage: ") + kProgramName +
                        " COMMAND [options]\n"
                        "Makes and checks Lumeridan's landmark files.\n\nCommands:\n";
    for (const Subcommand& subcommand : Subcommands()) {
        usage += std::string("  ") + subcommand.name + "  " + subcommand.summary + "\n";
    }
    usage +=
        "\nOptions:\n  --help     show this help (COMMAND --help: the command's)\n"
        "  --version  show the version\n\n";
    usage += ImportUsage() + "\n" + CheckUsage() + "\n" + LogUsage();
    return usage;
}

}  // namespace

int RunDataTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                const DataToolEnvironment& environment) {
    if (arguments.empty()) {
        err << Usage();
        return 2;
    }
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h") {
        out << Usage();
        return 0;
    }
    if (first == "--version") {
        out << kProgramName << " " << LUMERIDAN_VERSION << "\n";
        return 0;
    }
    for (const Subcommand& subcommand : Subcommands()) {
        if (first == subcommand.name) {
            const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
            return subcommand.run(rest, out, err, environment);
        }
    }
    err << kProgramName << ": unknown command \"" << first << "\" (see " << kProgramName
        << " --help)\n";
    return 2;
}

std::string Refusal(const std::string& command, const std::string& reason) {
    return std::string(kProgramName) + " " + command + ": " + reason + " (see " + kProgramName +
           " " + command + " --help)\n";
}

}  // namespace lumeridan
