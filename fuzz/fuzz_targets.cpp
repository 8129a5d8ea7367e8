// libFuzzer targets, one for each reader of files a user may be handed. One
// binary holds them all; the target is the name it is started under
// (fuzz-hyd93-text, fuzz-settings, ...: links made by the build) or
// MARVIK_FUZZ_TARGET. Each target writes the input where a program would
// find its file and reads it through the same code the program runs: the
// marvik-probe subcommands, which drive the programs' own readers headless,
// or the reader itself where the program calls nothing more.
//
// A refused input (the reader's message, an exception with the system's
// text) is a normal outcome. A crash, a sanitizer report, a hang or a
// std::logic_error (a library's internal text such as "basic_string::substr"
// reaching the user) is a finding.
#include "tools/probe/probe.h"

#include "foundation/gui/rtf_text.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "foundation/system.h"
#include "formats/layout_options.h"
#include "formats/mag88t_input.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder each input is written into, emptied before every input.
fs::path work;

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

// Runs a marvik-probe subcommand as the probe's main does; its output is
// dropped. An exception is the command's refusal, unless it is a logic
// error, which no reader should let out.
void probe(const std::vector<std::string>& args)
{
    using namespace marvik::probe;
    for (const Command& c : registry()) {
        if (c.name != args.front()) continue;
        try {
            c.run(Args(args.begin() + 1, args.end()));
        } catch (const std::logic_error& e) {
            std::fprintf(stderr, "logic error let out of %s: %s\n", args.front().c_str(), e.what());
            std::abort();
        } catch (const std::exception&) {}
        return;
    }
    std::fprintf(stderr, "no probe subcommand %s\n", args.front().c_str());
    std::abort();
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

using Run = std::function<void(std::string_view)>;

const std::map<std::string, Run>& targets()
{
    static const std::map<std::string, Run> t{
        // Bathyra's opening read with quality control, Convira's and
        // Formelle's reads.
        {"hyd93-text",
         [](std::string_view d) {
             write_file(at("SURV1.a93"), d);
             probe({"read", at("SURV1.a93"), "--format", "a93", "--qc", "depth,box,carto"});
             probe({"convert", at("SURV1.a93"), "--from", "a93", "--to", "m77t", "--out", at("out/SURV1.m77t")});
             probe({"layers", at("SURV1.a93"), "--out", at("out"), "--params", "5", "--layers", "points,navcov"});
         }},
        {"hyd93-binary",
         [](std::string_view d) {
             write_file(at("SURV1.b93"), d);
             probe({"read", at("SURV1.b93"), "--format", "b93", "--qc", "depth,box,carto"});
             probe({"convert", at("SURV1.b93"), "--from", "b93", "--to", "a93", "--out", at("out/SURV1.a93")});
         }},
        // MGD77 records, header cards at the top or not: Bathyra, Convira.
        {"mgd77",
         [](std::string_view d) {
             write_file(at("CRUISE1.a77"), d);
             probe({"read", at("CRUISE1.a77"), "--format", "a77", "--param", "TOPO"});
             probe({"convert", at("CRUISE1.a77"), "--from", "a77", "--to", "m77t", "--out", at("out/CRUISE1.m77t")});
         }},
        // MGD77 header cards beside the records: Convira's header conversion.
        {"mgd77-header",
         [](std::string_view d) {
             write_file(at("CRUISE1.a77"), mgd77Record);
             write_file(at("CRUISE1.h77"), d);
             probe({"convert", at("CRUISE1.a77"), "--from", "a77", "--to", "m77t", "--out", at("out/CRUISE1.m77t")});
             probe({"convert", at("CRUISE1.a77"), "--from", "a77", "--to", "shp", "--out", at("out/CRUISE1.shp"),
                    "--meta", "1,3,8,28"});
             probe({"h77-to-h77t", at("CRUISE1.h77")});
         }},
        // MGD77T records (a header at the top or not): Bathyra, Trakora,
        // Convira, Formelle.
        {"m77t",
         [](std::string_view d) {
             write_file(at("CRUISE1.m77t"), d);
             probe({"read", at("CRUISE1.m77t"), "--format", "m77t", "--qc", "depth,box,mag,grav,speed"});
             probe({"trakora-read", at("CRUISE1.m77t")});
             probe({"convert", at("CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out", at("out/CRUISE1.a77")});
             probe({"layers", at("CRUISE1.m77t"), "--out", at("out"), "--params", "5,8", "--layers", "points,navcov"});
         }},
        {"m88t",
         [](std::string_view d) {
             write_file(at("a1.m88t"), d);
             probe({"read", at("a1.m88t"), "--format", "m88t", "--param", "TOTMAG"});
             probe({"trakora-read", at("a1.m88t")});
             probe({"layers", at("a1.m88t"), "--out", at("out"), "--params", "8", "--layers", "points,navcov"});
         }},
        // The MGD77T header beside its records: Convira writes cards from
        // it, Formelle's pre-scan and metadata table read it.
        {"m77t-header",
         [](std::string_view d) {
             write_file(at("CRUISE1.m77t"), m77tData);
             write_file(at("CRUISE1.h77t"), d);
             probe({"convert", at("CRUISE1.m77t"), "--from", "m77t", "--to", "a77", "--out", at("out/CRUISE1.a77")});
             probe({"h77t-to-h77", at("CRUISE1.h77t")});
             fs::create_directories(work / "KEY" / "out");
             write_file(at("KEY/key.m77t"), m77tData);
             write_file(at("KEY/KEY.h77t"), d);
             probe({"layers", at("KEY/key.m77t"), "--out", at("KEY/out"), "--params", "5", "--layers", "points,meta",
                    "--meta", "3,8,28"});
         }},
        {"m88t-header",
         [](std::string_view d) {
             fs::create_directories(work / "KEY" / "out");
             write_file(at("KEY/key.m88t"), m88tData);
             write_file(at("KEY/KEY.h88t"), d);
             probe({"layers", at("KEY/key.m88t"), "--out", at("KEY/out"), "--params", "8", "--layers", "points,meta",
                    "--meta", "3,5"});
         }},
        // The three XYZ kinds: Bathyra and Convira.
        {"xyz-text",
         [](std::string_view d) {
             write_file(at("grid.xyz"), d);
             probe({"read", at("grid.xyz"), "--format", "xya", "--qc", "xyz,box"});
             probe({"convert", at("grid.xyz"), "--from", "xyz", "--to", "a93", "--out", at("out/grid.a93")});
         }},
        {"xyz-binary",
         [](std::string_view d) {
             write_file(at("grid.xyd"), d);
             write_file(at("grid.xys"), d);
             probe({"read", at("grid.xyd"), "--format", "xyd"});
             probe({"read", at("grid.xys"), "--format", "xys"});
             probe({"convert", at("grid.xyd"), "--from", "xyd", "--to", "xyz", "--out", at("out/d.xyz")});
             probe({"convert", at("grid.xys"), "--from", "xys", "--to", "xyz", "--out", at("out/s.xyz")});
         }},
        // Grids: an ESRI ASCII grid (header and rows), and a binary grid's
        // header beside its cells: the map window's header reader and
        // Rastova's translation.
        {"grid-ascii",
         [](std::string_view d) {
             write_file(at("g.asc"), d);
             probe({"grid-header", at("g.asc")});
             probe({"grid-translate", at("g.asc"), "--to", "xyz", "--out", at("out/g.xyz")});
             probe({"grid-translate", at("g.asc"), "--to", "bil", "--out", at("out/g.bil"), "--rows", "0-1", "--cols",
                    "0-1"});
         }},
        {"grid-header",
         [](std::string_view d) {
             const auto p = parts(d, 2);
             write_file(at("g.hdr"), p[0]);
             write_file(at("g.flt"), p[1]);
             probe({"grid-header", at("g.flt")});
             probe({"grid-translate", at("g.flt"), "--to", "asc", "--out", at("out/g.asc")});
         }},
        // Coastlines: the suite's .b00 files and ASCII coastlines (Litora's
        // export reads them as the map window does).
        {"b00",
         [](std::string_view d) {
             write_file(at("coast.b00"), d);
             probe({"coast-export", view, worldView, "--format", "gmt", "--out", at("out/c.gmt"), "--b00",
                    at("coast.b00"), "1"});
         }},
        {"ascii-coast",
         [](std::string_view d) {
             write_file(at("coast.dat"), d);
             probe({"coast-export", view, worldView, "--format", "a00", "--out", at("out/c.a00"), "--ascii",
                    at("coast.dat")});
         }},
        // A shapefile: .shp, .shx and .dbf, as a coastline the user imports.
        {"shapefile",
         [](std::string_view d) {
             const auto p = parts(d, 3);
             write_file(at("in.shp"), p[0]);
             write_file(at("in.shx"), p[1]);
             write_file(at("in.dbf"), p[2]);
             probe(
                 {"coast-export", view, worldView, "--format", "shp", "--out", at("out/c.shp"), "--shp", at("in.shp")});
             probe(
                 {"coast-export", view, worldView, "--format", "xyz", "--out", at("out/c.xyz"), "--shp", at("in.shp")});
         }},
        // Layout options files of Gravelo (and Bathyra's "other" format)
        // and of Magrelo.
        {"options",
         [](std::string_view d) {
             write_file(at("layout.opt77t"), d);
             try {
                 marvik::layout::read_layout_options(at("layout.opt77t"));
                 marvik::layout::read_layout_options(at("layout.opt77t"), marvik::Mag88tInputFieldCatalogue);
             } catch (const std::logic_error& e) {
                 std::fprintf(stderr, "logic error let out of the options reader: %s\n", e.what());
                 std::abort();
             } catch (const std::exception&) {}
         }},
        // Quarion's survey inventory table, searched.
        {"inventory",
         [](std::string_view d) {
             const auto p = parts(d, 2);
             write_file(at("surveys.h77ts"), p[0]);
             write_file(at("nav.h77tn"), p[1]);
             probe({"search", at("surveys.h77ts"), "nav=" + at("nav.h77tn"), "area=60,30,-100,-60", "years=1970-2020"});
             probe({"inventory-to-header", at("surveys.h77ts")});
         }},
        // A help tip, as the tip window loads it.
        {"rtf-tip",
         [](std::string_view d) {
             QTextDocument doc;
             try {
                 if (marvik::is_rtf(d)) marvik::rtf_read(doc, d);
             } catch (const marvik::MyException&) {
                 // Refused with the reader's own message.
             }
         }},
        // The suite's settings file.
        {"settings",
         [](std::string_view d) {
             write_file(at("marvik-ng.ini"), d);
             marvik::IniFile ini;
             ini.load(at("marvik-ng.ini"));
             for (const char* key : {"SOFTWARE", "WORK", "ASSIM", "APPDATA", "HELP"}) ini.read_string("Path", key, "");
             ini.read_string("General", "USER", "");
             ini.write_string("Path", "ASSIM", "/tmp/");
         }},
    };
    return t;
}

const Run* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string name = fs::path((*argv)[0]).filename().string();
    if (const char* env = std::getenv("MARVIK_FUZZ_TARGET")) name = env;
    if (name.rfind("fuzz-", 0) == 0) name = name.substr(5);
    auto it = targets().find(name);
    if (it == targets().end()) {
        std::fprintf(stderr, "unknown fuzz target '%s'; the targets:\n", name.c_str());
        for (const auto& [n, run] : targets()) std::fprintf(stderr, "  fuzz-%s\n", n.c_str());
        std::exit(2);
    }
    chosen = &it->second;
    // In memory where the system has such a folder: the writers flush every
    // file to the disk before they report it written.
    std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/marvik-fuzz-XXXXXX" : "/tmp/marvik-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    work = pattern.c_str();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(work, ec);
    });
    // The probe's outputs go nowhere; the readers' messages go through the
    // probe's own prompt services.
    std::cout.rdbuf(nullptr);
    std::error_code ec;
    marvik::set_running_program_file(fs::canonical("/proc/self/exe", ec).string());
    // The tip window's document needs a GUI application; offscreen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char qtName[] = "marvik-fuzz";
    static char* qtArgv[] = {qtName, nullptr};
    // Kept to the end of the process: destroyed among the exit handlers it
    // would outlive parts of Qt it needs.
    if (name == "rtf-tip") new QGuiApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fresh_work();
    (*chosen)(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
