// The native settings dialog, driven through window messages on its own thread under a real
// window system (Wine with Xvfb in the cross build).
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: commctrl.h builds on its types.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/controller/DialogControls.h"
#include "app/controller/DialogThreadPrompt.h"
#include "app/platform/win32/WideText.h"
#include "app/radar/RadarGeometry.h"
#include "app/resources/ResourceIds.h"
#include "app/web/WebPage.h"
#include "app/win32/SettingsFile.h"
#include "tests/app/controller/TypedNumbers.h"
#include "tests/app/win32/DialogDriver.h"
#include "tests/support/TempDirectory.h"

namespace lumeridan::win32 {

using namespace std::chrono_literals;

namespace {

// One control of template 102, in template order.
struct TemplateControl {
    int id;  // -1 for the unnamed statics and group boxes
    const wchar_t* className;
    const wchar_t* text;
    RECT dialogUnits;  // left, top, width, height
    DWORD styleBits;   // bits that must be set
};

constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Edit controls draw their border themselves and take WS_BORDER out of their window style.
constexpr DWORD kNumber = ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
// A drop-down list hands WS_VSCROLL on to its list and leaves it out of its own style.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP;

const std::vector<TemplateControl> kTemplate = {
    {1001, L"Button", L"FSX (Sim&Connect)", {20, 20, 73, 10}, kRadio | WS_GROUP},
    {1002, L"Button", L"FS2004/FSX (FS&UIPC)", {114, 20, 87, 10}, kRadio},
    {1022, L"Button", L"&FlightGear", {20, 32, 50, 10}, kRadio},
    {1023, L"Button", L"&X-Plane", {114, 32, 50, 10}, kRadio},
    {1003, L"Edit", L"100", {98, 65, 37, 14}, kNumber},
    {1020, L"Button", L"Front Only", {98, 82, 43, 10}, kRadio | WS_GROUP},
    {1021, L"Button", L"Front && Back", {145, 82, 50, 10}, kRadio},
    {1004, L"Edit", L"10000", {98, 98, 37, 14}, kNumber},
    {1006, L"Edit", L"10", {98, 118, 27, 14}, kNumber},
    {1005, L"Edit", L"120", {139, 118, 27, 14}, kNumber},
    {1024, L"Edit", L"0", {98, 136, 27, 14}, kNumber},
    {1015, L"Button", L"Largest", {19, 189, 39, 10}, kCheck},
    {1014, L"Button", L"Nearest", {19, 202, 40, 10}, kCheck},
    {1019, L"Button", L"Highest", {87, 189, 39, 10}, kCheck},
    {1018, L"Button", L"Nearest", {87, 202, 40, 10}, kCheck},
    {1017, L"Button", L"Greatest", {155, 189, 42, 10}, kCheck},
    {1016, L"Button", L"Nearest", {155, 202, 40, 10}, kCheck},
    {1013, L"Button", L"&Set!", {7, 227, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    {1025, L"Button", L"Say it &now", {60, 227, 46, 14}, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
    {1000,
     L"Edit",
     L"",
     {109, 227, 94, 14},
     ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP},
    {-1, L"Static", L"Scan Range", {18, 68, 54, 8}, kLabel},
    {-1, L"Static", L"Suppress below", {18, 101, 54, 8}, kLabel},
    {-1, L"Static", L"NM", {142, 68, 12, 8}, kLabel},
    {-1, L"Static", L"feet", {142, 101, 12, 8}, kLabel},
    {-1, L"Static", L"Display Time / Period", {18, 121, 78, 8}, kLabel},
    {-1, L"Static", L"sec", {171, 121, 12, 8}, kLabel},
    {-1, L"Static", L"Skip repeats for", {18, 139, 78, 8}, kLabel},
    {-1, L"Static", L"min", {130, 139, 12, 8}, kLabel},
    {-1, L"Button", L"POI Data", {7, 165, 196, 54}, BS_GROUPBOX},
    {-1, L"Static", L"City", {19, 178, 12, 8}, kLabel},
    {-1, L"Static", L"Mountain", {87, 178, 28, 8}, kLabel},
    {-1, L"Static", L"Others", {155, 178, 21, 8}, kLabel},
    {-1, L"Button", L"FS Connection", {7, 7, 196, 42}, BS_GROUPBOX},
    {-1, L"Button", L"Settings", {7, 54, 196, 106}, BS_GROUPBOX},
    {-1, L"Static", L"  /", {128, 120, 8, 8}, kLabel},
    {IDC_NOTICE, L"Edit", L"", {7, 243, 196, 20}, ES_MULTILINE | ES_READONLY | WS_TABSTOP},
    {-1, L"Button", L"Output", {7, 263, 196, 93}, BS_GROUPBOX},
    {IDC_OUTPUT_SIMULATOR, L"Button", L"In the simulator", {15, 274, 66, 10}, kCheck},
    {IDC_OUTPUT_SPEAK, L"Button", L"Speak", {85, 274, 34, 10}, kCheck},
    {IDC_OUTPUT_OVERLAY, L"Button", L"Overlay", {121, 274, 40, 10}, kCheck},
    {IDC_OVERLAY_PLACE, L"Button", L"Place", {163, 272, 34, 12}, kCheck | BS_PUSHLIKE},
    {IDC_OUTPUT_FLIGHT_LOG, L"Button", L"Keep a flight log", {15, 286, 70, 10}, kCheck},
    {IDC_OPEN_FLIGHTS,
     L"Button",
     L"Open flights folder",
     {121, 284, 76, 12},
     BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_OUTPUT_WEB_PAGE, L"Button", L"Web page", {15, 298, 44, 10}, kCheck},
    {IDC_WEB_ADDRESS, L"Edit", L"", {61, 296, 54, 12}, ES_AUTOHSCROLL | WS_TABSTOP},
    {IDC_WEB_LINK, L"Edit", L"", {119, 298, 80, 10}, ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP},
    {-1, L"Static", L"Language / Units", {15, 310, 60, 8}, kLabel},
    {1040, L"ComboBox", L"English", {77, 308, 56, 90}, kList},
    {1041, L"ComboBox", L"NM", {137, 308, 28, 50}, kList},
    {1042, L"ComboBox", L"m", {169, 308, 28, 50}, kList},
    {IDC_START_WITH_SIMULATORS, L"Button", L"Start with simulator", {15, 322, 80, 10}, kCheck},
    {IDC_CLOSE_WITH_SIMULATOR, L"Button", L"Close with the simulator", {99, 322, 98, 10}, kCheck},
    {IDC_ASK_WITH_IDENT,
     L"Button",
     L"Ask with the transponder's IDENT",
     {15, 332, 182, 10},
     kCheck},
    {-1, L"Static", L"Ask button", {15, 344, 38, 8}, kLabel},
    {IDC_ASK_BUTTON_NAME, L"Static", L"None", {55, 344, 88, 8}, SS_LEFT | SS_NOPREFIX},
    {IDC_ASK_BUTTON_LEARN, L"Button", L"Learn", {145, 342, 26, 12}, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_ASK_BUTTON_CLEAR, L"Button", L"Clear", {173, 342, 24, 12}, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_LAST_LINE, L"Edit", L"", {7, 357, 196, 10}, ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP},
    {IDC_HISTORY, L"SysListView32", L"", {7, 368, 196, 66}, LVS_REPORT | LVS_SHOWSELALWAYS},
};

std::wstring WindowText(HWND window) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

// The control's rectangle in the dialog's client coordinates, and the template's, in pixels.
RECT ClientRect(HWND dialog, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The dialog manager converts the position and the size each on its own.
RECT TemplateRect(HWND dialog, const RECT& units) {
    RECT pixels = units;
    MapDialogRect(dialog, &pixels);
    return RECT{pixels.left, pixels.top, pixels.left + pixels.right, pixels.top + pixels.bottom};
}

// The text as drawn, without the "&" that only underlines the next letter.
std::wstring WithoutPrefixes(const std::wstring& text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// Every label, check box and radio button of window holds its whole text in the font it uses.
void ExpectTextsFit(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = L"";
        GetClassNameW(child, className, 32);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        const bool label = _wcsicmp(className, L"Static") == 0 && (style & SS_TYPEMASK) <= SS_RIGHT;
        const LONG_PTR buttonType = style & BS_TYPEMASK;
        const bool checkMark = _wcsicmp(className, L"Button") == 0 && (style & BS_PUSHLIKE) == 0 &&
                               (buttonType == BS_AUTOCHECKBOX || buttonType == BS_AUTORADIOBUTTON);
        if (!label && !checkMark) {
            continue;
        }
        const std::wstring text =
            (style & SS_NOPREFIX) && label ? WindowText(child) : WithoutPrefixes(WindowText(child));
        HDC dc = GetDC(child);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        RECT client;
        GetClientRect(child, &client);
        const int room = checkMark ? client.right - GetSystemMetrics(SM_CXMENUCHECK) : client.right;
        EXPECT_LE(extent.cx, room) << "cut: " << NarrowToUtf8(text);
    }
}

class LumeridanDlgTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(driver.Window(), nullptr); }

    // Waits for the message box the dialog shows, checks its text and dismisses it.
    void ExpectMessage(const std::wstring& text) {
        HWND box = DialogDriver::WaitForDialog(L"Lumeridan");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), text);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }

    DialogDriver driver;
};

TEST_F(LumeridanDlgTest, TheWindowFollowsTheTemplateControlByControl) {
    HWND dialog = driver.Window();
    EXPECT_EQ(WindowText(dialog), L"Lumeridan V1.0");
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    for (const DWORD bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX}) {
        EXPECT_EQ(style & bit, static_cast<LONG_PTR>(bit));
    }
    EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    HWND control = GetWindow(dialog, GW_CHILD);
    for (const TemplateControl& expected : kTemplate) {
        ASSERT_NE(control, nullptr) << "missing control after the previous one";
        SCOPED_TRACE(expected.text == nullptr ? L"(bottom line)" : expected.text);
        wchar_t className[64] = L"";
        GetClassNameW(control, className, 64);
        EXPECT_EQ(_wcsicmp(className, expected.className), 0) << className;
        EXPECT_EQ(static_cast<int>(static_cast<short>(GetDlgCtrlID(control))), expected.id);
        if (expected.text != nullptr) {
            EXPECT_EQ(WindowText(control), expected.text);
        }
        const DWORD controlStyle = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
        EXPECT_EQ(controlStyle & expected.styleBits, expected.styleBits);
        const RECT actual = ClientRect(dialog, control);
        const RECT wanted = TemplateRect(dialog, expected.dialogUnits);
        EXPECT_EQ(actual.left, wanted.left);
        EXPECT_EQ(actual.top, wanted.top);
        // A text that the font in use makes longer widens its control.
        EXPECT_GE(actual.right, wanted.right);
        // The history and the radar give up room on a small screen; a drop-down list's template
        // height is that of its open list.
        if (expected.id != IDC_HISTORY && expected.id != IDC_RADAR && expected.styleBits != kList) {
            EXPECT_EQ(actual.bottom, wanted.bottom);
        }
        control = GetWindow(control, GW_HWNDNEXT);
    }
    ASSERT_NE(control, nullptr) << "the radar is missing";
    EXPECT_EQ(GetDlgCtrlID(control), IDC_RADAR);
    EXPECT_EQ(GetWindow(control, GW_HWNDNEXT), nullptr) << "more controls than expected";
}

TEST_F(LumeridanDlgTest, AFreshDialogShowsTheDefaultsAndFocusesTheScanRange) {
    EXPECT_FALSE(driver.Checked(IDC_LINK_SIMCONNECT));
    EXPECT_TRUE(driver.Checked(IDC_LINK_FSUIPC));
    EXPECT_TRUE(driver.Checked(IDC_FRONT_ONLY));
    EXPECT_FALSE(driver.Checked(IDC_FRONT_AND_BACK));
    for (const KindBox& box : kKindBoxes) {
        EXPECT_TRUE(driver.Checked(box.id)) << box.id;
    }
    EXPECT_EQ(driver.Text(IDC_DISPLAY_TIME), L"10");
    EXPECT_EQ(driver.Text(IDC_PERIOD), L"120");
    EXPECT_EQ(driver.Text(IDC_STATUS), L"");
    EXPECT_EQ(driver.FocusedControl(), GetDlgItem(driver.Window(), IDC_SCAN_RANGE));
    EXPECT_EQ(driver.simConnectStarts + driver.fsuipcStarts, 0);
    EXPECT_EQ(driver.Dialog().Controller().TimerId(), -1);
}

TEST_F(LumeridanDlgTest, TheSystemMenuEndsWithASeparatorAndTheAboutItem) {
    HMENU menu = GetSystemMenu(driver.Window(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    wchar_t text[64] = L"";
    GetMenuStringW(menu, count - 1, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&About Lumeridan...");
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof(separator);
    separator.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, count - 2, TRUE, &separator));
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
}

TEST_F(LumeridanDlgTest, SetWithSimConnectFillsTheBlockStartsTheWorkerAndTheTimer) {
    driver.Click(IDC_LINK_SIMCONNECT);
    EXPECT_FALSE(driver.Checked(IDC_LINK_FSUIPC));  // the pair works as one group

    driver.Command(IDC_SET);

    EXPECT_EQ(driver.settings.linkMode, static_cast<std::int32_t>(LinkMode::SimConnect));
    EXPECT_EQ(driver.settings.scanRangeNm, 100);
    EXPECT_EQ(driver.settings.frontOnly, 1);
    EXPECT_EQ(driver.settings.suppressBelowFt, 10000);
    EXPECT_EQ(driver.settings.periodSec, 120);
    EXPECT_EQ(driver.settings.displaySec, 10);
    EXPECT_EQ(driver.settings.kindMask, 63u);
    EXPECT_EQ(driver.Dialog().Controller().TimerId(), 1);
    EXPECT_TRUE(driver.Dialog().Controller().HasWorker());
}

TEST_F(LumeridanDlgTest, SayItNowIsGreyedOutUntilALinkRunsAndThenAsksIt) {
    HWND ask = GetDlgItem(driver.Window(), IDC_ASK);
    EXPECT_FALSE(IsWindowEnabled(ask));
    driver.Command(IDC_SET);
    EXPECT_TRUE(IsWindowEnabled(ask));
    EXPECT_FALSE(driver.flags.askPending);
    driver.Click(IDC_ASK);
    EXPECT_TRUE(driver.flags.askPending);
}

TEST_F(LumeridanDlgTest, TheKindMaskAddsTheTickedBoxes) {
    for (const int id :
         {IDC_CITY_LARGEST, IDC_CITY_NEAREST, IDC_MOUNTAIN_NEAREST, IDC_OTHERS_GREATEST}) {
        driver.Click(id);
    }
    driver.Click(IDC_FRONT_AND_BACK);
    driver.Command(IDC_SET);
    EXPECT_EQ(driver.settings.kindMask, 36u);
    EXPECT_EQ(driver.settings.frontOnly, 0);
    EXPECT_EQ(driver.settings.linkMode, static_cast<std::int32_t>(LinkMode::Fsuipc));
}

struct RefusalCase {
    const wchar_t* scanRange;
    const wchar_t* message;
};

class LumeridanDlgRefusal : public LumeridanDlgTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LumeridanDlgRefusal, ARefusedFieldShowsTheMessageSelectsTheBoxAndAppliesNothing) {
    driver.SetText(IDC_SCAN_RANGE, GetParam().scanRange);
    driver.SetText(IDC_SUPPRESS_BELOW, L"not checked");
    driver.PostCommand(IDC_SET);

