#!/usr/bin/env python3
"""Writes a synthetic track: one sample every STEP seconds along the great circle between two
points, at one altitude and ground speed, each sample heading along the route.

Usage: great_circle_track.py LAT1 LON1 LAT2 LON2 [--altitude FT] [--speed KT] [--step S]
"""
import argparse
import math

EARTH_NM = 3440.065  # mean earth radius in nautical miles


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("lat1", "lon1", "lat2", "lon2"):
        parser.add_argument(name, type=float)
    parser.add_argument("--altitude", type=float, default=35000.0)
    parser.add_argument("--speed", type=float, default=450.0)
    parser.add_argument("--step", type=float, default=10.0)
    args = parser.parse_args()
    p1 = math.radians(args.lat1), math.radians(args.lon1)
    p2 = math.radians(args.lat2), math.radians(args.lon2)
    # Central angle by the haversine formula, stable for short routes.
    h = (math.sin((p2[0] - p1[0]) / 2) ** 2 +
         math.cos(p1[0]) * math.cos(p2[0]) * math.sin((p2[1] - p1[1]) / 2) ** 2)
    angle = 2 * math.asin(math.sqrt(h))
    step_nm = args.speed * args.step / 3600.0
    count = int(angle * EARTH_NM / step_nm)
    print("# latitude,longitude,altitudeFt,trueHeading")
    for i in range(count + 1):
        f = i * step_nm / (angle * EARTH_NM)
        a = math.sin((1 - f) * angle) / math.sin(angle)
        b = math.sin(f * angle) / math.sin(angle)
        x = a * math.cos(p1[0]) * math.cos(p1[1]) + b * math.cos(p2[0]) * math.cos(p2[1])
        y = a * math.cos(p1[0]) * math.sin(p1[1]) + b * math.cos(p2[0]) * math.sin(p2[1])
        z = a * math.sin(p1[0]) + b * math.sin(p2[0])
        lat = math.atan2(z, math.hypot(x, y))
        lon = math.atan2(y, x)
        # True course from here to the destination: the route's heading at this point.
        dlon = p2[1] - lon
        course = math.atan2(math.sin(dlon) * math.cos(p2[0]),
                            math.cos(lat) * math.sin(p2[0]) -
                            math.sin(lat) * math.cos(p2[0]) * math.cos(dlon))
        heading = (math.degrees(course) + 360.0) % 360.0
        print("%.6f,%.6f,%d,%.1f" % (math.degrees(lat), math.degrees(lon), round(args.altitude),
                                     heading))


if __name__ == "__main__":
    main()
