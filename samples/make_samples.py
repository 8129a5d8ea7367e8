#!/usr/bin/env python3
"""Writes the synthetic sample data of the suite (run from the repository's
top folder: python3 samples/make_samples.py). Everything here is made up:
survey ids, ships, institutions, people and values are invented, and the
tracks follow simple patterns over a smooth made-up field.

Written files:
  samples/sample.m77t, sample.m88t       a marine and an airborne survey (Trakora)
  samples/corvella/nav_depth.m77t,
  samples/corvella/mag_grav.m77t         two time-sorted MGD77T files (Corvella)
  samples/columns/demoflt/flight_lines.csv  a delimited column file (Magrelo, Gravelo)
  samples/sample_grid.asc                an ESRI ASCII grid of a seamount (Rastova)
  samples/appdata/                       the survey inventory with its code lists
  samples/archive/                       the inventory's data files, headers and
                                         quick plots (Quarion downloads them)
All text files are 8-bit with CR LF line ends."""
import math
import os
import random
import shutil

random.seed(2026)
CRLF = "\r\n"

M77T_NAMES = ["SURVEY_ID", "TIMEZONE", "DATE", "TIME", "LAT", "LON", "POS_TYPE", "NAV_QUALCO",
              "BAT_TTIME", "CORR_DEPTH", "BAT_CPCO", "BAT_TYPCO", "BAT_QUALCO", "MAG_TOT",
              "MAG_TOT2", "MAG_RES", "MAG_RESSEN", "MAG_DICORR", "MAG_SDEPTH", "MAG_QUALCO",
              "GRA_OBS", "EOTVOS", "FREEAIR", "GRA_QUALCO", "LINEID", "POINTID"]
M88T_NAMES = ["SURVEY_ID", "DATE", "TIME", "LAT", "LON", "ALT_BAROM", "ALT_GPS", "ALT_RADAR",
              "POS_TYPE", "LINEID", "FIDUCIAL", "TRK_DIR", "NAV_QUALCO", "MAG_TOTOBS", "MAG_TOTCOR",
              "MAG_RES", "MAG_DECLIN", "MAG_HORIZ", "MAG_X_NRTH", "MAG_Y_EAST", "MAG_Z_VERT",
              "MAG_INCLIN", "MAG_DICORR", "IGRF_CORR", "MAG_QUALCO"]
H77T_NAMES = ["SURVEY_ID", "FORMAT_77", "CENTER_ID", "PARAMS_CO", "DATE_CREAT", "INST_SRC", "COUNTRY",
              "PLATFORM", "PLAT_TYPCO", "PLAT_TYP", "CHIEF", "PROJECT", "FUNDING", "DATE_DEP", "PORT_DEP",
              "DATE_ARR", "PORT_ARR", "NAV_INSTR", "POS_INFO", "BATH_INSTR", "BATH_ADD", "MAG_INSTR",
              "MAG_ADD", "GRAV_INSTR", "GRAV_ADD", "SEIS_INSTR", "SEIS_FRMTS", "LAT_TOP", "LAT_BOTTOM",
              "LON_LEFT", "LON_RIGHT", "BATH_DRATE", "BATH_SRATE", "SOUND_VEL", "VDATUM_CO", "BATH_INTRP",
              "MAG_DRATE", "MAG_SRATE", "MAG_TOWDST", "MAG_SNSDEP", "MAG_SNSSEP", "M_REFFL_CO",
              "MAG_REFFLD", "MAG_RF_MTH", "GRAV_DRATE", "GRAV_SRATE", "G_FORMU_CO", "GRAV_FORMU",
              "G_RFSYS_CO", "GRAV_RFSYS", "GRAV_CORR", "G_ST_DEP_G", "G_ST_DEP", "G_ST_ARR_G", "G_ST_ARR",
              "IDS_10_NUM", "IDS_10DEG", "ADD_DOC"]
