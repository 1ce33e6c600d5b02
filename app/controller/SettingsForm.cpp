#include "app/controller/SettingsForm.h"

#include <array>

#include "app/controller/IntegerField.h"

namespace lumeridan {

namespace {

// One number field, its member and its bounds, in the order the fields are exchanged.
struct NumberField {
    SettingField setting;
    std::int32_t SettingsForm::*member;
    std::int32_t minimum;
    std::int32_t maximum;
};

constexpr std::array<NumberField, 5> kNumberFields{{
    {SettingField::ScanRange, &SettingsForm::m_scanRangeNm, 0, 500},
    {SettingField::SuppressBelow, &SettingsForm::m_suppressBelowFt, 0, 60000},
    {SettingField::Period, &SettingsForm::m_periodSec, 0, 36000},
    {SettingField::DisplayTime, &SettingsForm::m_displaySec, 0, 36000},
    {SettingField::FreshMinutes, &SettingsForm::m_freshMinutes, 0, 1440},
}};

}  // namespace

std::optional<FieldRefusal> SettingsForm::Save(const FieldText& fieldText) {
    for (const NumberField& number : kNumberFields) {
        const IntegerFieldCheck check =
            CheckIntegerField(fieldText(number.setting), number.minimum, number.maximum);
        if (!check.accepted) {
            return FieldRefusal{number.setting, check.message};
        }
        this->*number.member = check.value;
    }
    return std::nullopt;
}

void SettingsForm::Take(const DialogSettings& values) {
    m_scanRangeNm = values.scanRangeNm;
    m_suppressBelowFt = values.suppressBelowFt;
    m_periodSec = values.periodSec;
    m_displaySec = values.displaySec;
    m_freshMinutes = values.freshMinutes;
    m_wording = values.wording;
}

FieldBounds SettingsForm::Bounds(SettingField field) {
    for (const NumberField& number : kNumberFields) {
        if (number.setting == field) {
            return {number.minimum, number.maximum};
        }
    }
    return {0, 0};
}

void SettingsForm::Load(const SetFieldText& setFieldText) const {
    for (const NumberField& number : kNumberFields) {
        setFieldText(number.setting, std::to_string(this->*number.member));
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
    values.wording = m_wording;
    return values;
}

}  // namespace lumeridan
