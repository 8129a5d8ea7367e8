// A file the sounding plotter has opened to plot: the main data or the
// reference data. Both are described alike (where the file is, its format,
// the parameter taken from it and how its values are scaled), so one type
// keeps the description and the rules that follow from it.
#pragma once

#include "foundation/data_file_guard.h"
#include "foundation/records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace marvik {
class Shapefile;
}
namespace marvik::bathyra {

// What a redraw needs to read one data file besides its name, format and
// parameter: the grid header, the open shapefile and the chosen fields. The
// main data and the reference data each have one.
struct DataDescriptor {
    TheaderGRID grid;
    std::shared_ptr<Shapefile> shapes;  // open while the file is shown, with its field list
    std::int32_t fieldPosition = -1;    // list position of the chosen field
    std::int32_t valueField = -1;       // attribute index of the value; -1 the vertex Z
    std::int32_t cartoField = -1;       // attribute index of "Carto Code"; -1 none
};

// How far the data reaches: the area its records cover and the range of its
// values in tenths of the unit, which the plot's classes and the map's first
// view start from.
struct DataExtent {
    Tlimits bounds;
    std::int32_t minTenths = 0, maxTenths = 0;

    // The range of identifier classes: one class a unit wide for each of
    // `count` identifiers, numbered from one.
    void set_id_range(std::size_t count);
    // The range a read met, from its values in hundredths: rounded out to
    // whole tenths, and one unit wide where every value was the same, so the
    // classes have a width to divide.
    void set_read_range(std::int32_t minHundredths, std::int32_t maxHundredths);
};

struct OpenedFile {
    // The file named on the command line, opened once the window is up.
    std::string commandLine;
    TdataFormat format = dfNONE;
    std::string fileName;
    std::string ext;          // lower case, with its dot
    std::string shortName;    // the name without its folder, as captions show it
    TdataType type = dtNONE;  // the parameter plotted
    // The parameter's name as its chooser offered it (the main data's).
    std::string paramName;
    TdataUnits units = duNONE;
    std::uint8_t depthSign = 0;
    // Stored value = plotted value times this (negative where depths are
    // stored positive down).
    std::int32_t valueScale = 0;
    TparamFlags paramFlags{};  // the parameters the file offers
    // The file as it was read when it was opened (or as the last save wrote
    // it): the save refuses a file that has changed since. Kept for the main
    // data, which is the file saved.
    FileFingerprint fingerprint;
    // The reference data is taken into the plot only when its units and
    // parameter fit the main data's; the main data is plotted while its
    // format is set.
    bool loaded = false;
    // Where the records lie and the range of their values: set by the read
    // and the plot pass of the main data, and kept for it.
    DataExtent extent;
    // What a redraw reads the file with: its grid header, open shapefile
    // and chosen fields.
    DataDescriptor desc;
    // The grid header of the grid the save rewrites: taken from desc.grid
    // once the main data's grid read settled (an open that fails before
    // then leaves it as it was). Kept for the main data.
    TheaderGRID settledGrid;

    // The file named on the command line, taken for its open: none is
    // left to open again.
    std::string take_command_line() { return std::exchange(commandLine, {}); }
    // Lets go of the file's shapefile (its records stay plotted until the
    // next redraw).
    void release_shapefile() { desc.shapes.reset(); }
    // How the main data is named in captions and the corrections log: its
    // file's name, or a grid's own name.
    std::string title;
    // The reference data's part of the map's caption, while it is plotted.
    std::string caption;
    // The main data is an MGD77 file of the old format (its first record
    // is type "3"): the save mends its records from that format.
    bool mgd77OldFormat = false;

    // Names the file: its path and the short name shown in captions.
    void name(const std::string& path);
    // The captions name the file from now on.
    void show_name(const std::string& path);
    // The file and the headers that go with it (a binary grid's header, an
    // MGD77 file's header cards); none while no file is named.
    std::vector<std::string> files_read() const;
};

// `path` and the headers read with it, after `files`; nothing for an empty
// path.
void add_files_read(const std::string& path, std::vector<std::string>& files);

}  // namespace marvik::bathyra
