#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into fuzz/seeds/<target>/: small,
valid files of each kind, made here (and cut from the shipped samples and
coastlines), so that the fuzzer starts from what the readers accept.
Targets reading several files take them joined by a line "--8<--"."""
import os, re, shutil, struct, subprocess, tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
seeds = os.path.join(here, "seeds")
CUT = b"\n--8<--\n"


def put(target, name, data):
    d = os.path.join(seeds, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def head(path, lines):
    with open(os.path.join(root, path), "rb") as f:
        return b"".join(f.readlines()[:lines])


def a93(sid, lat, lon, depth, code=711):
    return "%-8s%9d%10d%6d%4d\r\n" % (sid, lat, lon, depth, code)


def a77(depth=" 12345", faa=" -456", tail="L1234P123455"):
    r = ("5CRUISE1 -05198406121234567 4525000-120500001 16460" + depth + "031512345512346 -12341 -123    12" +
         "9801234  -345" + faa + tail)
    assert len(r) == 120
    return r + "\r\n"


def cards(fill):
    out = ""
    for i in range(1, 25):
        c = (fill.get(i, "")).ljust(78)[:78] + "%02d" % i
        out += c + "\r\n"
    return out


M77T = ("SURVEY_ID TIMEZONE DATE TIME LAT LON POS_TYPE NAV_QUALCO BAT_TTIME CORR_DEPTH BAT_CPCO BAT_TYPCO "
        "BAT_QUALCO MAG_TOT MAG_TOT2 MAG_RES MAG_RESSEN MAG_DICORR MAG_SDEPTH MAG_QUALCO GRA_OBS EOTVOS FREEAIR "
        "GRA_QUALCO LINEID POINTID").split()
H77T = ("SURVEY_ID FORMAT_77 CENTER_ID PARAMS_CO DATE_CREAT INST_SRC COUNTRY PLATFORM PLAT_TYPCO PLAT_TYP CHIEF "
        "PROJECT FUNDING DATE_DEP PORT_DEP DATE_ARR PORT_ARR NAV_INSTR POS_INFO BATH_INSTR BATH_ADD MAG_INSTR MAG_ADD "
        "GRAV_INSTR GRAV_ADD SEIS_INSTR SEIS_FRMTS LAT_TOP LAT_BOTTOM LON_LEFT LON_RIGHT BATH_DRATE BATH_SRATE "
        "SOUND_VEL VDATUM_CO BATH_INTRP MAG_DRATE MAG_SRATE MAG_TOWDST MAG_SNSDEP MAG_SNSSEP M_REFFL_CO MAG_REFFLD "
        "MAG_RF_MTH GRAV_DRATE GRAV_SRATE G_FORMU_CO GRAV_FORMU G_RFSYS_CO GRAV_RFSYS GRAV_CORR G_ST_DEP_G G_ST_DEP "
        "G_ST_ARR_G G_ST_ARR IDS_10_NUM IDS_10DEG ADD_DOC").split()
H88T = ("SURVEY_ID FORMAT_88 PARAMS_CO DATE_CREAT INST_SRC COUNTRY PLATFORM PLAT_TYP CHIEF PROJECT DATE_DEP "
        "PORT_DEP DATE_ARR PORT_ARR POS_INFO LAT_TOP LAT_BOTTOM LON_LEFT LON_RIGHT TRK_SPACE NOM_ALT NOM_SPEED "
        "TOTAL_OBS TOTAL_DIST INSTRUMENT SAMP_RATE TOW_DIST SENSITIV REF_FIELD ADD_DOC").split()


def tabs(values):
    return "\t".join(values) + "\r\n"


def m77t(time, lat, lon, depth="", mag="", faa="", line="", sid="CRUISE1"):
    f = [""] * 26
    f[0], f[1], f[2], f[3], f[4], f[5], f[6] = sid, "0", "19840612", time, lat, lon, "1"
    f[9], f[13], f[22], f[24] = depth, mag, faa, line
    return "\t".join(f).rstrip("\t") + "\r\n"


def m88t(time, lat, lon, mag, line="L1"):
    f = [""] * 25
    f[0], f[1], f[2], f[3], f[4], f[9], f[13] = "a1", "20200101", time, lat, lon, line, mag
    return "\t".join(f).rstrip("\t") + "\r\n"


# Each reader target over a file in memory (and each edit-and-save target),
# and the whole-command target whose seeds it shares.
READERS = {"read-hyd93-text": "hyd93-text", "read-hyd93-binary": "hyd93-binary", "read-mgd77": "mgd77",
           "read-m77t": "m77t", "read-m88t": "m88t", "read-xyz-text": "xyz-text", "read-xyz-binary": "xyz-binary",
           "read-grid-ascii": "grid-ascii", "read-grid-binary": "grid-header", "read-b00": "b00",
           "read-ascii-coast": "ascii-coast", "read-shapefile": "shapefile", "read-inventory": "inventory",
           # The edit-and-save targets, from the files of their format.
           "save-bathyra-a93": "hyd93-text", "save-bathyra-b93": "hyd93-binary", "save-bathyra-a77": "mgd77",
           "save-bathyra-m77t": "m77t", "save-bathyra-m88t": "m88t", "save-bathyra-xya": "xyz-text",
           "save-bathyra-xyd": "xyz-binary", "save-bathyra-xys": "xyz-binary", "save-trakora-m77t": "m77t",
           "save-trakora-m88t": "m88t"}


def main():
    # The inputs kept from earlier runs (named by their SHA-1, as libFuzzer
    # names them) stay; the made seeds are written anew.
    for d, _, files in os.walk(seeds):
        for f in files:
            if not re.fullmatch(r"[0-9a-f]{40}", f):
                os.remove(os.path.join(d, f))
    # HYD93.
    put("hyd93-text", "small.a93", a93("SURV1", 41500000, -69250000, 12345) + a93("SURV1", 41510000, -69240000, 500, 1869) +
        a93("SURV1", 41520000, -69230000, 999999) + a93("SURV2", -1000000, 179999999, 50, 9711))
    put("hyd93-text", "sample.a93", head("samples/sample.a93", 40))
    put("hyd93-binary", "small.b93", b"".join(struct.pack("<iiih", *r) for r in
        [(41500000, -69250000, 12345, 711), (41510000, -69240000, 999999, 711), (-1000000, 181000000, 50, 1869)]))
    # MGD77: records, with header cards at the top, and the cards alone.
    hdr = cards({1: "4CRUISE1 MGD77NGDC        5505520200201OCEAN INSTITUTE",
                 2: "NORWAY            RV TESTER            1SHIP  A SCIENTIST",
                 4: "19840610BERGEN                          19840620TROMSO",
                 11: "F6.1,F5.1,A5,A6,I1)                      46 45-121-120",
                 12: "               1500003"})
    put("mgd77", "records.a77", a77() + a77("999999", "+9999", "999999999999"))
    put("mgd77", "with-header.a77", hdr + a77())
    put("mgd77-header", "CRUISE1.h77", hdr)
    # MGD77T and MAG88T, with a header at the top as GMT writes it or not.
    data = tabs(M77T) + m77t("1234", "45.25", "-120.5", "1234.5", "51234.5", "-45.6", "L1") + \
        m77t("1235", "45.26", "-120.49", "", "", "3", "L1") + m77t("1300", "45.3", "179.99", "12")
    put("m77t", "small.m77t", data)
    head77t = tabs(H77T) + tabs(["CRUISE1", "MGD77T", "NGDC", "55055", "20200201", "OCEAN INSTITUTE", "NORWAY",
                                  "RV TESTER", "1", "SHIP", "A SCIENTIST", "PROJ", "NSF", "19840610", "BERGEN",
                                  "19840620", "TROMSO"] + [""] * 10 + ["46", "45", "-121", "-120", "", "", "1500", "03"])
    put("m77t", "gmt-laid-out.m77t", head77t + data)
    put("m77t", "sample.m77t", head("samples/sample.m77t", 30))
    put("m77t-header", "CRUISE1.h77t", head77t)
    put("m88t", "small.m88t", m88t("120000", "10", "20", "51234.5") + m88t("120001", "10", "20.01", "") +
        m88t("120002", "10.01", "20.02", "51200", "L2"))
    put("m88t", "sample.m88t", head("samples/sample.m88t", 30))
    put("m88t-header", "KEY.h88t", tabs(H88T) + tabs(["a1", "MAG88T", "1111", "20200201", "AIR INST", "CANADA",
                                                       "PLANE", "FIXED WING", "A PILOT", "PROJ", "20200101"]))
    # XYZ.
    put("xyz-text", "comma.xyz", "10,20,5\r\n10.5,20.5,6.25\r\n180,21,\r\n")
    put("xyz-text", "tab.xyz", "-120.5\t45.25\t4050.2\r\n1\t2\t3\r\n")
    put("xyz-text", "blank.xyz", "  -69.25  41.5  1234.5\r\n -69.24 41.51 -9999\r\n")
    put("xyz-binary", "three.xyd", struct.pack("<9d", -69.25, 41.5, 1234.5, -69.24, 41.51, 1500, 181, -91, 0))
    put("xyz-binary", "four.xys", struct.pack("<12f", -69.25, 41.5, 1234.5, -69.24, 41.51, 1500, 1, 2, 3, 4, 5, 6))
    # Grids.
    asc = "ncols 4\r\nnrows 3\r\nxllcorner -70\r\nyllcorner 40\r\ncellsize 0.5\r\nNODATA_value -9999\r\n" \
          "1 2 3 4\r\n5 -9999 7 8\r\n9 10 11 12\r\n"
    put("grid-ascii", "small.asc", asc)
    put("grid-ascii", "sample.asc", head("samples/sample_grid.asc", 12))
    hdr = "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.25\r\nNODATA_value -9999\r\nbyteorder LSBFIRST\r\n"
    put("grid-header", "float.txt", hdr.encode() + CUT + struct.pack("<6f", -10, -20, -30, -40, -9999, -60))
    # Coastlines: .b00 (a directory of 40-byte entries, then 10-byte points)
    # and ASCII.
    segs = [[(41500000, -69250000, 0), (41600000, -69200000, 1), (41700000, -69100000, 1)],
            [(-10000000, 179000000, 0), (-10100000, -179000000, 1)]]
    entries = len(segs) + 1
    d = bytearray(entries * 40 + sum(len(s) for s in segs) * 10)
    nxt = entries * 4 + 1
    for k, s in enumerate(segs):
        lats = [p[0] for p in s]
        lons = [p[1] for p in s]
        struct.pack_into("<iih", d, 40 * k, nxt, len(s), 0)
        struct.pack_into("<ii", d, 40 * k + 20, max(lats), min(lons))
        struct.pack_into("<ii", d, 40 * k + 30, min(lats), max(lons))
        for i, p in enumerate(s):
            struct.pack_into("<iih", d, (nxt - 1 + i) * 10, *p)
        nxt += len(s)
    struct.pack_into("<h", d, 40 * len(segs) + 8, -1)
    put("b00", "two.b00", bytes(d))
    put("ascii-coast", "gmt.dat", "> segment 1\r\n-69.25 41.5\r\n-69.2 41.6\r\n-69.1 41.7\r\n>\r\n179 -10\r\n-179 -10.1\r\n")
    put("ascii-coast", "mapgen.dat", "# -b\r\n-69.25\t41.5\r\n-69.2\t41.6\r\n# -b\r\n179\t-10\r\n")
    put("ascii-coast", "latlon.dat", "41.5 -69.25\r\n41.6 -69.2\r\n\r\n-10 179\r\n")
    # A shapefile cut from the shipped crude shorelines.
    with tempfile.TemporaryDirectory() as t:
        src = os.path.join(root, "data/coastlines/GSHHS_shp/c/GSHHS_c_L2.shp")
        out = os.path.join(t, "cut.shp")
        subprocess.run(["ogr2ogr", "-q", "-spat", "-75", "40", "-60", "50", out, src], check=True)
        parts = [open(os.path.join(t, "cut" + e), "rb").read() for e in (".shp", ".shx", ".dbf")]
        put("shapefile", "lakes.shp", CUT.join(parts))
    # Options files of Gravelo and Magrelo.
    put("options", "fixed.opt77t", "inputFormat=2\r\nnumToSkip=3\r\ncharToSkip=#\r\nnoValueStr=\"-9999\"\r\n"
        "survid_Ftype=1\r\nlineid_Ftype=3\r\nnumFormatFields=4\r\nLAT=1-9\r\nLON=10-20\r\nLINEID=21-25\r\n"
        "CORR_DEPTH_M_POS=26-31\r\n")
    put("options", "delimited.opt88t", "inputFormat=1\r\nnumToSkip=1\r\nsurvid_Ftype=3\r\nlineid_Ftype=3\r\n"
        "numFormatFields=5\r\nSURVEY_ID\r\nLINEID\r\nLAT\r\nLON\r\nMAG_TOTOBS\r\n")
    # Quarion's inventory tables (the shipped sample's first surveys).
    put("inventory", "trk_survey.txt", head("samples/appdata/trk_survey.h77ts", 8) + CUT +
        head("samples/appdata/trk_nav_cov.h77tn", 12))
    # A help tip.
    for name in ("cont_bq.rtf",):
        with open(os.path.join(root, "help", name), "rb") as f:
            put("rtf-tip", name, f.read()[:4000])
    put("rtf-tip", "small.rtf", r"{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Help \b bold\b0  text\par \tab item\par}")
    # The settings file.
    put("settings", "marvik-ng.ini", "[Path]\r\nSOFTWARE=/opt/marvik/\r\nWORK=/srv/survey/data/\r\nASSIM=/srv/survey/assim/\r\n"
        "APPDATA=/opt/marvik/appdata/\r\nHELP=/opt/marvik/help/\r\n\r\n[General]\r\nUSER=Public\r\n")
    # The readers over files held in memory start from the seeds of the
    # whole-command target of the same reader.
    for reader, whole in READERS.items():
        shutil.copytree(os.path.join(seeds, whole), os.path.join(seeds, reader), dirs_exist_ok=True)
    # Gravelo's and Magrelo's data files, for the fixed options files of
    # fuzz_targets.cpp (delimited: a title line, then survey, line, date,
    # time, lat, lon and the value; fixed columns: date, time, lat, lon,
    # value).
    put("described-gravelo-delimited", "tabs.dat", "SURVEY\tLINE\tDATE\tTIME\tLAT\tLON\tDEPTH\tMAG\r\n"
        "SURV1\tL1\t19840612\t123456\t45.25\t-120.5\t1234.5\t51234.5\r\n"
        "SURV1\tL1\t19840612\t123500\t-45.26\t179.99\t-9999\t-9999\r\n")
    put("described-gravelo-delimited", "commas.dat", "title\r\nS2,L2,19991231,235959,-0.5,-0.25,12,\r\n")
    put("described-gravelo-fixed", "fixed.dat", "19840612 1234   45.2500  -120.5000   1234.5\r\n"
        "19840612 1235   45.2600  -120.4900    -9999\r\n# comment\r\n19840613 0001  -45.2700   179.9900     12.0\r\n")
    put("described-magrelo-delimited", "tabs.dat", "SURVEY\tLINE\tDATE\tTIME\tLAT\tLON\tMAG\r\n"
        "a1\tL1\t20200101\t120000\t10\t20\t51234.5\r\na1\tL1\t20200101\t120001\t10.01\t20.01\t-9999\r\n")
    put("described-magrelo-fixed", "fixed.dat", "20200101 120000   10.0000    20.0000  51234.5\r\n"
        "20200101 120001   10.0100    20.0100    -9999\r\n")



if __name__ == "__main__":
    main()
