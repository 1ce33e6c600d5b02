#pragma once

namespace lumeridan {

// a - b for two longitudes in degrees, taken the short way round the globe, so that places on
// either side of the 180th meridian lie close together. One step of 360 at most, so that the
// result stays bit for bit predictable; away from the meridian it is the plain difference.
inline double LongitudeDifference(double a, double b) {
    const double difference = a - b;
    if (difference > 180.0) {
        return difference - 360.0;
    }
    if (difference < -180.0) {
        return difference + 360.0;
    }
    return difference;
}

}  // namespace lumeridan