H77TS_EXTRA = ["DATE_ADDED", "INST_SHORT", "PARAM_ALL", "PARAM_BATH", "PARAM_MAG", "PARAM_GRAV",
               "PARAM_SCSEIS", "PARAM_MCSEIS", "PARAM_SUBBOTTOM", "PARAM_SS", "PARAM_REFR", "PARAM_PTID",
               "AVE_SPEED", "BATH_CORR_CO", "START_YR", "END_YR", "COUNT_ALL", "MILES_ALL", "COUNT_BATH",
               "MILES_BATH", "COUNT_MAG", "MILES_MAG", "COUNT_GRAV", "MILES_GRAV ", "COUNT_SCSEIS",
               "MILES_SCSEIS", "COUNT_MCSEIS", "MILES_MCSEIS", "COUNT_SUBBOTTOM", "MILES_SUBBOTTOM",
               "COUNT_SS", "MILES_SS", "COUNT_REFR", "MILES_REFR", "COUNT_PTID", "MILES_PTID", "PUBLISH",
               "PREVIOUS_STATE"]
H88T_NAMES = ["SURVEY_ID", "FORMAT_88", "PARAMS_CO", "DATE_CREAT", "INST_SRC", "COUNTRY", "PLATFORM",
              "PLAT_TYP", "CHIEF", "PROJECT", "DATE_DEP", "PORT_DEP", "DATE_ARR", "PORT_ARR", "POS_INFO",
              "LAT_TOP", "LAT_BOTTOM", "LON_LEFT", "LON_RIGHT", "TRK_SPACE", "NOM_ALT", "NOM_SPEED",
              "TOTAL_OBS", "TOTAL_DIST", "INSTRUMENT", "SAMP_RATE", "TOW_DIST", "SENSITIV", "REF_FIELD",
              "ADD_DOC"]
H88TS_EXTRA = ["DATE_ADDED", "PROJECT_ID", "PARAM_ALL", "PARAM_TOTF", "PARAM_RESF", "PARAM_XYZ",
               "PARAM_DHZ", "START_YR", "END_YR", "LINK_PROJ", "LINK_SURV", "PUBLISH", "PREVIOUS_STATE"]
MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]


def tidy(fmt, v):
    """A number as the suite writes it: fixed point, then trailing zeros and
    a final '.' removed."""
    s = (fmt % v).strip()
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s


def join(fields):
    return "\t".join(fields).rstrip("\t")


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        for l in lines:
            f.write((l + CRLF).encode("latin-1"))


# ---------------------------------------------------------------- a made-up field


def depth_at(lat, lon):
    """Metres, positive down: a shelf deepening to the east, with a seamount."""
    shelf = 80 + 4200 / (1 + math.exp(1.5 * (-66.0 - lon)))
    sea = 1800 * math.exp(-((lat - 40.2) ** 2 + (lon + 62.5) ** 2) / 0.35)
    return max(15.0, shelf - sea + 40 * math.sin(lat * 9) + 30 * math.cos(lon * 7))


def mag_at(lat, lon):
    """Total field in nT: a smooth regional value with anomaly stripes."""
    regional = 50500 + 120 * (lat - 40)
    return regional + 180 * math.sin(lon * 6.0 + lat * 2.0) + 60 * math.cos(lat * 11.0)


def grav_at(lat, lon):
    """Free-air anomaly in mGal."""
    return 25 * math.sin(lat * 5.0) - 18 * math.cos(lon * 4.0)


# ---------------------------------------------------------------- surveys


def cruise_track(lat0, lon0, legs, points_per_leg, step_deg, heading=None):
    """Legs of a survey pattern; returns a list of (leg, lat, lon)."""
    out = []
    lat, lon = lat0, lon0
    if heading is None:
        heading = random.uniform(0, 2 * math.pi)
    for leg in range(legs):
        for k in range(points_per_leg):
            lat += step_deg * math.cos(heading) + random.uniform(-0.002, 0.002)
            lon += step_deg * math.sin(heading) / max(0.3, math.cos(math.radians(lat))) + random.uniform(-0.002, 0.002)
            out.append((leg + 1, lat, lon))
        heading += math.pi / 2 + random.uniform(-0.3, 0.3)
    return out


