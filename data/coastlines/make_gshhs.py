#!/usr/bin/env python3
"""Makes the GSHHS shoreline shapefiles that ship with the suite
(GSHHS_shp/<r>/GSHHS_<r>_L1..L4.shp, <r> c and l) from GMT's own copy of
GSHHG, the binned shorelines GMT installs (Debian's gmt-common).

GMT hands out a level's shorelines bin by bin: a polygon that lies in more
than one bin comes as pieces of line that end where it leaves a bin, and the
next piece starts at that same point. The pieces are joined end to end again
into the whole polygons, 180 and -180 degrees counting as the same meridian.
A shapefile polygon cannot cross the date line (readers take its longitudes
as they stand, -180 to 180), so a polygon that crosses it (Vanua Levu,
Wrangel Island, Chukotka) is cut at 180 degrees into one polygon on each
side; they meet there. Leaving such polygons out, as the first shipped sets
did, lost the islands. Antarctica goes once round the earth and GMT gives it
no closing edge: it is closed along the south pole as GSHHG's own shapefiles
close it, from 180 degrees down to -90, along -90 to -180 and up again.
Every polygon GMT gives is kept, Antarctica and the islands south of 60
degrees among them (an earlier set left out everything south of 60 degrees,
and with it the Antarctic and half the Drake Passage).

    data/coastlines/make_gshhs.py [FOLDER]

writes FOLDER/GSHHS_shp (data/coastlines by default). Needs gmt and ogr2ogr
(GDAL with SQLite/SpatiaLite, for the cut at 180 degrees).
"""
import json
import os
import subprocess
import sys
import tempfile

RESOLUTIONS = ("c", "l")
LEVELS = (1, 2, 3, 4)


def pieces(resolution, level):
    """The pieces of line GMT gives for one resolution and level, as
    `gmt coast -M` gives them: every polygon, Antarctica's shoreline (GMT's
    default, the ice front) among them."""
    text = subprocess.run(
        ["gmt", "coast", "-D" + resolution, "-M", "-W", "-A0/%d/%d" % (level, level), "-Rd"],
        check=True, capture_output=True, text=True).stdout
    lines, line = [], None
    for row in text.splitlines():
        if row.startswith(">"):
            line = []
            lines.append(line)
        elif row.strip():
            x, y = row.split()[:2]
            line.append((float(x), float(y)))
    return [p for p in lines if len(p) >= 2]


def key(point):
    x, y = point
    x = round(x, 7)
    if x == -180.0:
        x = 180.0
    return (x, round(y, 7))


def join(lines):
    """The closed rings the pieces make when joined end to end."""
    rings = []
    starts = {}
    for n, p in enumerate(lines):
        if key(p[0]) == key(p[-1]):
            rings.append(list(p))
        else:
            starts.setdefault(key(p[0]), []).append(n)
    used = set()
    for n, p in enumerate(lines):
        if n in used or key(p[0]) == key(p[-1]):
            continue
        used.add(n)
        ring = list(p)
        while key(ring[-1]) != key(ring[0]):
            following = [m for m in starts.get(key(ring[-1]), []) if m not in used]
            if not following:
                raise SystemExit("a piece of shoreline ends at %s and nothing goes on from there" % (ring[-1],))
            used.add(following[0])
            ring.extend(lines[following[0]][1:])
        rings.append(ring)
    return rings


def unwrapped(ring):
    """The ring with its longitudes continuous (no step of more than 180
    degrees), and whether it crosses the date line."""
    out = [ring[0]]
    shift = 0.0
    for (x0, _), (x1, y1) in zip(ring, ring[1:]):
        if x1 + shift - (out[-1][0]) > 180:
            shift -= 360
        elif x1 + shift - (out[-1][0]) < -180:
            shift += 360
        out.append((x1 + shift, y1))
    xs = [x for x, _ in out]
    return out, min(xs) < -180 or max(xs) > 180


def winds_round_the_earth(ring):
    """Whether a ring goes once round the earth instead of closing on itself
    (its longitudes, made continuous, end 360 degrees from where they began)."""
    flat, _ = unwrapped(ring)
    return abs(flat[-1][0] - flat[0][0]) > 180


def closed_along_the_pole(ring):
    """A ring that goes once round the earth south of everything else
    (Antarctica), started where it meets 180 degrees and closed along the
    south pole: down the meridian to -90, along -90 to the other side, and up
    to where it began. Its longitudes stay within -180..180."""
    points = ring[:-1] if key(ring[0]) == key(ring[-1]) else list(ring)
    if sum(y for _, y in points) > 0:
        raise SystemExit("a shoreline goes round the earth north of the equator")
    meets = [n for n, (x, _) in enumerate(points) if abs(x) == 180.0]
    if not meets:
        raise SystemExit("a shoreline goes round the earth without a vertex on 180 degrees")
    points = points[meets[0]:] + points[:meets[0]]
    flat, _ = unwrapped(points + [points[0]])
    start = 180.0 if flat[-1][0] < flat[0][0] else -180.0
    shift = start - flat[0][0]
    flat = [(x + shift, y) for x, y in flat]
    end, y0 = flat[-1][0], flat[0][1]
    return flat + [(end, -90.0), (start, -90.0), (start, y0)]


