// libFuzzer targets, one for each reader of files a user may be handed. The
// target is the name a binary is started under (fuzz-read-hyd93-text,
// fuzz-settings, ...: links made by the build) or MARVIK_FUZZ_TARGET. The
// table at the end lists them. Two binaries are built from this file:
// marvik-fuzz holds the targets that need only the engines and has no Qt
// Widgets in the process; marvik-fuzz-windows (MARVIK_FUZZ_WINDOWS) adds
// those that read through the widget layer (the help tip's text).
//
// Three kinds:
// - readers (read-*, described-*, and options, inventory, settings,
//   rtf-tip): the input is handed to the reader as a file held in memory
//   (set_memory_input), read through the same code the programs run (the
//   codecs' streams and the programs' own reads, the probe's read commands
//   among them) with nothing written, so each runs thousands of inputs a
//   second;
// - whole commands (hyd93-text, m77t, grid-ascii, ...): the input is written
//   where a program would find its file and the marvik-probe subcommands
//   read, convert and export it, outputs and all;
// - edit-and-save (save-*): the input is opened as Bathyra or Trakora opens
//   it, a record chosen by the input is deleted and another edited, and the
//   file saved through the program's save, without a window or a redraw;
//   the saved file must hold exactly the records expected (save_check.h).
//
// A refused input (the reader's message, an exception with the system's
// text) is a normal outcome. A crash, a sanitizer report, a hang, a
// std::logic_error (a library's internal text such as "basic_string::substr"
// reaching the user) or a check of a target that fails is a finding.
#include "tools/probe/probe.h"

#include "fuzz/fuzz_folders.h"
#include "fuzz/save_check.h"

#include "formats/coast/ascii_coast.h"
#include "formats/coast/b00.h"
#include "formats/grids/grid_header.h"
#include "formats/grids/grid_rows.h"
#include "formats/hyd93/hyd93_file.h"
#include "formats/layout/layout_options.h"
#include "formats/layout/mag88t_input.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/shapefile/shape_reader.h"
#include "formats/xyz/xyz.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "foundation/file_test_seam.h"
#include "foundation/staged_files.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "foundation/prompts.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/columntools/engine/column_run.h"
#include "programs/trakora/engine/record_fields.h"
#include "programs/trakora/engine/track_read.h"
#include "programs/trakora/engine/trakora_session.h"

#ifdef MARVIK_FUZZ_WINDOWS
#include "foundation/gui/rtf_text.h"

#include <QGuiApplication>
#include <QTextDocument>
#endif

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder each input is written into, emptied before every input of the
// targets that write; the names of the files held in memory lie in `memory`.
fs::path work, memory;

void write_file(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void fresh_work()
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work, ec)) fs::remove_all(e.path(), ec);
    fs::create_directories(work / "out", ec);
}

std::string at(const std::string& name) { return (work / name).string(); }

// Hands `bytes` to the readers as the file `name` (held in memory) and
// returns its path. An empty file of that name stands on disk, so that the
// checks a program makes of a name before it opens it (does it exist, is it
// a file) find one; the reads get the bytes.
std::string in_memory(const std::string& name, std::string_view bytes)
{
    static std::set<std::string> placed;
    const std::string path = (memory / name).string();
    if (placed.insert(name).second) write_file(path, {});
    marvik::file_test_seam::set_memory_input(path, bytes);
    return path;
}

[[noreturn]] void finding(const std::string& what)
{
    // Every byte, NULs of a file's text among them.
    std::fprintf(stderr, "finding: ");
    std::fwrite(what.data(), 1, what.size(), stderr);
    std::fprintf(stderr, "\n");
    std::abort();
}

// Runs `f`; its refusal (any exception but a logic error, which no reader
// should let out) is a normal outcome.
template <typename F>
void refused_or_read(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::logic_error& e) {
        finding(std::string("logic error let out of ") + what + ": " + e.what());
    } catch (const std::exception&) {}
}

// Runs a marvik-probe subcommand as the probe's main does; its output is
// dropped. An exception is the command's refusal, unless it is a logic
// error, which no reader should let out.
void probe(const std::vector<std::string>& args)
{
    using namespace marvik::probe;
    for (const Command& c : registry()) {
        if (c.name != args.front()) continue;
        refused_or_read(args.front().c_str(), [&] { c.run(Args(args.begin() + 1, args.end())); });
        return;
    }
    finding("no probe subcommand " + args.front());
}

// Splits the input into `n` parts at the separator line "--8<--" (the seeds
// of the targets that need several files are written that way).
std::vector<std::string_view> parts(std::string_view data, std::size_t n)
{
    static const std::string_view cut = "\n--8<--\n";
    std::vector<std::string_view> out;
    while (out.size() + 1 < n) {
        const std::size_t at = data.find(cut);
        if (at == std::string_view::npos) break;
        out.push_back(data.substr(0, at));
        data.remove_prefix(at + cut.size());
    }
    out.push_back(data);
    while (out.size() < n) out.push_back({});
    return out;
}

// A valid record of each kind, for targets that fuzz a header beside it.
const std::string mgd77Record =
    "5CRUISE1 -05198406121234567 4525000-120500001 16460 012345031512345512346 -12341 -123    129801234  -345 -456"
    "L1234P123455\r\n";
const std::string m77tData =
    "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\tPOS_TYPE\tNAV_QUALCO\tBAT_TTIME\tCORR_DEPTH\r\n"
    "CRUISE1\t0\t19840612\t1234\t45.25\t-120.5\t1\t\t\t1234.5\r\n";
const std::string m88tData = "a1\t20200101\t120000\t10\t20\t\t\t\t\tL1\t\t\t\t51234.5\r\n";
const std::string view = "--view";
const std::string worldView = "90000000,-90000000,-180000000,180000000";

