#pragma once

#include <array>
#include <cstdint>

#include "app/controller/DialogControls.h"
#include "core/AnnouncerSettings.h"

namespace lumeridan {

// A number typed into each box of the dialogs, and where applying it puts it: what "&Set!", and
// Enter in the box, must write to the settings block.
struct TypedNumber {
    ControlId box;
    const char* text;
    std::int32_t AnnouncerSettings::*field;
    std::int32_t value;
};

inline constexpr std::array<TypedNumber, 5> kTypedNumbers{{
    {IDC_SCAN_RANGE, "20", &AnnouncerSettings::scanRangeNm, 20},
    {IDC_SUPPRESS_BELOW, "500", &AnnouncerSettings::suppressBelowFt, 500},
    {IDC_DISPLAY_TIME, "7", &AnnouncerSettings::displaySec, 7},
    {IDC_PERIOD, "5", &AnnouncerSettings::periodSec, 5},
    {IDC_FRESH_MINUTES, "3", &AnnouncerSettings::freshMinutes, 3},
}};

}  // namespace lumeridan
