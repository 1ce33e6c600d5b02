#include "app/install/StartWithSimulators.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "app/install/LaunchList.h"

namespace lumeridan {

namespace fs = std::filesystem;

namespace {

std::string PathText(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// The file's bytes; nothing when it does not exist; problem says why it could not be read.
std::optional<std::string> ReadFile(const fs::path& file, std::string& problem) {
    std::error_code error;
    if (!fs::exists(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        problem = "it cannot be read";
    }
    return bytes.str();
}

bool IsReadOnly(const fs::path& file) {
    std::error_code error;
    const fs::perms permissions = fs::status(file, error).permissions();
    return !error && (permissions & fs::perms::owner_write) == fs::perms::none;
}

// Replaces the file's content by text through a new file renamed over it, so that the old content
// stays whole when writing fails; keeps the old content as exe.xml.bak the first time. Says why
// not, if it could not.
std::optional<std::string> Replace(const fs::path& file, const std::string& text, bool existed) {
    std::error_code error;
    fs::path backup = file;
    backup += ".bak";
    if (existed && !fs::exists(backup, error) && !fs::copy_file(file, backup, error)) {
        return "its backup " + PathText(backup) + " cannot be made: " + error.message();
    }
    fs::path fresh = file;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            fs::remove(fresh, error);
            return std::string("it cannot be written in its folder");
        }
    }
    fs::rename(fresh, file, error);
    if (error) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return "it cannot be replaced: " + error.message();
    }
    return std::nullopt;
}

class Run {
  public:
    Run(StartWithSimulatorsAction action, std::string_view programPath)
        : action_(action), programPath_(programPath) {}

    void On(const SimulatorLaunchFile& simulator) {
        prefix_ = simulator.simulator + ": ";
        const fs::path file = simulator.File();
        std::string problem;
        const std::optional<std::string> content = ReadFile(file, problem);
        if (!problem.empty()) {
            LeftUntouched(file, problem);
            return;
        }
        switch (action_) {
            case StartWithSimulatorsAction::Add:
                Add(file, content);
                break;
            case StartWithSimulatorsAction::Remove:
                Remove(file, content);
                break;
            case StartWithSimulatorsAction::Status:
                Status(file, content);
                break;
        }
    }

    StartWithSimulatorsReport Report() && { return std::move(report_); }

  private:
    void Add(const fs::path& file, const std::optional<std::string>& content) {
        if (!content) {
            Write(file, NewLaunchList(programPath_), false, "Lumeridan added to ");
            return;
        }
        Apply(file, AddLaunchEntry(*content, programPath_), "Lumeridan added to ",
              "Lumeridan already in ");
    }

    void Remove(const fs::path& file, const std::optional<std::string>& content) {
        if (!content) {
            Say("Lumeridan not in " + PathText(file));
            return;
        }
        Apply(file, RemoveLaunchEntry(*content), "Lumeridan removed from ", "Lumeridan not in ");
    }

    void Status(const fs::path& file, const std::optional<std::string>& content) {
        const LaunchEntries entries = content ? FindLaunchEntries(*content) : LaunchEntries{};
        if (!entries.problem.empty()) {
            LeftUntouched(file, entries.problem);
            return;
        }
        if (entries.programs.empty()) {
            Say("does not start Lumeridan");
        }
        for (const std::string& program : entries.programs) {
            Say("starts " + program);
        }
    }

    void Apply(const fs::path& file, const LaunchListEdit& edit, const std::string& changed,
               const std::string& unchanged) {
        switch (edit.outcome) {
            case LaunchListEdit::Outcome::Refused:
                LeftUntouched(file, edit.reason);
                break;
            case LaunchListEdit::Outcome::Unchanged:
                Say(unchanged + PathText(file));
                break;
            case LaunchListEdit::Outcome::Changed:
                if (IsReadOnly(file)) {
                    LeftUntouched(file, "it is read-only");
                } else {
                    Write(file, edit.text, true, changed);
                }
                break;
        }
    }