// ------------------------------------------------------------ readers

// The programs' messages and questions while a target runs: every box is
// dropped, every question answered with OK, as a user going on would.
class Quiet : public marvik::MessageOnlyPrompts {
public:
    marvik::MsgAnswer message(marvik::MsgKind, const std::string&, const std::string&, marvik::MsgButtons) override
    {
        return marvik::MsgAnswer::OK;
    }
};

// Bathyra's choosers answered with one parameter and depths positive down.
class Choosers : public marvik::bathyra::ReadDialogs {
public:
    marvik::TdataType type = marvik::dtTOPO;
    bool choose_parameter(const marvik::bathyra::ParameterRequest&, marvik::bathyra::ParameterAnswer& a) override
    {
        a.dataType = type;
        a.name = "Parameter";
        a.units = type == marvik::dtTOPO ? marvik::duMETERS : marvik::duGAMMAS;
        return true;
    }
    bool choose_units(const marvik::bathyra::UnitsRequest&, marvik::bathyra::UnitsAnswer& a) override
    {
        a.units = marvik::duMETERS;
        a.text = "meters";
        a.depthSign = 1;
        return true;
    }
};

// Quality-control switches of Bathyra's dialog.
enum Qc : unsigned { qcDepth = 1, qcBox = 2, qcCarto = 4, qcXyz = 8, qcMag = 16, qcGrav = 32, qcSpeed = 64 };

// Bathyra's opening read of `path` with the checks `qc` on. One state
// serves every input, as the window's serves every file it opens (its
// record lists are sized once).
void bathyra_read(const std::string& path, marvik::TdataFormat format, marvik::TdataType type, unsigned qc)
{
    static marvik::bathyra::BathyraState* st = [] {
        auto* s = new marvik::bathyra::BathyraState;
        s->size_arrays();
        return s;
    }();
    st->data.fileName = st->inputFileName = path;
    st->data.format = format;
    marvik::bathyra::QcInForce& q = st->qcInForce;
    q.qcEnabled = qc != 0;
    q.qcDepth = qc & qcDepth;
    q.qcLatLon = qc & qcBox;
    q.qcCartoCode = qc & qcCarto;
    q.qcXyz = qc & qcXyz;
    q.qcMagTot = qc & qcMag;
    q.qcGravObs = qc & qcGrav;
    q.qcSpeed = qc & qcSpeed;
    Quiet quiet;
    marvik::set_prompts(&quiet);
    Choosers choosers;
    choosers.type = type;
    refused_or_read("Bathyra's read", [&] { marvik::bathyra::read_data_file(*st, choosers); });
    marvik::set_prompts(nullptr);
}

// Trakora's read of a primary file, one state for every input as the
// window's for every file it opens.
void trakora_read(const std::string& path, marvik::TdataFormat format)
{
    static auto* st = new marvik::trakora::TrakoraState;
    st->primary.fileName = path;
    st->primary.format = format;
    Quiet quiet;
    marvik::set_prompts(&quiet);
    refused_or_read("Trakora's read", [&] { marvik::trakora::read_primary_data(*st); });
    marvik::set_prompts(nullptr);
}

// A HYD93 file read record by record and block at a time (the opening read
// and the redraw read blocks, the converters and the save records) must
// give the same records and refuse the same record: a program numbering
// a record differently from another edits the wrong one.
void hyd93_passes_agree(const std::string& path, marvik::hyd93::Form form)
{
    using marvik::hyd93::Reader;
    struct Seen {
        std::vector<std::array<std::int32_t, 4>> records;
        std::int32_t refused = 0;
        std::string why;
    } one, block;
    Reader r;
    try {
        r.open(path, form);
        marvik::hyd93::Record rec;
        while (r.next(rec)) one.records.push_back({rec.lat, rec.lon, rec.depth, rec.type_ccode});
    } catch (const marvik::MyException& e) {
        one.refused = r.record_number();
        one.why = e.what();
    }
    Reader b;
    try {
        b.open(path, form);
        while (b.next_block([&](const marvik::hyd93::Sounding& s, std::int32_t number) {
            if (number != static_cast<std::int32_t>(block.records.size()) + 1)
                finding("block read numbered record " + std::to_string(block.records.size() + 1) + " as " +
                        std::to_string(number));
            block.records.push_back({s.lat, s.lon, s.depth, s.type_ccode});
        })) {}
    } catch (const marvik::MyException& e) {
        block.refused = b.record_number();
        block.why = e.what();
    }
    if (one.records != block.records || one.refused != block.refused || one.why != block.why)
        finding("HYD93 record and block reads differ: " + std::to_string(one.records.size()) + " records, refused " +
                std::to_string(one.refused) + " (" + one.why + ") against " + std::to_string(block.records.size()) +
                ", refused " + std::to_string(block.refused) + " (" + block.why + ")");
}

// Bathyra's opening read with quality control, Convira's and Formelle's
// stream.
void read_hyd93_text(std::string_view d)
{
    const std::string path = in_memory("SURV1.a93", d);
    hyd93_passes_agree(path, marvik::hyd93::Form::Ascii);
    bathyra_read(path, marvik::dfA93, marvik::dtTOPO, qcDepth | qcBox | qcCarto);
}

void read_hyd93_binary(std::string_view d)
{
    const std::string path = in_memory("SURV1.b93", d);
    hyd93_passes_agree(path, marvik::hyd93::Form::Binary);
    bathyra_read(path, marvik::dfB93, marvik::dtTOPO, qcDepth | qcBox | qcCarto);
}