    ExpectMessage(GetParam().message);
    HWND box = GetDlgItem(driver.Window(), IDC_SCAN_RANGE);
    EXPECT_TRUE(WaitUntil([&] { return driver.FocusedControl() == box; }));
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(box)));
    EXPECT_EQ(driver.settings.kindMask, 0u);  // nothing applied
    EXPECT_FALSE(driver.Dialog().Controller().HasWorker());
    EXPECT_EQ(driver.Dialog().Controller().TimerId(), -1);
    // Enter means OK again: the frame has left "&Set!".
    HWND set = GetDlgItem(driver.Window(), IDC_SET);
    EXPECT_EQ(GetWindowLongPtrW(set, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    const LRESULT defaultId = SendMessageW(driver.Window(), DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), IDOK);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LumeridanDlgRefusal,
    ::testing::Values(RefusalCase{L"501", L"Enter an integer between 0 and 500."},
                      RefusalCase{L"", L"Enter an integer."},
                      RefusalCase{L"-1", L"Enter an integer between 0 and 500."}));

TEST_F(LumeridanDlgTest, ANumberFollowedByOtherCharactersIsAccepted) {
    driver.SetText(IDC_SCAN_RANGE, L"12abc");
    driver.Command(IDC_SET);
    EXPECT_EQ(driver.settings.scanRangeNm, 12);
}

