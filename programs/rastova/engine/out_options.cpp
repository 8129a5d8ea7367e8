/*
 * Translates between the stored options and the dialog's controls without touching a widget.
 * Showing and clicking take the controls by value and return the new state; only OK writes to the
 * options, and only for a choice it accepts.
 */
#include "programs/rastova/engine/out_options.h"

namespace marvik::rastova {

namespace {

void show_delimiter(const GridOutOptions& o, OutOptionsControls& c)
{
    // Options count delimiters from 1 and controls from 0, so 3 (comma) selects item 2. A stored 0
    // leaves the control as it was.
    if (o.gridOutDelimiter >= 1 && o.gridOutDelimiter <= 3) c.delimiter = o.gridOutDelimiter - 1;
}

OutOptionsControls text_grid_controls(OutOptionsControls c, int format)
{
    c.format = format;
    c.delimiterEnabled = false;
    c.omitChecked = false;
    c.omitEnabled = false;
    return c;
}

OutOptionsControls xyz_controls(OutOptionsControls c)
{
    c.format = formatXyz;
    c.omitEnabled = true;
    // Omitting starts checked each time, whatever gridOutOmitNulls holds.
    c.omitChecked = true;
    c.delimiterEnabled = true;
    return c;
}

}  // namespace

OutOptionsControls out_options_show(const GridOutOptions& o, OutOptionsControls c)
{
    if (o.gridOutFormat == dfXYZGRID) c = xyz_controls(c);
    else if (o.gridOutFormat == dfARCASCIIGRID || o.gridOutFormat == dfASCIIGRID)
        c = text_grid_controls(c, formatAscii);
    else
        c = text_grid_controls(c, formatBinary);
    show_delimiter(o, c);
    return c;
}

OutOptionsControls out_options_format_click(const GridOutOptions& o, OutOptionsControls c, int format)
{
    if (format != formatXyz) return text_grid_controls(c, format);
    c = xyz_controls(c);
    show_delimiter(o, c);
    // With no earlier choice the first item, space, is selected.
    if (c.delimiter < 0) c.delimiter = 0;
    return c;
}

std::string out_options_ok(GridOutOptions& o, const OutOptionsControls& c)
{
    switch (c.format) {
    case formatBinary:
        o.gridOutFormat = dfBILBINARYGRID;
        o.gridOutByteOrder = boLITTLEENDIAN;
        // Delimiter and omit choices are left alone, so the last XYZ settings survive a binary or
        // ASCII run.
        return {};
    case formatAscii:
        o.gridOutFormat = dfARCASCIIGRID;
        o.gridOutByteOrder = boASCIIENDIAN;
        return {};
    case formatXyz:
        // Tested before the first assignment, so a refusal leaves the options unchanged.
        if (c.delimiter < 0 || c.delimiter > 2) return "Please choose a Delimiter for XYZ Grid!";
        o.gridOutFormat = dfXYZGRID;
        o.gridOutByteOrder = boASCIIENDIAN;
        o.gridOutDelimiter = c.delimiter + 1;
        o.gridOutOmitNulls = c.omitChecked ? 2 : 1;
        return {};
    default: return "Please choose an Output Grid Format!";
    }
}

}  // namespace marvik::rastova
