// marvik-probe described-convert: a column converter's conversion of one
// file of a described layout without questions, as Gravelo (to MGD77T) and
// Magrelo (to MAG88T) convert it with a saved options file.
//
//   described-convert gravelo|magrelo OPTIONS IN OUT [--start-date YYYYMMDD]
//
// Prints records= and skipped= (the data lines written and refused) and one
// log= line per line the survey log would get. A conversion that fails
// prints its message, with the record line number, and exits 1.
#include "probe.h"

#include "programs/columntools/engine/column_run.h"

namespace marvik::probe {

namespace {

const char* const usage = "described-convert gravelo|magrelo OPTIONS IN OUT [--start-date YYYYMMDD]";

int described_convert(const Args& a)
{
    need(a, 4, usage);
    columntools::OutputKind kind;
    if (a[0] == "gravelo") kind = columntools::OutputKind::Mgd77t;
    else if (a[0] == "magrelo")
        kind = columntools::OutputKind::Mag88t;
    else
        throw ProbeRefused(std::string("usage: marvik-probe ") + usage);
    std::string startDate;
    for (std::size_t i = 4; i < a.size(); ++i) {
        if (a[i] == "--start-date" && i + 1 < a.size()) startDate = a[++i];
        else
            throw ProbeRefused(std::string("usage: marvik-probe ") + usage);
    }
    columntools::DescribedFileResult r;
    try {
        r = columntools::convert_described_file(kind, a[1], a[2], a[3], startDate);
    } catch (const std::exception& e) {
        throw ProbeRefused(e.what());
    }
    out("records", r.counts.records);
    out("skipped", r.counts.skipped);
    for (const std::string& line : r.log) out("log", line);
    return 0;
}

Register reg("described-convert", usage, described_convert);

}  // namespace

}  // namespace marvik::probe