TEST_F(LumeridanDlgTest, AStatusNoticeShowsItsTextAndLeavesWhatIsBeingTyped) {
    driver.SetText(IDC_SCAN_RANGE, L"250");

    // As a worker does.
    driver.status.Publish(LinkState::Waiting, "Waiting for connection with FS...");

    EXPECT_TRUE(
        WaitUntil([&] { return driver.Text(IDC_STATUS) == L"Waiting for connection with FS..."; }));
    EXPECT_EQ(driver.Text(IDC_SCAN_RANGE), L"250");
}

TEST_F(LumeridanDlgTest, TheAnnouncementTimerRaisesTickPending) {
    driver.SetText(IDC_PERIOD, L"0");  // the platform's shortest interval
    driver.Command(IDC_SET);
    ASSERT_EQ(driver.Dialog().Controller().TimerId(), 1);

    EXPECT_TRUE(WaitUntil([&] { return bool(driver.flags.tickPending); }));
}

class LumeridanDlgAbout : public LumeridanDlgTest, public ::testing::WithParamInterface<int> {};

TEST_P(LumeridanDlgAbout, TheSystemCommandOpensTheAboutBox) {
    PostMessageW(driver.Window(), WM_SYSCOMMAND, static_cast<WPARAM>(GetParam()), 0);

    HWND about = DialogDriver::WaitForDialog(L"About Lumeridan");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(about, IDOK)), L"OK");
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        texts.push_back(WindowText(child));
    }
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[1], L"Lumeridan, Version 1.0");
    EXPECT_EQ(texts[3], L"Cities: GeoNames (www.geonames.org), CC BY 4.0");
    // Over the middle of the dialog, not in a corner of the screen.
    RECT dialog;
    RECT box;
    GetWindowRect(driver.Window(), &dialog);
    GetWindowRect(about, &box);
    EXPECT_NEAR((box.left + box.right) / 2, (dialog.left + dialog.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (dialog.top + dialog.bottom) / 2, 1);
    ExpectTextsFit(about);
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([about] { return !IsWindow(about); }));
    EXPECT_TRUE(IsWindow(driver.Window()));
}

INSTANTIATE_TEST_SUITE_P(MaskedIdentifiers, LumeridanDlgAbout, ::testing::Values(16, 31));