// MGD77: the codec's stream with the header cards at the top, every
// record's values, and Bathyra's opening read of two parameters.
void read_mgd77(std::string_view d)
{
    const std::string path = in_memory("CRUISE1.a77", d);
    refused_or_read("the MGD77 reader", [&] {
        marvik::mgd77::Reader r;
        r.open(path, marvik::mgd77::RecordTypes::DataOnly);
        std::string cards;
        r.take_top_header(cards);
        marvik::mgd77::Values values;
        while (r.next()) {
            marvik::mgd77::read_values(r.record(), values);
            std::int32_t lat, lon;
            marvik::mgd77::read_position(r.record(), lat, lon);
        }
    });
    bathyra_read(path, marvik::dfA77, marvik::dtTOPO, qcDepth | qcBox | qcMag | qcGrav | qcSpeed);
    bathyra_read(path, marvik::dfA77, marvik::dtTOTMAG, 0);
}

// MGD77T and MAG88T: the codec's stream split into fields, Bathyra's
// opening read with quality control and Trakora's read.
void read_track_text(std::string_view d, const char* name, marvik::mgd77t::Form form, marvik::TdataFormat format,
                     unsigned qc)
{
    const std::string path = in_memory(name, d);
    refused_or_read("the MGD77T/MAG88T reader", [&] {
        marvik::mgd77t::Reader r;
        if (!r.open(path, form, marvik::mgd77t::Titles::Anywhere)) return;
        std::vector<std::string> fields(static_cast<std::size_t>(marvik::mgd77t::column_count(form)));
        while (r.next()) r.split(fields);
    });
    bathyra_read(path, format, marvik::dtTOPO, qc);
    bathyra_read(path, format, marvik::dtTOTMAG, 0);
    trakora_read(path, format);
}

void read_m77t(std::string_view d)
{
    read_track_text(d, "CRUISE1.m77t", marvik::mgd77t::Form::Mgd77t, marvik::dfM77T,
                    qcDepth | qcBox | qcMag | qcGrav | qcSpeed);
}

void read_m88t(std::string_view d)
{
    read_track_text(d, "a1.m88t", marvik::mgd77t::Form::Mag88t, marvik::dfM88T, qcBox | qcMag | qcSpeed);
}

// ASCII XYZ: the codec's line reader and map reader, Bathyra's read.
void read_xyz_text(std::string_view d)
{
    const std::string path = in_memory("grid.xyz", d);
    refused_or_read("the XYZ reader", [&] {
        marvik::xyz::AsciiReader r;
        if (!r.open(path)) return;
        marvik::xyz::Point p;
        while (r.next()) r.decode(p);
    });
    refused_or_read("the XYZ map reader", [&] {
        marvik::xyz::MapReader r;
        r.open(path, marvik::xyz::Variant::Ascii, marvik::xyz::MapScale{100, -999999});
        marvik::xyz::MapPoint p;
        while (r.next(p)) {}
    });
    bathyra_read(path, marvik::dfXYA, marvik::dtTOPO, qcXyz | qcBox);
}

// Binary XYZ, 8-byte and 4-byte.
void read_xyz_binary(std::string_view d)
{
    struct Kind {
        const char* name;
        marvik::xyz::Variant variant;
        marvik::TdataFormat format;
    };
    for (const Kind& k : {Kind{"grid.xyd", marvik::xyz::Variant::Binary8, marvik::dfXYD},
                          Kind{"grid.xys", marvik::xyz::Variant::Binary4, marvik::dfXYS}}) {
        const std::string path = in_memory(k.name, d);
        refused_or_read("the binary XYZ reader", [&] {
            marvik::xyz::MapReader r;
            r.open(path, k.variant, marvik::xyz::MapScale{100, -999999});
            marvik::xyz::MapPoint p;
            while (r.next(p)) {}
        });
        bathyra_read(path, k.format, marvik::dtTOPO, qcXyz | qcBox);
    }
}

// A grid's header as the map window and Rastova read it, then every cell.
void read_grid_cells(const std::string& path)
{
    refused_or_read("the grid reader", [&] {
        marvik::GridFileInfo info;
        info.gridPathName = path;
        info.gridDataFormat = marvik::grid_format_from_extension(path);
        marvik::read_grid_info(info);
        marvik::GridRowReader rows(info.currentGridHeader, info.gridDataFormat, path);
        while (rows.next()) rows.values();
    });
}

void read_grid_ascii(std::string_view d) { read_grid_cells(in_memory("g.asc", d)); }

// A binary grid: its .hdr and its cells, joined by "--8<--".
void read_grid_binary(std::string_view d)
{
    const auto p = parts(d, 2);
    in_memory("g.hdr", p[0]);
    read_grid_cells(in_memory("g.flt", p[1]));
}

// Coastlines: the suite's .b00 and ASCII coastlines, over the whole world
// and a 0..360 view across 180.
void read_b00(std::string_view d)
{
    struct Count : marvik::B00Visitor {
        std::size_t points = 0;
        void point(const marvik::B00Point&) override { ++points; }
    } count;
    const std::string path = in_memory("coast.b00", d);
    for (const marvik::Tlimits& v : {marvik::Tlimits{marvik::lsNONE, 90000000, -90000000, -180000000, 180000000, false},
                                     marvik::Tlimits{marvik::lsNONE, 10000000, -30000000, 170000000, 190000000, true}})
        for (int divisor : {1, 2})
            refused_or_read("the .b00 reader", [&] { marvik::visit_b00_file(path, divisor, v, count); });
}

void read_ascii_coast(std::string_view d)
{
    struct Count : marvik::AsciiCoastVisitor {
        std::size_t points = 0, gaps = 0;
        void point(std::int32_t, std::int32_t) override { ++points; }
        void gap() override { ++gaps; }
    } count;
    const std::string path = in_memory("coast.dat", d);
    refused_or_read("the ASCII coastline reader", [&] {
        const marvik::AsciiExamination e = marvik::examine_ascii_coast(path, " ");
        marvik::read_ascii_coast(path, e.delim, count);
    });
}

