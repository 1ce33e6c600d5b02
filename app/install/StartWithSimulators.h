#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeridan {

// Starting Lumeridan with the simulators: our entry in the exe.xml of every simulator found on
// this machine (see LaunchList.h for the entry itself).

// One simulator's launch list: exe.xml in folder, which exists where the simulator is installed.
struct SimulatorLaunchFile {
    std::string simulator;  // "Microsoft Flight Simulator 2020 (Steam)"
    std::string shortName;  // "MSFS 2020 Steam", where room is short
    std::filesystem::path folder;

    std::filesystem::path File() const { return folder / "exe.xml"; }
};

// Where each simulator keeps its exe.xml, from the user's roaming and local application data
// folders (%APPDATA%, %LOCALAPPDATA%).
std::vector<SimulatorLaunchFile> SimulatorLaunchFiles(const std::filesystem::path& appData,
                                                      const std::filesystem::path& localAppData);
// Those of this machine's user; none where the platform has no such folders. One file per
// platform.
std::vector<SimulatorLaunchFile> SimulatorLaunchFiles();
// The ones whose folder exists.
std::vector<SimulatorLaunchFile> FoundSimulators(const std::vector<SimulatorLaunchFile>& files);

enum class StartWithSimulatorsAction { Add, Remove, Status };
// "add", "remove" or "status".
std::optional<StartWithSimulatorsAction> StartWithSimulatorsActionNamed(std::string_view word);

// What the action did, one line a simulator; done is false when a file was left untouched
// because it could not be read or written.
struct StartWithSimulatorsReport {
    std::vector<std::string> lines;
    bool done = true;
};

// Carries out action on the found simulators' files for programPath (UTF-8). A file is changed
// only when the edit succeeds whole: the first time one is changed its old content is kept as
// exe.xml.bak beside it; one that does not parse, or is read-only, is left as it is, with the
// reason.
StartWithSimulatorsReport StartWithSimulators(StartWithSimulatorsAction action,
                                              const std::vector<SimulatorLaunchFile>& found,
                                              std::string_view programPath);

// Whether every found simulator's list starts programPath (false when none was found).
bool StartsWithEverySimulator(const std::vector<SimulatorLaunchFile>& found,
                              std::string_view programPath);

}  // namespace lumeridan