def wrap_lon(lon):
    while lon > 180:
        lon -= 360
    while lon <= -180:
        lon += 360
    return lon


def m77t_records(survey_id, track, date0, minutes_step, with_bath, with_mag, with_grav, faults=False):
    recs = []
    minute = 8 * 60
    day = date0
    for i, (leg, lat, lon) in enumerate(track):
        lon = wrap_lon(lon)
        if faults and i == 2 * len(track) // 3:
            lat += 0.15            # a navigation jump: an impossible speed
        f = [""] * 26
        f[0] = survey_id
        f[1] = "0"
        f[2] = "%04d%02d%02d" % day
        hh, mm = divmod(minute, 60)
        f[3] = tidy("%9.4f", hh * 100 + mm).zfill(4) if hh * 100 + mm >= 1 else "0"
        f[4] = tidy("%10.6f", lat)
        f[5] = tidy("%11.6f", lon)
        f[6] = "1"
        if with_bath:
            d = depth_at(lat, lon) + random.uniform(-3, 3)
            f[8] = tidy("%8.5f", 2 * d / 1500.0)
            f[9] = tidy("%8.2f", d)
            f[10] = "1"
            f[11] = "1"
        if with_mag:
            t = mag_at(lat, lon) + random.uniform(-2, 2)
            if faults and i == len(track) // 3:
                t += 4000          # a spike for quality control to find
            f[13] = tidy("%8.2f", t)
            f[15] = tidy("%8.2f", t - (50500 + 120 * (lat - 40)))
            f[16] = "1"
        if with_grav:
            fa = grav_at(lat, lon) + random.uniform(-0.5, 0.5)
            f[20] = tidy("%9.2f", 980300 + 5.2 * (lat - 40) * 100 + fa)
            f[21] = tidy("%8.2f", 7.5 * math.sin(i / 10.0))
            f[22] = tidy("%7.2f", fa)
        f[24] = "L%02d" % leg
        f[25] = str(i + 1)
        recs.append(f)
        minute += minutes_step
        if minute >= 24 * 60:
            minute -= 24 * 60
            y, m, d = day
            day = (y, m, d + 1)
    return recs


def m88t_records(survey_id, track, date0, seconds_step, altitude):
    recs = []
    sec = 14 * 3600
    for i, (leg, lat, lon) in enumerate(track):
        lon = wrap_lon(lon)
        f = [""] * 25
        f[0] = survey_id
        f[1] = "%04d%02d%02d" % date0
        hh, rest = divmod(sec, 3600)
        mi, ss = divmod(rest, 60)
        f[2] = tidy("%10.3f", hh * 10000 + mi * 100 + ss).zfill(6)
        f[3] = tidy("%10.6f", lat)
        f[4] = tidy("%11.6f", lon)
        f[5] = tidy("%7.1f", altitude + random.uniform(-5, 5))
        f[6] = tidy("%7.1f", altitude + 12 + random.uniform(-2, 2))
        f[8] = "1"
        f[9] = "F%03d" % leg
        f[10] = str(1000 + i)
        f[11] = "E" if leg % 2 else "W"
        t = mag_at(lat, lon) + random.uniform(-1, 1)
        f[13] = tidy("%8.2f", t)
        f[14] = tidy("%8.2f", t - 3.5)
        f[15] = tidy("%8.2f", t - 3.5 - (50500 + 120 * (lat - 40)))
        recs.append(f)
        sec += seconds_step
    return recs


def data_file(names, recs):
    return [join(names)] + [join(r) for r in recs]


