// marvik-probe read: the sounding plotter's opening read of one data file,
// with quality control, headless.
//
//   read FILE --format a93|b93|a77|m77t|m88t|xya|xyd|xys [--param CODE]
//        [--positive-depths] [--qc LIST] [--dump]
//   read FILE --format other --layout OPTIONS.opt77t [...]
//
// CODE names the parameter the choosers would be answered with (TOPO,
// TTIME, TOTMAG, ... or its number; default TOPO). LIST is a comma list of
// the quality-control dialog's switches: depth, box, carto, xyz, mag, grav,
// speed; any of them switches quality control on with the dialog's limits.
// Prints records=, bounds=T,B,L,R, range=MIN,MAX (hundredths), edit_log=,
// markers=, report= (the summary, line breaks as \n), nan_values= (values
// written NaN, read as none) and told= for each message the read showed
// (line breaks as \n); --dump first prints
// one TAB-separated line per record: rec numread lat lon value type_ccode.
// A failed read prints its message, with the record number, and exits 1.
#include "probe.h"
#include "probe_bathyra.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "formats/layout/layout_options.h"
#include "programs/bathyra/engine/read/data_read.h"

#include <iostream>

namespace marvik::probe {

namespace {

using namespace bathyra;

const std::string readUsage = "read FILE --format a93|b93|a77|m77t|m88t|xya|xyd|xys|other [--param CODE] "
                              "[--positive-depths] [--qc LIST] [--layout FILE.opt77t] [--dump]";

// Keeps the last error box and answers every question with OK, as a user
// going on with the read would.
class ReadPrompts : public MessageOnlyPrompts {
public:
    ReadPrompts() { set_prompts(this); }
    ~ReadPrompts() override { set_prompts(nullptr); }
    MsgAnswer message(MsgKind kind, const std::string&, const std::string& text, MsgButtons) override
    {
        if (kind == MsgKind::Error) error = text;
        else if (kind == MsgKind::Information)
            told.push_back(text);
        return MsgAnswer::OK;
    }
    std::string error;
    std::vector<std::string> told;
};

TdataUnits units_of(TdataType t)
{
    switch (t) {
    case dtTTIME: return duSECONDS;
    case dtTOPO: return duMETERS;
    case dtMAGDECLIN:
    case dtMAGINCLIN: return duDEGREES;
    case dtOBSGRAV:
    case dtFREEAIR: return duMGALS;
    case dtSURVID:
    case dtLINEID:
    case dtLINEID_PTID: return duIDS;
    default: return duGAMMAS;
    }
}

// Answers the parameter and units choosers as told on the command line.
class Answers : public ReadDialogs {
public:
    Answers(TdataType t, bool positive) : type_(t), positive_(positive) {}
    bool choose_parameter(const ParameterRequest&, ParameterAnswer& a) override
    {
        a.dataType = type_;
        a.name = type_ == dtTOPO ? "Depth" : "Parameter";
        a.units = units_of(type_);
        return true;
    }
    bool choose_units(const UnitsRequest&, UnitsAnswer& a) override
    {
        a.units = duMETERS;
        a.text = "meters";
        a.depthSign = positive_ ? 1 : 2;
        return true;
    }

private:
    TdataType type_;
    bool positive_;
};

TdataType parameter_of(const std::string& code)
{
    std::int32_t n = 0;
    if (parse_int(code, n)) {
        if (n < 0 || n >= dataTypeCount) throw ProbeRefused("Unknown parameter " + code);
        return static_cast<TdataType>(n);
    }
    std::string p = upper_ascii(code);
    if (p.rfind("DT", 0) == 0) p = p.substr(2);
    auto it = param_names().find(p);
    if (it == param_names().end()) throw ProbeRefused("Unknown parameter " + code);
    return it->second;
}

void switch_on(QcInForce& qc, const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        names.push_back(trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (const std::string& n : names) {
        if (n == "depth") qc.qcDepth = true;
        else if (n == "box")
            qc.qcLatLon = true;
        else if (n == "carto")
            qc.qcCartoCode = true;
        else if (n == "xyz")
            qc.qcXyz = true;
        else if (n == "mag")
            qc.qcMagTot = true;
        else if (n == "grav")
            qc.qcGravObs = true;
        else if (n == "speed")
            qc.qcSpeed = true;
        else
            throw ProbeRefused("Unknown quality-control switch " + n + " (depth, box, carto, xyz, mag, grav, speed)");
    }
    qc.qcEnabled = true;
}

std::string one_line(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') out += "\\n";
        else
            out += text[i];
    }
    return out;
}

int run_read(const Args& args)
{
    std::string file, format, param = "TOPO", qc, layoutFile;
    bool positive = false, dump = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw ProbeRefused("usage: marvik-probe " + readUsage);
            return args[++i];
        };
        if (a == "--format") format = next();
        else if (a == "--param")
            param = next();
        else if (a == "--qc")
            qc = next();
        else if (a == "--layout")
            layoutFile = next();
        else if (a == "--positive-depths")
            positive = true;
        else if (a == "--dump")
            dump = true;
        else if (a.rfind("--", 0) == 0 || !file.empty())
            throw ProbeRefused("usage: marvik-probe " + readUsage);
        else
            file = a;
    }
    if (file.empty() || format.empty()) throw ProbeRefused("usage: marvik-probe " + readUsage);
    std::string f = upper_ascii(format);
    if (f.rfind("DF", 0) == 0) f = f.substr(2);
    auto fi = format_names().find(f);
    if (fi == format_names().end() || fi->second == dfSHPT_POINT) throw ProbeRefused("Unknown format " + format);

    BathyraState st;
    st.data.fileName = st.inputFileName = file;
    st.data.format = fi->second;
    st.size_arrays();
    if (!qc.empty()) switch_on(st.qcInForce, qc);
    if (st.data.format == dfOTHER) {
        if (layoutFile.empty()) throw ProbeRefused("A described layout needs --layout FILE.opt77t");
        st.layout = layout::read_layout_options(layoutFile);
    }

    ReadPrompts prompts;
    Answers answers(parameter_of(param), positive);
    ReadSummary summary;
    ReadOptions options;
    options.summary = &summary;
    if (dump)
        options.onRecord = [](const DecodedRecord& r) {
            std::cout << "rec\t" << r.numread << '\t' << r.lat << '\t' << r.lon << '\t' << r.value << '\t'
                      << r.type_ccode << '\n';
        };
    if (!read_data_file(st, answers, options)) {
        if (prompts.error.empty()) throw ProbeRefused("The read was cancelled");
        std::string message = prompts.error;
        std::string lf;
        for (char c : message)
            if (c != '\r') lf += c;
        throw ProbeRefused(lf);
    }
    const Tlimits& b = st.data.extent.bounds;
    out("records", summary.records);
    out("bounds", std::to_string(b.top) + "," + std::to_string(b.bottom) + "," + std::to_string(b.left) + "," +
                      std::to_string(b.right));
    out("range", summary.valuesFound ? std::to_string(summary.minValue) + "," + std::to_string(summary.maxValue)
                                     : std::string(","));
    out("edit_log", st.editLog.count());
    out("markers", st.markers.count());
    out("report", one_line(summary.qcReport));
    out("nan_values", summary.nanValues);
    for (const std::string& t : prompts.told) out("told", one_line(t));
    return 0;
}

Register readCommand("read", readUsage, run_read);

}  // namespace

}  // namespace marvik::probe
