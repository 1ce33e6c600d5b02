#include "app/speech/SpokenForm.h"

#include <array>
#include <cstdlib>

namespace lumeridan {

namespace {

struct KindWords {
    const char* name;
    const char* unit;  // after the figure; empty for the bare figure
};

constexpr std::array<KindWords, kPoiKindCount> kKindWords{{
    {"Largest city", " people"},
    {"Nearest city", " people"},
    {"Highest mountain", " metres"},
    {"Nearest mountain", " metres"},
    {"Greatest other", ""},
    {"Nearest other", ""},
}};

std::string Distance(std::int32_t distanceNm) {
    return std::to_string(distanceNm) + (distanceNm == 1 ? " nautical mile" : " nautical miles");
}

}  // namespace

std::string WithThousandsSeparators(long long value) {
    const std::string digits = std::to_string(std::llabs(value));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return (value < 0 ? "-" : "") + grouped;
}

std::string SpokenForm(const Announcement& announcement) {
    const KindWords& words = kKindWords[static_cast<std::size_t>(announcement.kind)];
    const PoiRecord& landmark = announcement.landmark;
    std::string place(landmark.name);
    if (!landmark.region.empty()) {
        place += ", ";
        place += landmark.region;
    }
    return std::string(words.name) + ", " + std::to_string(announcement.clock) + " o'clock, " +
           Distance(announcement.distanceNm) + ": " + place + ". " +
           WithThousandsSeparators(landmark.value) + words.unit + ".";
}

}  // namespace lumeridan
