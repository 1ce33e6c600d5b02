#include "app/win32/LumeridanDlg.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/platform/win32/WideText.h"
#include "app/resources/ResourceIds.h"
#include "app/settings/WindowPlace.h"
#include "app/win32/AboutDlg.h"
#include "app/win32/ApplicationName.h"
#include "app/win32/DataFileDialog.h"
#include "app/win32/DialogFit.h"
#include "app/win32/ShortcutDialog.h"
#include "app/win32/StartWithSimulatorsOption.h"

namespace lumeridan::win32 {

namespace {

constexpr UINT_PTR kAnnounceTimerId = 1;
constexpr UINT kSystemCommandMask = 0xFFF0;
// The settings column, in dialog units: the template's width and height.
constexpr RECT kColumn{0, 0, 210, 441};
constexpr int kMargin = 7;
// The smallest radar worth drawing, beside the column.
constexpr int kSmallestRadar = 80;
// The history list gives up height first, down to a row or two, so that a small screen holds all.
constexpr int kSmallestHistory = 16;

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        auto& list = *reinterpret_cast<std::vector<std::pair<ScreenRect, bool>>*>(areas);
        const RECT& work = info.rcWork;
        list.push_back(
            {ScreenRect{work.left, work.top, work.right - work.left, work.bottom - work.top},
             (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

// The hot key control's modifier flags, and ours.
constexpr std::array<std::pair<BYTE, std::uint32_t>, 3> kHotKeyFlags{{
    {HOTKEYF_CONTROL, kShortcutCtrl},
    {HOTKEYF_ALT, kShortcutAlt},
    {HOTKEYF_SHIFT, kShortcutShift},
}};

HICON LoadAppIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_SHARED));
}

}  // namespace

CLumeridanDlg::CLumeridanDlg(HINSTANCE instance, SessionServices services, StatusChannel& status,
                             std::unique_ptr<SpeechService> voice, SettingsStore* kept)
    : instance_(instance),
      m_icon(LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME))),
      // The icon holds a drawing made for 16 pixels; the caption should not shrink the big one.
      smallIcon_(LoadAppIcon(instance, SM_CXSMICON, SM_CYSMICON)),
      controller_(*this, services, status),
      history_([this](std::function<void()> task) { PostToDialogThread(std::move(task)); }),
      overlay_([this](std::function<void()> task) { PostToDialogThread(std::move(task)); }),
      voice_(std::move(voice)),
      speech_(*voice_, [this](const std::string& note) { ShowNotice(note); }),
      flightLog_(DefaultFlightDirectory(), [this](const std::string& note) { ShowNotice(note); }),
      web_([&status] { return status.Text(); }, [this] { AskLater(); }),
      askShortcut_([this] { AskLater(); }),
      keeper_(kept, services.flags, outputs_),
      joystick_([this] { AskLater(); },
                [this](const AskButton&) { PostToDialogThread([this] { KeepAskButton(); }); }) {
    outputs_.Add(OutputTable::Row::Window, history_, true);
    outputs_.Add(OutputTable::Row::Speech, speech_, false);
    outputs_.Add(OutputTable::Row::Overlay, overlay_, false);
    outputs_.Add(OutputTable::Row::FlightLog, flightLog_, true);
    outputs_.Add(OutputTable::Row::Web, web_, true);
    controller_.SetStartSettings(keeper_.Kept().dialog);
    controller_.SetAcceptedListener([this](const DialogSettings& applied) {
        history_.ClearLastLine();
        keeper_.SetAccepted(applied);
        keeper_.Keep();
    });
    controller_.SetStatusListener([this](const LinkStatus& status) {
        flightLog_.OnLinkState(status.state);
        if (status.state == LinkState::Lost && closeWithSimulator_) {
            PostToDialogThread([this] { controller_.OnCancel(); });
        }
    });
    speech_.Start();
}

void CLumeridanDlg::ShowRadarOf(const RadarFeed& feed) {
    web_.SetRadar(&feed);
    if (window_ == nullptr) {
        radarFeed_ = &feed;
    } else {
        PostToDialogThread([this, &feed] { radar_.Watch(feed); });
    }
}

