#include "programs/rastova/engine/grid_translate.h"

#include "foundation/binio.h"
#include "foundation/file_swap.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/temp_output.h"
#include "foundation/textio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace marvik::rastova {

namespace {

// Whether a no-data value written as the text cells are (one decimal)
// reads back as the same float.
bool one_decimal_keeps(double noData)
{
    if (!std::isfinite(noData)) return false;
    const float f = static_cast<float>(noData);
    return std::strtof(trim(format_fixed_sig(f, 9, 1)).c_str(), nullptr) == f;
}

// A float cell's value in the fewest digits that read back as it.
std::string shortest_text(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// What a cell becomes in the output type.
struct OutCell {
    bool noData = false;
    bool fits = true;        // false: the value lies beyond the integer output type
    std::int32_t whole = 0;  // integer outputs: the value stored; float outputs: the value rounded
    float real = 0;          // float outputs: the value stored
};

std::int32_t saturate32(double v)
{
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    std::int32_t out = 0;
    round_half_even(v, out);
    return out;
}

// The value conversion. A cell is no-data when it equals the input's
// no-data value as the input's file gives it (GridNoData: a float cell with
// the nearest float, an integer cell exactly), or, for a whole no-data
// value, when a float cell rounds to it, tested before any bits are
// dropped for a narrower type: testing the cut value would turn the usual
// -9999 or -99999 of an input into data (-15, 31073) in 1- and 2-byte
// outputs. A float cell that is not a number holds no data either. A value
// beyond an integer output type does not fit: it is never cut to its low
// bits, which would write another value.
OutCell convert(const GridCell& c, TnumberType outType, const GridNoData& inNoData)
{
    OutCell o;
    if (inNoData(c)) {
        o.noData = true;
        return o;
    }
    std::int64_t whole = 0;
    const bool intOut = outType == ntINT1 || outType == ntINT2 || outType == ntINT4;
    if (c.real) {
        if (!round_half_even(static_cast<double>(c.f), whole)) {
            // Beyond every integer: a value all the same.
            if (intOut) o.fits = false;
            else
                o.real = c.f, o.whole = saturate32(static_cast<double>(c.f));
            return o;
        }
    } else {
        whole = c.i;
    }
    if (intOut && !grid_cell_holds(outType, whole)) {
        o.fits = false;
        return o;
    }
    switch (outType) {
    case ntINT1: o.whole = static_cast<std::int8_t>(static_cast<std::uint8_t>(whole & 0xff)); break;
    case ntINT2: o.whole = static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xffff)); break;
    case ntINT4: o.whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole & 0xffffffff)); break;
    default:
        o.real = c.real ? c.f : static_cast<float>(c.i);
        // A float cell is rounded once, above.
        o.whole = c.real ? static_cast<std::int32_t>(std::clamp<std::int64_t>(whole, INT32_MIN, INT32_MAX))
                         : saturate32(static_cast<double>(o.real));
        break;
    }
    return o;
}

// The extremes of the cells that hold data. They start from the first such
// cell rather than from 999999 and -999999, which would stand for the
// extremes of a grid whose values all lie beyond them; a window without
// data keeps those two values.
struct Extremes {
    bool any = false;
    std::int32_t minimum = 999999, maximum = -999999;
    void note(std::int32_t v)
    {
        if (!any) {
            minimum = maximum = v;
            any = true;
            return;
        }
        if (v < minimum) minimum = v;
        if (v > maximum) maximum = v;
    }
};

// The input rows of the window, one at a time, through the grid codec's
// reader: only the window's rows are used, and of a binary input only the
// window's columns are read.
GridRowReader input_rows(const TranslateJob& job)
{
    GridRowOptions o;
    o.rowFirst = job.window.rowFirst;
    o.rowLast = job.window.rowLast;
    o.colFirst = job.window.colFirst;
    o.colLast = job.window.colLast;
    o.fileLabel = "Input Grid file";
    if (!is_binary_grid_kind(job.inputFormat) && job.inputFormat != dfARCASCIIGRID)
        throw MyException("Input Grid must be Arc-Type Format!");
    return GridRowReader(job.input, job.inputFormat, job.inputFile, o);
}

