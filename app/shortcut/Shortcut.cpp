#include "app/shortcut/Shortcut.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace lumeridan {

namespace {

// F1 to F24.
constexpr std::size_t kFunctionKeys = 24;

// Built once where it stays: the keys' names point into it.
class KeyTable {
  public:
    KeyTable() {
        for (std::size_t n = 0; n < kFunctionKeys; ++n) {
            char* name = &functionNames_[4 * n];
            const std::size_t number = n + 1;
            name[0] = 'F';
            name[1] = static_cast<char>('0' + (number < 10 ? number : number / 10));
            name[2] = number < 10 ? '\0' : static_cast<char>('0' + number % 10);
            // F1 opens a run of codes on both platforms.
            keys_.push_back({name, static_cast<std::uint16_t>(0x70 + n),
                             static_cast<std::uint32_t>(0xFFBE + n)});
        }
        keys_.push_back({"Pause", 0x13, 0xFF13});
        keys_.push_back({"ScrollLock", 0x91, 0xFF14});
        for (std::size_t n = 0; n < 36; ++n) {
            char* name = &characterNames_[2 * n];
            const bool letter = n < 26;
            name[0] = static_cast<char>(letter ? 'A' + n : '0' + (n - 26));
            // Windows knows a letter's key by the capital, X11 by the small letter.
            const char keysym = letter ? static_cast<char>('a' + n) : name[0];
            keys_.push_back(
                {name, static_cast<std::uint16_t>(name[0]), static_cast<std::uint32_t>(keysym)});
        }
        keys_.insert(keys_.end(), {
                                      {"Space", 0x20, 0x20},
                                      {"Ins", 0x2D, 0xFF63},
                                      {"Del", 0x2E, 0xFFFF},
                                      {"Home", 0x24, 0xFF50},
                                      {"End", 0x23, 0xFF57},
                                      {"PgUp", 0x21, 0xFF55},
                                      {"PgDown", 0x22, 0xFF56},
                                      {"Left", 0x25, 0xFF51},
                                      {"Up", 0x26, 0xFF52},
                                      {"Right", 0x27, 0xFF53},
                                      {"Down", 0x28, 0xFF54},
                                  });
    }
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;

    const std::vector<ShortcutKey>& Keys() const { return keys_; }
    // The function keys, Pause and Scroll Lock come first: they type nothing.
    bool TypesNothing(const ShortcutKey& key) const { return &key < &keys_[kFunctionKeys + 2]; }

  private:
    std::array<char, 4 * kFunctionKeys> functionNames_{};
    std::array<char, 2 * 36> characterNames_{};
    std::vector<ShortcutKey> keys_;
};

const KeyTable& Table() {
    static const KeyTable table;
    return table;
}

struct ModifierName {
    ShortcutModifier bit;
    const char* name;
};

constexpr std::array<ModifierName, 4> kModifierNames{{
    {kShortcutCtrl, "Ctrl"},
    {kShortcutAlt, "Alt"},
    {kShortcutShift, "Shift"},
    {kShortcutMeta, "Meta"},
}};

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::uint32_t> ModifierOfName(std::string_view name) {
    for (const ModifierName& modifier : kModifierNames) {
        if (SameName(name, modifier.name)) {
            return modifier.bit;
        }
    }
    return std::nullopt;
}

const ShortcutKey* KeyOfName(std::string_view name) {
    for (const ShortcutKey& key : Table().Keys()) {
        if (SameName(name, key.name)) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const ShortcutKey> ShortcutKeys() {
    return Table().Keys();
}

std::string ShortcutText(const Shortcut& shortcut) {
    std::string text;
    for (const ModifierName& modifier : kModifierNames) {
        if ((shortcut.modifiers & modifier.bit) != 0) {
            text.append(modifier.name).append("+");
        }
    }
    return shortcut.key == nullptr ? text : text.append(shortcut.key->name);
}

std::optional<Shortcut> ShortcutFromText(std::string_view text) {
    Shortcut shortcut;
    // The key comes last; "Ctrl++" and the like name no key of ours.
    while (true) {
        const std::size_t plus = text.find('+');
        const std::string_view part = Trimmed(text.substr(0, plus));
        if (plus == std::string_view::npos) {
            shortcut.key = KeyOfName(part);
            return UsableShortcut(shortcut);
        }
        const std::optional<std::uint32_t> modifier = ModifierOfName(part);
        if (!modifier || (shortcut.modifiers & *modifier) != 0) {
            return std::nullopt;
        }
        shortcut.modifiers |= *modifier;
        text.remove_prefix(plus + 1);
    }
}

std::optional<Shortcut> UsableShortcut(const Shortcut& shortcut) {
    const std::uint32_t holding = kShortcutCtrl | kShortcutAlt | kShortcutMeta;
    if (shortcut.key == nullptr ||
        (!Table().TypesNothing(*shortcut.key) && (shortcut.modifiers & holding) == 0)) {
        return std::nullopt;
    }
    return shortcut;
}

const ShortcutKey* KeyOfWindowsKey(std::uint16_t windowsKey) {
    for (const ShortcutKey& key : Table().Keys()) {
        if (key.windowsKey == windowsKey) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace lumeridan
