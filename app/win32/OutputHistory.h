#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/outputs/AnnouncementOutput.h"

namespace lumeridan::win32 {

// The last notice, the last line announced and the session's history (time, line) in the
// settings dialog's list view, which the pilot can select and copy. As an output it takes lines
// on the worker's thread and hands them to the dialog thread.
class OutputHistory final : public AnnouncementOutput {
  public:
    using Post = std::function<void(std::function<void()> task)>;

    // post runs a task on the dialog thread.
    explicit OutputHistory(Post post) : post_(std::move(post)) {}

    // Dialog thread: the edit boxes for the last notice and the last line, and the list view
    // for the history.
    void Attach(HWND notice, HWND lastLine, HWND history);
    void Announce(const Announcement& announcement) override;
    // Any thread: a notice of an output (speech unavailable and the like, why the web page
    // cannot be served) whole on the notice line until the next one, and as a row of the
    // history; the last line stays the announcements'.
    void Notice(const std::string& text);
    // Dialog thread: a new "&Set!" may mean a new link, whose line the old one is not.
    void ClearLastLine() { SetWindowTextW(lastLine_, L""); }
    // Dialog thread: an announced line, and a row of the history alone.
    void AddLine(const std::wstring& time, const std::wstring& line);
    void AddRow(const std::wstring& time, const std::wstring& line);
    // The selected rows as "time<TAB>line" lines, for the clipboard.
    std::wstring SelectedText() const;
    // Puts the selected rows on the clipboard; owner is the window that owns it meanwhile.
    void CopySelection(HWND owner) const;

  private:
    std::wstring CellText(int row, int column) const;

    Post post_;
    HWND notice_ = nullptr;
    HWND lastLine_ = nullptr;
    HWND history_ = nullptr;
};

}  // namespace lumeridan::win32
