#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/FlightSample.h"
#include "protocol/fsuipc/ModuleOffsets.h"

namespace lumeridan {

// How the stand-in module behaves.
struct ModuleSettings {
    std::wstring className = L"FS98MAIN";  // or L"UIPCMAIN"
    bool versionAccepted = true;           // false: leaves the version words at zero
    LRESULT answer = 1;                    // the answer to each request message
    FlightSample position;                 // what the position offsets hold
};

// The module's side of the inter-process protocol over real Win32 objects: a hidden top-level
// window of the simulator's class that answers the registered message "FsasmLib:IPC" by finding
// the request block through the global atom, opening the named mapping and serving its records.
class ModuleWindow {
  public:
    explicit ModuleWindow(ModuleSettings settings);
    ~ModuleWindow();
    ModuleWindow(const ModuleWindow&) = delete;
    ModuleWindow& operator=(const ModuleWindow&) = delete;

    // Creates the window; false when the class or the window could not be made.
    bool Create(HINSTANCE instance);
    HWND Window() const { return window_; }

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ServeRequest(ATOM atom);
    void PresentVersion();

    ModuleSettings settings_;
    ModuleOffsets offsets_;
    UINT requestMessage_ = 0;
    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace lumeridan