// A shapefile (.shp, .shx and .dbf joined by "--8<--"): every shape and
// every attribute, as the map and the programs' shape inputs read them.
void read_shapefile(std::string_view d)
{
    const auto p = parts(d, 3);
    const std::string shp = in_memory("in.shp", p[0]);
    in_memory("in.shx", p[1]);
    in_memory("in.dbf", p[2]);
    refused_or_read("the shapefile reader", [&] {
        marvik::Shapefile f;
        if (!f.open(shp, true)) return;
        const int columns = marvik::attribute_columns(f);
        for (int i = 0; i < f.shapeCount; ++i) {
            const marvik::Shape o = marvik::read_shape(f, i);
            marvik::shape_parts(o);
            for (int c = 0; c < columns; ++c) {
                marvik::read_text_attribute(f, i, c);
                marvik::read_double_attribute(f, i, c);
            }
        }
    });
}

// Quarion's search table and navigation coverage (joined by "--8<--"),
// loaded at start-up and searched.
void read_inventory(std::string_view d)
{
    const auto p = parts(d, 2);
    const std::string table = in_memory("surveys.h77ts", p[0]);
    const std::string nav = in_memory("nav.h77tn", p[1]);
    probe({"search", table, "nav=" + nav, "area=60,30,-100,-60", "years=1970-2020", "view=50,-50,170,190"});
    const std::string air = in_memory("surveys.h88ts", p[0]);
    const std::string airNav = in_memory("nav.h88tn", p[1]);
    probe({"search", air, "nav=" + airNav, "area=60,30,-100,-60"});
}

// Layout options files of Gravelo (and Bathyra's "other" format) and of
// Magrelo.
void read_options(std::string_view d)
{
    const std::string path = in_memory("layout.opt77t", d);
    refused_or_read("the options reader", [&] { marvik::layout::read_layout_options(path); });
    refused_or_read("the options reader",
                    [&] { marvik::layout::read_layout_options(path, marvik::Mag88tInputFieldCatalogue); });
}

// Gravelo's and Magrelo's data files read through the converter's own run
// without questions, with a fixed options file each: a delimited layout and
// one of fixed columns. The output goes to the work folder.
const char* const graveloDelimited =
    "inputFormat=1\r\nnumToSkip=1\r\ncharToSkip=#\r\nnoValueStr=\"-9999\"\r\nsurvid_Ftype=3\r\nlineid_Ftype=3\r\n"
    "numFormatFields=8\r\nSURVEY_ID\r\nLINEID\r\nDATE_YYYYMMDD\r\nTIME_HHMMSS\r\nLAT\r\nLON\r\nCORR_DEPTH_M_POS\r\n"
    "MAG_TOT\r\n";
const char* const graveloFixed =
    "inputFormat=2\r\nnumToSkip=0\r\ncharToSkip=#\r\nnoValueStr=\"-9999\"\r\nsurvid_Ftype=2\r\nlineid_Ftype=0\r\n"
    "numFormatFields=5\r\nDATE_YYYYMMDD=1-8\r\nTIME_HHMM=10-13\r\nLAT=15-24\r\nLON=26-36\r\nCORR_DEPTH_M_POS=38-45\r\n";
const char* const magreloDelimited =
    "inputFormat=1\r\nnumToSkip=1\r\ncharToSkip=#\r\nnoValueStr=\"-9999\"\r\nsurvid_Ftype=3\r\nlineid_Ftype=3\r\n"
    "numFormatFields=7\r\nSURVEY_ID\r\nLINEID\r\nDATE_YYYYMMDD\r\nTIME_HHMMSS\r\nLAT\r\nLON\r\nMAG_TOTOBS\r\n";
const char* const magreloFixed =
    "inputFormat=2\r\nnumToSkip=0\r\ncharToSkip=#\r\nnoValueStr=\"-9999\"\r\nsurvid_Ftype=2\r\nlineid_Ftype=6\r\n"
    "numFormatFields=5\r\nDATE_YYYYMMDD=1-8\r\nTIME_HHMMSS=10-15\r\nLAT=17-26\r\nLON=28-38\r\nMAG_TOTOBS=40-48\r\n";

void described(std::string_view d, marvik::columntools::OutputKind kind, const char* options)
{
    const bool m77t = kind == marvik::columntools::OutputKind::Mgd77t;
    const std::string opt = in_memory(m77t ? "layout.opt77t" : "layout.opt88t", options);
    const std::string in = in_memory("SURV1.dat", d);
    refused_or_read("the described-file converter", [&] {
        marvik::columntools::convert_described_file(kind, opt, in, at(m77t ? "out/SURV1.m77t" : "out/SURV1.m88t"),
                                                    "19840612");
    });
}

void described_gravelo_delimited(std::string_view d)
{
    described(d, marvik::columntools::OutputKind::Mgd77t, graveloDelimited);
}
void described_gravelo_fixed(std::string_view d)
{
    described(d, marvik::columntools::OutputKind::Mgd77t, graveloFixed);
}
void described_magrelo_delimited(std::string_view d)
{
    described(d, marvik::columntools::OutputKind::Mag88t, magreloDelimited);
}
void described_magrelo_fixed(std::string_view d)
{
    described(d, marvik::columntools::OutputKind::Mag88t, magreloFixed);
}

#ifdef MARVIK_FUZZ_WINDOWS
// A help tip, as the tip window loads it.
void rtf_tip(std::string_view d)
{
    QTextDocument doc;
    try {
        if (marvik::is_rtf(d)) marvik::rtf_read(doc, d);
    } catch (const marvik::MyException&) {
        // Refused with the reader's own message.
    }
}
#endif

