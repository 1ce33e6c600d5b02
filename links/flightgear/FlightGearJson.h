#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/FlightSample.h"

namespace lumeridan {

// The JSON that FlightGear's property server speaks. Every body read here comes from outside:
// anything that is not the expected shape gives no value.

// From the answer to GET /json/position: latitude, longitude and altitude, read from the
// children latitude-deg, longitude-deg and altitude-ft (index 0), each of which must hold a number.
// trueHeading is left at 0.
std::optional<FlightSample> ParsePositionNode(std::string_view body);

// From the answer to GET /json/orientation/heading-deg: its numeric value.
std::optional<double> ParseHeadingNode(std::string_view body);

// From the answer to GET /json/<a switch's path>: whether it is on. FlightGear gives a bool
// property's value as true or false; a number counts as on unless it is 0.
std::optional<bool> ParseSwitchNode(std::string_view body);

// The argument node of the show-message command, which shows label on screen for delaySec
// seconds. The command reads its label as a format, so every '%' is doubled to appear as itself;
// bytes that are not UTF-8 are replaced, since JSON can carry only UTF-8.
std::string MakeShowMessageArguments(std::string_view text, std::int32_t delaySec);

}  // namespace lumeridan
