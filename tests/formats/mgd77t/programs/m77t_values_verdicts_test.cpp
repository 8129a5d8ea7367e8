// One table: the same MGD77T data lines given to the four programs that take
// values out of them, through each program's own path: Bathyra's record
// reader (the opening read and every redraw), Trakora's read of a primary
// file, Convira's reader feeding its point shapefile and Formelle's run
// writing its point layer, both tables read back through shapelib. The values are decoded in one place, so the programs agree on
// what a field holds; where their Parts keep a value differently (Bathyra
// reads a missing code as 9, Trakora as no code) the table shows both.
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "programs/bathyra/engine/read/record_decoder.h"
#include "programs/convira/engine/conv_input.h"
#include "programs/convira/engine/conv_shape.h"
#include "programs/formelle/engine/formelle_run.h"
#include "programs/formelle/engine/scripted_ui.h"
#include "programs/trakora/engine/track_read.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace marvik::test {

namespace {

struct Line {
    std::array<std::string, mgd77tColumnCount> fields{};
    bool trimmed = false;  // the TABs after the last non-empty field dropped, as the writers do
};

// The data line, TAB between all 26 fields, or trimmed after the last one
// that holds text.
std::string line_text(const Line& l)
{
    std::size_t count = l.fields.size();
    if (l.trimmed)
        while (count > 0 && l.fields[count - 1].empty()) --count;
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) s += '\t';
        s += l.fields[i];
    }
    return s + "\r\n";
}

// A sounding of survey S1 at 45.5 N 12 W: depth 1234.5 m, total field
// 50000.25 nT, navigation and bathymetry codes 1; `set` changes columns.
Line record(std::initializer_list<std::pair<Mgd77tColumn, const char*>> set, bool trimmed = false)
{
    Line l;
    l.fields[m77tSURVEY_ID] = "S1";
    l.fields[m77tDATE] = "20010203";
    l.fields[m77tTIME] = "1230";
    l.fields[m77tLAT] = "45.5";
    l.fields[m77tLON] = "-12";
    l.fields[m77tNAV_QUALCO] = "1";
    l.fields[m77tCORR_DEPTH] = "1234.5";
    l.fields[m77tBAT_QUALCO] = "1";
    l.fields[m77tMAG_TOT] = "50000.25";
    for (const auto& [column, text] : set) l.fields[column] = text;
    l.trimmed = trimmed;
    return l;
}

// Nothing after the corrected depth.
Line depth_only(bool trimmed)
{
    Line l = record({{m77tBAT_QUALCO, ""}, {m77tMAG_TOT, ""}, {m77tNAV_QUALCO, ""}}, trimmed);
    return l;
}

std::string file_text(const Line& l)
{
    std::string title;
    for (int i = 0; i < mgd77tColumnCount; ++i) title += (i ? "\t" : "") + std::string(Mgd77tColumnNames[i]);
    return title + "\r\n" + line_text(l);
}

std::string refused(const std::string& why) { return "refused: " + why; }

// Bathyra, plotting the corrected depth with the bathymetry quality code:
// the plotted value, the navigation and quality codes the speed check and
// the markers take, and the total field the magnetics check compares.
std::string bathyra_verdict(const std::string& path)
{
    bathyra::DecodeSetup setup;
    setup.format = dfM77T;
    setup.path = path;
    setup.dataType = dtTOPO;
    setup.valueScale = -10;
    setup.noValue = -999999;
    setup.qualCodeColumn = m77tBAT_QUALCO + 1;
    try {
        bathyra::RecordDecoder decoder(setup);
        bathyra::DecodedRecord f;
        if (!decoder.next(f)) return "no record";
        return "value=" + std::to_string(f.value) + " nav=" + std::string(1, f.navQual) +
               " qual=" + std::to_string(f.qualCode) + " mag=" + (f.mag1 ? std::to_string(*f.mag1) : "none");
    } catch (const std::exception& e) {
        return refused(e.what());
    }
}

