// The output half of the converter for the data formats: each point written
// in HYD93, MGD77, MGD77T or XYZ. The file is written under a temporary name
// beside its final one and moved into place only when it is complete, so a
// run that fails never leaves a partial file under the name (and the file
// that stood there before stays until the new one replaces it).
#pragma once

#include "foundation/records.h"
#include "foundation/temp_output.h"
#include "programs/convira/engine/conv_input.h"

#include <string>
#include <vector>

namespace marvik::convira {

struct WriteSetup {
    TdataFormat format = dfNONE;    // dfA93, dfB93, dfA77, dfM77T, dfXYA, dfXYD, dfXYS
    TdataFormat inFormat = dfNONE;  // whole-record conversions read the input's record
    TdataType param = dtNONE;       // dtALL: whole MGD77/MGD77T records
    int sign = 1;                   // XYZ output values
    int xyzDelimiter = xdNone;      // of the last ASCII XYZ input
    int today = 0;                  // YYYYMMDD, bounds the dates carried into MGD77T
};

class OutputFile {
public:
    // Starts a new output for `path`. Raises MyException when the folder does
    // not take a new file or the format is not one the converter writes
    // ("UNKNOWN OUTPUT Data Format!").
    void open(const std::string& path, const WriteSetup& setup);
    bool is_open() const { return open_; }
    const std::string& path() const { return out_.final_path(); }

    // Writes one point; false when the format leaves it out: HYD93 files
    // take no sounding marked as without a value (9711), XYZ files, which
    // have no no-value marker, no point without a value. Records of any
    // other type and carto code keep their depth. Raises for a value that
    // does not fit its columns.
    bool write(const TconvPoint& p, const InputFile& in);

    // Ends this output and hands its file over, to be committed with the
    // files written beside it (commit_files); null when none is open.
    TempOutput* hand_over();
    // Drops what was written; the name keeps what it held before.
    void discard();

private:
    void write_a77(const TconvPoint& p, const InputFile& in);
    void write_m77t(const TconvPoint& p, const InputFile& in);
    void write_xyz_ascii(const TconvPoint& p);

    WriteSetup setup_;
    TempOutput out_;
    bool open_ = false;
    std::string record_;  // MGD77: keeps its columns from point to point
    Tm77tRay fields_;     // MGD77T: the same
    std::string line_;
    xyz::Delimiter delimiter_ = xyz::Delimiter::Blank;
};

// Completes `files` and moves them to their names as one set, in the order
// given: all take their names or none does. Raises "Unable to Create " and
// the name of the file that failed, on failure.
void commit_files(const std::vector<TempOutput*>& files);

}  // namespace marvik::convira
