#include <xcb/xcb.h>

#include <QApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/process/LumeridanProcess.h"
#include "app/qt/DesktopShortcut.h"
#include "app/qt/KeptSettings.h"
#include "app/qt/LumeridanDlg.h"
#include "tests/app/qt/SilentVoice.h"

namespace lumeridan::qt {

namespace {

// Presses keys on the X server as the keyboard would, whichever window has the focus.
void PressOnDesktop(const char* keys) {
    const std::string command = std::string("xdotool key --clearmodifiers ") + keys;
    QCOMPARE(std::system(command.c_str()), 0);
}

// Another program on the same X server, holding a key of its own.
class OtherClient {
  public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(connection_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Grabs keysym's key with these modifiers on the root window; false when another client has.
    bool Grab(std::uint32_t keysym, std::uint16_t modifiers) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        xcb_keycode_t keycode = 0;
        for (int index = 0; index < xcb_get_keyboard_mapping_keysyms_length(mapping); ++index) {
            if (keysyms[index] == keysym && keycode == 0) {
                keycode = static_cast<xcb_keycode_t>(setup->min_keycode +
                                                     index / mapping->keysyms_per_keycode);
            }
        }
        std::free(mapping);
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root, modifiers, keycode,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

  private:
    xcb_connection_t* connection_;
};

}  // namespace

// Runs on an X server (Xvfb), with the keys pressed by xdotool as the keyboard would press them.
class DesktopShortcutTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir directory_;

    std::unique_ptr<QSettings> Store() const {
        return std::make_unique<QSettings>(directory_.filePath(QStringLiteral("Lumeridan.conf")),
                                           QSettings::IniFormat);
    }

  private slots:
    void aPressWhereverTheFocusIsAsksLikeSayItNowWhateverTheLockKeys() {
        {
            auto store = Store();
            store->setValue(QStringLiteral("askShortcut"), QStringLiteral("Ctrl+Shift+F9"));
        }
        LumeridanProcess process;
        auto store = Store();
        CLumeridanDlg dialog(process.Services(), process.Status(), std::make_unique<SilentVoice>(),
                             store.get());
        QCOMPARE(dialog.Panel().AskShortcut()->keySequence().toString(QKeySequence::PortableText),
                 QStringLiteral("Ctrl+Shift+F9"));
        QTRY_COMPARE(dialog.Panel().NoticeLine()->text(),
                     QStringLiteral("Ctrl+Shift+F9 asks for a line"));
        // No window of ours is even shown: the press goes to the root window's grab.
        const auto asked = [&dialog] {
            return dialog.Panel().NoticeLine()->text() == QStringLiteral("Not connected");
        };
        PressOnDesktop("ctrl+shift+F9");
        QTRY_VERIFY_WITH_TIMEOUT(asked(), 5000);
        for (const char* lock : {"Num_Lock", "Caps_Lock", "Num_Lock"}) {
            dialog.ShowNotice("waiting");
            QTRY_VERIFY(!asked());
            PressOnDesktop(lock);
            PressOnDesktop("ctrl+shift+F9");
            QTRY_VERIFY_WITH_TIMEOUT(asked(), 5000);
        }
        PressOnDesktop("Caps_Lock");
    }

    void theShortcutIsChosenByPressingItAndKeptAndClearedForAnotherProgram() {
        QFile::remove(directory_.filePath(QStringLiteral("Lumeridan.conf")));
        LumeridanProcess process;
        auto store = Store();
        {
            CLumeridanDlg dialog(process.Services(), process.Status(),
                                 std::make_unique<SilentVoice>(), store.get());
            QVERIFY(dialog.Panel().AskShortcut()->keySequence().isEmpty());  // none by default
            QKeySequenceEdit* box = dialog.Panel().AskShortcut();
            QTest::keyClick(box, Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
            QTRY_COMPARE_WITH_TIMEOUT(dialog.Panel().NoticeLine()->text(),
                                      QStringLiteral("Ctrl+Alt+F11 asks for a line"), 5000);
            // Held now: another program cannot have it.
            OtherClient other;
            QVERIFY(!other.Grab(0xFFC8, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
            // A letter alone would take it from typing everywhere: refused, the old one stays.
            QTest::keyClick(box, Qt::Key_Q);
            QTRY_COMPARE_WITH_TIMEOUT(
                dialog.Panel().NoticeLine()->text(),
                QStringLiteral("Q cannot ask for a line: a shortcut needs Ctrl, Alt or Meta with "
                               "that key"),
                5000);
            QCOMPARE(box->keySequence().toString(QKeySequence::PortableText),
                     QStringLiteral("Ctrl+Alt+F11"));
            dialog.reject();
        }
        QCOMPARE(store->value(QStringLiteral("askShortcut")).toString(),
                 QStringLiteral("Ctrl+Alt+F11"));
        {
            CLumeridanDlg dialog(process.Services(), process.Status(),
                                 std::make_unique<SilentVoice>(), store.get());
            dialog.Panel().ClearShortcutButton()->click();
            QVERIFY(dialog.Panel().AskShortcut()->keySequence().isEmpty());
            OtherClient other;
            QVERIFY(other.Grab(0xFFC8, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
            dialog.reject();
        }
        QCOMPARE(store->value(QStringLiteral("askShortcut")).toString(), QString());
    }

    void aShortcutAnotherProgramHoldsIsSaidSoAndAHeldOneAsksOnce() {
        OtherClient other;
        QVERIFY(other.Grab(0xFFC6, XCB_MOD_MASK_CONTROL));  // Ctrl+F9
        int presses = 0;
        const std::unique_ptr<GlobalShortcut> shortcut =
            MakeDesktopShortcut([&presses] { ++presses; });
        QVERIFY(shortcut->Available());
        QCOMPARE(shortcut->Hold(ShortcutFromText("Ctrl+F9")), ShortcutHold::Taken);
        QCOMPARE(
            ShortcutHoldNotice(ShortcutHold::Taken, ShortcutFromText("Ctrl+F9"), DesktopName()),
            std::string("Ctrl+F9 is held by another program: choose another shortcut"));
        // What was held before a refusal is let go with it: the other program is not hindered.
        QCOMPARE(shortcut->Hold(ShortcutFromText("Alt+F9")), ShortcutHold::Held);
        PressOnDesktop("alt+F9");
        QTRY_COMPARE_WITH_TIMEOUT(presses, 1, 5000);
        // Held down past the keyboard's repeat delay, it still asks once.
        QCOMPARE(std::system("xdotool keydown alt+F9 sleep 1.5 keyup alt+F9"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(presses, 2, 5000);
        QTest::qWait(300);
        QCOMPARE(presses, 2);
        QCOMPARE(shortcut->Hold(std::nullopt), ShortcutHold::Released);
        QVERIFY(other.Grab(0xFFC6, XCB_MOD_MASK_1));
    }
};

}  // namespace lumeridan::qt

QTEST_MAIN(lumeridan::qt::DesktopShortcutTest)
#include "DesktopShortcutTest.moc"
