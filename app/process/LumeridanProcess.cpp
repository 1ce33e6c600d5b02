#include "app/process/LumeridanProcess.h"

#include <cstdlib>

#include "app/install/DataSearch.h"
#include "core/DataDirectory.h"
#include "links/common/LinkWorker.h"

namespace lumeridan {

LumeridanProcess::LumeridanProcess() {
    core_.SetDataDirectories(DataSearchDirectories());
}

void LumeridanProcess::SetDataDirectory(const std::string& directory) {
    core_.SetDataDirectory(directory);
}

std::optional<std::string> LumeridanProcess::UseDataDirectory(const std::string& directory) {
    if (const std::optional<std::string> problem = DataDirectoryProblem(directory)) {
        return "--data-dir: " + *problem;
    }
    SetDataDirectory(directory);
    return std::nullopt;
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

std::optional<std::string> LumeridanProcess::LinkProblem(const LinkRow& row) {
    const std::string endpoint = EndpointOf(row);
    if (endpoint.empty()) {
        return std::nullopt;
    }
    LinkEnvironment trial{{}, flags_, RealSleeper(), *this, {}};
    const LinkMaking made = row.make(endpoint, trial);
    if (made.link) {
        return std::nullopt;
    }
    return EndpointSource(row) + ": " + made.problem;
}

SessionServices LumeridanProcess::Services() {
    SessionServices services{flags_, core_.GetActiveSettings(), RealSleeper(), {}};
    for (const LinkRow* row : LinkTable()) {
        services.links.push_back(
            {row->mode,
             [this, mode = row->mode](const AnnouncerSettings& settings, std::stop_token stop) {
                 RunLink(mode, settings, std::move(stop));
             }});
    }
    return services;
}

void LumeridanProcess::RunLink(LinkMode mode, AnnouncerSettings settings, std::stop_token stop) {
    const LinkRow* row = FindLinkRow(mode);
    if (row == nullptr) {
        return;
    }
    LinkEnvironment environment{stop,
                                flags_,
                                RealSleeper(),
                                *this,
                                [this, &settings, stop](const FlightSample& sample) {
                                    return core_.ProcessSample(sample, settings, stop);
                                },
                                [&settings](const FlightSample& sample) {
                                    return LandmarkCore::Silence(sample, settings);
                                }};
    // A new "&Set!" may begin a new flight: nothing announced before counts as a repeat, and
    // nothing seen before stays on the radar.
    core_.ForgetAnnounced();
    core_.ClearRadar();
    LinkMaking made = row->make(EndpointOf(*row), environment);
    if (!made.link) {
        StatusChanged({LinkState::Problem, EndpointSource(*row) + ": " + made.problem});
        return;
    }
    RunLinkWorker(*made.link, environment);
}

void LumeridanProcess::StatusChanged(const LinkStatus& status) {
    status_.Publish(status.state, status.text);
}

void LumeridanProcess::Announced(const Announcement& announcement, bool shownInSimulator) {
    if (announced_) {
        announced_(announcement, shownInSimulator);
    }
}

void LumeridanProcess::Diagnostic(const std::string& text) {
    if (diagnostics_) {
        diagnostics_(text);
    }
}

void LumeridanProcess::Notice(const std::string& text) {
    if (notices_) {
        notices_(text);
    }
}

}  // namespace lumeridan