    void Write(const fs::path& file, const std::string& text, bool existed,
               const std::string& done) {
        if (const std::optional<std::string> problem = Replace(file, text, existed)) {
            LeftUntouched(file, *problem);
        } else {
            Say(done + PathText(file));
        }
    }

    void LeftUntouched(const fs::path& file, const std::string& reason) {
        Say(PathText(file) + " left untouched: " + reason);
        report_.done = false;
    }

    void Say(const std::string& text) { report_.lines.push_back(prefix_ + text); }

    StartWithSimulatorsAction action_;
    std::string_view programPath_;
    std::string prefix_;
    StartWithSimulatorsReport report_;
};

}  // namespace

std::vector<SimulatorLaunchFile> SimulatorLaunchFiles(const fs::path& appData,
                                                      const fs::path& localAppData) {
    const fs::path packages = localAppData / "Packages";
    std::vector<SimulatorLaunchFile> files{
        {"Microsoft Flight Simulator 2024 (Microsoft Store)", "MSFS 2024 Store",
         packages / "Microsoft.Limitless_8wekyb3d8bbwe" / "LocalCache"},
        {"Microsoft Flight Simulator 2024 (Steam)", "MSFS 2024 Steam",
         appData / "Microsoft Flight Simulator 2024"},
        {"Microsoft Flight Simulator 2020 (Microsoft Store)", "MSFS 2020 Store",
         packages / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache"},
        {"Microsoft Flight Simulator 2020 (Steam)", "MSFS 2020 Steam",
         appData / "Microsoft Flight Simulator"},
        {"FSX", "FSX", appData / "Microsoft" / "FSX"},
        {"FSX: Steam Edition", "FSX-SE", appData / "Microsoft" / "FSX-SE"},
    };
    for (int version = 2; version <= 6; ++version) {
        // Appended, not put before the number: GCC 12 at -O3 takes that for an overlapping copy.
        std::string name = "Prepar3D v";
        name += std::to_string(version);
        std::string label = "P3D v";
        label += std::to_string(version);
        files.push_back({name, label, appData / "Lockheed Martin" / name});
    }
    return files;
}

std::vector<SimulatorLaunchFile> FoundSimulators(const std::vector<SimulatorLaunchFile>& files) {
    std::vector<SimulatorLaunchFile> found;
    for (const SimulatorLaunchFile& file : files) {
        std::error_code error;
        if (fs::is_directory(file.folder, error)) {
            found.push_back(file);
        }
    }
    return found;
}

std::optional<StartWithSimulatorsAction> StartWithSimulatorsActionNamed(std::string_view word) {
    if (word == "add") {
        return StartWithSimulatorsAction::Add;
    }
    if (word == "remove") {
        return StartWithSimulatorsAction::Remove;
    }
    if (word == "status") {
        return StartWithSimulatorsAction::Status;
    }
    return std::nullopt;
}

bool StartsWithEverySimulator(const std::vector<SimulatorLaunchFile>& found,
                              std::string_view programPath) {
    for (const SimulatorLaunchFile& simulator : found) {
        std::string problem;
        const std::optional<std::string> content = ReadFile(simulator.File(), problem);
        // Adding would change nothing exactly when our one entry starts this program.
        if (!content ||
            AddLaunchEntry(*content, programPath).outcome != LaunchListEdit::Outcome::Unchanged) {
            return false;
        }
    }
    return !found.empty();
}

StartWithSimulatorsReport StartWithSimulators(StartWithSimulatorsAction action,
                                              const std::vector<SimulatorLaunchFile>& found,
                                              std::string_view programPath) {
    if (found.empty()) {
        return {{"No flight simulator found"}, true};
    }
    Run run(action, programPath);
    for (const SimulatorLaunchFile& simulator : found) {
        run.On(simulator);
    }
    return std::move(run).Report();
}

}  // namespace lumeridan
