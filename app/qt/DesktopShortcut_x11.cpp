#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <optional>

#include "app/qt/DesktopShortcut.h"

namespace lumeridan::qt {

namespace {

// The keysyms whose modifier bits vary from one keyboard set-up to another.
constexpr xcb_keysym_t kNumLockKeysym = 0xFF7F;
constexpr xcb_keysym_t kAltKeysym = 0xFFE9;
constexpr xcb_keysym_t kSuperKeysym = 0xFFEB;
constexpr std::uint16_t kEveryModifier = 0xFF;

// The X server's keyboard as the grab needs it: keycodes and modifier bits for keysyms.
class X11Keyboard {
  public:
    explicit X11Keyboard(xcb_connection_t* connection) : connection_(connection) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        first_ = setup->min_keycode;
        count_ = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    }

    std::optional<xcb_keycode_t> KeycodeOf(xcb_keysym_t keysym) const {
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, first_, count_), nullptr);
        if (reply == nullptr) {
            return std::nullopt;
        }
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
        std::optional<xcb_keycode_t> found;
        for (int index = 0; index < length && !found; ++index) {
            if (keysyms[index] == keysym) {
                found = static_cast<xcb_keycode_t>(first_ + index / reply->keysyms_per_keycode);
            }
        }
        std::free(reply);
        return found;
    }

    // The modifier bit the key of keysym sets, or fallback where no modifier has that key.
    std::uint16_t ModifierOf(xcb_keysym_t keysym, std::uint16_t fallback) const {
        const std::optional<xcb_keycode_t> keycode = KeycodeOf(keysym);
        xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(
            connection_, xcb_get_modifier_mapping(connection_), nullptr);
        if (reply == nullptr || !keycode) {
            std::free(reply);
            return fallback;
        }
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
        std::uint16_t bit = fallback;
        // Eight modifiers, keycodes_per_modifier keys each.
        for (int index = 0; index < 8 * reply->keycodes_per_modifier; ++index) {
            if (keycodes[index] == *keycode) {
                bit = static_cast<std::uint16_t>(1U << (index / reply->keycodes_per_modifier));
                break;
            }
        }
        std::free(reply);
        return bit;
    }

  private:
    xcb_connection_t* connection_;
    xcb_keycode_t first_;
    std::uint8_t count_;
};

// A passive grab of the key on the root window: the X server hands the press to us whichever
// window has the focus. NumLock and CapsLock are modifiers to the server, so the key is grabbed
// with and without each, or a lit lock key would let the press through to the simulator.
class X11Shortcut final : public GlobalShortcut, public QAbstractNativeEventFilter {
  public:
    X11Shortcut(xcb_connection_t* connection, std::function<void()> press)
        : connection_(connection),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
          press_(std::move(press)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11Shortcut() override {
        Release();
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    ShortcutHold Hold(const std::optional<Shortcut>& shortcut) override {
        Release();
        if (!shortcut) {
            return ShortcutHold::Released;
        }
        const X11Keyboard keyboard(connection_);
        const std::optional<xcb_keycode_t> keycode = keyboard.KeycodeOf(shortcut->key->x11Keysym);
        if (!keycode) {
            return ShortcutHold::NoKey;
        }
        const std::uint16_t numLock = keyboard.ModifierOf(kNumLockKeysym, XCB_MOD_MASK_2);
        locks_ = {0, XCB_MOD_MASK_LOCK, numLock,
                  static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
        keycode_ = *keycode;
        modifiers_ = ModifierBits(keyboard, shortcut->modifiers);
        for (std::uint16_t lock : locks_) {
            xcb_generic_error_t* error = xcb_request_check(
                connection_,
                xcb_grab_key_checked(connection_, 1, root_, modifiers_ | lock, keycode_,
                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error != nullptr) {
                // BadAccess: another client grabbed the combination first.
                std::free(error);
                Release();
                return ShortcutHold::Taken;
            }
        }
        held_ = true;
        return ShortcutHold::Held;
    }

    bool Available() const override { return true; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!held_ || type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto kind = static_cast<std::uint8_t>(event->response_type & ~0x80);
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) {
            return false;
        }
        // A release has the same layout as a press.
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        if (key->event != root_ || key->detail != keycode_) {
            return false;
        }
        if (kind == XCB_KEY_RELEASE) {
            down_ = false;
            releasedAt_ = key->time;
            return true;
        }
        std::uint16_t state = key->state & kEveryModifier;
        for (std::uint16_t lock : locks_) {
            state &= static_cast<std::uint16_t>(~lock);
        }
        if (state != modifiers_) {
            return false;
        }
        // A key held down repeats, as presses without a release between or as a release and a
        // press at one time; it asks once, as the Windows hot key does.
        const bool repeat = down_ || key->time == releasedAt_;
        down_ = true;
        if (!repeat) {
            press_();
        }
        return true;
    }

  private:
    static std::uint16_t ModifierBits(const X11Keyboard& keyboard, std::uint32_t modifiers) {
        std::uint16_t bits = 0;
        const std::array<std::pair<std::uint32_t, std::uint16_t>, 4> table{{
            {kShortcutCtrl, XCB_MOD_MASK_CONTROL},
            {kShortcutShift, XCB_MOD_MASK_SHIFT},
            {kShortcutAlt, keyboard.ModifierOf(kAltKeysym, XCB_MOD_MASK_1)},
            {kShortcutMeta, keyboard.ModifierOf(kSuperKeysym, XCB_MOD_MASK_4)},
        }};
        for (const auto& [modifier, bit] : table) {
            if ((modifiers & modifier) != 0) {
                bits |= bit;
            }
        }
        return bits;
    }

    void Release() {
        if (!held_ && keycode_ == 0) {
            return;
        }
        for (std::uint16_t lock : locks_) {
            xcb_ungrab_key(connection_, keycode_, root_, modifiers_ | lock);
        }
        xcb_flush(connection_);
        held_ = false;
        keycode_ = 0;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::function<void()> press_;
    bool held_ = false;
    xcb_keycode_t keycode_ = 0;
    std::uint16_t modifiers_ = 0;
    bool down_ = false;
    xcb_timestamp_t releasedAt_ = 0;
    std::array<std::uint16_t, 4> locks_{};
};

// Wayland, or a display without a window system (tests offscreen): no program holds a key of
// its own there.
class NoDesktopShortcut final : public GlobalShortcut {
  public:
    ShortcutHold Hold(const std::optional<Shortcut>& shortcut) override {
        return shortcut ? ShortcutHold::Unavailable : ShortcutHold::Released;
    }
    bool Available() const override { return false; }
};

}  // namespace

std::unique_ptr<GlobalShortcut> MakeDesktopShortcut(std::function<void()> press) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::make_unique<NoDesktopShortcut>();
    }
    return std::make_unique<X11Shortcut>(x11->connection(), std::move(press));
}

std::string DesktopName() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QStringLiteral("wayland")) {
        return "Wayland";
    }
    return platform == QStringLiteral("xcb") ? "X11" : platform.toStdString();
}

}  // namespace lumeridan::qt
