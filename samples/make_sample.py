#!/usr/bin/env python3
"""Writes samples/sample.a93: a synthetic HYD93 sounding survey of 3000
records on twelve survey lines in the Gulf of Maine, east of Cape Cod. The
depths follow a smooth made-up surface; a few records carry the faults that
the carto-code check of quality control is there to find (a sounding of a
record type that soundings never have, carto codes outside the table), and
one position lies ashore on Cape Cod, off the lines. No depth is absurd, so
the colours spread over the survey's own depths when the file is opened
without quality control."""
import math
import random

random.seed(1993)
lines = []
n = 0
for line_no in range(12):
    lat = 41.95 + line_no * 0.06
    for k in range(250):
        lon = -69.85 + k * 0.005 + random.uniform(-0.0005, 0.0005)
        la = lat + 0.01 * math.sin(k / 20.0) + random.uniform(-0.0003, 0.0003)
        depth_m = 40 + 160 * (lon + 69.85) / 1.25 + 25 * math.sin(la * 40) + random.uniform(-2, 2)
        type_ccode = 711
        n += 1
        if n % 997 == 0:
            type_ccode = 1711          # a sounding of record type 1
        if n == 1500:
            type_ccode = 995           # a carto code outside the table
        if n == 2222:
            la, lon = 41.70, -70.20    # navigation jump ashore, inland on the Cape
        lat_i = round(la * 1e6)
        lon_i = round(lon * 1e6)
        depth_i = round(depth_m * 10)
        lines.append("%-8s%9.7d%10.7d%6d%1d%03d" % ("GOM2026", lat_i, lon_i, depth_i,
                                                   type_ccode // 1000, type_ccode % 1000))
with open("samples/sample.a93", "wb") as f:
    for l in lines:
        assert len(l) == 37, l
        f.write((l + "\r\n").encode("ascii"))