// Enter typed in a box, as the keyboard delivers it to the focused box.
void PressEnterIn(const DialogDriver& driver, int id) {
    HWND box = GetDlgItem(driver.Window(), id);
    SendMessageW(driver.Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(box, WM_KEYUP, VK_RETURN, 0xC0000001);
}

// Enter in a box applies as "&Set!" does and never closes: only closing the window ends the
// program.
TEST_F(LumeridanDlgTest, EnterInEveryBoxAppliesAsSetAndKeepsTheDialogOpen) {
    for (const TypedNumber& entry : kTypedNumbers) {
        driver.SetText(entry.box, WidenUtf8(entry.text));
        PressEnterIn(driver, entry.box);
        EXPECT_TRUE(WaitUntil([&] { return driver.settings.*entry.field == entry.value; }))
            << entry.text;
        EXPECT_TRUE(IsWindow(driver.Window()));
    }
    // The web page's address box too.
    driver.SetText(IDC_PERIOD, L"9");
    driver.SetText(IDC_WEB_ADDRESS, L"8475");
    PressEnterIn(driver, IDC_WEB_ADDRESS);
    EXPECT_TRUE(WaitUntil([&] { return driver.settings.periodSec == 9; }));
    EXPECT_TRUE(IsWindow(driver.Window()));
    EXPECT_TRUE(WaitUntil([&] { return driver.Dialog().Controller().HasWorker(); }));
}

TEST_F(LumeridanDlgTest, EnterWithARefusedBoxSaysWhyAndSelectsTheBox) {
    driver.SetText(IDC_PERIOD, L"x");
    PressEnterIn(driver, IDC_PERIOD);
    ExpectMessage(L"Enter an integer.");  // titled "Lumeridan"
    HWND period = GetDlgItem(driver.Window(), IDC_PERIOD);
    EXPECT_TRUE(WaitUntil([&] { return driver.FocusedControl() == period; }));
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(period, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    EXPECT_TRUE(IsWindow(driver.Window()));
    EXPECT_FALSE(driver.Dialog().Controller().HasWorker());
}

TEST_F(LumeridanDlgTest, ClosingStopsTheTimerAndTheWorker) {
    driver.Command(IDC_SET);
    ASSERT_TRUE(WaitUntil([&] { return driver.workersRunning == 1; }));

    PostMessageW(driver.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);

    EXPECT_EQ(driver.WaitForEnd(), IDCANCEL);
    EXPECT_EQ(driver.workersRunning, 0);  // the dialog waited for the worker to end
    EXPECT_EQ(driver.Dialog().Controller().TimerId(), -1);
}

TEST_F(LumeridanDlgTest, ASecondSetReplacesTheWorkerButKeepsTheTimer) {
    driver.Command(IDC_SET);
    ASSERT_TRUE(WaitUntil([&] { return driver.fsuipcStarts == 1; }));
    driver.SetText(IDC_PERIOD, L"30");
    driver.Click(IDC_LINK_SIMCONNECT);
    driver.Command(IDC_SET);

    EXPECT_TRUE(WaitUntil([&] { return driver.simConnectStarts == 1; }));
    EXPECT_EQ(driver.fsuipcStarts, 1);
    EXPECT_EQ(driver.settings.periodSec, 30);
    EXPECT_EQ(driver.Dialog().Controller().TimerId(), 1);
    EXPECT_EQ(driver.handOverSleeper.Pauses(), (std::vector<std::chrono::milliseconds>{150ms}));
}

TEST_F(LumeridanDlgTest, EveryTextFitsItsControl) {
    ExpectTextsFit(driver.Window());
}

TEST_F(LumeridanDlgTest, OnlyTheLinksOfTheProgramAreOffered) {
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(driver.Window(), IDC_LINK_SIMCONNECT)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(driver.Window(), IDC_LINK_FSUIPC)));
    // The driver's program has no FlightGear and no X-Plane link.
    for (const int id : {IDC_LINK_FLIGHTGEAR, IDC_LINK_XPLANE}) {
        HWND button = GetDlgItem(driver.Window(), id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(IsWindowVisible(button)) << id;
    }
}

TEST_F(LumeridanDlgTest, TheOutputSwitchesStartAsTheyShouldAndTurnTheirOutputs) {
    const OutputTable& outputs = driver.Dialog().Outputs();
    EXPECT_TRUE(driver.Checked(IDC_OUTPUT_SIMULATOR));
    EXPECT_FALSE(driver.Checked(IDC_OUTPUT_SPEAK));
    EXPECT_FALSE(driver.Checked(IDC_OUTPUT_OVERLAY));
    EXPECT_TRUE(outputs.Enabled(OutputTable::Row::Window));
    EXPECT_FALSE(outputs.Enabled(OutputTable::Row::Speech));
    EXPECT_FALSE(outputs.Enabled(OutputTable::Row::Overlay));

    for (const int id : {IDC_OUTPUT_SIMULATOR, IDC_OUTPUT_SPEAK, IDC_OUTPUT_OVERLAY}) {
        driver.Click(id);
    }

    EXPECT_FALSE(driver.flags.simulatorText);
    EXPECT_TRUE(outputs.Enabled(OutputTable::Row::Speech));
    EXPECT_TRUE(outputs.Enabled(OutputTable::Row::Overlay));
    driver.Click(IDC_OUTPUT_SIMULATOR);
    EXPECT_TRUE(driver.flags.simulatorText);
}

TEST(LumeridanDlgKeptOutputs, TheDialogOpensWithTheKeptSwitchesAndReportsThemAsLeft) {
    DialogDriver driver(OutputSwitches{false, true, false, true});
    EXPECT_TRUE(driver.Checked(IDC_OUTPUT_FLIGHT_LOG));
    EXPECT_TRUE(driver.Dialog().Outputs().Enabled(OutputTable::Row::FlightLog));
    EXPECT_FALSE(driver.Checked(IDC_OUTPUT_SIMULATOR));
    EXPECT_TRUE(driver.Checked(IDC_OUTPUT_SPEAK));
    EXPECT_FALSE(driver.flags.simulatorText);
    EXPECT_TRUE(driver.Dialog().Outputs().Enabled(OutputTable::Row::Speech));

    driver.Click(IDC_OUTPUT_SIMULATOR);
    driver.Click(IDC_OUTPUT_OVERLAY);
    driver.Click(IDC_OUTPUT_FLIGHT_LOG);

    const OutputSwitches left = driver.Dialog().CurrentOutputSwitches();
    EXPECT_TRUE(left.simulatorText);
    EXPECT_TRUE(left.speak);
    EXPECT_TRUE(left.overlay);
    EXPECT_FALSE(left.flightLog);
    EXPECT_FALSE(driver.Dialog().Outputs().Enabled(OutputTable::Row::FlightLog));
}

TEST(LumeridanDlgKeptOutputs, TheOverlayOpensWhereItWasPlacedAndKeepsWhereThePilotPutsIt) {
    DialogDriver driver({}, ScreenPoint{40, 60});
    RECT place{};
    GetWindowRect(driver.Dialog().Overlay().Window(), &place);
    EXPECT_EQ(place.left, 40);
    EXPECT_EQ(place.top, 60);

    driver.Click(IDC_OVERLAY_PLACE);  // the pilot starts placing it...
    SetWindowPos(driver.Dialog().Overlay().Window(), nullptr, 120, 90, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    driver.Click(IDC_OVERLAY_PLACE);  // ...and is done

    const std::optional<ScreenPoint> kept = driver.Dialog().CurrentOverlayPosition();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, 120);
    EXPECT_EQ(kept->y, 90);
}

// A port free a moment ago, for a page the test serves.
std::uint16_t FreePort() {
    std::string error;
    return WebPage::Open({"127.0.0.1", 0}, {}, error)->Port();
}

// Whether something (the dialog's page) holds the port: a second page cannot open there.
bool Served(std::uint16_t port) {
    std::string error;
    return WebPage::Open({"127.0.0.1", port}, {}, error) == nullptr;
}

TEST_F(LumeridanDlgTest, TheWebPageServesAtItsAddressShowsItsLinkOrSaysWhyNot) {
    driver.SetText(IDC_WEB_ADDRESS, L"127.0.0.1:port");
    driver.Click(IDC_OUTPUT_WEB_PAGE);
    EXPECT_FALSE(driver.Checked(IDC_OUTPUT_WEB_PAGE));
    EXPECT_EQ(driver.Text(IDC_WEB_LINK), L"");
    // The whole reason, on the notice line, which has the room for it.
    ASSERT_TRUE(WaitUntil([&] {
        return driver.Text(IDC_NOTICE)
                   .rfind(L"Cannot open the web page on 127.0.0.1:port: port ", 0) == 0;
    })) << NarrowToUtf8(driver.Text(IDC_NOTICE));
    HWND notice = GetDlgItem(driver.Window(), IDC_NOTICE);
    const LRESULT lines = SendMessageW(notice, EM_GETLINECOUNT, 0, 0);
    RECT room{};
    SendMessageW(notice, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    HDC dc = GetDC(notice);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(notice, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(notice, dc);
    EXPECT_LE(lines * metrics.tmHeight, room.bottom - room.top) << lines << " lines";

    const std::uint16_t port = FreePort();
    const std::wstring address = L"127.0.0.1:" + std::to_wstring(port);
    driver.SetText(IDC_WEB_ADDRESS, address);
    driver.Click(IDC_OUTPUT_WEB_PAGE);
    EXPECT_TRUE(driver.Checked(IDC_OUTPUT_WEB_PAGE));
    EXPECT_EQ(driver.Text(IDC_WEB_LINK), L"http://" + address + L"/");
    EXPECT_TRUE(WaitUntil(
        [&] { return driver.Text(IDC_NOTICE) == L"Web page: http://" + address + L"/"; }));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(driver.Window(), IDC_WEB_ADDRESS)));
    EXPECT_TRUE(Served(port));
    EXPECT_TRUE(driver.Dialog().Outputs().Enabled(OutputTable::Row::Web));

    driver.Click(IDC_OUTPUT_WEB_PAGE);
    EXPECT_EQ(driver.Text(IDC_WEB_LINK), L"");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(driver.Window(), IDC_WEB_ADDRESS)));
    EXPECT_FALSE(Served(port));
}

