#!/usr/bin/env python3
"""Builds Lumeridan_Map.bin, the outlines the radar draws under its marks.

Reads Natural Earth 1:10m shapefiles (public domain), as Debian's flightgear-data-base ships them
in /usr/share/games/flightgear/Geodata: coastline, lakes, rivers and lake centre lines, urban
areas; and the national borders of GSHHG's high-resolution WDBII borders (LGPL), as Debian's
gmt-gshhg-high ships them in /usr/share/gmt-gshhg (read with python3-h5py). Each outline is
simplified (Douglas-Peucker) and quantised to what a radar of 20 NM and more can show; lines are
cut into short pieces so that the reader's grid finds only what is near.

Usage: make_map.py GEODATA_DIRECTORY GSHHG_DIRECTORY > Lumeridan_Map.bin

The file (little-endian; docs/data.md tells it):
  magic      8 bytes "LUMMAP1\\n"
  pieces     u32
  per piece: layer u8 (0 coast, 1 lakes, 2 rivers, 3 urban, 4 borders), point count (varint),
             then each point's latitude and longitude in thousandths of a degree, the first as is,
             every further one as the change from the one before (zigzag varints).
Lakes and urban areas are closed outlines (their islands are left out); the rest are lines.
"""
import os
import struct
import sys

LAYERS = (  # file, layer, closed, tolerance in degrees, smallest extent kept in degrees
    ("ne_10m_coastline.shp", 0, False, 0.001, 0.0),
    ("ne_10m_lakes.shp", 1, True, 0.001, 0.004),
    ("ne_10m_rivers_lake_centerlines.shp", 2, False, 0.003, 0.0),
    ("ne_10m_urban_areas.shp", 3, True, 0.003, 0.01),
)
UNITS_PER_DEGREE = 1000
LINE_PIECE_POINTS = 48  # a line is cut into pieces of at most this many points


def read_shapes(path):
    """Yields each record's parts (lists of (lon, lat)) of a polyline or polygon shapefile."""
    data = open(path, "rb").read()
    at = 100
    while at + 8 <= len(data):
        (length_words,) = struct.unpack(">i", data[at + 4:at + 8])
        content = data[at + 8:at + 8 + 2 * length_words]
        at += 8 + 2 * length_words
        (shape_type,) = struct.unpack("<i", content[:4])
        if shape_type not in (3, 5, 13, 15, 23, 25):
            continue
        num_parts, num_points = struct.unpack("<ii", content[36:44])
        parts = list(struct.unpack("<%di" % num_parts, content[44:44 + 4 * num_parts]))
        points_at = 44 + 4 * num_parts
        coords = struct.unpack("<%dd" % (2 * num_points),
                               content[points_at:points_at + 16 * num_points])
        points = list(zip(coords[0::2], coords[1::2]))
        bounds = parts + [num_points]
        yield [points[bounds[i]:bounds[i + 1]] for i in range(num_parts)]


def simplify(points, tolerance):
    """Douglas-Peucker, iterative; keeps the ends."""
    if len(points) < 3:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        first, last = stack.pop()
        (ax, ay), (bx, by) = points[first], points[last]
        dx, dy = bx - ax, by - ay
        norm = (dx * dx + dy * dy) ** 0.5
        worst, worst_at = 0.0, -1
        for i in range(first + 1, last):
            px, py = points[i]
            if norm == 0.0:
                d = ((px - ax) ** 2 + (py - ay) ** 2) ** 0.5
            else:
                d = abs(dy * (px - ax) - dx * (py - ay)) / norm
            if d > worst:
                worst, worst_at = d, i
        if worst > tolerance:
            keep[worst_at] = True
            stack.append((first, worst_at))
            stack.append((worst_at, last))
    return [p for p, k in zip(points, keep) if k]


def quantise(points):
    out = []
    for lon, lat in points:
        q = (round(lat * UNITS_PER_DEGREE), round(lon * UNITS_PER_DEGREE))
        if not out or out[-1] != q:
            out.append(q)
    return out


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def zigzag(value):
    return (value << 1) if value >= 0 else ((-value << 1) - 1)