// Trakora's read of the file as its primary data: the record as stored.
std::string trakora_verdict(const std::string& path, const TempDir& dir)
{
    RecordingPrompts prompts;
    trakora::TrakoraState st;
    st.primary.fileName = path;
    st.primary.format = dfM77T;
    std::string why;
    if (!st.log.open(dir.file("trakora.log"), why)) return "no log: " + why;
    const bool ok = trakora::read_primary_data(st);
    st.log.close();
    if (!ok) {
        // The box's second line is the reason; a last line names the file.
        std::string text = prompts.last_text();
        const std::string::size_type cut = text.find(CRLF);
        if (cut != std::string::npos) text.erase(0, cut + 2);
        const std::string::size_type file = text.find(std::string(CRLF) + "File: " + path);
        if (file != std::string::npos) text.erase(file);
        return refused(text);
    }
    const TplotData7788 r = st.primary.recs.record(0);
    return "corr=" + std::to_string(r.corr_depth()) + " mag=" + std::to_string(r.mag_tot1) +
           " nav=" + std::to_string(r.nav_qualco) + " bat=" + std::to_string(r.bat_qualco);
}

// Convira's reader feeding its point shapefile, with the depth as Z and the
// depth and total field as attributes; the table read back through shapelib.
std::string convira_verdict(const std::string& path, const TempDir& dir)
{
    const std::string shp = dir.file("points.shp");
    try {
        convira::ReadSetup rs;
        rs.format = dfM77T;
        rs.param = dtTOPO;
        convira::InputFile in;
        int delimiter = convira::xdNone;
        in.open(path, rs, delimiter);
        convira::ShapeSetup ss;
        ss.inFormat = dfM77T;
        ss.outSign = -1;
        ss.paramCodes = {dtTOPO, dtTOTMAG};
        ss.paramNames = {"Corr_Depth", "Mag_Tot"};
        ss.idWidth = 24;
        convira::ShapeOutput out;
        out.open(shp, ss);
        convira::TconvPoint p;
        while (in.next(p)) out.write(p, in);
        out.commit();
    } catch (const std::exception& e) {
        return refused(e.what());
    }
    DBFHandle dbf = DBFOpen(dir.file("points.dbf").c_str(), "rb");
    if (!dbf) return "no table";
    const std::string depth = trim(DBFReadStringAttribute(dbf, 0, 3));
    const std::string mag = trim(DBFReadStringAttribute(dbf, 0, 4));
    DBFClose(dbf);
    return "depth=" + depth + " mag=" + mag;
}

// Formelle's run over the file as a survey of its data folder, writing the
// point layer with the corrected depth and the total field; the layer's
// table read back through shapelib.
std::string formelle_verdict(const std::string& text, const TempDir& dir)
{
    const std::string data = dir.file("KEY1") + "/";
    const std::string out = dir.file("out") + "/";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(out);
    const std::string path = dir.write("KEY1/s1.m77t", text);
    RecordingPrompts prompts;
    prompts.fileAnswers.push_back(out);
    formelle::FormelleState st;
    st.workFolder = dir.file("");
    st.appDataFolder = dir.file("appdata");
    st.softwareFolder = dir.file("software");
    formelle::UiScript script;
    script.options.layerData = true;
    script.options.layerNavCov = false;
    script.options.layerMeta = false;
    script.options.shapeFileType = "Single";
    script.paramCodes = {dtTOPO, dtTOTMAG};
    formelle::ScriptedUi ui(script);
    formelle::RunResult r;
    formelle::open_files_command(st, ui, {path}, &r);
    if (!r.completed) {
        // The box names the survey, then what the run was doing, then the
        // reason; a blank line parts the reason from the layers kept.
        std::string msg = prompts.last_text();
        const std::string::size_type blank = msg.find(std::string(CRLF) + CRLF);
        if (blank != std::string::npos) msg.erase(blank);
        const std::string::size_type cut = msg.rfind(CRLF);
        return refused(cut == std::string::npos ? msg : msg.substr(cut + 2));
    }
    DBFHandle dbf = DBFOpen((out + "KEY1.dbf").c_str(), "rb");
    if (!dbf) return "no table";
    const std::string depth = trim(DBFReadStringAttribute(dbf, 0, 3));
    const std::string mag = trim(DBFReadStringAttribute(dbf, 0, 4));
    DBFClose(dbf);
    return "depth=" + depth + " mag=" + mag;
}

}  // namespace