// The web page is kept in the settings file with the rest: a page left on opens again at its
// address, and one switched off stays off with the address still typed.
TEST(LumeridanDlgWebPage, TheWebPageIsKeptWithTheOtherSettings) {
    const TempDirectory folder;
    const std::uint16_t port = FreePort();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    SettingsFile file(folder.Path().wstring());
    SavedSettings kept;
    kept.webPage = true;
    kept.webAddress = address;
    kept.dialog.scanRangeNm = 250;
    file.Write(kept);
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        EXPECT_EQ(driver.Text(IDC_SCAN_RANGE), L"250");
        EXPECT_TRUE(driver.Checked(IDC_OUTPUT_WEB_PAGE));
        EXPECT_EQ(driver.Text(IDC_WEB_ADDRESS), WidenUtf8(address));
        EXPECT_EQ(driver.Text(IDC_WEB_LINK), L"http://" + WidenUtf8(address) + L"/");
        EXPECT_TRUE(Served(port));
        driver.Click(IDC_OUTPUT_WEB_PAGE);
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
    }
    const SavedSettings left = SettingsFile(folder.Path().wstring()).Read();
    EXPECT_FALSE(left.webPage);
    EXPECT_EQ(left.webAddress, address);
    EXPECT_EQ(left.dialog.scanRangeNm, 250);

    // An address that cannot be read is not kept: the next run opens with the last good one.
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        driver.SetText(IDC_WEB_ADDRESS, L"abc:99999");
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
    }
    EXPECT_EQ(SettingsFile(folder.Path().wstring()).Read().webAddress, address);
}

// "Close with the simulator" is off at first and kept with the settings; ticked, the program ends
// when the link says the simulator has gone. The test prefix has no simulator to start with, so
// "Start with simulator" cannot be ticked.
TEST(LumeridanDlgSimulatorBoxes, TheDialogClosesWithTheSimulatorWhenAsked) {
    const TempDirectory folder;
    SettingsFile file(folder.Path().wstring());
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        EXPECT_FALSE(driver.Checked(IDC_CLOSE_WITH_SIMULATOR));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(driver.Window(), IDC_START_WITH_SIMULATORS)));
        driver.Click(IDC_CLOSE_WITH_SIMULATOR);
        driver.status.Publish(LinkState::Lost, "Lost connection with the simulator");
        ASSERT_EQ(driver.WaitForEnd(), static_cast<INT_PTR>(DialogResult::Cancel));
    }
    EXPECT_TRUE(SettingsFile(folder.Path().wstring()).Read().closeWithSimulator);
}

// The joystick button: "None" at first; learning says so and can be cancelled; the kept choice
// shows next time, and clearing it is kept too. Wine has no joystick, so nothing is learned.
TEST(LumeridanDlgAskButton, TheAskButtonIsShownLearnedAndClearedAndKept) {
    const TempDirectory folder;
    SettingsFile file(folder.Path().wstring());
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_NAME), L"None");
        driver.Click(IDC_ASK_BUTTON_LEARN);
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_NAME), L"Press a button...");
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_LEARN), L"Cancel");
        driver.Click(IDC_ASK_BUTTON_LEARN);
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_NAME), L"None");
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_LEARN), L"Learn");
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
    }
    SavedSettings kept = SettingsFile(folder.Path().wstring()).Read();
    EXPECT_FALSE(kept.askButton);
    kept.askButton = AskButton{"Yoke", 1};
    file.Write(kept);
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_NAME), L"Yoke button 2");
        driver.Click(IDC_ASK_BUTTON_LEARN);
        driver.Click(IDC_ASK_BUTTON_CLEAR);
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_NAME), L"None");
        EXPECT_EQ(driver.Text(IDC_ASK_BUTTON_LEARN), L"Learn");
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
    }
    EXPECT_FALSE(SettingsFile(folder.Path().wstring()).Read().askButton);
}

