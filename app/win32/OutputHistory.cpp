#include "app/win32/OutputHistory.h"

#include <commctrl.h>

#include <cstring>

#include "app/platform/win32/WideText.h"

namespace lumeridan::win32 {

namespace {

// Room around a cell's text: the list view's own padding on either side.
constexpr int kCellPadding = 16;

void AddColumn(HWND list, int index, const wchar_t* title, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(title);
    column.cx = width;
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

std::wstring LocalTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[16] = L"";
    swprintf(text, std::size(text), L"%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    return text;
}

}  // namespace

void OutputHistory::Attach(HWND notice, HWND lastLine, HWND history) {
    notice_ = notice;
    lastLine_ = lastLine;
    history_ = history;
    SendMessageW(history_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                 LVS_EX_FULLROWSELECT);
    RECT client;
    GetClientRect(history_, &client);
    const int timeWidth = static_cast<int>(SendMessageW(history_, LVM_GETSTRINGWIDTHW, 0,
                                                        reinterpret_cast<LPARAM>(L"00:00:00"))) +
                          kCellPadding;
    AddColumn(history_, 0, L"Time", timeWidth);
    AddColumn(history_, 1, L"Line", client.right - timeWidth - GetSystemMetrics(SM_CXVSCROLL));
}

void OutputHistory::Announce(const Announcement& announcement) {
    post_([this, time = LocalTimeNow(), line = WidenUtf8(announcement.text)] {
        AddLine(time, line);
    });
}

void OutputHistory::Notice(const std::string& text) {
    post_([this, time = LocalTimeNow(), line = WidenUtf8(text)] {
        SetWindowTextW(notice_, line.c_str());
        AddRow(time, line);
    });
}

void OutputHistory::AddLine(const std::wstring& time, const std::wstring& line) {
    SetWindowTextW(lastLine_, line.c_str());
    AddRow(time, line);
}

void OutputHistory::AddRow(const std::wstring& time, const std::wstring& line) {
    const int row = static_cast<int>(SendMessageW(history_, LVM_GETITEMCOUNT, 0, 0));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(time.c_str());
    const int added = static_cast<int>(
        SendMessageW(history_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(line.c_str());
    SendMessageW(history_, LVM_SETITEMTEXTW, static_cast<WPARAM>(added),
                 reinterpret_cast<LPARAM>(&item));
    SendMessageW(history_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(added), FALSE);
}

std::wstring OutputHistory::CellText(int row, int column) const {
    wchar_t text[512] = L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(history_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring OutputHistory::SelectedText() const {
    std::wstring text;
    int row = -1;
    while ((row = static_cast<int>(SendMessageW(history_, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                                LVNI_SELECTED))) >= 0) {
        text += CellText(row, 0) + L'\t' + CellText(row, 1) + L"\r\n";
    }
    return text;
}

void OutputHistory::CopySelection(HWND owner) const {
    const std::wstring text = SelectedText();
    if (text.empty() || !OpenClipboard(owner)) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

}  // namespace lumeridan::win32
