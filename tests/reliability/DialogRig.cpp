#include "tests/reliability/DialogRig.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "links/common/LinkWorker.h"
#include "links/fsuipc/LocalChannel_posix.h"

namespace lumeridan {

const std::string DialogRig::kFsWaiting = "Waiting for connection with FS...";
const std::string DialogRig::kFsConnected = "Connected with FS!";
const std::string DialogRig::kFsLost = "Lost connection with FS!";
const std::string DialogRig::kFsxWaiting = "Waiting for connection with FSX...";
const std::string DialogRig::kFsxConnected = "Connected with FSX!";
const std::string DialogRig::kFsxLost = "Lost connection with FSX!";

NameGroups GroupNames(const PoiList& list) {
    NameGroups groups;
    for (const PoiRecord& record : list) {
        const std::string_view name = record.name;
        ++groups[std::string(name.substr(0, name.find('-')))];
    }
    return groups;
}

void PauseCounter::Sleep(std::chrono::milliseconds duration) {
    if (duration == counted_) {
        ++count_;
    }
    inner_.Sleep(duration);
}

std::string TrackText(const std::vector<FlightSample>& samples) {
    std::ostringstream text;
    text.precision(10);
    for (const FlightSample& sample : samples) {
        text << sample.latitude << "," << sample.longitude << "," << sample.altitudeFt << ","
             << sample.trueHeading << "\n";
    }
    return text.str();
}

std::vector<FlightSample> StillTrack(const FlightSample& sample, std::size_t count) {
    return std::vector<FlightSample>(count, sample);
}

std::string LandmarkLines(const std::string& version, std::size_t count, double latitude,
                          double longitude) {
    std::ostringstream lines;
    lines.precision(10);
    for (std::size_t n = 0; n < count; ++n) {
        lines << version << "-" << n << "," << 1000 + n << ","
              << latitude + 0.1 + 0.8 * static_cast<double>(n % 100) / 100.0 << "," << longitude
              << ",Region " << version << "\n";
    }
    return lines.str();
}

namespace {

std::string MakeDirectory(const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    return path.string();
}

// The channel insists on an endpoint directory nobody else may enter.
std::string PrivateEndpoints(const TempDirectory& temp) {
    const std::string path = (temp.Path() / "endpoints").string();
    posix_channel::PreparePrivateDirectory(path);
    setenv(posix_channel::kDirectoryVariable, path.c_str(), 1);
    return path;
}

}  // namespace

DialogRig::DialogRig(const std::vector<FlightSample>& trackSamples, int pauseDivisor)
    : endpoints(PrivateEndpoints(temp)),
      dataDirectory(MakeDirectory(temp.Path() / "data")),
      trackPath(temp.WriteFile("track.csv", TrackText(trackSamples))),
      sleeper(pauseDivisor),
      module(endpoints, trackSamples),
      client(ProcessIpcPlatform(), sleeper),
      replay(trackPath) {
    replay.SetTextSink([this](const ShownText& shown) {
        std::lock_guard lock(mutex_);
        shownTexts_.push_back(shown);
    });
    core.SetSleeper(candidatePauses);
    core.SetDataDirectory(dataDirectory);
    SessionServices services{flags, core.GetActiveSettings(), sleeper, {}};
    services.links.push_back(
        {LinkMode::Fsuipc, [this](const AnnouncerSettings& settings, std::stop_token stop) {
             RunLink(settings, std::move(stop), [this](LinkEnvironment& environment) {
                 return std::make_unique<FsuipcLink>(client, environment.stop);
             });
         }});
    services.links.push_back(
        {LinkMode::SimConnect, [this](const AnnouncerSettings& settings, std::stop_token stop) {
             RunLink(settings, std::move(stop), [this](LinkEnvironment& environment) {
                 return std::make_unique<SimConnectLink>(simulator, environment);
             });
         }});
    controller = std::make_unique<DialogController>(view, std::move(services), status);
    core.SetPrompt(controller->Prompt());
    controller->OnInitDialog();
}

DialogRig::~DialogRig() {
    controller->OnDestroy();
    core.SetPrompt(CancellingPrompt());
    controller.reset();
    module.Stop();
    unsetenv(posix_channel::kDirectoryVariable);
}

void DialogRig::RunLink(AnnouncerSettings settings, std::stop_token stop,
                        const std::function<std::unique_ptr<Link>(LinkEnvironment&)>& make) {
    LinkEnvironment environment{stop, flags, sleeper, *this,
                                [this, &settings, stop](const FlightSample& sample) {
                                    return AfterSample(sample, settings, stop);
                                }};
    const std::unique_ptr<Link> link = make(environment);
    RunLinkWorker(*link, environment);
}

void DialogRig::StatusChanged(const LinkStatus& published) {
    {
        std::lock_guard lock(mutex_);
        published_.push_back(published.text);
    }
    status.Publish(published.state, published.text);
}

std::optional<Announcement> DialogRig::AfterSample(const FlightSample& sample,
                                                   AnnouncerSettings& settings,
                                                   std::stop_token stop) {
    std::optional<Announcement> announcement = core.ProcessSample(sample, settings, stop);
    std::lock_guard lock(mutex_);
    ++snapshot_.samples;
    if (recordLists_) {
        snapshot_.cities = GroupNames(core.cityList);
        snapshot_.mountains = GroupNames(core.mountainList);
        snapshot_.others = GroupNames(core.otherList);
        cityHistory_.push_back(snapshot_.cities);
    }
    return announcement;
}

std::vector<ShownText> DialogRig::ShownTexts() const {
    std::lock_guard lock(mutex_);
    return shownTexts_;
}

std::vector<NameGroups> DialogRig::CityHistory() const {
    std::lock_guard lock(mutex_);
    return cityHistory_;
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

CoreSnapshot DialogRig::Snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
}

std::string DialogRig::DataFile(const std::string& name) const {
    return (std::filesystem::path(dataDirectory) / name).string();
}

void DialogRig::WriteDataFile(const std::string& name, const std::string& content) const {
    std::ofstream(DataFile(name), std::ios::binary | std::ios::trunc) << content;
}

void DialogRig::ChooseFsuipc() {
    view.SetChecked(IDC_LINK_SIMCONNECT, false);
    view.SetChecked(IDC_LINK_FSUIPC, true);
}

void DialogRig::ChooseSimConnect() {
    view.SetChecked(IDC_LINK_FSUIPC, false);
    view.SetChecked(IDC_LINK_SIMCONNECT, true);
}

void DialogRig::Close() {
    controller->OnCancel();
    controller->OnDestroy();
}

bool DialogRig::PumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        view.RunPosted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string DialogRig::StatusLine() const {
    return view.ControlText(IDC_STATUS);
}

bool DialogRig::WaitForStatus(const std::string& text) {
    return PumpUntil([&] { return StatusLine() == text; });
}

bool DialogRig::TickUntil(const std::function<bool()>& condition) {
    auto nextTick = std::chrono::steady_clock::now();
    return PumpUntil([&] {
        if (std::chrono::steady_clock::now() >= nextTick) {
            FireTimer();
            nextTick += std::chrono::milliseconds(50);
        }
        return condition();
    });
}

bool DialogRig::TickForSample() {
    const std::size_t before = Samples();
    return TickUntil([&] { return Samples() > before; });
}

std::size_t DialogRig::PublishedCount() const {
    std::lock_guard lock(mutex_);
    return published_.size();
}

bool DialogRig::PublishedSince(std::size_t first, const std::string& text) const {
    std::lock_guard lock(mutex_);
    return std::find(published_.begin() + static_cast<std::ptrdiff_t>(first), published_.end(),
                     text) != published_.end();
}

bool DialogRig::PressSetAndWaitFor(const std::string& text) {
    const std::size_t first = PublishedCount();
    PressSet();
    return PumpUntil([&] { return PublishedSince(first, text); }) && WaitForStatus(text);
}

}  // namespace lumeridan
