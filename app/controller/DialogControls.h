#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "app/controller/SettingFields.h"
#include "core/AnnouncerSettings.h"

namespace lumeridan {

// Control identifiers of the settings dialog (template 102) and the About box (template 100).
enum ControlId : std::int32_t {
    IDC_STATUS = 1000,
    IDC_LINK_SIMCONNECT = 1001,
    IDC_LINK_FSUIPC = 1002,
    IDC_SCAN_RANGE = 1003,
    IDC_SUPPRESS_BELOW = 1004,
    IDC_PERIOD = 1005,
    IDC_DISPLAY_TIME = 1006,
    IDC_SET = 1013,
    IDC_CITY_NEAREST = 1014,
    IDC_CITY_LARGEST = 1015,
    IDC_OTHERS_NEAREST = 1016,
    IDC_OTHERS_GREATEST = 1017,
    IDC_MOUNTAIN_NEAREST = 1018,
    IDC_MOUNTAIN_HIGHEST = 1019,
    IDC_FRONT_ONLY = 1020,
    IDC_FRONT_AND_BACK = 1021,
    IDC_LINK_FLIGHTGEAR = 1022,
    IDC_LINK_XPLANE = 1023,
    IDC_FRESH_MINUTES = 1024,
    IDC_ASK = 1025,
    IDC_ASK_WITH_IDENT = 1026,
    // The wording's drop-down lists.
    IDC_LANGUAGE = 1040,
    IDC_DISTANCE_UNIT = 1041,
    IDC_HEIGHT_UNIT = 1042,
};

// The one place where settings meet the dialogs' controls: below the views, settings are known
// by field and link mode only.

// One setting's control, found by the setting's key.
template <typename Key>
struct KeyedControl {
    Key key;
    ControlId id;
};

template <typename Key, std::size_t N>
constexpr ControlId ControlOf(const std::array<KeyedControl<Key>, N>& controls, Key key) {
    for (const KeyedControl<Key>& control : controls) {
        if (control.key == key) {
            return control.id;
        }
    }
    return controls.front().id;
}

// Every link's radio button; the dialog shows those of the links the program has.
using LinkButton = KeyedControl<LinkMode>;
constexpr std::array<LinkButton, 4> kLinkButtons{{
    {LinkMode::SimConnect, IDC_LINK_SIMCONNECT},
    {LinkMode::Fsuipc, IDC_LINK_FSUIPC},
    {LinkMode::FlightGear, IDC_LINK_FLIGHTGEAR},
    {LinkMode::XPlane, IDC_LINK_XPLANE},
}};

constexpr ControlId ButtonOf(LinkMode mode) {
    return ControlOf(kLinkButtons, mode);
}

// Every number field's edit box.
constexpr std::array<KeyedControl<SettingField>, 5> kFieldBoxes{{
    {SettingField::ScanRange, IDC_SCAN_RANGE},
    {SettingField::SuppressBelow, IDC_SUPPRESS_BELOW},
    {SettingField::Period, IDC_PERIOD},
    {SettingField::DisplayTime, IDC_DISPLAY_TIME},
    {SettingField::FreshMinutes, IDC_FRESH_MINUTES},
}};

constexpr ControlId BoxOf(SettingField field) {
    return ControlOf(kFieldBoxes, field);
}

// The command identifier of "&About Lumeridan..." in the window's system menu.
constexpr std::int32_t IDM_ABOUTBOX = 16;

// How a modal dialog ended: the framework's OK and Cancel commands.
enum class DialogResult : std::int32_t {
    Ok = 1,
    Cancel = 2,
};

// One announcement kind's check box and the kindMask bit it contributes when ticked.
struct KindBox {
    ControlId id;
    std::uint32_t bit;
};

// In the order the boxes are ticked at start-up.
constexpr std::array<KindBox, 6> kKindBoxes{{
    {IDC_CITY_LARGEST, kKindBits[0]},
    {IDC_CITY_NEAREST, kKindBits[1]},
    {IDC_MOUNTAIN_HIGHEST, kKindBits[2]},
    {IDC_MOUNTAIN_NEAREST, kKindBits[3]},
    {IDC_OTHERS_GREATEST, kKindBits[4]},
    {IDC_OTHERS_NEAREST, kKindBits[5]},
}};

// The kind mask from the six kind boxes' check states.
inline std::uint32_t KindMaskOf(const std::function<bool(ControlId box)>& isChecked) {
    std::uint32_t mask = 0;
    for (const KindBox& box : kKindBoxes) {
        if (isChecked(box.id)) {
            mask |= box.bit;
        }
    }
    return mask;
}

}  // namespace lumeridan
