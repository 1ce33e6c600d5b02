#include "app/controller/SettingsForm.h"

#include <array>

#include "app/controller/IntegerField.h"

namespace {

// One number box, its field and its bounds, in the order the boxes are exchanged.
struct NumberBox {
    ControlId id;
    std::int32_t SettingsForm::*field;
    std::int32_t minimum;
    std::int32_t maximum;
};

constexpr std::array<NumberBox, 5> kNumberBoxes{{
    {IDC_SCAN_RANGE, &SettingsForm::m_scanRangeNm, 0, 500},
    {IDC_SUPPRESS_BELOW, &SettingsForm::m_suppressBelowFt, 0, 60000},
    {IDC_PERIOD, &SettingsForm::m_periodSec, 0, 36000},
    {IDC_DISPLAY_TIME, &SettingsForm::m_displaySec, 0, 36000},
    {IDC_FRESH_MINUTES, &SettingsForm::m_freshMinutes, 0, 1440},
}};

}  // namespace

std::optional<FieldRefusal> SettingsForm::Save(const BoxText& boxText) {
    for (const NumberBox& box : kNumberBoxes) {
        const IntegerFieldCheck check =
            CheckIntegerField(boxText(box.id), box.minimum, box.maximum);
        if (!check.accepted) {
            return FieldRefusal{box.id, check.message};
        }
        this->*box.field = check.value;
    }
    return std::nullopt;
}

void SettingsForm::Take(const DialogSettings& values) {
    m_scanRangeNm = values.scanRangeNm;
    m_suppressBelowFt = values.suppressBelowFt;
    m_periodSec = values.periodSec;
    m_displaySec = values.displaySec;
    m_freshMinutes = values.freshMinutes;
}

FieldBounds SettingsForm::Bounds(ControlId box) {
    for (const NumberBox& numberBox : kNumberBoxes) {
        if (numberBox.id == box) {
            return {numberBox.minimum, numberBox.maximum};
        }
    }
    return {0, 0};
}

void SettingsForm::Load(const SetBoxText& setBoxText) const {
    for (const NumberBox& box : kNumberBoxes) {
        setBoxText(box.id, std::to_string(this->*box.field));
    }
}

DialogSettings SettingsForm::Settings(LinkMode link, bool frontOnly, std::uint32_t kindMask) const {
    DialogSettings values;
    values.linkMode = link;
    values.scanRangeNm = m_scanRangeNm;
    values.frontOnly = frontOnly ? 1 : 0;
    values.suppressBelowFt = m_suppressBelowFt;
    values.periodSec = m_periodSec;
    values.displaySec = m_displaySec;
    values.kindMask = kindMask;
    values.freshMinutes = m_freshMinutes;
    return values;
}

std::uint32_t KindMaskOf(const std::function<bool(ControlId box)>& isChecked) {
    std::uint32_t mask = 0;
    for (const KindBox& box : kKindBoxes) {
        if (isChecked(box.id)) {
            mask |= box.bit;
        }
    }
    return mask;
}

std::uint32_t AllKindsMask() {
    return KindMaskOf([](ControlId) { return true; });
}