def cut_at_date_line(rings, work):
    """Each ring that crosses 180 degrees as the polygons either side of it."""
    src = os.path.join(work, "crossing.geojson")
    with open(src, "w") as f:
        json.dump({"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"n": n},
             "geometry": {"type": "Polygon", "coordinates": [[list(p) for p in r]]}} for n, r in enumerate(rings)]}, f)
    parts = []
    for west in (-540, -180, 180):
        out = os.path.join(work, "cut.geojson")
        if os.path.exists(out):
            os.remove(out)
        side = "BuildMbr(%d, -90, %d, 90, ST_SRID(geometry))" % (west, west + 360)
        subprocess.run(["ogr2ogr", "-q", "-f", "GeoJSON", "-lco", "COORDINATE_PRECISION=10", "-dialect", "sqlite",
                        "-sql", "SELECT n, ST_Translate(ST_Intersection(ST_MakeValid(geometry), %s), %d, 0, 0) "
                        "AS geometry FROM crossing WHERE ST_Intersects(geometry, %s)" % (side, -west - 180, side),
                        "-explodecollections", "-nlt", "POLYGON", out, src], check=True)
        with open(out) as f:
            parts += json.load(f)["features"]
    by_ring = {}
    for part in parts:
        g = part["geometry"]
        if g and g["type"] == "Polygon" and len(g["coordinates"][0]) >= 4:
            by_ring.setdefault(part["properties"]["n"], []).append(g["coordinates"])
    return [by_ring.get(n, []) for n in range(len(rings))]


def polygons(resolution, level, work):
    rings = join(pieces(resolution, level))
    crossing = []
    result = []
    for ring in rings:
        if winds_round_the_earth(ring):
            result.append([[list(p) for p in closed_along_the_pole(ring)]])
            continue
        flat, crosses = unwrapped(ring)
        if crosses:
            crossing.append(flat)
            result.append(None)
        else:
            result.append([[list(p) for p in flat]])
    if crossing:
        cut = iter(cut_at_date_line(crossing, work))
        whole = []
        for r in result:
            if r is None:
                whole.extend(next(cut))
            else:
                whole.append(r)
        result = whole
    return result, len(crossing)


def write_level(polys, level, path, work):
    """The level's shapefile: GSHHG's table (id, level, source, parent and
    sibling ids, area), the ids numbered in file order; source "W" (World
    Vector Shoreline), no parents, siblings or areas. A level without
    polygons gets the same table and no shapes."""
    src = os.path.join(work, "level.geojson")
    features = [{"type": "Feature",
                 "properties": {"id": str(n), "level": level, "source": "W", "parent_id": -1, "sibling_id": -1,
                                "area": 0.0},
                 "geometry": {"type": "Polygon", "coordinates": rings}} for n, rings in enumerate(polys)]
    if not features:
        # Only to give the table its fields; left out below.
        features = [{"type": "Feature",
                     "properties": {"id": "", "level": -1, "source": "", "parent_id": -1, "sibling_id": -1,
                                    "area": 0.0},
                     "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [1, 0], [1, 1], [0, 0]]]}}]
    with open(src, "w") as f:
        json.dump({"type": "FeatureCollection", "features": features}, f)
    for ext in (".shp", ".shx", ".dbf", ".prj", ".cpg"):
        if os.path.exists(path + ext):
            os.remove(path + ext)
    subprocess.run(["ogr2ogr", "-q", "-f", "ESRI Shapefile", "-nln", os.path.basename(path), "-nlt", "POLYGON",
                    "-where", "level >= 0", path + ".shp", src], check=True)
    # The sets carry no projection file, as GSHHG's own do not.
    for ext in (".prj", ".cpg"):
        if os.path.exists(path + ext):
            os.remove(path + ext)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as work:
        for r in RESOLUTIONS:
            folder = os.path.join(root, "GSHHS_shp", r)
            os.makedirs(folder, exist_ok=True)
            for level in LEVELS:
                polys, crossing = polygons(r, level, work)
                write_level(polys, level, os.path.join(folder, "GSHHS_%s_L%d" % (r, level)), work)
                print("GSHHS_%s_L%d: %d polygons, %d of them cut at 180 degrees" % (r, level, len(polys), crossing))


if __name__ == "__main__":
    main()
