#pragma once

namespace lumeridan {

// One position report of the user aircraft, in the order and units both links deliver it.
struct FlightSample {
    double latitude = 0.0;     // decimal degrees, north positive
    double longitude = 0.0;    // decimal degrees, east positive
    double altitudeFt = 0.0;   // feet
    double trueHeading = 0.0;  // degrees
};

}  // namespace lumeridan