TEST(Mgd77tValueVerdicts, EachProgramReadsTheSameFieldsAlike)
{
    struct Case {
        const char* what;
        Line line;
        const char* bathyra;
        const char* trakora;
        const char* convira;
        const char* formelle;
    };
    const char* const noTotalField = "refused: MAG_TOT value out of range: -999999";
    const char* const badNumber = "refused: '12,5' is not a valid floating point value";
    const Case cases[] = {
        {"a full record", record({}), "value=-123450 nav=1 qual=1 mag=50000", "corr=-123450 mag=5000025 nav=1 bat=1",
         "depth=-1234.50 mag=50000.25", "depth=-1234.50 mag=50000.25"},
        // Bathyra reads a missing code as 9 (unspecified), Trakora as no code.
        {"empty quality codes", record({{m77tNAV_QUALCO, ""}, {m77tBAT_QUALCO, ""}}),
         "value=-123450 nav=9 qual=9 mag=50000", "corr=-123450 mag=5000025 nav=-127 bat=-127",
         "depth=-1234.50 mag=50000.25", "depth=-1234.50 mag=50000.25"},
        {"empty trailing fields", depth_only(false), "value=-123450 nav=9 qual=9 mag=none",
         "corr=-123450 mag=-99999900 nav=-127 bat=-127", "depth=-1234.50 mag=-999999.00",
         "depth=-1234.50 mag=-999999.00"},
        {"a trimmed line", depth_only(true), "value=-123450 nav=9 qual=9 mag=none",
         "corr=-123450 mag=-99999900 nav=-127 bat=-127", "depth=-1234.50 mag=-999999.00",
         "depth=-1234.50 mag=-999999.00"},
        {"blanks around the fields",
         record({{m77tCORR_DEPTH, " 1234.5 "}, {m77tNAV_QUALCO, " 5 "}, {m77tBAT_QUALCO, "2 "}}),
         "value=-123450 nav=5 qual=2 mag=50000", "corr=-123450 mag=5000025 nav=5 bat=2", "depth=-1234.50 mag=50000.25",
         "depth=-1234.50 mag=50000.25"},
        // A field of blanks alone holds no value, as an empty one.
        {"an all-blank field", record({{m77tMAG_TOT, "   "}}), "value=-123450 nav=1 qual=1 mag=none",
         "corr=-123450 mag=-99999900 nav=1 bat=1", "depth=-1234.50 mag=-999999.00", "depth=-1234.50 mag=-999999.00"},
        // The formats have no numeric no-value code: nines are values.
        {"nines", record({{m77tCORR_DEPTH, "99999"}, {m77tMAG_TOT, "99999"}}), "value=-9999900 nav=1 qual=1 mag=99999",
         "corr=-9999900 mag=9999900 nav=1 bat=1", "depth=-99999.00 mag=99999.00", "depth=-99999.00 mag=99999.00"},
        // A value that Trakora's record or Convira's and Formelle's tables
        // would hold as their own no-value number is refused there rather
        // than dropped unseen; Bathyra keeps it as a value for its magnetics
        // check.
        {"the no-value number as a value", record({{m77tMAG_TOT, "-999999"}}), "value=-123450 nav=1 qual=1 mag=-999999",
         noTotalField, noTotalField, "refused: MAG_TOT value out of range: -999999 (s1.m77t, line 2)"},
        // A code is a whole number: "55" is no navigation code 5.
        {"a two-digit code", record({{m77tNAV_QUALCO, "55"}, {m77tBAT_QUALCO, "55"}}),
         "value=-123450 nav=9 qual=55 mag=50000", "corr=-123450 mag=5000025 nav=-127 bat=-127",
         "depth=-1234.50 mag=50000.25", "depth=-1234.50 mag=50000.25"},
        {"bad number text", record({{m77tMAG_TOT, "12,5"}}), badNumber, badNumber, badNumber,
         "refused: '12,5' is not a valid floating point value (s1.m77t, line 2)"},
        {"an empty latitude", record({{m77tLAT, ""}}), "refused: '' is not a valid floating point value",
         "refused: '' is not a valid floating point value", "refused: '' is not a valid floating point value",
         // Formelle passes over the records before the first with a
         // position, as its pre-scan does.
         "refused: No data records found in the chosen file(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("t.m77t", file_text(c.line));
        EXPECT_EQ(bathyra_verdict(path), c.bathyra);
        EXPECT_EQ(trakora_verdict(path, dir), c.trakora);
        EXPECT_EQ(convira_verdict(path, dir), c.convira);
        EXPECT_EQ(formelle_verdict(file_text(c.line), dir), c.formelle);
    }
}

}  // namespace marvik::test
