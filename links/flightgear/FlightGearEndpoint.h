#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where FlightGear's property server (its --httpd option) listens.
struct FlightGearEndpoint {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5400;

    bool operator==(const FlightGearEndpoint&) const = default;
};

// The variable that overrides the default endpoint, HOST:PORT.
inline constexpr const char* kFlightGearEndpointVariable = "LUMERIDAN_FLIGHTGEAR";

// Reads HOST:PORT: a non-empty host (an IPv6 address in brackets, e.g. [::1]:5400) and a decimal
// port from 1 to 65535. Anything else gives no endpoint.
std::optional<FlightGearEndpoint> ParseFlightGearEndpoint(std::string_view text);

// The endpoint named by the variable's value; the default when value is null. An unreadable value
// gives no endpoint, so that the caller can say so rather than quietly use another address.
std::optional<FlightGearEndpoint> FlightGearEndpointFromVariable(const char* value);

// "HOST:PORT", as ParseFlightGearEndpoint reads it back.
std::string DescribeFlightGearEndpoint(const FlightGearEndpoint& endpoint);