void open_temp(TempOutput& out, const std::string& path)
{
    std::string why;
    if (!out.create(path, why)) throw MyException("Unable to create Output file " + path + "\n" + why);
}

// The job's window lies in the input and is the output's size, and the
// output is a kind and number type the translation writes.
void check_job(const TranslateJob& job)
{
    const TheaderGRID& out = job.output;
    const TheaderGRID& in = job.input;
    const GridWindow& w = job.window;
    const TdataFormat fmt = job.options.gridOutFormat;
    if (w.rowFirst < 0 || w.rowFirst > w.rowLast || w.rowLast >= in.Numrows || w.colFirst < 0 ||
        w.colFirst > w.colLast || w.colLast >= in.Numcols)
        throw MyException("STOP!, Program Error! Contact ZELK\nSubset rows or columns outside the Input Grid");
    if (out.Numrows != w.rows() || out.Numcols != w.cols())
        throw MyException("STOP!, Program Error! Contact ZELK\nOutput rows and columns differ from the Subset");
    if (fmt == dfBILBINARYGRID && grid_cell_bytes(out.NumberType) < 1)
        throw MyException("Output Grid Number Type cannot be written");
    if (fmt != dfBILBINARYGRID && fmt != dfARCASCIIGRID && fmt != dfXYZGRID)
        throw MyException("STOP!, Program Error! Contact ZELK\nOutput Format Not Determined Correctly");
}

xyz::Delimiter xyz_delimiter(int choice)
{
    return choice == 1 ? xyz::Delimiter::Blank : choice == 2 ? xyz::Delimiter::Tab : xyz::Delimiter::Comma;
}

// The window's rows made into output rows: binary cells, grid text, or XYZ
// lines (the cells written counted in the outcome), and the extremes of the
// cells that hold data.
class RowTranslation {
public:
    RowTranslation(const TranslateJob& job, TranslateOutcome& outcome)
        : job_(job), outcome_(outcome), outType_(job.output.NumberType),
          binaryOut_(job.options.gridOutFormat == dfBILBINARYGRID), omitEmpty_(job.options.gridOutOmitNulls == 2),
          cells_(binaryOut_ ? outType_ : ntASCII, job.window.cols(), GridTextCells::OneDecimal),
          inNoData_(GridNoData::rounding(job.input.NoData_Value)),
          noDataReal_(static_cast<float>(job.output.NoData_Value)),
          noDataText_(grid_no_data_text(job.output.NoData_Value)),
          noDataAsCells_(one_decimal_keeps(job.output.NoData_Value))
    {
        // Text cells without data are written as the other cells where that
        // reads back as the header's value (-9999.0); a value with more
        // digits (-99999.123) as the header gives it, so the cell reads back
        // as no data.
        cells_.set_no_data_text(noDataText_);
        // The XYZ lines take their coordinates from the input grid's cells.
        if (job.options.gridOutFormat == dfXYZGRID)
            xyzLines_.emplace(job.input, job.window.colFirst, job.window.cols(),
                              xyz_delimiter(job.options.gridOutDelimiter));
    }

    // Input row `r` (0-based in the grid), read into `rows`, as output text
    // or bytes.
    std::string_view translate(const GridRowReader& rows, int r)
    {
        if (xyzLines_) xyzLines_->start_row(r);
        const unsigned char* floats = binaryOut_ && outType_ == ntFLOAT4 && rows.binary() &&
                                              job_.input.NumberType == ntFLOAT4
                                          ? rows.raw()
                                          : nullptr;
        if (floats) copy_floats(floats);
        else
            convert_cells(rows, r);
        return xyzLines_ ? xyzLines_->row() : cells_.row();
    }

