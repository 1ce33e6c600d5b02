#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/outputs/AnnouncementOutput.h"

namespace lumeridan::win32 {

// The subtitle window: topmost, layered (semi-transparent) and click-through, so it can float
// over a simulator in windowed or borderless mode without taking its clicks. Each line stays up
// for its display time (0: until the next one). While the pilot places it, it takes the mouse
// and is dragged like a caption.
class OverlayWindow final : public AnnouncementOutput {
  public:
    using Post = std::function<void(std::function<void()> task)>;

    // post runs a task on the thread that created the window (the dialog's).
    explicit OverlayWindow(Post post) : post_(std::move(post)) {}
    ~OverlayWindow() override;
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;

    // Dialog thread, before the first line.
    void Create(HWND owner);
    HWND Window() const { return window_; }

    void Announce(const Announcement& announcement) override;
    // Dialog thread. An empty line hides the window unless it is being placed.
    void ShowLine(const std::wstring& line, int displaySec);
    const std::wstring& Line() const { return line_; }
    void SetPlacing(bool placing);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc) const;
    void UpdateVisibility() const;

    Post post_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring line_;
    bool placing_ = false;
};

}  // namespace lumeridan::win32
