#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "app/joystick/JoystickDevices.h"
#include "app/platform/win32/WideText.h"

namespace lumeridan {

namespace {

constexpr std::uint32_t kButtons = 32;  // the bits of one reading

// One joystick found, by its number, with the buttons down at the last reading.
struct FoundJoystick {
    std::string name;
    DWORD buttons = 0;
};

std::optional<DWORD> ReadButtons(UINT id) {
    JOYINFOEX info{};
    info.dwSize = sizeof(info);
    info.dwFlags = JOY_RETURNBUTTONS;
    if (joyGetPosEx(id, &info) != JOYERR_NOERROR) {
        return std::nullopt;
    }
    return info.dwButtons;
}

std::string JoystickName(UINT id) {
    JOYCAPSW caps{};
    if (joyGetDevCapsW(id, &caps, sizeof(caps)) != JOYERR_NOERROR || caps.szPname[0] == L'\0') {
        return "Joystick " + std::to_string(id + 1);
    }
    return NarrowToUtf8(caps.szPname);
}

// The system's joysticks are read, not waited on: those found every few tens of milliseconds,
// the numbers without one only every couple of seconds (reading an empty number can take the
// system a while).
class WinmmJoysticks {
  public:
    explicit WinmmJoysticks(ButtonWatcher& watcher) : watcher_(watcher) {}

    void FindNew();
    void ReadFound();

  private:
    void Tell(UINT id, const FoundJoystick& joystick, DWORD changed, bool initial);

    ButtonWatcher& watcher_;
    std::map<UINT, FoundJoystick> found_;
};

void WinmmJoysticks::FindNew() {
    const UINT count = joyGetNumDevs();
    for (UINT id = 0; id < count; ++id) {
        if (found_.contains(id)) {
            continue;
        }
        if (const std::optional<DWORD> buttons = ReadButtons(id)) {
            const FoundJoystick& joystick = found_[id] = FoundJoystick{JoystickName(id), *buttons};
            Tell(id, joystick, ~DWORD{0}, true);
        }
    }
}

void WinmmJoysticks::ReadFound() {
    for (auto it = found_.begin(); it != found_.end();) {
        const std::optional<DWORD> buttons = ReadButtons(it->first);
        if (!buttons) {
            watcher_.Forget(std::to_string(it->first));
            it = found_.erase(it);
            continue;
        }
        const DWORD changed = it->second.buttons ^ *buttons;
        it->second.buttons = *buttons;
        Tell(it->first, it->second, changed, false);
        ++it;
    }
}

void WinmmJoysticks::Tell(UINT id, const FoundJoystick& joystick, DWORD changed, bool initial) {
    for (std::uint32_t number = 0; number < kButtons; ++number) {
        const DWORD bit = DWORD{1} << number;
        if ((changed & bit) != 0) {
            watcher_.Report(ButtonReport{std::to_string(id), joystick.name, number,
                                         (joystick.buttons & bit) != 0, initial});
        }
    }
}

}  // namespace

JoystickScan SystemJoysticks() {
    return JoystickScan{};
}

void WatchJoysticks(ButtonWatcher& watcher, const JoystickScan& scan, std::stop_token stop) {
    WinmmJoysticks joysticks(watcher);
    const auto readsPerScan = std::max<std::int64_t>(1, scan.rescanEvery / scan.readEvery);
    for (std::int64_t read = 0; !stop.stop_requested(); ++read) {
        if (read % readsPerScan == 0) {
            joysticks.FindNew();
        }
        joysticks.ReadFound();
        scan.sleeper->SleepUnlessStopped(scan.readEvery, stop);
    }
}

}  // namespace lumeridan