// "Ask with the transponder's IDENT" is off at first, turns the run's flag and is kept with the
// settings, so the next dialog opens with it on and the flag raised.
TEST(LumeridanDlgSimulatorBoxes, AskingWithIdentTurnsTheFlagAndIsKept) {
    const TempDirectory folder;
    SettingsFile file(folder.Path().wstring());
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        EXPECT_FALSE(driver.Checked(IDC_ASK_WITH_IDENT));
        EXPECT_FALSE(driver.flags.askWithIdent);
        driver.Click(IDC_ASK_WITH_IDENT);
        EXPECT_TRUE(driver.flags.askWithIdent);
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
    }
    EXPECT_TRUE(SettingsFile(folder.Path().wstring()).Read().askWithIdent);
    DialogDriver driver({}, std::nullopt, std::nullopt, &file);
    EXPECT_TRUE(driver.Checked(IDC_ASK_WITH_IDENT));
    EXPECT_TRUE(driver.flags.askWithIdent);
}

// The keys pressed as the keyboard presses them: down in order, up in reverse.
void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}

// A settings file that keeps a shortcut, for dialogs that open with it, and "Say it now keys"
// driven as the pilot would: opened from the system menu, keys pressed into its box (or Clear),
// then OK.
class LumeridanDlgShortcut : public ::testing::Test {
  protected:
    void Keep(const char* shortcut) {
        SavedSettings kept;
        kept.askShortcut = ShortcutFromText(shortcut);
        file.Write(kept);
    }

    // Opens "Say it now keys"; its box's value as it opened (0: none), or -1 when it did not.
    static int OpenKeys(const DialogDriver& driver, HWND& keys) {
        PostMessageW(driver.Window(), WM_SYSCOMMAND, IDM_ASK_SHORTCUT, 0);
        keys = DialogDriver::WaitForDialog(L"Say it now keys");
        if (keys == nullptr) {
            return -1;
        }
        return static_cast<int>(SendDlgItemMessageW(keys, IDC_ASK_SHORTCUT, HKM_GETHOTKEY, 0, 0));
    }

    static void Choose(const DialogDriver& driver, BYTE key, BYTE flags) {
        HWND keys = nullptr;
        ASSERT_NE(OpenKeys(driver, keys), -1);
        SendDlgItemMessageW(keys, IDC_ASK_SHORTCUT, HKM_SETHOTKEY, MAKEWORD(key, flags), 0);
        PostMessageW(keys, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(keys); }));
    }

    const TempDirectory folder;
    SettingsFile file{folder.Path().wstring()};
};

// The kept shortcut is registered as the dialog opens; a press wherever the keyboard is asks as
// "Say it now" does (here without a link: "Not connected").
TEST_F(LumeridanDlgShortcut, TheKeptShortcutAsksFromAnywhere) {
    Keep("Ctrl+Shift+F9");
    DialogDriver driver({}, std::nullopt, std::nullopt, &file);
    ASSERT_TRUE(WaitUntil([&] {
        return driver.Text(IDC_NOTICE) == L"Ctrl+Shift+F9 asks for a line";
    })) << NarrowToUtf8(driver.Text(IDC_NOTICE));
    // Held: nobody else may register it.
    EXPECT_FALSE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_SHIFT, VK_F9));
    PressKeys({VK_CONTROL, VK_SHIFT, VK_F9});
    EXPECT_TRUE(WaitUntil([&] { return driver.Text(IDC_NOTICE) == L"Not connected"; }))
        << NarrowToUtf8(driver.Text(IDC_NOTICE));
    driver.PostCommand(IDCANCEL);
    ASSERT_NE(driver.WaitForEnd(), -2);
    // Let go with the window.
    EXPECT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_SHIFT, VK_F9));
    UnregisterHotKey(nullptr, 7);
}

// A shortcut another program holds is said so; the keys chosen in "Say it now keys" are held
// and kept, a letter alone is refused, Cancel changes nothing and Clear lets them go.
TEST_F(LumeridanDlgShortcut, TheShortcutIsChosenKeptAndCleared) {
    Keep("Ctrl+Alt+F11");
    ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, VK_F11));
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        EXPECT_TRUE(WaitUntil([&] {
            return driver.Text(IDC_NOTICE) ==
                   L"Ctrl+Alt+F11 is held by another program: choose another shortcut";
        })) << NarrowToUtf8(driver.Text(IDC_NOTICE));
        Choose(driver, VK_F10, HOTKEYF_ALT);
        EXPECT_TRUE(WaitUntil([&] {
            return driver.Text(IDC_NOTICE) == L"Alt+F10 asks for a line";
        })) << NarrowToUtf8(driver.Text(IDC_NOTICE));
        Choose(driver, 'Q', 0);
        EXPECT_TRUE(WaitUntil([&] {
            return driver.Text(IDC_NOTICE) ==
                   L"Q cannot ask for a line: a shortcut needs Ctrl, Alt or Meta with that key";
        })) << NarrowToUtf8(driver.Text(IDC_NOTICE));
        EXPECT_FALSE(RegisterHotKey(nullptr, 8, MOD_ALT, VK_F10));
        HWND keys = nullptr;
        EXPECT_EQ(OpenKeys(driver, keys), MAKEWORD(VK_F10, HOTKEYF_ALT));
        PostMessageW(keys, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(keys); }));
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
    }
    UnregisterHotKey(nullptr, 7);
    EXPECT_EQ(SettingsFile(folder.Path().wstring()).Read().askShortcut,
              ShortcutFromText("Alt+F10"));
    {
        DialogDriver driver({}, std::nullopt, std::nullopt, &file);
        HWND keys = nullptr;
        ASSERT_EQ(OpenKeys(driver, keys), MAKEWORD(VK_F10, HOTKEYF_ALT));
        SendMessageW(keys, WM_COMMAND, IDC_CLEAR_SHORTCUT, 0);
        EXPECT_EQ(SendDlgItemMessageW(keys, IDC_ASK_SHORTCUT, HKM_GETHOTKEY, 0, 0), 0);
        PostMessageW(keys, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(keys); }));
        EXPECT_TRUE(WaitUntil([&] {
            if (!RegisterHotKey(nullptr, 8, MOD_ALT, VK_F10)) {
                return false;
            }
            UnregisterHotKey(nullptr, 8);
            return true;
        }));
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
    }
    EXPECT_FALSE(SettingsFile(folder.Path().wstring()).Read().askShortcut);
}

Announcement LineOf(const std::string& text, std::int32_t displaySec) {
    Announcement announcement;
    announcement.text = text;
    announcement.displaySec = displaySec;
    return announcement;
}

