#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumeridan {

// How the pilot wants a line worded: the language of every line (the simulator's text, the
// voice, the log's line, the page) and the units of its distance and of a mountain's height.
enum class Language : std::uint8_t { English, German, French, Spanish, Italian, Portuguese, Dutch };
enum class DistanceUnit : std::uint8_t { NauticalMiles, Kilometres, StatuteMiles };
enum class HeightUnit : std::uint8_t { Metres, Feet };

struct Wording {
    Language language = Language::English;
    DistanceUnit distance = DistanceUnit::NauticalMiles;
    HeightUnit height = HeightUnit::Metres;

    friend bool operator==(const Wording&, const Wording&) = default;
};

// One choice as the options, the kept settings and the page write it ("de", "km", "ft") and as a
// list offers it to the pilot (a language in its own words, so that it is found by those who
// read no English).
template <typename Choice>
struct ChoiceCode {
    Choice choice;
    const char* code;
    const char* name;
};

inline constexpr std::array<ChoiceCode<Language>, 7> kLanguageCodes{{
    {Language::English, "en", "English"},
    {Language::German, "de", "Deutsch"},
    {Language::French, "fr", "Français"},
    {Language::Spanish, "es", "Español"},
    {Language::Italian, "it", "Italiano"},
    {Language::Portuguese, "pt", "Português"},
    {Language::Dutch, "nl", "Nederlands"},
}};
inline constexpr std::array<ChoiceCode<DistanceUnit>, 3> kDistanceCodes{{
    {DistanceUnit::NauticalMiles, "nm", "NM"},
    {DistanceUnit::Kilometres, "km", "km"},
    {DistanceUnit::StatuteMiles, "mi", "mi"},
}};
inline constexpr std::array<ChoiceCode<HeightUnit>, 2> kHeightCodes{{
    {HeightUnit::Metres, "m", "m"},
    {HeightUnit::Feet, "ft", "ft"},
}};

template <typename Choice, std::size_t N>
const ChoiceCode<Choice>& CodeOf(const std::array<ChoiceCode<Choice>, N>& codes, Choice choice) {
    for (const ChoiceCode<Choice>& entry : codes) {
        if (entry.choice == choice) {
            return entry;
        }
    }
    return codes.front();
}

template <typename Choice, std::size_t N>
std::optional<Choice> ChoiceOfCode(const std::array<ChoiceCode<Choice>, N>& codes,
                                   std::string_view code) {
    for (const ChoiceCode<Choice>& entry : codes) {
        if (code == entry.code) {
            return entry.choice;
        }
    }
    return std::nullopt;
}

// The language as voices and browsers name it (BCP 47): the code, but Brazilian Portuguese, whose
// words the lines use.
inline const char* LanguageTag(Language language) {
    return language == Language::Portuguese ? "pt-BR" : CodeOf(kLanguageCodes, language).code;
}

// The distance in whole units, cut toward zero from the exact distance in nautical miles, so
// that a kilometre figure is never a nautical mile figure cut twice.
std::int32_t WholeDistance(double exactNm, DistanceUnit unit);
// A height the data files give in whole metres, in whole units cut toward zero.
std::int32_t WholeHeight(std::int32_t metres, HeightUnit unit);

}  // namespace lumeridan
