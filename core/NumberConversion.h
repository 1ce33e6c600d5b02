#pragma once

#include <cstdint>
#include <string_view>

// The numeric fields of a data line, converted exactly as the C library's decimal conversions
// would (strtol / strtod: leading white space, optional sign, the longest number at the start,
// 0 when there is none). Plain decimals take a faster path with the same results.

// A value beyond the signed 32-bit range saturates at its ends instead of wrapping.
std::int32_t ConvertInteger(const char* text);
double ConvertDouble(const char* text);

// The same for a field that lies in a longer text: token holds no NUL byte and converts as it
// would if a NUL followed it.
std::int32_t ConvertInteger(std::string_view token);
double ConvertDouble(std::string_view token);
