#include "app/settings/SavedSettings.h"

#include <algorithm>
#include <array>
#include <limits>

#include "app/controller/IntegerField.h"
#include "app/controller/SettingsForm.h"

namespace lumeridan {

namespace {

// One number field's value and the key it is kept under.
struct NumberEntry {
    const char* key;
    SettingField setting;
    std::int32_t DialogSettings::*field;
};

constexpr std::array<NumberEntry, 5> kNumberEntries{{
    {"scanRangeNm", SettingField::ScanRange, &DialogSettings::scanRangeNm},
    {"suppressBelowFt", SettingField::SuppressBelow, &DialogSettings::suppressBelowFt},
    {"periodSec", SettingField::Period, &DialogSettings::periodSec},
    {"displaySec", SettingField::DisplayTime, &DialogSettings::displaySec},
    {"freshMinutes", SettingField::FreshMinutes, &DialogSettings::freshMinutes},
}};

// One output switch and its key.
struct SwitchEntry {
    const char* key;
    bool OutputSwitches::*field;
};

constexpr std::array<SwitchEntry, 4> kSwitchEntries{{
    {"simulatorText", &OutputSwitches::simulatorText},
    {"speak", &OutputSwitches::speak},
    {"overlay", &OutputSwitches::overlay},
    {"flightLog", &OutputSwitches::flightLog},
}};

constexpr const char* kLinkKey = "link";
constexpr const char* kLanguageKey = "language";
constexpr const char* kDistanceUnitKey = "distanceUnit";
constexpr const char* kHeightUnitKey = "heightUnit";
constexpr const char* kFrontOnlyKey = "frontOnly";
constexpr const char* kKindMaskKey = "kindMask";
constexpr const char* kOverlayXKey = "overlayX";
constexpr const char* kOverlayYKey = "overlayY";
constexpr const char* kDialogXKey = "dialogX";
constexpr const char* kDialogYKey = "dialogY";
constexpr const char* kDialogWidthKey = "dialogWidth";
constexpr const char* kDialogHeightKey = "dialogHeight";
constexpr FieldBounds kAnywhere{std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max()};
// No screen is wider or taller; a larger figure is damage.
constexpr FieldBounds kWindowSide{1, 100000};
constexpr const char* kWebPageKey = "webPage";
constexpr const char* kWebAddressKey = "webAddress";
constexpr const char* kCloseWithSimulatorKey = "closeWithSimulator";
constexpr const char* kAskButtonKey = "askButton";
constexpr const char* kAskWithIdentKey = "askWithIdent";
constexpr const char* kAskShortcutKey = "askShortcut";
constexpr std::size_t kLongestWebAddress = 300;

constexpr LinkMode kLastLinkMode = LinkMode::XPlane;

// The whole text must be a number within the bounds: a file is not a box being typed into, so
// "12abc" is damage rather than 12.
std::optional<std::int32_t> ReadNumber(const SettingsMap& saved, const char* key,
                                       FieldBounds bounds) {
    const auto found = saved.find(key);
    if (found == saved.end()) {
        return std::nullopt;
    }
    const IntegerFieldCheck check =
        CheckIntegerField(found->second, bounds.minimum, bounds.maximum);
    if (!check.accepted || std::to_string(check.value) != found->second) {
        return std::nullopt;
    }
    return check.value;
}

std::optional<bool> ReadSwitch(const SettingsMap& saved, const char* key) {
    const std::optional<std::int32_t> value = ReadNumber(saved, key, {0, 1});
    if (!value) {
        return std::nullopt;
    }
    return *value == 1;
}

// A choice kept by its code ("de", "km"); an unknown code is damage and leaves the default.
template <typename Choice, std::size_t N>
void ReadChoice(const SettingsMap& saved, const char* key,
                const std::array<ChoiceCode<Choice>, N>& codes, Choice& choice) {
    const auto found = saved.find(key);
    if (found == saved.end()) {
        return;
    }
    choice = ChoiceOfCode(codes, found->second).value_or(choice);
}

DialogSettings ReadDialogSettings(const SettingsMap& saved) {
    DialogSettings dialog;
    if (const auto link = ReadNumber(saved, kLinkKey, {0, static_cast<int>(kLastLinkMode)})) {
        dialog.linkMode = static_cast<LinkMode>(*link);
    }
    for (const NumberEntry& entry : kNumberEntries) {
        if (const auto value = ReadNumber(saved, entry.key, SettingsForm::Bounds(entry.setting))) {
            dialog.*entry.field = *value;
        }
    }
    if (const auto frontOnly = ReadSwitch(saved, kFrontOnlyKey)) {
        dialog.frontOnly = *frontOnly ? 1 : 0;
    }
    const auto allKinds = static_cast<std::int32_t>(AllKindsMask());
    if (const auto kindMask = ReadNumber(saved, kKindMaskKey, {0, allKinds})) {
        dialog.kindMask = static_cast<std::uint32_t>(*kindMask);
    }
    ReadChoice(saved, kLanguageKey, kLanguageCodes, dialog.wording.language);
    ReadChoice(saved, kDistanceUnitKey, kDistanceCodes, dialog.wording.distance);
    ReadChoice(saved, kHeightUnitKey, kHeightCodes, dialog.wording.height);
    return dialog;
}

std::optional<ScreenPoint> ReadPosition(const SettingsMap& saved) {
    const auto x = ReadNumber(saved, kOverlayXKey, kAnywhere);
    const auto y = ReadNumber(saved, kOverlayYKey, kAnywhere);
    if (!x || !y) {
        return std::nullopt;
    }
    return ScreenPoint{*x, *y};
}

std::optional<ScreenRect> ReadDialogPlace(const SettingsMap& saved) {
    const auto x = ReadNumber(saved, kDialogXKey, kAnywhere);
    const auto y = ReadNumber(saved, kDialogYKey, kAnywhere);
    const auto width = ReadNumber(saved, kDialogWidthKey, kWindowSide);
    const auto height = ReadNumber(saved, kDialogHeightKey, kWindowSide);
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return ScreenRect{*x, *y, *width, *height};
}

// Host names, addresses and ports are printable ASCII without spaces; anything else is damage.
bool IsAddressText(const std::string& text) {
    return text.size() <= kLongestWebAddress &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::string SwitchText(bool on) {
    return on ? "1" : "0";
}

}  // namespace

SavedSettings ReadSavedSettings(const SettingsMap& saved) {
    SavedSettings settings;
    settings.dialog = ReadDialogSettings(saved);
    for (const SwitchEntry& entry : kSwitchEntries) {
        if (const auto on = ReadSwitch(saved, entry.key)) {
            settings.outputs.*entry.field = *on;
        }
    }
    settings.overlayPosition = ReadPosition(saved);
    settings.dialogPlace = ReadDialogPlace(saved);
    settings.webPage = ReadSwitch(saved, kWebPageKey).value_or(false);
    settings.closeWithSimulator = ReadSwitch(saved, kCloseWithSimulatorKey).value_or(false);
    settings.askWithIdent = ReadSwitch(saved, kAskWithIdentKey).value_or(false);
    if (const auto found = saved.find(kWebAddressKey);
        found != saved.end() && IsAddressText(found->second)) {
        settings.webAddress = found->second;
    }
    if (const auto found = saved.find(kAskButtonKey); found != saved.end()) {
        settings.askButton = ParseAskButton(found->second);
    }
    if (const auto found = saved.find(kAskShortcutKey); found != saved.end()) {
        settings.askShortcut = ShortcutFromText(found->second);
    }
    return settings;
}

SettingsMap WriteSavedSettings(const SavedSettings& settings) {
    SettingsMap saved;
    saved[kLinkKey] = std::to_string(static_cast<std::int32_t>(settings.dialog.linkMode));
    for (const NumberEntry& entry : kNumberEntries) {
        saved[entry.key] = std::to_string(settings.dialog.*entry.field);
    }
    saved[kFrontOnlyKey] = SwitchText(settings.dialog.frontOnly != 0);
    saved[kKindMaskKey] = std::to_string(settings.dialog.kindMask);
    const Wording& wording = settings.dialog.wording;
    // Moved in, not assigned from the code's characters: GCC 12 at -O3 takes a copy of so short
    // a text for overlapping (-Wrestrict, a known false alarm).
    saved[kLanguageKey] = std::string(CodeOf(kLanguageCodes, wording.language).code);
    saved[kDistanceUnitKey] = std::string(CodeOf(kDistanceCodes, wording.distance).code);
    saved[kHeightUnitKey] = std::string(CodeOf(kHeightCodes, wording.height).code);
    for (const SwitchEntry& entry : kSwitchEntries) {
        saved[entry.key] = SwitchText(settings.outputs.*entry.field);
    }
    if (settings.overlayPosition) {
        saved[kOverlayXKey] = std::to_string(settings.overlayPosition->x);
        saved[kOverlayYKey] = std::to_string(settings.overlayPosition->y);
    }
    if (settings.dialogPlace) {
        saved[kDialogXKey] = std::to_string(settings.dialogPlace->x);
        saved[kDialogYKey] = std::to_string(settings.dialogPlace->y);
        saved[kDialogWidthKey] = std::to_string(settings.dialogPlace->width);
        saved[kDialogHeightKey] = std::to_string(settings.dialogPlace->height);
    }
    saved[kWebPageKey] = SwitchText(settings.webPage);
    saved[kWebAddressKey] = settings.webAddress;
    saved[kCloseWithSimulatorKey] = SwitchText(settings.closeWithSimulator);
    // Empty for none, so that clearing a choice is kept too.
    saved[kAskButtonKey] = settings.askButton ? AskButtonText(*settings.askButton) : std::string();
    saved[kAskWithIdentKey] = SwitchText(settings.askWithIdent);
    saved[kAskShortcutKey] =
        settings.askShortcut ? ShortcutText(*settings.askShortcut) : std::string();
    return saved;
}

SavedSettings ReadSavedSettings(const SettingsStore& store) {
    // Every key the settings may be kept under: those of settings that hold every value.
    SavedSettings full;
    full.overlayPosition = ScreenPoint{};
    full.dialogPlace = ScreenRect{};
    SettingsMap saved;
    for (const auto& entry : WriteSavedSettings(full)) {
        if (std::optional<std::string> text = store.Read(entry.first)) {
            saved[entry.first] = std::move(*text);
        }
    }
    return ReadSavedSettings(saved);
}

bool WriteSavedSettings(SettingsStore& store, const SavedSettings& settings) {
    for (const auto& [key, text] : WriteSavedSettings(settings)) {
        store.Write(key, text);
    }
    return store.Kept();
}

}  // namespace lumeridan
