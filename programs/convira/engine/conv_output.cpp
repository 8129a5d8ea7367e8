/*
 * Turns each point the reader hands over into one record of the chosen format and appends it to a
 * temporary file. open() fixes the format and resets the state, write() picks the writer for each
 * point, and hand_over() passes the file to commit_files(), which moves a whole set into place
 * together. A conversion of one parameter builds on record_ or fields_, which live on from point
 * to point, so a value left unset would repeat the last one. Whole-record conversions take the
 * input's own record from InputFile instead.
 */
#include "programs/convira/engine/conv_output.h"

#include "formats/hyd93/hyd93_file.h"
#include "formats/mgd77/mgd77_m77t.h"
#include "formats/xyz/xyz.h"
#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_params.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

namespace marvik::convira {

void OutputFile::open(const std::string& path, const WriteSetup& setup)
{
    // Runs before the format check, so a refused format also ends the output that was open until
    // now.
    discard();
    switch (setup.format) {
    case dfA93:
    case dfB93:
    case dfA77:
    case dfM77T:
    case dfXYA:
    case dfXYD:
    case dfXYS: break;
    default: throw MyException("UNKNOWN OUTPUT Data Format!");
    }
    setup_ = setup;
    std::string why;
    if (!out_.create(path, why)) throw MyException("Unable to Create " + path + CRLF + why);
    open_ = true;
    // Columns that a single-parameter conversion never sets keep these no-value and empty contents
    // for the whole file; without the reset they would show what the last file left in them.
    record_ = mgd77::no_value_record();
    for (auto& f : fields_) f.clear();
    switch (setup.xyzDelimiter) {
    case xdComma: delimiter_ = xyz::Delimiter::Comma; break;
    case xdTab: delimiter_ = xyz::Delimiter::Tab; break;
    default: delimiter_ = xyz::Delimiter::Blank; break;
    }
    if (setup.format == dfM77T) {
        line_ = m77t_title_line();
        line_ += CRLF;
        out_.write(line_);
    }
}

bool OutputFile::write(const TconvPoint& p, const InputFile& in)
{
    if (!open_) throw MyException("Output file is not open");
    // HYD93 goes by the type and carto code alone, while the XYZ test below also leaves out a
    // point whose noValue flag is set.
    if ((setup_.format == dfA93 || setup_.format == dfB93) && p.type_ccode == noValueCode) return false;
    if ((setup_.format == dfXYA || setup_.format == dfXYD || setup_.format == dfXYS) && !p.has_value()) return false;
    switch (setup_.format) {
    case dfA93:
    case dfB93: {
        line_.clear();
        // Only the ASCII form is given the survey id; the binary form gets an empty one.
        hyd93::append_record(line_,
                             hyd93::Record{setup_.format == dfA93 ? p.surveyId : std::string(), p.latMicro, p.lonMicro,
                                           p.valueTenths, p.type_ccode},
                             setup_.format == dfA93 ? hyd93::Form::Ascii : hyd93::Form::Binary);
        out_.write(line_);
        return true;
    }
    case dfA77: write_a77(p, in); return true;
    case dfM77T: write_m77t(p, in); return true;
    case dfXYA:
        // The no-value marker of the sounding plotter's XYZ values.
        if (p.valueTenths == -9999999) return false;
        write_xyz_ascii(p);
        return true;
    case dfXYD: {
        unsigned char b[xyz::binary8Length];
        xyz::encode_binary8(xyz::Point{p.lonDeg, p.latDeg, setup_.sign * p.value}, b);
        out_.write(b, sizeof b);
        return true;
    }
    case dfXYS: {
        unsigned char b[xyz::binary4Length];
        xyz::encode_binary4(xyz::Point{p.lonDeg, p.latDeg, setup_.sign * p.value}, b);
        out_.write(b, sizeof b);
        return true;
    }
    default: throw MyException("UNKNOWN OUTPUT Data Format!");
    }
}

void OutputFile::write_a77(const TconvPoint& p, const InputFile& in)
{
    if (setup_.param == dtALL && setup_.inFormat == dfA77) {
        line_ = in.mgd77_record();
    } else if (setup_.param == dtALL && setup_.inFormat == dfM77T) {
        record_ = mgd77::no_value_record();
        mgd77::record_from_m77t(in.m77t_fields(), record_);
        line_ = record_;
    } else {
        using mgd77::Field;
        mgd77::put_field(record_, Field::SurveyId, p.surveyId);
        // Millionths of a degree become hundred-thousandths: 45.123456 degrees arrives as 45123456
        // and is written as 4512346.
        mgd77::put_position(record_, round_to_int32(p.latMicro / 10.0), round_to_int32(p.lonMicro / 10.0));
        if (Field field; mgd77::field_of(setup_.param, field)) {
            if (!p.has_value()) {
                // The record still holds the previous point's value, so the field has to be
                // overwritten with its no-value mark.
                mgd77::put_no_value(record_, field);
            } else {
                // Depth in tenths of metres back to travel time in 1/10,000 s.
                double v = setup_.param == dtTTIME ? p.valueTenths / 0.75 : p.valueTenths;
                // For 750.0 m, valueTenths is 7500, and 7500 / 0.75 gives 10000, which is 1 s.
                mgd77::put_int(record_, field, round_to_int32(v));
            }
        }
        line_ = record_;
    }
    line_ += CRLF;
    out_.write(line_);
}

void OutputFile::write_m77t(const TconvPoint& p, const InputFile& in)
{
    if (setup_.param == dtALL && setup_.inFormat == dfM77T) {
        // A copy: a line with text beyond its last field goes out as it
        // stands, the text the format does not read with it.
        if (in.m77t_beyond_last_field()) {
            out_.write(in.m77t_line());
            out_.write(CRLF);
            return;
        }
        fields_ = in.m77t_fields();
    } else if (setup_.param == dtALL && setup_.inFormat == dfA77) {
        mgd77::m77t_from_record(in.mgd77_record(), setup_.today, fields_);
    } else {
        fields_[m77tSURVEY_ID] = p.surveyId;
        fields_[m77tLAT] = mgd77t::lat_text(p.latDeg);
        fields_[m77tLON] = mgd77t::lon_text(p.lonDeg);
        if (Mgd77tColumn column{}; mgd77t::m77t_column_of(setup_.param, column)) {
            // Metres back to travel time in seconds.
            double v = setup_.param == dtTTIME ? p.value / 750.0 : p.value;
            // 1500 m goes out as 2 s. For a point without a value, nullopt replaces the last
            // point's text, which fields_ would otherwise carry over.
            fields_[column] = mgd77t::field_text(column, p.has_value() ? std::optional<double>(v) : std::nullopt);
        }
    }
    line_.clear();
    append_record_line(line_, fields_);
    line_ += CRLF;
    out_.write(line_);
}

void OutputFile::write_xyz_ascii(const TconvPoint& p)
{
    // Longitude and latitude with 6 decimals (9 and 8 significant digits),
    // the value with 1 (7 significant digits); a value of more whole digits
    // keeps them all (-99999999 stays itself, no -1.000000E+008).
    static constexpr xyz::LineForm form{{9, 6, false}, {8, 6, false}, {7, 1, false, true}};
    line_.clear();
    xyz::append_line(line_, xyz::Point{p.lonDeg, p.latDeg, setup_.sign * p.value}, delimiter_, form);
    out_.write(line_);
}

void commit_files(const std::vector<TempOutput*>& files)
{
    if (files.empty()) return;
    // Every file is finished before the first one is moved, so no name changes while another file
    // of the set is still incomplete.
    for (TempOutput* f : files) f->finish();
    std::string why, failed;
    if (!TempOutput::commit_together(files, why, &failed)) throw MyException("Unable to Create " + failed + CRLF + why);
}

// The pointer leads to this object's own out_, so the object must outlive the commit, and an
// open() or discard() before then would drop the file. write() raises from here on until open()
// runs again.
TempOutput* OutputFile::hand_over()
{
    if (!open_) return nullptr;
    open_ = false;
    return &out_;
}

void OutputFile::discard()
{
    out_.discard();
    open_ = false;
}

}  // namespace marvik::convira