// The suite's settings file.
void settings(std::string_view d)
{
    marvik::IniFile ini;
    ini.load(in_memory("marvik-ng.ini", d));
    for (const char* key : {"SOFTWARE", "WORK", "ASSIM", "APPDATA", "HELP"}) ini.read_string("Path", key, "");
    ini.read_string("General", "USER", "");
    ini.write_string("Path", "ASSIM", "/tmp/");
}

// ------------------------------------------------------------ whole commands

// Bathyra's opening read with quality control, Convira's and Formelle's
// reads, outputs written.
void hyd93_text(std::string_view d)
{
    write_file(at("SURV1.a93"), d);
    probe({"read", at("SURV1.a93"), "--format", "a93", "--qc", "depth,box,carto"});
    probe({"convert", at("SURV1.a93"), "--from", "a93", "--to", "m77t", "--out", at("out/SURV1.m77t")});
    probe({"layers", at("SURV1.a93"), "--out", at("out"), "--params", "5", "--layers", "points,navcov"});
}

void hyd93_binary(std::string_view d)
{
    write_file(at("SURV1.b93"), d);
    probe({"read", at("SURV1.b93"), "--format", "b93", "--qc", "depth,box,carto"});
    probe({"convert", at("SURV1.b93"), "--from", "b93", "--to", "a93", "--out", at("out/SURV1.a93")});
}

// MGD77 records, header cards at the top or not: Bathyra, Convira.
void mgd77(std::string_view d)
{
    write_file(at("CRUISE1.a77"), d);
    probe({"read", at("CRUISE1.a77"), "--format", "a77", "--param", "TOPO"});
    probe({"convert", at("CRUISE1.a77"), "--from", "a77", "--to", "m77t", "--out", at("out/CRUISE1.m77t")});
}

// MGD77 header cards beside the records: Convira's header conversion.
void mgd77_header(std::string_view d)
{
    write_file(at("CRUISE1.a77"), mgd77Record);
    write_file(at("CRUISE1.h77"), d);
    probe({"convert", at("CRUISE1.a77"), "--from", "a77", "--to", "m77t", "--out", at("out/CRUISE1.m77t")});
    probe({"convert", at("CRUISE1.a77"), "--from", "a77", "--to", "shp", "--out", at("out/CRUISE1.shp"), "--meta",
           "1,3,8,28"});
    probe({"h77-to-h77t", at("CRUISE1.h77")});
}

