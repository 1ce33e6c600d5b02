#pragma once

#include <chrono>
#include <filesystem>
#include <stop_token>

#include "app/joystick/ButtonWatcher.h"
#include "core/Sleeper.h"

namespace lumeridan {

// Where and how often the system's joysticks are looked for.
struct JoystickScan {
    // Linux: the folder of the js devices; tests give one of their own.
    std::filesystem::path directory;
    // Devices plugged in later, or again, are found within this time.
    std::chrono::milliseconds rescanEvery{2000};
    // Windows: the devices cannot be waited on, so their buttons are read this often.
    std::chrono::milliseconds readEvery{50};
    Sleeper* sleeper = &RealSleeper();
};

// The system's own: /dev/input on Linux.
JoystickScan SystemJoysticks();

// Tells watcher of every button of every joystick found, on the calling thread, until stop is
// requested. Devices that fail or vanish are forgotten and found again once they are back.
void WatchJoysticks(ButtonWatcher& watcher, const JoystickScan& scan, std::stop_token stop);

}  // namespace lumeridan
