#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/controller/DialogControls.h"
#include "core/AnnouncerSettings.h"

// A number box that was refused, and the message that says why.
struct FieldRefusal {
    ControlId box;
    std::string message;
};

// The inclusive bounds a number box accepts.
struct FieldBounds {
    std::int32_t minimum;
    std::int32_t maximum;
};

// The settings as the dialog's boxes hold them: the number fields with their bounds, checked
// from box texts in dialog order, and the settings block's values made from them and the choices.
// Front-ends hand it box texts however they have them: from edit controls or from options.
class SettingsForm {
  public:
    using BoxText = std::function<std::string(ControlId box)>;
    using SetBoxText = std::function<void(ControlId box, const std::string& text)>;

    // Checks the number boxes in dialog order; the first refusal ends the check, and the fields
    // keep what was accepted before it.
    std::optional<FieldRefusal> Save(const BoxText& boxText);
    // Writes every number field into its box.
    void Load(const SetBoxText& setBoxText) const;

    // The settings block's values from the fields and the choices.
    DialogSettings Settings(LinkMode link, bool frontOnly, std::uint32_t kindMask) const;
    // Takes the number fields from values; the caller keeps them within the boxes' bounds.
    void Take(const DialogSettings& values);

    // The bounds of one of the number boxes (IDC_SCAN_RANGE .. IDC_DISPLAY_TIME,
    // IDC_FRESH_MINUTES).
    static FieldBounds Bounds(ControlId box);

    std::int32_t m_scanRangeNm = 100;
    std::int32_t m_suppressBelowFt = 10000;
    std::int32_t m_periodSec = 120;
    std::int32_t m_displaySec = 10;
    std::int32_t m_freshMinutes = 0;  // "Skip repeats for N min"; 0 repeats as before
};

// The kind mask from the six kind boxes' check states.
std::uint32_t KindMaskOf(const std::function<bool(ControlId box)>& isChecked);
// The mask with every kind box ticked.
std::uint32_t AllKindsMask();
