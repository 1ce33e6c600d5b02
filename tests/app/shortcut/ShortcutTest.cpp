#include "app/shortcut/Shortcut.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/shortcut/GlobalShortcut.h"

namespace lumeridan {

namespace {

// Each text read, and what it reads as (empty: refused).
struct TextCase {
    const char* text;
    const char* read;
};

TEST(Shortcut, TheTextFormReadsAsTheTableSays) {
    const TextCase cases[] = {
        {"Ctrl+Shift+F9", "Ctrl+Shift+F9"},
        {"shift + ctrl + f9", "Ctrl+Shift+F9"},  // any order, any case, blanks
        {"Meta+Alt+Ctrl+Shift+End", "Ctrl+Alt+Shift+Meta+End"},
        {"F24", "F24"},  // function keys type nothing: alone they take nothing from typing
        {"Shift+F10", "Shift+F10"},
        {"Pause", "Pause"},
        {"ScrollLock", "ScrollLock"},
        {"Alt+Q", "Alt+Q"},
        {"Ctrl+0", "Ctrl+0"},
        {"Meta+Space", "Meta+Space"},
        {"Ctrl+PgDown", "Ctrl+PgDown"},
        {"Ctrl+Del", "Ctrl+Del"},
        {"Q", ""},  // would take a letter from every program's typing
        {"Shift+Q", ""},
        {"Shift+Space", ""},
        {"Up", ""},
        {"Ins", ""},
        {"", ""},
        {"Ctrl", ""},
        {"Ctrl+", ""},
        {"Ctrl+Shift", ""},
        {"Ctrl+Ctrl+F9", ""},
        {"Ctrl+F25", ""},
        {"Ctrl+F0", ""},
        {"Hyper+F9", ""},
        {"Ctrl+F9+Shift", ""},
        {"Ctrl++", ""},
        {"Ctrl+AB", ""},
        {"Ctrl+\xc3\xa9", ""},
    };
    for (const TextCase& entry : cases) {
        SCOPED_TRACE(entry.text);
        const std::optional<Shortcut> read = ShortcutFromText(entry.text);
        EXPECT_EQ(read ? ShortcutText(*read) : std::string(), entry.read);
    }
}

TEST(Shortcut, EveryKeyReadsBackByItsNameAndEachPlatformCodeIsItsOwn) {
    std::set<std::string> names;
    std::set<std::uint16_t> windowsKeys;
    std::set<std::uint32_t> keysyms;
    for (const ShortcutKey& key : ShortcutKeys()) {
        SCOPED_TRACE(key.name);
        const Shortcut shortcut{kShortcutCtrl | kShortcutAlt, &key};
        EXPECT_EQ(ShortcutFromText(ShortcutText(shortcut)), shortcut);
        EXPECT_EQ(KeyOfWindowsKey(key.windowsKey), &key);
        names.insert(key.name);
        windowsKeys.insert(key.windowsKey);
        keysyms.insert(key.x11Keysym);
    }
    EXPECT_EQ(names.size(), ShortcutKeys().size());
    EXPECT_EQ(windowsKeys.size(), ShortcutKeys().size());
    EXPECT_EQ(keysyms.size(), ShortcutKeys().size());
    // Codes of the two platforms' own runs, spot-checked at their ends.
    const auto f24 = ShortcutFromText("F24");
    ASSERT_TRUE(f24);
    EXPECT_EQ(f24->key->windowsKey, 0x87);
    EXPECT_EQ(f24->key->x11Keysym, 0xFFD5u);
    EXPECT_EQ(ShortcutFromText("Alt+Z")->key->x11Keysym, static_cast<std::uint32_t>('z'));
}

TEST(Shortcut, AKeyWeDoNotKnowOrATypingKeyAloneIsNoShortcut) {
    EXPECT_EQ(KeyOfWindowsKey(0x5B), nullptr);  // the Windows key itself
    EXPECT_FALSE(UsableShortcut(Shortcut{kShortcutCtrl, nullptr}));
    EXPECT_FALSE(UsableShortcut(Shortcut{kShortcutShift, KeyOfWindowsKey('Q')}));
    EXPECT_TRUE(UsableShortcut(Shortcut{0, KeyOfWindowsKey(0x78)}));  // F9
}

TEST(Shortcut, TheNoticeSaysWhatCameOfTheHold) {
    const auto shortcut = ShortcutFromText("Ctrl+Shift+F9");
    EXPECT_EQ(ShortcutHoldNotice(ShortcutHold::Held, shortcut, "X11"),
              "Ctrl+Shift+F9 asks for a line");
    EXPECT_EQ(ShortcutHoldNotice(ShortcutHold::Taken, shortcut, "X11"),
              "Ctrl+Shift+F9 is held by another program: choose another shortcut");
    EXPECT_EQ(ShortcutHoldNotice(ShortcutHold::Unavailable, shortcut, "Wayland"),
              "A global shortcut is not available under Wayland");
    EXPECT_EQ(ShortcutHoldNotice(ShortcutHold::NoKey, ShortcutFromText("F24"), "X11"),
              "F24 cannot be held: this keyboard has no such key");
    EXPECT_EQ(ShortcutHoldNotice(ShortcutHold::Released, std::nullopt, "X11"), "");
}

}  // namespace

}  // namespace lumeridan