// MGD77T records (a header at the top or not): Bathyra, Trakora, Convira,
// Formelle.
void m77t(std::string_view d)
{
    write_file(at("CRUISE1.m77t"), d);
    probe({"read", at("CRUISE1.m77t"), "--format", "m77t", "--qc", "depth,box,mag,grav,speed"});
    probe({"trakora-read", at("CRUISE1.m77t")});
    probe({"convert", at("CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out", at("out/CRUISE1.a77")});
    probe({"layers", at("CRUISE1.m77t"), "--out", at("out"), "--params", "5,8", "--layers", "points,navcov"});
}

void m88t(std::string_view d)
{
    write_file(at("a1.m88t"), d);
    probe({"read", at("a1.m88t"), "--format", "m88t", "--param", "TOTMAG"});
    probe({"trakora-read", at("a1.m88t")});
    probe({"layers", at("a1.m88t"), "--out", at("out"), "--params", "8", "--layers", "points,navcov"});
}

// The MGD77T header beside its records: Convira writes cards from it,
// Formelle's pre-scan and metadata table read it.
void m77t_header(std::string_view d)
{
    write_file(at("CRUISE1.m77t"), m77tData);
    write_file(at("CRUISE1.h77t"), d);
    probe({"convert", at("CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out", at("out/CRUISE1.a77")});
    probe({"h77t-to-h77", at("CRUISE1.h77t")});
    fs::create_directories(work / "KEY" / "out");
    write_file(at("KEY/key.m77t"), m77tData);
    write_file(at("KEY/KEY.h77t"), d);
    probe({"layers", at("KEY/key.m77t"), "--out", at("KEY/out"), "--params", "5", "--layers", "points,meta", "--meta",
           "3,8,28"});
}

void m88t_header(std::string_view d)
{
    fs::create_directories(work / "KEY" / "out");
    write_file(at("KEY/key.m88t"), m88tData);
    write_file(at("KEY/KEY.h88t"), d);
    probe({"layers", at("KEY/key.m88t"), "--out", at("KEY/out"), "--params", "8", "--layers", "points,meta", "--meta",
           "3,5"});
}

// The three XYZ kinds: Bathyra and Convira.
void xyz_text(std::string_view d)
{
    write_file(at("grid.xyz"), d);
    probe({"read", at("grid.xyz"), "--format", "xya", "--qc", "xyz,box"});
    probe({"convert", at("grid.xyz"), "--from", "xyz", "--to", "a93", "--out", at("out/grid.a93")});
}

void xyz_binary(std::string_view d)
{
    write_file(at("grid.xyd"), d);
    write_file(at("grid.xys"), d);
    probe({"read", at("grid.xyd"), "--format", "xyd"});
    probe({"read", at("grid.xys"), "--format", "xys"});
    probe({"convert", at("grid.xyd"), "--from", "xyd", "--to", "xyz", "--out", at("out/d.xyz")});
    probe({"convert", at("grid.xys"), "--from", "xys", "--to", "xyz", "--out", at("out/s.xyz")});
}

// Grids: an ESRI ASCII grid (header and rows), and a binary grid's header
// beside its cells: the map window's header reader and Rastova's
// translation.
void grid_ascii(std::string_view d)
{
    write_file(at("g.asc"), d);
    probe({"grid-header", at("g.asc")});
    probe({"grid-translate", at("g.asc"), "--to", "xyz", "--out", at("out/g.xyz")});
    probe({"grid-translate", at("g.asc"), "--to", "bil", "--out", at("out/g.bil"), "--rows", "0-1", "--cols", "0-1"});
}

void grid_header(std::string_view d)
{
    const auto p = parts(d, 2);
    write_file(at("g.hdr"), p[0]);
    write_file(at("g.flt"), p[1]);
    probe({"grid-header", at("g.flt")});
    probe({"grid-translate", at("g.flt"), "--to", "asc", "--out", at("out/g.asc")});
}

// Coastlines: the suite's .b00 files and ASCII coastlines (Litora's export
// reads them as the map window does).
void b00(std::string_view d)
{
    write_file(at("coast.b00"), d);
    probe(
        {"coast-export", view, worldView, "--format", "gmt", "--out", at("out/c.gmt"), "--b00", at("coast.b00"), "1"});
}

void ascii_coast(std::string_view d)
{
    write_file(at("coast.dat"), d);
    probe({"coast-export", view, worldView, "--format", "a00", "--out", at("out/c.a00"), "--ascii", at("coast.dat")});
}

// A shapefile: .shp, .shx and .dbf, as a coastline the user imports.
void shapefile(std::string_view d)
{
    const auto p = parts(d, 3);
    write_file(at("in.shp"), p[0]);
    write_file(at("in.shx"), p[1]);
    write_file(at("in.dbf"), p[2]);
    probe({"coast-export", view, worldView, "--format", "shp", "--out", at("out/c.shp"), "--shp", at("in.shp")});
    probe({"coast-export", view, worldView, "--format", "xyz", "--out", at("out/c.xyz"), "--shp", at("in.shp")});
}

// Quarion's survey inventory table, searched, and turned into a header.
void inventory(std::string_view d)
{
    const auto p = parts(d, 2);
    write_file(at("surveys.h77ts"), p[0]);
    write_file(at("nav.h77tn"), p[1]);
    probe({"search", at("surveys.h77ts"), "nav=" + at("nav.h77tn"), "area=60,30,-100,-60", "years=1970-2020"});
    probe({"inventory-to-header", at("surveys.h77ts")});
}

// ------------------------------------------------------------ edit and save

// Runs a marvik-probe subcommand and returns what it printed.
std::string probe_output(const std::vector<std::string>& args)
{
    std::ostringstream printed;
    std::streambuf* before = std::cout.rdbuf(printed.rdbuf());
    probe(args);
    std::cout.rdbuf(before);
    return printed.str();
}

std::string file_bytes(const std::string& path)
{
    std::string bytes;
    if (!marvik::read_file(path, bytes)) finding("the saved file cannot be read: " + path);
    return bytes;
}

// The edits an input asks for, of a file of `records` records: its last
// two bytes choose the record to delete and the record to edit (from 1;
// none when the file holds no other), the one before the value typed, from
// `least` in steps of `step`.
marvik::fuzz::ChosenEdits edits_of(std::string_view d, std::size_t records, int least, int step)
{
    marvik::fuzz::ChosenEdits e;
    const auto b = [&](std::size_t back) {
        return d.size() >= back ? static_cast<unsigned char>(d[d.size() - back]) : 0u;
    };
    if (records == 0) records = 1;  // refused: no record 1
    e.removed = 1 + b(1) % records;
    e.edited = 1 + b(2) % records;
    if (e.edited == e.removed) e.edited = records > 1 ? e.removed % records + 1 : 0;
    e.typed = least + static_cast<int>(b(3)) * step;
    return e;
}

std::string number_text(double v) { return std::to_string(static_cast<long long>(v)); }

// The input opened as the program opens it, the chosen record deleted and
// the other edited, saved over the file. A save that reports success must
// leave exactly the records of the input less the deleted one, the edited
// one with the typed value and every other as it stood (a change the
// program did not take, a refused edit, is expected as none); a save that
// reports anything else must leave the file as it was.
void check_save(const std::string& path, std::string_view input, bool saved, const marvik::fuzz::ChosenEdits& taken,
                const marvik::fuzz::RecordForm& fileForm, const std::string& printed)
{
    const marvik::fuzz::RecordForm form = marvik::fuzz::form_of_file(fileForm, input);
    const std::string after = file_bytes(path);
    if (!saved) {
        if (after != input) finding("a save that did not succeed changed the file:\n" + printed);
        return;
    }
    const std::string wrong = marvik::fuzz::save_difference(marvik::fuzz::records_of(input, form),
                                                            marvik::fuzz::records_of(after, form), taken, form);
    if (!wrong.empty())
        finding("record " + std::to_string(taken.removed) + " deleted, record " + std::to_string(taken.edited) +
                " edited (0: none): " + wrong + "\n" + printed);
}

// Which of the probe's script lines took: a delete prints its record's
// label, an edit the box and then (when taken) the record's label.
void taken_by_probe(const std::string& printed, marvik::fuzz::ChosenEdits& e)
{
    bool deleted = false, edited = false, inEdit = false;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("data_file=", 0) == 0) break;
        if (line.rfind("box=", 0) == 0) inEdit = true;
        if (line.rfind("label=", 0) == 0) (inEdit ? edited : deleted) = true;
    }
    if (!deleted) e.removed = 0;
    if (!edited) e.edited = 0;
}

// The layouts of the files the targets save, and where the typed value and
// the longitude go: HYD93 depths in tenths of a metre and XYZ values in
// metres, positive down, so that the depth typed as the box shows it
// (negative below the sea) is written with the other sign.
using marvik::fuzz::NumberKind;
using marvik::fuzz::RecordForm;
using marvik::fuzz::RecordKind;
const RecordForm a93Form{
    RecordKind::Columns, 0, {0, 8, 17, 27, 33}, NumberKind::Text, 3, 2, -10, 1e6, false, false, 37};