INT_PTR CLumeridanDlg::DoModal() {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_LUMERIDAN_DIALOG), nullptr, &DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CLumeridanDlg::DialogProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CLumeridanDlg*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return dialog->OnInitDialog(window);
    }
    auto* dialog = reinterpret_cast<CLumeridanDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    return dialog == nullptr ? FALSE : dialog->OnMessage(message, wParam, lParam);
}

INT_PTR CLumeridanDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & kSystemCommandMask) == IDM_ASK_SHORTCUT) {
                ChooseAskShortcut();
                return TRUE;
            }
            if ((wParam & kSystemCommandMask) != IDM_ABOUTBOX) {
                return FALSE;
            }
            OnSysCommand(static_cast<UINT>(wParam));
            return TRUE;
        case WM_PAINT:
            return OnPaint();
        case WM_QUERYDRAGICON:
            return reinterpret_cast<INT_PTR>(m_icon);
        case UWM_STATUS_CHANGED:
            tasks_.RunPending();
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_DESTROY:
            OnDestroy();
            return TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_SIZE:
            Layout();
            return TRUE;
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
            return TRUE;
        case WM_HOTKEY:
            askShortcut_.OnHotKey(wParam);
            return TRUE;
        default:
            static_cast<void>(lParam);
            return FALSE;
    }
}

BOOL CLumeridanDlg::OnInitDialog(HWND window) {
    window_ = window;
    tasks_.Attach(window);
    AddAboutItem();
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    FitTextsToFont(window_);
    history_.Attach(Item(static_cast<ControlId>(IDC_NOTICE)),
                    Item(static_cast<ControlId>(IDC_LAST_LINE)),
                    Item(static_cast<ControlId>(IDC_HISTORY)));
    overlay_.Create(window_);
    const SavedSettings kept = keeper_.Kept();
    if (kept.overlayPosition) {
        SetWindowPos(overlay_.Window(), nullptr, kept.overlayPosition->x, kept.overlayPosition->y,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const auto& [id, on] : {std::pair{IDC_OUTPUT_SIMULATOR, kept.outputs.simulatorText},
                                 std::pair{IDC_OUTPUT_SPEAK, kept.outputs.speak},
                                 std::pair{IDC_OUTPUT_OVERLAY, kept.outputs.overlay},
                                 std::pair{IDC_OUTPUT_FLIGHT_LOG, kept.outputs.flightLog}}) {
        SetChecked(static_cast<ControlId>(id), on);
        OnOutputSwitch(static_cast<WORD>(id));
    }
    SetControlText(static_cast<ControlId>(IDC_WEB_ADDRESS), kept.webAddress);
    SendMessageW(Item(static_cast<ControlId>(IDC_WEB_ADDRESS)), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(L"127.0.0.1:8474"));
    SetChecked(static_cast<ControlId>(IDC_OUTPUT_WEB_PAGE), kept.webPage);
    if (kept.webPage) {
        SwitchWebPage(true);
    }
    closeWithSimulator_ = kept.closeWithSimulator;
    SetChecked(static_cast<ControlId>(IDC_CLOSE_WITH_SIMULATOR), kept.closeWithSimulator);
    joystick_.Choose(kept.askButton);
    ShowAskButton();
    SetChecked(IDC_ASK_WITH_IDENT, kept.askWithIdent);
    keeper_.SetAskWithIdent(kept.askWithIdent);
    ShowStartWithSimulators();
    askShortcut_.Attach(window_);
    HoldAskShortcut(kept.askShortcut);
    radar_.Create(window_, IDC_RADAR);
    if (radarFeed_ != nullptr) {
        radar_.Watch(*radarFeed_);
    }
    PlaceOnScreen();
    controller_.OnInitDialog();
    // Ticking a radio button makes it a tab stop, so the dialog manager's own choice would now be
    // the link button; the scan range box is where typing starts.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SCAN_RANGE)), TRUE);
    return FALSE;
}

void CLumeridanDlg::AddAboutItem() {
    wchar_t text[128] = L"";
    if (LoadStringW(instance_, IDS_ABOUTBOX, text, static_cast<int>(std::size(text))) <= 0) {
        return;
    }
    HMENU menu = GetSystemMenu(window_, FALSE);
    if (menu != nullptr) {
        // The settings column has no room left for a row of keys: they are chosen from here.
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ASK_SHORTCUT, L"Say it now &keys...");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text);
    }
}

