#pragma once

#include <windows.h>

#include <memory>

#include "core/RadarSnapshot.h"

namespace lumeridan::win32 {

// The radar in the settings dialog: a child window that draws the newest snapshot of the core as
// large a square as it holds. It looks for a new snapshot a few times a second, on the dialog
// thread, so the worker never waits for it.
class RadarPanel {
  public:
    RadarPanel() = default;
    RadarPanel(const RadarPanel&) = delete;
    RadarPanel& operator=(const RadarPanel&) = delete;

    // Creates the panel as child id of parent.
    void Create(HWND parent, int id);
    HWND Window() const { return window_; }
    void Watch(const RadarFeed& feed);
    // Takes the newest snapshot now instead of at the next look.
    void Refresh();

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc) const;

    HWND window_ = nullptr;
    RadarWatch watch_;
};

}  // namespace lumeridan::win32