const RecordForm b93Form{RecordKind::Binary, 14, {0, 4, 8, 12}, NumberKind::I32, 2, 1, -10, 1e6};
// MGD77: latitude (columns 28-35) and longitude (36-44) in 1/100000
// degree, corrected depth (52-57) in tenths of a metre.
const RecordForm a77Form{
    RecordKind::Columns, 0, {0, 27, 35, 44, 51, 57}, NumberKind::Text, 4, 2, -10, 1e5, false, false, 120};
const RecordForm m77tForm{
    RecordKind::Tab, 0, {}, NumberKind::Text, marvik::m77tCORR_DEPTH, marvik::m77tLON, -1, 1, true};
const RecordForm m77tTotForm{
    RecordKind::Tab, 0, {}, NumberKind::Text, marvik::m77tMAG_TOT, marvik::m77tLON, 1, 1, true};
const RecordForm m88tForm{
    RecordKind::Tab, 0, {}, NumberKind::Text, marvik::m88tMAG_TOTOBS, marvik::m88tLON, 1, 1, true};
const RecordForm xyaForm{RecordKind::Separated, 0, {}, NumberKind::Text, 2, 0, -1, 1};
const RecordForm xydForm{RecordKind::Binary, 24, {0, 8, 16}, NumberKind::F64, 2, 0, -1, 1};
const RecordForm xysForm{RecordKind::Binary, 12, {0, 4, 8}, NumberKind::F32, 2, 0, -1, 1};

// Bathyra: the probe's edit runs the map window's commands headless, the
// map plotted once when the file opens (no redraw after each line). The
// lists are sized for what a target does (Program Preferences' sizes):
// the sanitizer maps a list of a user's window's sizes (300,000 records
// plotted, 10,001 edits) afresh for every input.
constexpr std::size_t plottedRecords = 1200;
void bathyra_save(std::string_view d, const char* name, const char* format, const char* param, const RecordForm& form,
                  int valuePart, int least, int step)
{
    const std::string path = at(name);
    write_file(path, d);
    // Records past those a plot keeps cannot be picked on the map.
    marvik::fuzz::ChosenEdits e = edits_of(d, std::min(marvik::fuzz::records_of(d, form).size(), plottedRecords), least,
                                           step);
    std::string script = "delete " + std::to_string(e.removed);
    if (e.edited)
        script += "; edit-part " + std::to_string(e.edited) + " " + std::to_string(valuePart) + " " +
                  number_text(e.typed);
    script += "; save";
    const std::string printed = probe_output({"edit", path, "--format", format, "--param", param, "--keep-backup=no",
                                              "--redraw=no", "--sizes=" + std::to_string(plottedRecords) + ",16,4,4",
                                              "--size", "160x120", script});
    taken_by_probe(printed, e);
    check_save(path, d, printed.find("result=saved") != std::string::npos, e, form,
               "script: " + script + "\n" + printed);
}

void save_bathyra_a93(std::string_view d) { bathyra_save(d, "SURV1.a93", "a93", "TOPO", a93Form, 4, -4000, 37); }
void save_bathyra_b93(std::string_view d) { bathyra_save(d, "SURV1.b93", "b93", "TOPO", b93Form, 3, -4000, 37); }
void save_bathyra_a77(std::string_view d) { bathyra_save(d, "CRUISE1.a77", "a77", "TOPO", a77Form, 4, -4000, 37); }
void save_bathyra_m77t(std::string_view d) { bathyra_save(d, "CRUISE1.m77t", "m77t", "TOPO", m77tForm, 4, -4000, 37); }
void save_bathyra_m88t(std::string_view d) { bathyra_save(d, "a1.m88t", "m88t", "TOTMAG", m88tForm, 4, 20000, 160); }
void save_bathyra_xya(std::string_view d) { bathyra_save(d, "grid.xyz", "xya", "TOPO", xyaForm, 3, -4000, 37); }
void save_bathyra_xyd(std::string_view d) { bathyra_save(d, "grid.xyd", "xyd", "TOPO", xydForm, 3, -4000, 37); }
void save_bathyra_xys(std::string_view d) { bathyra_save(d, "grid.xys", "xys", "TOPO", xysForm, 3, -4000, 37); }

// Trakora's boxes answered as a user keeping no backup would; every other
// question gets its cancelling answer.
class SavePrompts : public marvik::MessageOnlyPrompts {
public:
    marvik::MsgAnswer message(marvik::MsgKind, const std::string&, const std::string& text,
                              marvik::MsgButtons buttons) override
    {
        if (text.find("Save Original File Data?") != std::string::npos) return marvik::MsgAnswer::No;
        switch (buttons) {
        case marvik::MsgButtons::OK:
        case marvik::MsgButtons::OKCancel: return marvik::MsgAnswer::OK;
        case marvik::MsgButtons::YesNo: return marvik::MsgAnswer::No;
        default: return marvik::MsgAnswer::Cancel;
        }
    }
};

// Trakora without its window: the file opened and its parameter taken as
// File > Open does, a record deleted and another's total field typed in the
// record editor's engine (Delete Rec, Accept Changes), then "Save Changes
// to File".
void trakora_save(std::string_view d, const char* name, bool mag88, marvik::TdataType param, const char* field,
                  const RecordForm& form)
{
    using namespace marvik::trakora;
    const std::string path = at(name);
    write_file(path, d);
    marvik::fuzz::ChosenEdits e = edits_of(d, marvik::fuzz::records_of(d, form).size(), 20000, 160);
    SavePrompts prompts;
    marvik::set_prompts(&prompts);
    static auto* session = new TrakoraSession;
    bool saved = false;
    refused_or_read("Trakora's save", [&] {
        if (!session->open_primary(path)) return;
        session->take_parameter(false, true, {param, field});
        TrakoraState& st = session->st;
        const std::size_t count = st.primary.recs.size();
        if (e.removed > count) e.removed = 0;
        if (e.edited > count) e.edited = 0;
        if (e.removed) {
            EditorSession s = session_for_primary(st, static_cast<std::int32_t>(e.removed - 1));
            editor_delete(st, s);
        }
        if (e.edited) {
            EditorSession s = session_for_primary(st, static_cast<std::int32_t>(e.edited - 1));
            EditorFields f = fill_components(s.current, mag88);
            f.totField1 = number_text(e.typed);
            std::string error;
            if (!editor_accept(st, s, f, mag88, error)) e.edited = 0;
        }
        saved = session->save();
    });
    session->forget_file();
    marvik::set_prompts(nullptr);
    check_save(path, d, saved, e, form, "");
}

