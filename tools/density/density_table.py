#!/usr/bin/env python3
"""How far away the "Nearest ..." lines' landmarks are along recorded flights.

For each data directory and track, flies the track with lumeridan-replay once per "Nearest" kind
(that kind alone enabled, every sample above --suppress-below 0 announced) and prints a Markdown
table: per kind the median distance of the lines in NM, the samples with no line (nothing in range
and, with front-only, ahead), and the median number of candidates a line weighs, each of which
costs the selection a 10 ms pause.

Usage: density_table.py --replay PATH [--range NM] [--front-and-back]
                        --data NAME=DIR [--data NAME=DIR ...] TRACK...
"""
import argparse
import math
import os
import statistics
import subprocess
import sys

KINDS = (("City", 1, "Lumeridan_Cities.csv"), ("Mountain", 3, "Lumeridan_Mountains.csv"),
         ("Other", 5, "Lumeridan_Others.csv"))


def read_samples(track):
    samples = []
    with open(track, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if line and not line.startswith("#"):
                samples.append(tuple(float(x) for x in line.split(",")[:4]))
    return samples


def read_points(path):
    points = []
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split(",", 4)
            try:
                points.append((float(fields[2]), float(fields[3])))
            except (IndexError, ValueError):
                continue
    return points


def candidates(points, sample, range_nm, front_only):
    # The selection's flat-earth test, without its whole-number rounding: an estimate of how
    # many landmarks a line weighs.
    lat, lon, _, heading = sample
    cos_lat = math.cos(lat * 0.01745329)
    count = 0
    for plat, plon in points:
        d_lat = plat - lat
        d_east = (plon - lon) * cos_lat
        if abs(d_lat) * 60 > range_nm + 1 or abs(d_east) * 60 > range_nm + 1:
            continue
        if math.hypot(d_lat, d_east) * 60 >= range_nm + 1:
            continue
        if front_only:
            rel = (int(math.degrees(math.atan2(d_east, d_lat)) % 360) - int(heading)) % 360
            if (rel + 15) // 30 in (4, 5, 6, 7, 8):
                continue
        count += 1
    return count


def nearest_lines(replay, data_dir, track, kind, range_nm, front_only):
    command = [replay, "--data-dir", data_dir, "--no-pauses", "--suppress-below", "0",
               "--range", str(range_nm), "--kinds", str(1 << kind)]
    command.append("--front-only" if front_only else "--front-and-back")
    command.append(track)
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    distances = {}
    for line in out.splitlines():
        index, text = line.split("\t", 1)
        distances[int(index)] = int(text.split(", ", 1)[1].split(" NM]", 1)[0])
    return distances


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--replay", required=True)
    parser.add_argument("--range", type=int, default=100)
    parser.add_argument("--front-and-back", action="store_true")
    parser.add_argument("--data", action="append", required=True, metavar="NAME=DIR")
    parser.add_argument("tracks", nargs="+")
    args = parser.parse_args()
    front_only = not args.front_and_back
    print("Range %d NM, %s; median distance in NM / samples with no line / median candidates" %
          (args.range, "front only" if front_only else "all round"))
    print()
    print("| Track | Samples | Data | " + " | ".join("Nearest " + k[0] for k in KINDS) + " |")
    print("|---|---:|---|" + "---:|" * len(KINDS))
    for track in args.tracks:
        samples = read_samples(track)
        for entry in args.data:
            name, data_dir = entry.split("=", 1)
            cells = []
            for _, kind, file_name in KINDS:
                distances = nearest_lines(args.replay, data_dir, track, kind, args.range,
                                          front_only)
                points = read_points(os.path.join(data_dir, file_name))
                weights = [candidates(points, s, args.range, front_only) for s in samples]
                median = ("%g" % statistics.median(distances.values())) if distances else "–"
                cells.append("%s / %d / %g" % (median, len(samples) - len(distances),
                                               statistics.median(weights)))
            print("| %s | %d | %s | %s |" % (os.path.basename(track), len(samples), name,
                                             " | ".join(cells)))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
