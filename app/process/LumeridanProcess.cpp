#include "app/process/LumeridanProcess.h"

#include <cstdlib>

#include "core/ProcessCore.h"
#include "links/common/LinkWorker.h"

namespace {

LumeridanProcess* current = nullptr;

}  // namespace

LumeridanProcess::LumeridanProcess()
    : coreSleeper_(RealSleeper(), flags_),
      coreStopCheck_(flags_),
      environment_{flags_, status_, RealSleeper(), GetActiveSettings(),
                   [](const FlightSample& sample) { return ProcessSample(sample); }} {
    // A stop ends the core's pauses and a load under way, so a hand-over never waits for them.
    ProcessLandmarkCore().SetSleeper(coreSleeper_);
    ProcessLandmarkCore().SetStopCheck(coreStopCheck_);
    current = this;
}

LumeridanProcess::~LumeridanProcess() {
    current = nullptr;
    LandmarkCore& core = ProcessLandmarkCore();
    core.SetPrompt(CancellingPrompt());
    core.SetSleeper(RealSleeper());
    core.SetStopCheck(NeverStop());
    core.SetDataDirectory({});
}

LumeridanProcess& LumeridanProcess::Current() {
    return *current;
}

void LumeridanProcess::SetDataDirectory(const std::string& directory) {
    ProcessLandmarkCore().SetDataDirectory(directory);
}

void LumeridanProcess::SetEndpoint(const LinkRow& row, const std::string& endpoint) {
    endpoints_[row.mode] = endpoint;
}

std::string LumeridanProcess::EndpointOf(const LinkRow& row) const {
    if (const auto given = endpoints_.find(row.mode); given != endpoints_.end()) {
        return given->second;
    }
    const char* variable = row.endpointVariable ? std::getenv(row.endpointVariable) : nullptr;
    return variable ? variable : "";
}

std::string LumeridanProcess::EndpointSource(const LinkRow& row) const {
    if (endpoints_.count(row.mode) != 0) {
        return std::string("--") + row.endpointOption;
    }
    return row.endpointVariable ? row.endpointVariable : row.name;
}

std::optional<std::string> LumeridanProcess::LinkProblem(const LinkRow& row) const {
    const std::string endpoint = EndpointOf(row);
    if (endpoint.empty()) {
        return std::nullopt;
    }
    LinkEnvironment trial = environment_;
    const LinkMaking made = row.make(endpoint, trial);
    if (made.link) {
        return std::nullopt;
    }
    return EndpointSource(row) + ": " + made.problem;
}

void LumeridanProcess::UsePrompt(DataFilePrompt& prompt) {
    ProcessLandmarkCore().SetPrompt(prompt);
}

void LumeridanProcess::SetAnnouncementObserver(AnnouncementObserver observer) {
    environment_.announced = std::move(observer);
}

void LumeridanProcess::SetDiagnostics(std::function<void(const std::string& text)> diagnostics) {
    environment_.diagnostics = std::move(diagnostics);
}

SessionServices LumeridanProcess::Services() {
    SessionServices services{flags_, GetActiveSettings(), RealSleeper(), {}};
    for (const LinkRow* row : LinkTable()) {
        services.links.push_back(
            {row->mode, row->button, [this, mode = row->mode] { RunWorker(mode); }});
    }
    return services;
}

int LumeridanProcess::RunWorker(LinkMode mode) {
    const LinkRow* row = FindLinkRow(mode);
    if (row == nullptr) {
        return 0;
    }
    LinkMaking made = row->make(EndpointOf(*row), environment_);
    if (!made.link) {
        status_.Publish(LinkState::Problem, EndpointSource(*row) + ": " + made.problem);
        return 0;
    }
    return RunLinkWorker(*made.link, mode, environment_);
}

// The worker entry points the links have always had.
const RadarFeed& LumeridanProcess::Radar() const {
    return ProcessLandmarkCore().Radar();
}

int RunFsuipcLink(void*) {
    return LumeridanProcess::Current().RunWorker(LinkMode::Fsuipc);
}

int RunSimConnectLink(void*) {
    return LumeridanProcess::Current().RunWorker(LinkMode::SimConnect);
}
