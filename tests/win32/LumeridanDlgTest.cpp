// The native settings dialog, driven through window messages on its own thread under a real
// window system (Wine with Xvfb in the cross build).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/controller/DialogControls.h"
#include "app/controller/DialogThreadPrompt.h"
#include "app/win32/WideText.h"
#include "tests/support/TempDirectory.h"
#include "tests/win32/DialogDriver.h"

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

const std::vector<TemplateControl> kTemplate = {
    {1001, L"Button", L"FSX (Sim&Connect)", {20, 20, 73, 10}, kRadio | WS_GROUP},
    {1002, L"Button", L"FS2004/FSX (FS&UIPC)", {114, 20, 87, 10}, kRadio},
    {1003, L"Edit", L"100", {98, 53, 37, 14}, kNumber},
    {1020, L"Button", L"Front Only", {98, 70, 43, 10}, kRadio | WS_GROUP},
    {1021, L"Button", L"Front && Back", {145, 70, 50, 10}, kRadio},
    {1004, L"Edit", L"10000", {98, 86, 37, 14}, kNumber},
    {1006, L"Edit", L"10", {98, 106, 27, 14}, kNumber},
    {1005, L"Edit", L"120", {139, 106, 27, 14}, kNumber},
    {1015, L"Button", L"Largest", {19, 159, 39, 10}, kCheck},
    {1014, L"Button", L"Nearest", {19, 172, 40, 10}, kCheck},
    {1019, L"Button", L"Highest", {87, 159, 39, 10}, kCheck},
    {1018, L"Button", L"Nearest", {87, 172, 40, 10}, kCheck},
    {1017, L"Button", L"Greatest", {155, 159, 42, 10}, kCheck},
    {1016, L"Button", L"Nearest", {155, 172, 40, 10}, kCheck},
    {1013, L"Button", L"&Set!", {7, 197, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    {1000,
     L"Edit",
     L"",
     {68, 197, 135, 14},
     ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP},
    {-1, L"Static", L"Scan Range", {18, 56, 54, 8}, kLabel},
    {-1, L"Static", L"Suppress below", {18, 89, 54, 8}, kLabel},
    {-1, L"Static", L"NM", {142, 56, 12, 8}, kLabel},
    {-1, L"Static", L"feet", {142, 89, 12, 8}, kLabel},
    {-1, L"Static", L"Display Time / Period", {18, 109, 68, 8}, kLabel},
    {-1, L"Static", L"sec", {171, 109, 12, 8}, kLabel},
    {-1, L"Button", L"POI Data", {7, 135, 196, 54}, BS_GROUPBOX},
    {-1, L"Static", L"City", {19, 148, 12, 8}, kLabel},
    {-1, L"Static", L"Mountain", {87, 148, 28, 8}, kLabel},
    {-1, L"Static", L"Others", {155, 148, 21, 8}, kLabel},
    {-1, L"Button", L"FS Connection", {7, 7, 196, 30}, BS_GROUPBOX},
    {-1, L"Button", L"Settings", {7, 42, 196, 88}, BS_GROUPBOX},
    {-1, L"Static", L"  /", {128, 108, 8, 8}, kLabel},
    {-1, L"Static", nullptr, {7, 219, 196, 8}, SS_CENTER | WS_GROUP},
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
        EXPECT_EQ(actual.right, wanted.right);
        EXPECT_EQ(actual.bottom, wanted.bottom);
        control = GetWindow(control, GW_HWNDNEXT);
    }
    EXPECT_EQ(control, nullptr) << "more controls than the template has";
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

    EXPECT_EQ(driver.settings.linkMode, LinkSimConnect);
    EXPECT_EQ(driver.settings.scanRangeNm, 100);
    EXPECT_EQ(driver.settings.frontOnly, 1);
    EXPECT_EQ(driver.settings.suppressBelowFt, 10000);
    EXPECT_EQ(driver.settings.periodSec, 120);
    EXPECT_EQ(driver.settings.displaySec, 10);
    EXPECT_EQ(driver.settings.kindMask, 63u);
    EXPECT_EQ(driver.Dialog().Controller().TimerId(), 1);
    EXPECT_TRUE(driver.Dialog().Controller().HasWorker());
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
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], L"Lumeridan, Version 1.0");
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([about] { return !IsWindow(about); }));
    EXPECT_TRUE(IsWindow(driver.Window()));
}

INSTANTIATE_TEST_SUITE_P(MaskedIdentifiers, LumeridanDlgAbout, ::testing::Values(16, 31));

TEST_F(LumeridanDlgTest, OkClosesWithValidBoxesAndStaysOpenOtherwise) {
    driver.SetText(IDC_PERIOD, L"x");
    driver.PostCommand(IDOK);
    ExpectMessage(L"Enter an integer.");
    EXPECT_TRUE(WaitUntil(
        [&] { return driver.FocusedControl() == GetDlgItem(driver.Window(), IDC_PERIOD); }));
    EXPECT_TRUE(IsWindow(driver.Window()));

    driver.SetText(IDC_PERIOD, L"30");
    driver.PostCommand(IDOK);
    EXPECT_EQ(driver.WaitForEnd(), IDOK);
}

TEST_F(LumeridanDlgTest, ClosingStopsTheTimerAndTheWorker) {
    driver.Command(IDC_SET);
    ASSERT_TRUE(WaitUntil([&] { return driver.workersRunning == 1; }));

    PostMessageW(driver.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);

    EXPECT_EQ(driver.WaitForEnd(), IDCANCEL);
    EXPECT_TRUE(driver.flags.stopRequested);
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
            answer = driver.Dialog().Controller().Prompt().AskForDataFile("Lumeridan_Cities.csv");
        });
    }
    void Finish() {
        if (!WaitUntil([this] { return !FindWindowW(L"#32770", L"Open"); })) {
            // Whatever went wrong, the asking thread must not wait for ever.
            driver.flags.stopRequested = true;
            static_cast<DialogThreadPrompt&>(driver.Dialog().Controller().Prompt()).WakeWaiters();
        }
        asker.join();
    }
    HWND OpenDialog() const { return DialogDriver::WaitForDialog(L"Open"); }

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
