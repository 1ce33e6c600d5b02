#pragma once

#include <array>
#include <cstdint>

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
};

// Every link's radio button; the dialog shows those of the links the program has.
constexpr std::array<ControlId, 4> kLinkButtons{
    {IDC_LINK_SIMCONNECT, IDC_LINK_FSUIPC, IDC_LINK_FLIGHTGEAR, IDC_LINK_XPLANE}};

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
    {IDC_CITY_LARGEST, 1},
    {IDC_CITY_NEAREST, 2},
    {IDC_MOUNTAIN_HIGHEST, 4},
    {IDC_MOUNTAIN_NEAREST, 8},
    {IDC_OTHERS_GREATEST, 16},
    {IDC_OTHERS_NEAREST, 32},
}};