def nav_geometry(track, every):
    """MULTILINESTRING text of the tracks, thinned to every n-th point; a
    track that crosses 180 degrees is split there, as longitudes stay
    within -180 to 180."""
    legs = {}
    for i, (leg, lat, lon) in enumerate(track):
        legs.setdefault(leg, []).append((lat, wrap_lon(lon)))
    parts = []
    npts = 0
    for leg in sorted(legs):
        pts = legs[leg]
        keep = pts[::every]
        if keep[-1] != pts[-1]:
            keep.append(pts[-1])
        segments = [[keep[0]]]
        for a, b in zip(keep, keep[1:]):
            if abs(b[1] - a[1]) > 180:
                segments.append([])
            segments[-1].append(b)
        for seg in segments:
            if len(seg) < 2:
                continue
            npts += len(seg)
            parts.append(", ".join("%s %s" % (tidy("%.4f", lon), tidy("%.4f", lat)) for lat, lon in seg))
    return "((" + "), (".join(parts) + "))", len(parts), npts


def limits(track):
    lats = [t[1] for t in track]
    lons = [wrap_lon(t[2]) for t in track]
    left, right = min(lons), max(lons)
    if right - left > 180:   # the track crosses 180 degrees
        left = min(l for l in lons if l > 0)
        right = max(l for l in lons if l < 0)
    return max(lats), min(lats), left, right


def miles(track):
    total = 0.0
    for a, b in zip(track, track[1:]):
        dlat = (b[1] - a[1]) * 60
        dlon = (b[2] - a[2]) * 60 * math.cos(math.radians(a[1]))
        total += math.hypot(dlat, dlon)
    return total


