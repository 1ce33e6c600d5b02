#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumeridan {

// What the commands take from the running program, so that tests can give their own.
struct DataToolEnvironment {
    std::string userDataDirectory;  // where import writes without --out; "" when unknown
    bool progress = false;          // a progress line on err (a terminal)
    std::string today;              // "2026-12-17" for the headers; "" for today's date
};

// lumeridan-data import FILE... [options]: the landmark files from downloaded data.
int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err, const DataToolEnvironment& environment);
std::string ImportUsage();

// lumeridan-data check FILE...: what the programs make of each line of landmark files.
int RunCheckCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);
std::string CheckUsage();

// lumeridan-data log FLIGHT.csv [--gpx OUT.gpx] [--userpoints OUT.csv] [--kml OUT.kml] [--force]:
// a flight log exported. Returns 0, 1 when nothing was written (an output refused or not
// writable), 2 for bad arguments or a flight log that cannot be read, 3 when rows were left out.
int RunLogCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
std::string LogUsage();

// A command's one-line refusal of its arguments: "lumeridan-data COMMAND: reason (see
// lumeridan-data COMMAND --help)", with its line end.
std::string Refusal(const std::string& command, const std::string& reason);

// The whole program: the subcommand named first, or --help / --version.
int RunDataTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                const DataToolEnvironment& environment);

}  // namespace lumeridan