    const Extremes& extremes() const { return ext_; }

private:
    // Floats to floats, the usual subset: what convert does for such a cell,
    // in one pass over the row. A float is written as it was read; rounding
    // is monotonic, so the extremes of the rounded cells are the rounded
    // extremes of the row.
    void copy_floats(const unsigned char* floats)
    {
        const FloatRange range = copy_float_cells(floats, cells_.cells(), job_.window.cols(), inNoData_, noDataReal_);
        if (range.any()) {
            ext_.note(saturate32(static_cast<double>(range.lo)));
            ext_.note(saturate32(static_cast<double>(range.hi)));
        }
    }

    void convert_cells(const GridRowReader& rows, int r)
    {
        const GridWindow& w = job_.window;
        for (int c = w.colFirst; c <= w.colLast; ++c) {
            const int i = c - w.colFirst;
            const GridCell cell = rows.cell(i);
            const OutCell v = convert(cell, outType_, inNoData_);
            if (!v.fits)
                throw MyException("STOP! Value " + (cell.real ? shortest_text(cell.f) : std::to_string(cell.i)) +
                                  " of Input Grid row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                                  " does not fit the Output Number Type\n" + grid_cell_range_text(outType_) +
                                  "\nChoose a wider Number Type");
            if (!v.noData) ext_.note(v.whole);
            if (binaryOut_ && outType_ != ntFLOAT4) {
                // The output header's whole no-data value (settled before the run).
                cells_.put_whole(i, v.noData ? static_cast<std::int32_t>(job_.output.NoData_Value) : v.whole);
            } else if (binaryOut_) {
                cells_.put_float(i, v.noData ? noDataReal_ : v.real);
            } else if (!xyzLines_) {
                if (v.noData && !noDataAsCells_) cells_.put_no_data(i);
                else
                    cells_.put_float(i, v.noData ? noDataReal_ : v.real);
            } else {
                if (v.noData && omitEmpty_) continue;
                if (v.noData && !noDataAsCells_) xyzLines_->put_text(i, noDataText_);
                else
                    xyzLines_->put(i, v.noData ? noDataReal_ : v.real);
                ++outcome_.cells;
            }
        }
    }

    const TranslateJob& job_;
    TranslateOutcome& outcome_;
    const TnumberType outType_;
    const bool binaryOut_;
    const bool omitEmpty_;
    GridRowWriter cells_;
    std::optional<GridXyzWriter> xyzLines_;
    const GridNoData inNoData_;
    const float noDataReal_;
    const std::string noDataText_;
    const bool noDataAsCells_;
    Extremes ext_;
};

// A binary grid and its header replace the old pair together or not at
// all; a text grid replaces its old file.
void commit_outputs(const TranslateJob& job, TempOutput& data, TranslateOutcome& outcome, std::string& step)
{
    std::string why;
    if (job.options.gridOutFormat != dfBILBINARYGRID) {
        if (!data.commit(true, why)) throw MyException(why);
        return;
    }
    step = stepWriteHeader;
    TempOutput header;
    outcome.outputHeaderFile = bil_header_path(job.outputFile);
    open_temp(header, outcome.outputHeaderFile);
    header.write(bil_header_text(job.output));
    header.finish();
    if (!TempOutput::commit_together({&data, &header}, why)) throw MyException(why);
}

}  // namespace

std::string with_default_extension(const std::string& path, const std::string& ext)
{
    return std::filesystem::path(path).has_extension() ? path : path + ext;
}

