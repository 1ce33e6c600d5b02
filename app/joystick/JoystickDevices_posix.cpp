#include <fcntl.h>
#include <linux/joystick.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/joystick/JoystickDevices.h"

namespace lumeridan {

namespace {

using Clock = std::chrono::steady_clock;

// One js device open for reading, and the part of a record that has come so far.
struct OpenDevice {
    int fd = -1;
    std::string name;
    std::string partial;
};

// The name the driver gives; the file's own where it gives none (a FIFO standing in for one).
std::string DeviceName(int fd, const std::filesystem::path& path) {
    std::array<char, 128> name{};
    if (ioctl(fd, JSIOCGNAME(name.size() - 1), name.data()) < 0 || name[0] == '\0') {
        return path.filename().string();
    }
    std::string text(name.data());
    // Kept in a settings file a line a value: no control characters.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
    return text;
}

// A pipe whose reading end becomes readable when the watch is to stop, so that a stop ends the
// wait for the devices at once.
class StopPipe {
  public:
    explicit StopPipe(const std::stop_token& stop)
        : opened_(pipe2(ends_.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
        onStop_.emplace(stop, [this] {
            const char wake = 1;
            if (opened_ && write(ends_[1], &wake, 1) < 0) {
                // Full already: the watch is being woken anyway.
            }
        });
    }
    ~StopPipe() {
        // First: a stop running on another thread may be writing to the pipe, and this waits
        // for it to end.
        onStop_.reset();
        if (opened_) {
            close(ends_[0]);
            close(ends_[1]);
        }
    }
    StopPipe(const StopPipe&) = delete;
    StopPipe& operator=(const StopPipe&) = delete;

    int ReadEnd() const { return opened_ ? ends_[0] : -1; }

  private:
    std::array<int, 2> ends_{-1, -1};
    bool opened_;
    std::optional<std::stop_callback<std::function<void()>>> onStop_;
};

class JsDevices {
  public:
    JsDevices(ButtonWatcher& watcher, const JoystickScan& scan) : watcher_(watcher), scan_(scan) {}
    ~JsDevices() {
        for (const auto& [path, device] : open_) {
            close(device.fd);
        }
    }
    JsDevices(const JsDevices&) = delete;
    JsDevices& operator=(const JsDevices&) = delete;

    // Opens every js device of the folder not open yet.
    void OpenNew();
    // Reads what the devices tell until the next scan is due or stop is requested.
    void ReadUntil(Clock::time_point next, const StopPipe& wake, const std::stop_token& stop);

  private:
    // false once the device has gone.
    bool Read(const std::string& path, OpenDevice& device);
    void Tell(const std::string& path, const OpenDevice& device, const js_event& event);
    void Drop(const std::string& path);

    ButtonWatcher& watcher_;
    const JoystickScan& scan_;
    std::map<std::string, OpenDevice> open_;  // by the device's path
};

void JsDevices::OpenNew() {
    // Stepped with error codes: the folder may change while it is read, and nothing may throw
    // on the watching thread.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(scan_.directory, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (!path.filename().string().starts_with("js") || open_.contains(path.string())) {
            continue;
        }
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            open_[path.string()] = OpenDevice{fd, DeviceName(fd, path), {}};
        }
    }
}

void JsDevices::ReadUntil(Clock::time_point next, const StopPipe& wake,
                          const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        if (open_.empty()) {
            scan_.sleeper->SleepUnlessStopped(left, stop);
            return;
        }
        std::vector<pollfd> waits{{wake.ReadEnd(), POLLIN, 0}};
        std::vector<std::string> paths;
        for (const auto& [path, device] : open_) {
            waits.push_back({device.fd, POLLIN, 0});
            paths.push_back(path);
        }
        if (poll(waits.data(), waits.size(), static_cast<int>(left.count())) < 0 &&
            errno != EINTR) {
            scan_.sleeper->SleepUnlessStopped(left, stop);  // never a busy loop
            return;
        }
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (waits[i + 1].revents != 0 && !Read(paths[i], open_[paths[i]])) {
                Drop(paths[i]);
            }
        }
    }
}

bool JsDevices::Read(const std::string& path, OpenDevice& device) {
    std::array<char, 64 * sizeof(js_event)> bytes{};
    for (;;) {
        const ssize_t count = read(device.fd, bytes.data(), bytes.size());
        if (count == 0) {
            return false;  // the writer of a FIFO has gone
        }
        if (count < 0) {
            return errno == EAGAIN || errno == EINTR;
        }
        device.partial.append(bytes.data(), static_cast<std::size_t>(count));
        std::size_t used = 0;
        for (; device.partial.size() - used >= sizeof(js_event); used += sizeof(js_event)) {
            js_event event{};
            std::memcpy(&event, device.partial.data() + used, sizeof(event));
            Tell(path, device, event);
        }
        device.partial.erase(0, used);
    }
}

void JsDevices::Tell(const std::string& path, const OpenDevice& device, const js_event& event) {
    if ((event.type & ~JS_EVENT_INIT) != JS_EVENT_BUTTON) {
        return;  // the axes ask nothing
    }
    watcher_.Report(ButtonReport{path, device.name, event.number, event.value != 0,
                                 (event.type & JS_EVENT_INIT) != 0});
}

void JsDevices::Drop(const std::string& path) {
    close(open_[path].fd);
    open_.erase(path);
    watcher_.Forget(path);
}

}  // namespace

JoystickScan SystemJoysticks() {
    return JoystickScan{"/dev/input"};
}

void WatchJoysticks(ButtonWatcher& watcher, const JoystickScan& scan, std::stop_token stop) {
    const StopPipe wake(stop);
    JsDevices devices(watcher, scan);
    while (!stop.stop_requested()) {
        devices.OpenNew();
        devices.ReadUntil(Clock::now() + scan.rescanEvery, wake, stop);
    }
}

}  // namespace lumeridan