void CLumeridanDlg::OnSysCommand(UINT) {
    CAboutDlg(instance_).DoModal(window_);
}

bool CLumeridanDlg::OnPaint() {
    if (!IsIconic(window_)) {
        return false;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(window_, &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_icon);
    EndPaint(window_, &paint);
    return true;
}

void CLumeridanDlg::OnCommand(WORD id, WORD notification) {
    switch (id) {
        case IDOK:
            controller_.OnOk();
            break;
        case IDCANCEL:
            controller_.OnCancel();
            break;
        case IDC_SET:
            if (notification == BN_CLICKED) {
                controller_.OnSetClicked();
            }
            break;
        case IDC_ASK:
            if (notification == BN_CLICKED) {
                controller_.OnAsk();
            }
            break;
        case IDC_OUTPUT_SIMULATOR:
        case IDC_OUTPUT_SPEAK:
        case IDC_OUTPUT_OVERLAY:
        case IDC_OVERLAY_PLACE:
        case IDC_OUTPUT_FLIGHT_LOG:
            if (notification == BN_CLICKED) {
                OnOutputSwitch(id);
            }
            break;
        case IDC_OUTPUT_WEB_PAGE:
            if (notification == BN_CLICKED) {
                SwitchWebPage(IsChecked(static_cast<ControlId>(id)));
            }
            break;
        case IDC_OPEN_FLIGHTS:
            if (notification == BN_CLICKED) {
                OnOpenFlights();
            }
            break;
        case IDC_START_WITH_SIMULATORS:
            if (notification == BN_CLICKED) {
                OnStartWithSimulators();
            }
            break;
        case IDC_ASK_WITH_IDENT:
            if (notification == BN_CLICKED) {
                keeper_.SetAskWithIdent(IsChecked(IDC_ASK_WITH_IDENT));
            }
            break;
        case IDC_CLOSE_WITH_SIMULATOR:
            if (notification == BN_CLICKED) {
                closeWithSimulator_ = IsChecked(static_cast<ControlId>(id));
                keeper_.SetCloseWithSimulator(closeWithSimulator_);
            }
            break;
        case IDC_ASK_BUTTON_LEARN:
            if (notification == BN_CLICKED) {
                joystick_.ToggleLearning();
                ShowAskButton();
            }
            break;
        case IDC_ASK_BUTTON_CLEAR:
            if (notification == BN_CLICKED) {
                joystick_.Choose(std::nullopt);
                KeepAskButton();
            }
            break;
        default:
            break;
    }
}

void CLumeridanDlg::ShowAskButton() {
    SetControlText(static_cast<ControlId>(IDC_ASK_BUTTON_NAME), joystick_.Label());
    SetControlText(static_cast<ControlId>(IDC_ASK_BUTTON_LEARN), joystick_.LearnCaption());
}

void CLumeridanDlg::KeepAskButton() {
    keeper_.SetAskButton(joystick_.Chosen());
    ShowAskButton();
}

void CLumeridanDlg::OnOutputSwitch(WORD id) {
    const bool on = IsChecked(static_cast<ControlId>(id));
    switch (id) {
        case IDC_OUTPUT_SIMULATOR:
            keeper_.Switch(OutputSwitch::SimulatorText, on);
            break;
        case IDC_OUTPUT_SPEAK:
            keeper_.Switch(OutputSwitch::Speak, on);
            break;
        case IDC_OUTPUT_OVERLAY:
            keeper_.Switch(OutputSwitch::Overlay, on);
            if (!on) {
                overlay_.ShowLine({}, 0);
            }
            break;
        case IDC_OUTPUT_FLIGHT_LOG:
            keeper_.Switch(OutputSwitch::FlightLog, on);
            break;
        default:
            overlay_.SetPlacing(on);
            if (!on) {
                // Placing is over: that is where the pilot wants the subtitles from now on.
                RECT place{};
                GetWindowRect(overlay_.Window(), &place);
                keeper_.SetOverlayPosition(ScreenPoint{place.left, place.top});
            }
            break;
    }
}

void CLumeridanDlg::SwitchWebPage(bool on) {
    const auto link = static_cast<ControlId>(IDC_WEB_LINK);
    HWND address = Item(static_cast<ControlId>(IDC_WEB_ADDRESS));
    const std::string typed = ControlText(static_cast<ControlId>(IDC_WEB_ADDRESS));
    if (!on) {
        web_.Stop();
        SetControlText(link, {});
        EnableWindow(address, TRUE);
        keeper_.SetWebPage(false, typed);
        return;
    }
    const WebPageSwitch::Outcome outcome = web_.Serve(typed);
    // The reason is longer than the room beside the box: the notice line shows it whole.
    ShowNotice(outcome.Notice());
    SetControlText(link, outcome.UrlLine());
    if (outcome.urls.empty()) {
        SetChecked(static_cast<ControlId>(IDC_OUTPUT_WEB_PAGE), false);
        keeper_.SetWebPage(false, typed);
        return;
    }
    EnableWindow(address, FALSE);
    keeper_.SetWebPage(true, typed);
}

void CLumeridanDlg::ShowStartWithSimulators() {
    simulators_ = FoundSimulators(SimulatorLaunchFiles());
    std::string names;
    for (const SimulatorLaunchFile& simulator : simulators_) {
        names += (names.empty() ? "" : ", ") + simulator.shortName;
    }
    const auto box = static_cast<ControlId>(IDC_START_WITH_SIMULATORS);
    simulatorNames_ = WidenUtf8(names.empty() ? "No simulator found" : "Found: " + names);
    AddToolTip(Item(box), simulatorNames_);
    EnableWindow(Item(box), !simulators_.empty());
    SetChecked(box, StartsWithEverySimulator(simulators_, ThisProgram()));
}

// The row has no room for the list of simulators: it shows where the pointer rests on the box.
void CLumeridanDlg::AddToolTip(HWND control, std::wstring& text) {
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               instance_, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CLumeridanDlg::OnStartWithSimulators() {
    const auto box = static_cast<ControlId>(IDC_START_WITH_SIMULATORS);
    const StartWithSimulatorsReport report = StartWithSimulators(
        IsChecked(box) ? StartWithSimulatorsAction::Add : StartWithSimulatorsAction::Remove,
        simulators_, ThisProgram());
    for (const std::string& line : report.lines) {
        ShowNotice(line);
    }
    SetChecked(box, StartsWithEverySimulator(simulators_, ThisProgram()));
}

// Ctrl+C on the history copies the selected rows.
void CLumeridanDlg::OnOpenFlights() {
    // The folder is made with the first flight; the pilot may look before that.
    const std::filesystem::path flights = DefaultFlightDirectory();
    if (flights.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(flights, ignored);
    ShellExecuteW(window_, L"open", flights.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CLumeridanDlg::AskLater() {
    PostToDialogThread([this] { controller_.OnAsk(); });
}

void CLumeridanDlg::ChooseAskShortcut() {
    const std::optional<Shortcut>& kept = keeper_.Kept().askShortcut;
    BYTE flags = 0;
    for (const auto& [flag, modifier] : kHotKeyFlags) {
        if (kept && (kept->modifiers & modifier) != 0) {
            flags |= flag;
        }
    }
    // The box has no place for the Windows key: a kept Meta shows without it, and is held with
    // it until other keys are chosen.
    const std::optional<WORD> value = ChooseHotKey(
        instance_, window_, MAKEWORD(kept ? static_cast<BYTE>(kept->key->windowsKey) : 0, flags));
    if (!value) {
        return;
    }
    if (LOBYTE(*value) == 0) {
        HoldAskShortcut(std::nullopt);
        return;
    }
    Shortcut pressed{0, KeyOfWindowsKey(LOBYTE(*value))};
    for (const auto& [flag, modifier] : kHotKeyFlags) {
        if ((HIBYTE(*value) & flag) != 0) {
            pressed.modifiers |= modifier;
        }
    }
    const std::optional<Shortcut> chosen = UsableShortcut(pressed);
    if (!chosen) {
        // What was held before stays held.
        ShowNotice(ShortcutRefusedNotice(pressed.key ? ShortcutText(pressed) : "That key"));
        return;
    }
    HoldAskShortcut(chosen);
}

void CLumeridanDlg::HoldAskShortcut(const std::optional<Shortcut>& chosen) {
    const ShortcutHold hold = askShortcut_.Hold(chosen);
    // The pilot's choice is kept even while another program holds it: that one may be gone by
    // the next start.
    keeper_.SetAskShortcut(chosen);
    const std::string notice = ShortcutHoldNotice(hold, chosen, "Windows");
    if (!notice.empty()) {
        ShowNotice(notice);
    }
}

bool CLumeridanDlg::OnNotify(const NMHDR& header) {
    if (header.idFrom != IDC_HISTORY || header.code != LVN_KEYDOWN) {
        return false;
    }
    const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
    if (key.wVKey == 'C' && GetKeyState(VK_CONTROL) < 0) {
        history_.CopySelection(window_);
    }
    return true;
}

SIZE CLumeridanDlg::ColumnSize() const {
    RECT column = kColumn;
    MapDialogRect(window_, &column);
    return SIZE{column.right, column.bottom};
}

void CLumeridanDlg::OnGetMinMaxInfo(MINMAXINFO& limits) const {
    if (window_ == nullptr) {
        return;  // asked while the window is still being made
    }
    RECT smallest{0, 0, kSmallestRadar, kSmallestHistory + kMargin};
    MapDialogRect(window_, &smallest);
    RECT history{};
    GetWindowRect(Item(static_cast<ControlId>(IDC_HISTORY)), &history);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&history), 2);
    const SIZE column = ColumnSize();
    RECT frame{0, 0, column.cx + smallest.right,
               std::min(column.cy, history.top + smallest.bottom)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    limits.ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
}

void CLumeridanDlg::PlaceOnScreen() {
    RECT margin{0, 0, kMargin, kMargin};
    MapDialogRect(window_, &margin);
    const SIZE column = ColumnSize();
    RECT frame{0, 0, column.cx + column.cy - 2 * margin.bottom, column.cy};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    const ScreenRect natural{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    std::vector<std::pair<ScreenRect, bool>> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&monitors));
    std::vector<ScreenRect> areas;
    std::size_t primary = 0;
    for (const auto& [area, isPrimary] : monitors) {
        if (isPrimary) {
            primary = areas.size();
        }
        areas.push_back(area);
    }
    const ScreenRect place = PlaceWindow(keeper_.Kept().dialogPlace, natural, areas, primary);
    SetWindowPos(window_, nullptr, place.x, place.y, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
}

void CLumeridanDlg::Layout() {
    if (radar_.Window() == nullptr) {
        return;
    }
    RECT margin{0, 0, kMargin, kMargin};
    MapDialogRect(window_, &margin);
    RECT client;
    GetClientRect(window_, &client);
    const int left = ColumnSize().cx;
    MoveWindow(radar_.Window(), left, margin.bottom,
               std::max(0L, client.right - left - margin.right),
               std::max(0L, client.bottom - 2 * margin.bottom), TRUE);
    // The history reaches down to the window's bottom margin, however tall the window is.
    HWND history = Item(static_cast<ControlId>(IDC_HISTORY));
    RECT place{};
    GetWindowRect(history, &place);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&place), 2);
    MoveWindow(history, place.left, place.top, place.right - place.left,
               std::max(1L, client.bottom - margin.bottom - place.top), TRUE);
}

void CLumeridanDlg::OnDestroy() {
    RECT place{};
    if (!IsIconic(window_) && !IsZoomed(window_) && GetWindowRect(window_, &place)) {
        keeper_.SetDialogPlace(
            ScreenRect{place.left, place.top, place.right - place.left, place.bottom - place.top});
    }
    // The switches, the web page and the places as the pilot left them, whether or not "Set!"
    // was pressed.
    keeper_.SetWebPage(IsChecked(static_cast<ControlId>(IDC_OUTPUT_WEB_PAGE)),
                       ControlText(static_cast<ControlId>(IDC_WEB_ADDRESS)));
    keeper_.Keep();
    askShortcut_.Hold(std::nullopt);
    // Status notices that arrive while the workers end have no window left to go to.
    tasks_.Detach();
    controller_.OnDestroy();
}

void CALLBACK CLumeridanDlg::OnAnnounceTimer(HWND window, UINT, UINT_PTR, DWORD) {
    auto* dialog = reinterpret_cast<CLumeridanDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog != nullptr) {
        dialog->controller_.OnAnnounceTimer();
    }
}

std::string CLumeridanDlg::ControlText(ControlId id) const {
    HWND item = Item(id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    const int length = GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return NarrowToUtf8(text);
}

void CLumeridanDlg::SetControlText(ControlId id, const std::string& text) {
    SetWindowTextW(Item(id), WidenUtf8(text).c_str());
}

bool CLumeridanDlg::IsChecked(ControlId id) const {
    return SendMessageW(Item(id), BM_GETCHECK, 0, 0) != BST_UNCHECKED;
}

void CLumeridanDlg::SetChecked(ControlId id, bool checked) {
    SendMessageW(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CLumeridanDlg::SetListEntries(ControlId id, const std::vector<std::string>& entries) {
    HWND list = Item(id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidenUtf8(entry).c_str()));
    }
}

std::int32_t CLumeridanDlg::ChosenEntry(ControlId id) const {
    const LRESULT index = SendMessageW(Item(id), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<std::int32_t>(index);
}

void CLumeridanDlg::ChooseEntry(ControlId id, std::int32_t index) {
    SendMessageW(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Controls the template does not have (the FlightGear link's button) are left alone.
void CLumeridanDlg::ShowControl(ControlId id, bool shown) {
    HWND item = Item(id);
    if (item != nullptr) {
        ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
        EnableWindow(item, shown);
    }
}

void CLumeridanDlg::EnableControl(ControlId id, bool enabled) {
    EnableWindow(Item(id), enabled);
}

void CLumeridanDlg::ShowValidationMessage(const std::string& message) {
    MessageBoxW(window_, WidenUtf8(message).c_str(), kApplicationName, MB_OK | MB_ICONEXCLAMATION);
}

void CLumeridanDlg::FocusAndSelectAll(ControlId id) {
    HWND item = Item(id);
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    SendMessageW(item, EM_SETSEL, 0, -1);
    RestoreDefaultButton();
}

// "&Set!" took the default frame when it was pressed; with the focus in a box, Enter means OK
// again, and the frame must say so.
void CLumeridanDlg::RestoreDefaultButton() {
    SendMessageW(window_, DM_SETDEFID, IDOK, 0);
    SendMessageW(Item(IDC_SET), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

std::int32_t CLumeridanDlg::StartAnnounceTimer(std::int32_t intervalMs) {
    return static_cast<std::int32_t>(
        SetTimer(window_, kAnnounceTimerId, static_cast<UINT>(intervalMs), &OnAnnounceTimer));
}

void CLumeridanDlg::StopAnnounceTimer(std::int32_t timerId) {
    KillTimer(window_, static_cast<UINT_PTR>(timerId));
}

void CLumeridanDlg::EndDialog(DialogResult result) {
    ::EndDialog(window_, static_cast<INT_PTR>(result));
}

std::optional<std::string> CLumeridanDlg::AskForDataFile(const std::string&) {
    return AskForDataFileWithDialog(window_);
}

void CLumeridanDlg::PostToDialogThread(std::function<void()> task) {
    tasks_.Post(std::move(task));
}

}  // namespace lumeridan::win32