void save_trakora_m77t(std::string_view d)
{
    trakora_save(d, "CRUISE1.m77t", false, marvik::dtTOTMAG, "MAG_TOT", m77tTotForm);
}
void save_trakora_m88t(std::string_view d)
{
    trakora_save(d, "a1.m88t", true, marvik::dtTOTMAGOBS, "MAG_TOTOBS", m88tForm);
}

// ------------------------------------------------------------ the table

struct Target {
    const char* name;
    void (*run)(std::string_view);
    // Writes files: the work folder is emptied before each input.
    bool writes = false;
};

const Target targets[] = {
    {"read-hyd93-text", read_hyd93_text},
    {"read-hyd93-binary", read_hyd93_binary},
    {"read-mgd77", read_mgd77},
    {"read-m77t", read_m77t},
    {"read-m88t", read_m88t},
    {"read-xyz-text", read_xyz_text},
    {"read-xyz-binary", read_xyz_binary},
    {"read-grid-ascii", read_grid_ascii},
    {"read-grid-binary", read_grid_binary},
    {"read-b00", read_b00},
    {"read-ascii-coast", read_ascii_coast},
    {"read-shapefile", read_shapefile},
    {"read-inventory", read_inventory},
    {"options", read_options},
    {"described-gravelo-delimited", described_gravelo_delimited, true},
    {"described-gravelo-fixed", described_gravelo_fixed, true},
    {"described-magrelo-delimited", described_magrelo_delimited, true},
    {"described-magrelo-fixed", described_magrelo_fixed, true},
    {"settings", settings},
    {"save-bathyra-a93", save_bathyra_a93, true},
    {"save-bathyra-b93", save_bathyra_b93, true},
    {"save-bathyra-a77", save_bathyra_a77, true},
    {"save-bathyra-m77t", save_bathyra_m77t, true},
    {"save-bathyra-m88t", save_bathyra_m88t, true},
    {"save-bathyra-xya", save_bathyra_xya, true},
    {"save-bathyra-xyd", save_bathyra_xyd, true},
    {"save-bathyra-xys", save_bathyra_xys, true},
    {"save-trakora-m77t", save_trakora_m77t, true},
    {"save-trakora-m88t", save_trakora_m88t, true},
    {"hyd93-text", hyd93_text, true},
    {"hyd93-binary", hyd93_binary, true},
    {"mgd77", mgd77, true},
    {"mgd77-header", mgd77_header, true},
    {"m77t", m77t, true},
    {"m88t", m88t, true},
    {"m77t-header", m77t_header, true},
    {"m88t-header", m88t_header, true},
    {"xyz-text", xyz_text, true},
    {"xyz-binary", xyz_binary, true},
    {"grid-ascii", grid_ascii, true},
    {"grid-header", grid_header, true},
    {"b00", b00, true},
    {"ascii-coast", ascii_coast, true},
    {"shapefile", shapefile, true},
    {"inventory", inventory, true},
#ifdef MARVIK_FUZZ_WINDOWS
    {"rtf-tip", rtf_tip},
#endif
};

const Target* chosen = nullptr;

// A folder of its own, in memory where the system has such a folder (the
// writers flush every file to the disk before they report it written),
// beside which the folders of killed or aborted earlier runs are removed.
fs::path make_folder()
{
    const fs::path parent = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    marvik::fuzz::remove_leftover_run_folders(parent);
    fs::path folder = marvik::fuzz::make_run_folder(parent);
    if (folder.empty()) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string name = fs::path((*argv)[0]).filename().string();
    if (const char* env = std::getenv("MARVIK_FUZZ_TARGET")) name = env;
    if (name.rfind("fuzz-", 0) == 0) name = name.substr(5);
    for (const Target& t : targets)
        if (name == t.name) chosen = &t;
    if (!chosen) {
        std::fprintf(stderr, "unknown fuzz target '%s'; the targets:\n", name.c_str());
        for (const Target& t : targets) std::fprintf(stderr, "  fuzz-%s\n", t.name);
#ifndef MARVIK_FUZZ_WINDOWS
        std::fprintf(stderr, "(the targets that drive a window are in marvik-fuzz-windows)\n");
#endif
        std::exit(2);
    }
    work = make_folder();
    memory = make_folder();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::remove_all(memory, ec);
    });
    // The probe's outputs go nowhere; the readers' messages go through the
    // probe's own prompt services.
    std::cout.rdbuf(nullptr);
    std::error_code ec;
    marvik::set_running_program_file(fs::canonical("/proc/self/exe", ec).string());
    // The plots and the tip window's document: offscreen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef MARVIK_FUZZ_WINDOWS
    // The tip window's document needs a GUI application.
    static int qtArgc = 1;
    static char qtName[] = "marvik-fuzz";
    static char* qtArgv[] = {qtName, nullptr};
    // Kept to the end of the process: destroyed among the exit handlers it
    // would outlive parts of Qt it needs.
    if (name == "rtf-tip") new QGuiApplication(qtArgc, qtArgv);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (chosen->writes) fresh_work();
    chosen->run(std::string_view(size ? reinterpret_cast<const char*>(data) : "", size));
    return 0;
}