def encode(layer, points):
    out = bytearray([layer])
    out += varint(len(points))
    previous = (0, 0)
    for lat, lon in points:
        out += varint(zigzag(lat - previous[0])) + varint(zigzag(lon - previous[1]))
        previous = (lat, lon)
    return bytes(out)


def is_outer(ring):
    """Shapefiles go clockwise round an outline and anticlockwise round its islands."""
    area = sum(ax * by - bx * ay for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]))
    return area < 0


def pieces_of(parts, closed, tolerance, smallest):
    for part in parts:
        if closed:
            lons = [p[0] for p in part]
            lats = [p[1] for p in part]
            if max(max(lons) - min(lons), max(lats) - min(lats)) < smallest:
                continue
            ring = quantise(simplify(part, tolerance))
            if len(ring) > 1 and ring[0] == ring[-1]:
                ring.pop()
            if len(ring) >= 3 and is_outer(part):
                yield ring
        else:
            line = quantise(simplify(part, tolerance))
            step = LINE_PIECE_POINTS - 1
            for start in range(0, len(line) - 1, step):
                yield line[start:start + LINE_PIECE_POINTS]


BORDERS_FILE = "binned_border_h.nc"
BORDERS_LAYER = 4
BORDERS_TOLERANCE = 0.003
NATIONAL_BORDER = 1  # GSHHG's levels: 1 national, 2 internal (states), 3 maritime


def read_borders(path):
    """Yields the national borders of a GSHHG binned border file, as polyline parts.

    The world is cut into square bins, numbered row by row from the north-west corner; each
    segment lies within its bin, its points given from the bin's south-west corner in 65535ths of
    the bin's side.
    """
    import h5py
    import numpy
    data = h5py.File(path, "r")
    side = data["Bin_size_in_minutes"][0] / 60.0
    columns = int(data["N_bins_in_360_longitude_range"][0])
    segment_count = data["N_segments_in_a_bin"][:]
    first_segment = data["Id_of_first_segment_in_a_bin"][:]
    level = data["Hierarchial_level_of_a_segment"][:]
    first_point = data["Id_of_first_point_in_a_segment"][:]
    point_count = data["N_points_for_a_segment"][:]
    dx = data["Relative_longitude_from_SW_corner_of_bin"][:].astype(numpy.uint16)
    dy = data["Relative_latitude_from_SW_corner_of_bin"][:].astype(numpy.uint16)
    for bin_id in range(len(segment_count)):
        west = (bin_id % columns) * side
        south = 90.0 - (bin_id // columns + 1) * side
        for segment in range(first_segment[bin_id], first_segment[bin_id] + segment_count[bin_id]):
            if level[segment] != NATIONAL_BORDER:
                continue
            at, count = first_point[segment], point_count[segment]
            part = []
            for x, y in zip(dx[at:at + count], dy[at:at + count]):
                lon = west + int(x) * side / 65535.0
                part.append((lon - 360.0 if lon > 180.0 else lon, south + int(y) * side / 65535.0))
            yield [part]


def main(directory, gshhg_directory):
    pieces = []
    counts = {}
    for name, layer, closed, tolerance, smallest in LAYERS:
        for parts in read_shapes(os.path.join(directory, name)):
            for piece in pieces_of(parts, closed, tolerance, smallest):
                pieces.append(encode(layer, piece))
                counts[name] = counts.get(name, 0) + 1
    for parts in read_borders(os.path.join(gshhg_directory, BORDERS_FILE)):
        for piece in pieces_of(parts, False, BORDERS_TOLERANCE, 0.0):
            pieces.append(encode(BORDERS_LAYER, piece))
            counts[BORDERS_FILE] = counts.get(BORDERS_FILE, 0) + 1
    out = sys.stdout.buffer
    out.write(b"LUMMAP1\n")
    out.write(struct.pack("<I", len(pieces)))
    for piece in pieces:
        out.write(piece)
    for name, count in counts.items():
        print("%s: %d pieces" % (name, count), file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
