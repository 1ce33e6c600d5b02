#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/controller/SettingFields.h"
#include "core/AnnouncerSettings.h"

namespace lumeridan {

// A number field that was refused, and the message that says why.
struct FieldRefusal {
    SettingField field;
    std::string message;
};

// The inclusive bounds a number field accepts.
struct FieldBounds {
    std::int32_t minimum;
    std::int32_t maximum;
};

// The settings as the dialog's boxes hold them: the number fields with their bounds, checked
// from their texts in dialog order, and the settings block's values made from them and the
// choices. Front-ends hand it the texts however they have them: from edit controls or options.
class SettingsForm {
  public:
    using FieldText = std::function<std::string(SettingField field)>;
    using SetFieldText = std::function<void(SettingField field, const std::string& text)>;

    // Checks the number fields in dialog order; the first refusal ends the check, and the fields
    // keep what was accepted before it.
    std::optional<FieldRefusal> Save(const FieldText& fieldText);
    // Gives every number field's text.
    void Load(const SetFieldText& setFieldText) const;

    // The settings block's values from the fields and the choices.
    DialogSettings Settings(LinkMode link, bool frontOnly, std::uint32_t kindMask) const;
    // Takes the number fields from values; the caller keeps them within the boxes' bounds.
    void Take(const DialogSettings& values);

    // The bounds of one of the number fields.
    static FieldBounds Bounds(SettingField field);

    std::int32_t m_scanRangeNm = 100;
    std::int32_t m_suppressBelowFt = 10000;
    std::int32_t m_periodSec = 120;
    std::int32_t m_displaySec = 10;
    std::int32_t m_freshMinutes = 0;  // "Skip repeats for N min"; 0 repeats as before
    Wording m_wording;                // the language and units chosen from the lists
};

}  // namespace lumeridan
