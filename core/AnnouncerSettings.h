#pragma once

#include <cstdint>

#include "Wording.h"

namespace lumeridan {

// The value of AnnouncerSettings::linkMode: which link's worker runs and shows the lines.
enum class LinkMode : std::int32_t {
    SimConnect = 0,
    Fsuipc = 1,
    FlightGear = 2,
    XPlane = 3,
};

// The values the settings dialog writes together on each accepted "&Set!": the seven it always
// had, then how long an announced landmark is left out (0 = never) and how lines are worded.
struct DialogSettings {
    LinkMode linkMode = LinkMode::Fsuipc;
    std::int32_t scanRangeNm = 100;
    std::uint8_t frontOnly = 1;
    std::int32_t suppressBelowFt = 10000;
    std::int32_t periodSec = 120;
    std::int32_t displaySec = 10;
    std::uint32_t kindMask = 0x3F;
    std::int32_t freshMinutes = 0;
    Wording wording{};
};

// The settings block. The dialog thread writes the process's block on each "&Set!" and every link
// run takes its own copy as it starts, so no two threads ever share one; the run's copy is the
// one ProcessSample writes cosLatitude into.
struct AnnouncerSettings {
    std::int32_t linkMode = 0;
    std::int32_t scanRangeNm = 0;
    std::uint8_t frontOnly = 0;
    std::int32_t suppressBelowFt = 0xFFFF;  // suppresses everything until "&Set!"
    std::int32_t periodSec = 0;
    std::int32_t displaySec = 0;
    std::uint32_t kindMask = 0;
    std::int32_t freshMinutes = 0;
    Wording wording{};
    double cosLatitude = 0.0;

    // Overwrites linkMode through wording, in field order; cosLatitude is left alone.
    void Apply(const DialogSettings& values) {
        linkMode = static_cast<std::int32_t>(values.linkMode);
        scanRangeNm = values.scanRangeNm;
        frontOnly = values.frontOnly;
        suppressBelowFt = values.suppressBelowFt;
        periodSec = values.periodSec;
        displaySec = values.displaySec;
        kindMask = values.kindMask;
        freshMinutes = values.freshMinutes;
        wording = values.wording;
    }
};

}  // namespace lumeridan