TEST_F(LumeridanDlgTest, ALineFromAWorkerThreadReachesTheLastLineAndTheHistory) {
    std::thread worker([this] {
        driver.Dialog().Outputs().Announce(LineOf("Largest city, 9 o'clock, 37 NM: Southend", 10));
        driver.Dialog().Outputs().Announce(LineOf("Highest mountain, 12 o'clock: Ben Nevis", 10));
    });
    worker.join();
    HWND history = GetDlgItem(driver.Window(), IDC_HISTORY);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(history, LVM_GETITEMCOUNT, 0, 0) == 2; }));
    EXPECT_EQ(driver.Text(IDC_LAST_LINE), L"Highest mountain, 12 o'clock: Ben Nevis");

    // Select both rows, as the pilot would, and copy them.
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    SendMessageW(history, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&selected));
    const std::wstring copied = driver.Dialog().History().SelectedText();
    const std::wstring::size_type tab = copied.find(L'\t');
    ASSERT_EQ(tab, 8u) << NarrowToUtf8(copied);  // "HH:MM:SS"
    EXPECT_EQ(copied.substr(tab, copied.find(L"\r\n") - tab),
              L"\tLargest city, 9 o'clock, 37 NM: Southend");
    EXPECT_NE(copied.find(L"\tHighest mountain, 12 o'clock: Ben Nevis\r\n"), std::wstring::npos);
}

// A new "&Set!" may be a new link: the old link's last line does not stay as if it were its.
TEST_F(LumeridanDlgTest, SetClearsTheLastLineAndTheHistoryKeepsIt) {
    std::thread worker(
        [this] { driver.Dialog().Outputs().Announce(LineOf("Nearest City : Old", 10)); });
    worker.join();
    ASSERT_TRUE(WaitUntil([&] { return driver.Text(IDC_LAST_LINE) == L"Nearest City : Old"; }));
    driver.Command(IDC_SET);
    EXPECT_EQ(driver.Text(IDC_LAST_LINE), L"");
    EXPECT_EQ(SendMessageW(GetDlgItem(driver.Window(), IDC_HISTORY), LVM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(LumeridanDlgTest, AnOutputsNoticeGoesToTheHistoryAndLeavesTheLinkStatusAlone) {
    driver.SetText(IDC_STATUS, L"Connected with FS!");
    std::thread output([this] { driver.Dialog().ShowNotice("Speech unavailable"); });
    output.join();
    HWND history = GetDlgItem(driver.Window(), IDC_HISTORY);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(history, LVM_GETITEMCOUNT, 0, 0) == 1; }));
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    SendMessageW(history, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
    const std::wstring copied = driver.Dialog().History().SelectedText();
    EXPECT_NE(copied.find(L"\tSpeech unavailable"), std::wstring::npos) << NarrowToUtf8(copied);
    // Still readable once the history has scrolled on: the notice line keeps it.
    EXPECT_EQ(driver.Text(IDC_NOTICE), L"Speech unavailable");
    EXPECT_EQ(driver.Text(IDC_STATUS), L"Connected with FS!");
    EXPECT_EQ(driver.Text(IDC_LAST_LINE), L"");  // kept for the lines announced
}

TEST_F(LumeridanDlgTest, TheOverlayFloatsClickThroughAndShowsTheLineWhenSwitchedOn) {
    HWND overlay = driver.Dialog().Overlay().Window();
    ASSERT_NE(overlay, nullptr);
    const LONG_PTR styles = GetWindowLongPtrW(overlay, GWL_EXSTYLE);
    for (const LONG_PTR bit :
         {LONG_PTR{WS_EX_TOPMOST}, LONG_PTR{WS_EX_LAYERED}, LONG_PTR{WS_EX_TRANSPARENT}}) {
        EXPECT_EQ(styles & bit, bit);
    }
    BYTE alpha = 255;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(overlay, nullptr, &alpha, &flags));
    EXPECT_TRUE(flags & LWA_ALPHA);
    EXPECT_LT(alpha, 255);  // semi-transparent
    EXPECT_FALSE(IsWindowVisible(overlay));

    driver.Dialog().Outputs().Announce(LineOf("Not shown: the overlay is off", 10));
    driver.Click(IDC_OUTPUT_OVERLAY);
    driver.Dialog().Outputs().Announce(LineOf("Nearest city, 2 o'clock: Calais", 10));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }));
    EXPECT_TRUE(WaitUntil(
        [&] { return driver.Dialog().Overlay().Line() == L"Nearest city, 2 o'clock: Calais"; }));

    // Placing it takes the mouse; done, it lets clicks through again.
    driver.Click(IDC_OVERLAY_PLACE);
    EXPECT_EQ(GetWindowLongPtrW(overlay, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    driver.Click(IDC_OVERLAY_PLACE);
    EXPECT_NE(GetWindowLongPtrW(overlay, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    // Switched off, the line goes.
    driver.Click(IDC_OUTPUT_OVERLAY);
    EXPECT_FALSE(IsWindowVisible(overlay));
}

TEST_F(LumeridanDlgTest, TheOverlayHidesTheLineAfterItsDisplayTime) {
    driver.Click(IDC_OUTPUT_OVERLAY);
    driver.Dialog().Outputs().Announce(LineOf("Gone in a second", 1));
    HWND overlay = driver.Dialog().Overlay().Window();
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(overlay); }));
}

// The radar's picture as the window system has it.
struct Grab {
    explicit Grab(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        width = client.right;
        height = client.bottom;
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        PrintWindow(window, dc, PW_CLIENTONLY);
    }
    ~Grab() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Whether colour is within radius pixels of (x, y).
    bool Near(int x, int y, COLORREF colour, int radius = 1) const {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (GetPixel(dc, x + dx, y + dy) == colour) {
                    return true;
                }
            }
        }
        return false;
    }
    int width = 0;
    int height = 0;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