def pdf_page(lines):
    """A one-page PDF showing a few lines of text."""
    text = "BT /F1 14 Tf 50 780 Td 18 TL " + " ".join(
        "(%s) Tj T*" % l.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") for l in lines) + " ET"
    objs = ["<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
            "/Resources << /Font << /F1 5 0 R >> >> >>",
            "<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = "%PDF-1.4\n"
    offsets = []
    for i, o in enumerate(objs):
        offsets.append(len(out))
        out += "%d 0 obj\n%s\nendobj\n" % (i + 1, o)
    xref = len(out)
    out += "xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for off in offsets:
        out += "%010d 00000 n \n" % off
    out += "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
    return out.encode("latin-1")


def folder_name(text):
    return text.rstrip().lower().replace(" ", "_").replace("'", "_")


# ---------------------------------------------------------------- the inventory

INSTITUTIONS = [  # short, long, country
    ("ABYSLAB", "Abyssal Laboratory of Example Sciences", "Examplia"),
    ("CORALIN", "Coral Institute for Synthetic Oceanography", "Samplonia"),
    ("DEEPWAV", "Deep Wave Survey College", "Examplia"),
    ("GEOMOCK", "Geomock Marine Services", "Fictland"),
    ("TIDEHSE", "Tide House University", "Samplonia"),
]
SHIPS = ["Sample Explorer", "Mock Tide", "Example Star", "Synthetic Dawn", "Placeholder II", "Demo Petrel"]
CHIEFS = ["A. Example", "B. Sample", "C. Mock", "D. Testwell", "E. Madeup"]
PROJECTS = [  # project id, long name
    ("DEMOAIR1", "Demo Coastal Aeromag"),
    ("DEMOAIR2", "Demo Basin Aeromag"),
    ("MOCKFLT", "Mock Shelf Flights"),
]
# Where the marine surveys lie: the north-west Atlantic off a made-up coast,
# one group in the Pacific whose surveys cross 180 degrees.
REGIONS = [(39.0, 42.5, -70.0, -63.0)] * 5 + [(30.0, 36.0, -76.0, -68.0)] * 3 + [(-20.0, -15.0, 177.5, 179.6)]


def make_inventory(root, archive):
    marine_lines, marine_nav = [], []
    n_marine = 36
    surveys = []
    for i in range(n_marine):
        inst = INSTITUTIONS[i % len(INSTITUTIONS)]
        region = REGIONS[i % len(REGIONS)]
        lat0 = random.uniform(region[0], region[1])
        lon0 = random.uniform(region[2], region[3])
        year = 1995 + (i * 7) % 31
        month = 1 + (i * 5) % 12
        sid = "SYN%02d%03d" % (year % 100, 100 + i)
        legs = 2 + i % 3
        if i == 8:   # one survey sails east across the date line
            track = cruise_track(-17.5, 179.2, 2, 60, 0.02, heading=math.pi / 2 - 0.2)
        else:
            track = cruise_track(lat0, lon0, legs, 60, 0.02)
        # Every survey carries digital magnetics except a few bathymetry-only
        # ones, which only the "allparameters" start shows.
        with_mag = i % 6 != 5
        with_grav = i % 3 == 0
        recs = m77t_records(sid, track, (year, month, 3), 5, True, with_mag, with_grav)
        surveys.append((sid, inst, year, month, track, recs, with_mag, with_grav, i))
    surveys.sort(key=lambda s: (s[1][0], s[0]))     # the table is sorted by institution

    for sid, inst, year, month, track, recs, with_mag, with_grav, i in surveys:
        ship = SHIPS[i % len(SHIPS)]
        top, bottom, left, right = limits(track)
        h = [""] * 58
        h[0] = sid
        h[1] = "MGD77T"
        h[2] = "SYN"
        h[4] = "%04d%02d%02d" % (2026, 1, 15)
        h[5] = inst[1]
        h[6] = inst[2]
        h[7] = ship
        h[8] = "1"
        h[9] = "SHIP"
        h[10] = CHIEFS[i % len(CHIEFS)]
        h[11] = "Synthetic Demonstration Cruise %d" % (i + 1)
        h[12] = "None (synthetic data)"
        h[13] = "%04d%02d%02d" % (year, month, 3)
        h[14] = "Exampleport"
        h[15] = "%04d%02d%02d" % (year, month, 6)
        h[16] = "Sampleharbour"
        h[17] = "GPS"
        h[18] = "WGS84"
        h[19] = "Synthetic 12 kHz echo sounder"
        h[21] = "Synthetic proton magnetometer" if with_mag else ""
        h[23] = "Synthetic gravimeter" if with_grav else ""
        h[27] = tidy("%.4f", top)
        h[28] = tidy("%.4f", bottom)
        h[29] = tidy("%.4f", left)
        h[30] = tidy("%.4f", right)
        h[57] = "Synthetic sample survey made by samples/make_samples.py; not real data."
        dist = miles(track)
        x = [""] * 38
        x[0] = "%02d-%s-%02d" % (1 + i % 28, MONTHS[(i * 3) % 12], (year + 1) % 100)
        x[1] = inst[0]
        x[2] = "DIGITAL"
        x[3] = "DIGITAL"
        x[4] = "DIGITAL" if with_mag else ""
        x[5] = "DIGITAL" if with_grav else ""
        x[12] = "10"
        x[14] = str(year)
        x[15] = str(year)
        x[16] = str(len(recs))
        x[17] = tidy("%.1f", dist)
        x[18] = str(len(recs))
        x[19] = tidy("%.1f", dist)
        if with_mag:
            x[20], x[21] = str(len(recs)), tidy("%.1f", dist)
        if with_grav:
            x[22], x[23] = str(len(recs)), tidy("%.1f", dist)
        x[36] = "Y"
        marine_lines.append("\t".join(h + x))
        geometry, ntracks, npts = nav_geometry(track, 15)
        marine_nav.append("insert into trk_nav_cov values ('%s','MULTILINESTRING %s');" % (sid, geometry))

        lid = sid.lower()
        base = os.path.join(archive, "trackline", folder_name(ship), lid)
        write_lines(os.path.join(base, "mgd77", lid + ".m77t"), data_file(M77T_NAMES, recs))
        write_lines(os.path.join(base, "mgd77", lid + ".h77t"), [join(H77T_NAMES), join(h)])
        with open(os.path.join(base, lid + "_plot.pdf"), "wb") as f:
            f.write(pdf_page(["Synthetic survey %s" % sid, "%s, %d" % (ship, year),
                              "Quick plot placeholder: these sample data are made up."]))

    write_lines(os.path.join(root, "trk_survey.h77ts"), ["\t".join(H77T_NAMES + H77TS_EXTRA)] + marine_lines)
    write_lines(os.path.join(root, "trk_nav_cov.h77tn"),
                ["-- synthetic marine navigation coverage", "-- one MULTILINESTRING per survey"] + marine_nav)

    air_lines, air_nav = [], []
    n_air = 12
    for i in range(n_air):
        proj = PROJECTS[i % len(PROJECTS)]
        year = 2001 + i
        sid = "AM%02d%03d" % (year % 100, 10 + i)
        lat0 = random.uniform(43.0, 46.5)
        lon0 = random.uniform(-68.0, -62.0)
        # Parallel flight lines.
        track = []
        for leg in range(4):
            for k in range(40):
                lon = lon0 + (k if leg % 2 == 0 else 39 - k) * 0.01
                track.append((leg + 1, lat0 + leg * 0.03, lon))
        recs = m88t_records(sid, track, (year, 6, 10), 10, 150)
        top, bottom, left, right = limits(track)
        h = [""] * 30
        h[0] = sid
        h[1] = "MAG88T"
        h[3] = "20260115"
        h[4] = "Fictland Airborne Survey Office"
        h[5] = "Fictland"
        h[6] = "Demo Aircraft %d" % (1 + i % 2)
        h[7] = "AIRPLANE"
        h[8] = CHIEFS[(i + 2) % len(CHIEFS)]
        h[9] = proj[1]
        h[10] = "%04d0610" % year
        h[12] = "%04d0610" % year
        h[14] = "WGS84"
        h[15] = tidy("%.4f", top)
        h[16] = tidy("%.4f", bottom)
        h[17] = tidy("%.4f", left)
        h[18] = tidy("%.4f", right)
        h[19] = "3.3 km"
        h[20] = "150 m"
        h[22] = str(len(recs))
        h[24] = "Synthetic caesium magnetometer"
        h[25] = "10 s"
        h[29] = "Synthetic sample survey made by samples/make_samples.py; not real data."
        x = [""] * 13
        x[0] = "%02d-%s-%02d" % (1 + i, MONTHS[i % 12], (year + 1) % 100)
        x[1] = proj[0]
        x[2] = "DIGITAL"
        x[3] = "DIGITAL"
        x[4] = "DIGITAL"
        x[7] = str(year)
        x[8] = str(year)
        x[11] = "Y"
        air_lines.append((proj[0], sid, "\t".join(h + x)))
        geometry, ntracks, npts = nav_geometry(track, 20)
        air_nav.append((proj[0], sid, "insert into aeromag_nav_cov values ('%s','MULTILINESTRING %s');" % (sid, geometry)))

        lid = sid.lower()
        base = os.path.join(archive, "aeromag", folder_name(proj[0]), lid)
        write_lines(os.path.join(base, "data", "mag88t", lid + ".m88t"), data_file(M88T_NAMES, recs))
        write_lines(os.path.join(base, "data", "mag88t", lid + ".h88t"), [join(H88T_NAMES), join(h)])
        with open(os.path.join(base, lid + "_plot.pdf"), "wb") as f:
            f.write(pdf_page(["Synthetic airborne survey %s" % sid, proj[1],
                              "Quick plot placeholder: these sample data are made up."]))
    air_lines.sort()
    air_nav.sort()
    write_lines(os.path.join(root, "aeromag_survey.h88ts"),
                ["\t".join(H88T_NAMES + H88TS_EXTRA)] + [l for _, _, l in air_lines])
    write_lines(os.path.join(root, "aeromag_nav_cov.h88tn"),
                ["-- synthetic airborne navigation coverage", "-- one MULTILINESTRING per survey"] +
                [l for _, _, l in air_nav])

    # Code lists of the header views.
    write_lines(os.path.join(root, "mosvit.cli"), sorted(i[1] for i in INSTITUTIONS))
    write_lines(os.path.join(root, "mosvit.cin"), sorted(i[0] for i in INSTITUTIONS))
    write_lines(os.path.join(root, "mosvit.cpl"), sorted(SHIPS))
    write_lines(os.path.join(root, "mosvit.cou"), sorted({i[2] for i in INSTITUTIONS}))
    write_lines(os.path.join(root, "tilvar.cpr"), sorted(p[0] for p in PROJECTS))


# ---------------------------------------------------------------- single files


def make_trackline_samples():
    track = cruise_track(40.6, -66.2, 4, 150, 0.01)
    recs = m77t_records("SYNDEMO1", track, (2025, 9, 14), 2, True, True, True, faults=True)
    write_lines("samples/sample.m77t", data_file(M77T_NAMES, recs))

    track = []
    for leg in range(10):
        for k in range(80):
            lon = -67.5 + (k if leg % 2 == 0 else 79 - k) * 0.008
            track.append((leg + 1, 44.2 + leg * 0.02, lon))
    recs = m88t_records("AMDEMO1", track, (2024, 7, 2), 5, 120)
    write_lines("samples/sample.m88t", data_file(M88T_NAMES, recs))

    # Corvella: navigation and depth every 2 minutes in one file, magnetics
    # and gravity every 3 minutes (some at the same times) in the other.
    track = cruise_track(41.0, -67.0, 2, 90, 0.008)
    nav = m77t_records("SYNMERGE", track, (2025, 5, 20), 2, True, False, False)
    write_lines("samples/corvella/nav_depth.m77t", data_file(M77T_NAMES, nav))
    second = []
    for i, r in enumerate(nav):
        if i % 3 == 1 or i % 3 == 2:
            continue
        lat, lon = float(r[4]), float(r[5])
        f = [""] * 26
        f[0], f[1], f[2] = r[0], r[1], r[2]
        # A minute later than the navigation fix, so the merge interpolates.
        t = float(r[3])
        hh, mm = divmod(round(t), 100)
        mm += 1
        if mm >= 60:
            hh, mm = hh + 1, mm - 60
        f[3] = tidy("%9.4f", hh * 100 + mm).zfill(4)
        f[13] = tidy("%8.2f", mag_at(lat, lon))
        f[20] = tidy("%9.2f", 980300 + 5.2 * (lat - 40) * 100 + grav_at(lat, lon))
        f[22] = tidy("%7.2f", grav_at(lat, lon))
        second.append(f)
    write_lines("samples/corvella/mag_grav.m77t", data_file(M77T_NAMES, second))

    # A comma-delimited column file with a title line, for the converters'
    # layout questions.
    lines = ["line,date,time,lat,lon,total_field"]
    for leg in range(3):
        for k in range(60):
            lat = 45.0 + leg * 0.05
            lon = -64.0 + k * 0.01
            sec = 10 * 3600 + leg * 1200 + k * 10
            hh, rest = divmod(sec, 3600)
            mi, ss = divmod(rest, 60)
            lines.append("%d,202408%02d,%02d:%02d:%02d,%.5f,%.5f,%.2f" %
                         (leg + 1, 12, hh, mi, ss, lat, lon, mag_at(lat, lon)))
    write_lines("samples/columns/demoflt/flight_lines.csv", lines)


def make_grid():
    ncols, nrows = 160, 120
    xll, yll, cell = -64.0, 39.0, 0.025
    lines = ["ncols         %d" % ncols, "nrows         %d" % nrows, "xllcorner     %s" % xll,
             "yllcorner     %s" % yll, "cellsize      %s" % cell, "NODATA_value  -9999"]
    for r in range(nrows):
        lat = yll + (nrows - r - 0.5) * cell
        row = []
        for c in range(ncols):
            lon = xll + (c + 0.5) * cell
            z = -4800 + 3600 * math.exp(-((lat - 40.5) ** 2 + (lon + 62.0) ** 2) / 0.25) \
                + 150 * math.sin(lon * 9) * math.cos(lat * 7)
            # A strip without data, as a grid edited by hand might have.
            row.append("-9999" if (r > 100 and c < 20) else "%.1f" % z)
        lines.append(" ".join(row))
    write_lines("samples/sample_grid.asc", lines)


if __name__ == "__main__":
    for d in ("samples/appdata", "samples/archive"):
        shutil.rmtree(d, ignore_errors=True)
    make_trackline_samples()
    make_grid()
    make_inventory("samples/appdata", "samples/archive")