std::string check_output_name(const std::string& output, TdataFormat outFormat, const std::string& input,
                              const std::string& inputHeader)
{
    // The input's header is read as much as the input itself.
    if (output_is_one_of(output, {input, inputHeader})) return "Stop! Output Path/Name same as Input Path/File";
    if (outFormat != dfBILBINARYGRID) return {};
    const std::string header = bil_header_path(output);
    if (output_is_input(header, output))
        return "Stop! Output Binary Grid cannot be named like its own Header file (.hdr)";
    if (output_is_input(header, input)) return "Stop! Output Path/Name same as Input Path/File";
    if (!inputHeader.empty() && output_is_input(header, inputHeader))
        return "Stop! Output Path/File Header name causes duplicate of input Header file name";
    return {};
}

TranslateOutcome translate_grid(TranslateJob& job, Progress& progress, std::string& step)
{
    TranslateOutcome outcome;
    TheaderGRID& out = job.output;
    const GridWindow& w = job.window;

    step = stepSetups;
    check_job(job);

    step = stepOpenOutputFile;
    GridRowReader rows = input_rows(job);
    TempOutput data;
    open_temp(data, job.outputFile);
    if (job.options.gridOutFormat == dfARCASCIIGRID) data.write(esri_ascii_header_text(out));

    step = stepSetups;
    RowTranslation translation(job, outcome);

    step = stepReadWrite;
    for (int r = w.rowFirst; r <= w.rowLast; ++r) {
        rows.next();
        data.write(translation.translate(rows, r));
        if (!progress.step(static_cast<double>(r - w.rowFirst + 1) / w.rows())) {
            outcome.cancelled = true;
            return outcome;  // the temporary files go with `data`
        }
    }
    if (job.options.gridOutFormat != dfXYZGRID) outcome.cells = static_cast<std::int64_t>(w.rows()) * w.cols();
    out.Min_Value = outcome.minimum = translation.extremes().minimum;
    out.Max_Value = outcome.maximum = translation.extremes().maximum;
    data.finish();
    commit_outputs(job, data, outcome, step);
    return outcome;
}

GridToolEdits window_edits(const TheaderGRID& in, const GridWindow& w, const std::string& numberType)
{
    auto shortest = [](double v) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    const int g = in.Cell_Reg == 1 ? 1 : 0;
    auto latNode = [&](int k) { return round_decimals(in.TopLatDD - k * grid_lat_step(in), 8); };
    auto lonNode = [&](int k) { return round_decimals(in.LeftLonDD + k * grid_lon_step(in), 8); };
    GridToolEdits e;
    e.bounds.top = bound_text(latNode(w.rowFirst));
    e.bounds.bottom = bound_text(latNode(w.rowLast + 1 - g));
    e.bounds.left = bound_text(lonNode(w.colFirst));
    e.bounds.right = bound_text(lonNode(w.colLast + 1 - g));
    e.bounds.cellLatDeg = shortest(in.CellsizeLat);
    e.bounds.cellLonDeg = shortest(in.CellsizeLon);
    e.bounds.cellLatSecs = std::to_string(in.CellsizeLat_Secs);
    e.bounds.cellLonSecs = std::to_string(in.CellsizeLon_Secs);
    e.minValue = std::to_string(in.Min_Value);
    e.maxValue = std::to_string(in.Max_Value);
    e.rows = std::to_string(w.rows());
    e.cols = std::to_string(w.cols());
    // Picking another number type in the dialog offers that type's no-data value.
    const std::string inputItem = in.NumberType == ntASCII || grid_cell_bytes(in.NumberType) > 0
                                      ? grid_number_type_item(in.NumberType)
                                      : std::string();
    e.numberType = numberType;
    // The input's own value, as its file gives it, where the output type
    // can hold it.
    e.noData = numberType == inputItem && grid_no_data_fits(in.NumberType, in.NoData_Value)
                   ? grid_no_data_text(in.NoData_Value)
                   : grid_nodata_for_item(numberType);
    e.cellRegIndex = in.Cell_Reg == 0 || in.Cell_Reg == 1 ? in.Cell_Reg : -1;
    e.minMaxEnabled = in.Min_Value == -9999 || in.Max_Value == -9999;
    return e;
}

}  // namespace marvik::rastova