COLORREF Gdi(RadarColour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

TEST_F(LumeridanDlgTest, TheRadarDrawsItsDialBesideTheSettings) {
    HWND radar = GetDlgItem(driver.Window(), IDC_RADAR);
    ASSERT_NE(radar, nullptr);
    const Grab grab(radar);
    const int side = std::min(grab.width, grab.height);
    ASSERT_GT(side, 100);
    const double cx = grab.width / 2.0;
    const double cy = grab.height / 2.0;
    // The scan range ring half-way between two clock marks, and the empty middle.
    const double radius = DialRadius(side);
    const double diagonal = radius * std::sqrt(0.5);
    EXPECT_TRUE(grab.Near(static_cast<int>(cx + diagonal), static_cast<int>(cy + diagonal),
                          Gdi(RadarPalette::kRing)));
    EXPECT_TRUE(grab.Near(static_cast<int>(cx - diagonal / 2), static_cast<int>(cy + diagonal / 2),
                          Gdi(RadarPalette::kRing)));  // half the range
    EXPECT_EQ(
        GetPixel(grab.dc, static_cast<int>(cx + radius / 4), static_cast<int>(cy + radius / 3)),
        Gdi(RadarPalette::kBackground));
}

TEST_F(LumeridanDlgTest, TheSizingBorderResizesTheRadarAndKeepsSetAndTheStatusInSight) {
    HWND dialog = driver.Window();
    HWND radar = GetDlgItem(dialog, IDC_RADAR);
    RECT before;
    GetWindowRect(dialog, &before);
    RECT radarBefore;
    GetClientRect(radar, &radarBefore);
    const RECT setBefore = ClientRect(dialog, GetDlgItem(dialog, IDC_SET));

    // A little narrower: the radar gives up the room, the settings stay where they are.
    SetWindowPos(dialog, nullptr, 0, 0, before.right - before.left - 100,
                 before.bottom - before.top, SWP_NOMOVE | SWP_NOZORDER);
    RECT radarNarrower;
    GetClientRect(radar, &radarNarrower);
    EXPECT_EQ(radarNarrower.right, radarBefore.right - 100);
    const RECT setAfter = ClientRect(dialog, GetDlgItem(dialog, IDC_SET));
    EXPECT_EQ(setAfter.left, setBefore.left);
    EXPECT_EQ(setAfter.top, setBefore.top);

    // Far too small: the window stops where "&Set!" and the status are still in sight.
    SetWindowPos(dialog, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    GetClientRect(dialog, &client);
    for (const int id : {IDC_SET, IDC_STATUS}) {
        const RECT control = ClientRect(dialog, GetDlgItem(dialog, id));
        EXPECT_LE(control.right, client.right) << id;
        EXPECT_LE(control.bottom, client.bottom) << id;
    }
    RECT radarSmallest;
    GetClientRect(radar, &radarSmallest);
    EXPECT_GT(radarSmallest.right, 0);
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_F(LumeridanDlgTest, TheDialogFitsItsScreenWithTheRadarAndTheHistoryInSight) {
    HWND dialog = driver.Window();
    RECT place;
    GetWindowRect(dialog, &place);
    EXPECT_TRUE(Inside(place, WorkAreaOf(dialog)))
        << place.left << "," << place.top << " " << place.right << "," << place.bottom;
    RECT client;
    GetClientRect(dialog, &client);
    for (const int id : {IDC_RADAR, IDC_HISTORY, static_cast<int>(IDC_STATUS)}) {
        EXPECT_TRUE(Inside(ClientRect(dialog, GetDlgItem(dialog, id)), client)) << id;
    }
    RECT radar;
    GetClientRect(GetDlgItem(dialog, IDC_RADAR), &radar);
    EXPECT_GT(std::min(radar.right, radar.bottom), 200);
}

// The kept sizes are no smaller than the dialog's smallest, which its output rows decide.
TEST(LumeridanDlgKeptPlace, TheDialogOpensWhereItWasLeftOrOnThePrimaryScreenWhenThatHasGone) {
    {
        DialogDriver driver({}, std::nullopt, ScreenRect{30, 3, 700, 765});
        RECT place;
        GetWindowRect(driver.Window(), &place);
        EXPECT_EQ(place.left, 30);
        EXPECT_EQ(place.top, 3);
        EXPECT_EQ(place.right - place.left, 700);
        EXPECT_EQ(place.bottom - place.top, 765);
        SetWindowPos(driver.Window(), nullptr, 50, 15, 720, 770, SWP_NOZORDER);
        driver.PostCommand(IDCANCEL);
        ASSERT_NE(driver.WaitForEnd(), -2);
        const std::optional<ScreenRect> left = driver.Dialog().CurrentDialogPlace();
        ASSERT_TRUE(left);
        EXPECT_EQ(std::tuple(left->x, left->y, left->width, left->height),
                  std::tuple(50, 15, 720, 770));
    }
    // A second monitor to the left that is no longer there.
    DialogDriver driver({}, std::nullopt, ScreenRect{-1500, 100, 700, 765});
    RECT place;
    GetWindowRect(driver.Window(), &place);
    EXPECT_TRUE(Inside(place, WorkAreaOf(driver.Window())));
    EXPECT_EQ(place.right - place.left, 700);
}

TEST_F(LumeridanDlgTest, TheDragIconIsTheApplicationIcon) {
    EXPECT_NE(SendMessageW(driver.Window(), WM_QUERYDRAGICON, 0, 0), 0);
    EXPECT_NE(SendMessageW(driver.Window(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(driver.Window(), WM_GETICON, ICON_SMALL, 0), 0);
}

// The data-file prompt as the core's loader uses it from a worker thread.
class LumeridanDlgPrompt : public LumeridanDlgTest {
  protected:
    // Asks on a thread of its own; the answer is there once Finish has returned.
    void Ask() {
        asker = std::thread([this] {
            answer = driver.Dialog().Controller().Prompt().AskForDataFile("Lumeridan_Cities.csv",
                                                                          giveUp.get_token());
        });
    }
    void Finish() {
        if (!WaitUntil([this] { return !FindWindowW(L"#32770", L"Open"); })) {
            // Whatever went wrong, the asking thread must not wait for ever.
            giveUp.request_stop();
        }
        asker.join();
    }
    HWND OpenDialog() const { return DialogDriver::WaitForDialog(L"Open"); }

    std::stop_source giveUp;
    std::thread asker;
    std::optional<std::string> answer = std::string("(not answered)");
};

TEST_F(LumeridanDlgPrompt, CancellingTheOpenDialogGivesNoFile) {
    Ask();
    ExpectMessage(L"Cannot open data file!");
    HWND open = OpenDialog();
    EXPECT_NE(open, nullptr);
    PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
    Finish();
    EXPECT_FALSE(answer.has_value());
}

TEST_F(LumeridanDlgPrompt, TheChosenFileComesBackAsANarrowPath) {
    TempDirectory directory;
    const std::string path = directory.WriteFile("Cities.csv", "# name,value,lat,lon,region\n");
    Ask();
    ExpectMessage(L"Cannot open data file!");
    HWND open = OpenDialog();
    ASSERT_NE(open, nullptr);
    // The file name box: a combo box in the explorer-style dialog, an edit in older ones.
    constexpr int kFileNameCombo = 0x47C;
    constexpr int kFileNameEdit = 0x480;
    const std::wstring widePath = WidenUtf8(path);
    SetDlgItemTextW(open, kFileNameCombo, widePath.c_str());
    SetDlgItemTextW(open, kFileNameEdit, widePath.c_str());
    PostMessageW(open, WM_COMMAND, IDOK, 0);
    Finish();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, path);
}

}  // namespace

}  // namespace lumeridan::win32
