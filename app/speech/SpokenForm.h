#pragma once

#include <string>

#include "core/Announcer.h"

namespace lumeridan {

// The words a line is spoken in, made from its fields rather than read off its text, so that a
// voice says "nautical miles" and "people" instead of spelling "NM" or reading brackets:
// "Largest city, 9 o'clock, 37 nautical miles: Southend-on-Sea, England, United Kingdom.
// 295,310 people."
std::string SpokenForm(const Announcement& announcement);

// value with a comma between each group of three digits: "295,310", "-1,200".
std::string WithThousandsSeparators(long long value);

}  // namespace lumeridan
