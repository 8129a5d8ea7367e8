// The tables behind Formelle's layer content: which geophysical parameters
// become attributes of the point layer and under which names, the metadata
// attribute list and the metadata table built from the survey headers, and
// the carto-code list with the table made from it.
#pragma once

#include "programs/formelle/engine/formelle_state.h"
#include "programs/formelle/engine/formelle_ui.h"
#include "formats/shapefile/shape_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace marvik::formelle {

inline constexpr const char* alwaysChosenItem = "Survey Identifier (always chosen)";

// Fills the metadata attribute list for the run's format when the list was
// made for the other header kind (MAG88T against all others); otherwise the
// list and the user's selection stay.
void fill_meta_list(FormelleState& s);

// The metadata fields of a selection of the list: SURVEY_ID first, then
// every selected item after the first, with its header field's short name
// and width (MAG88T header for dfM88T, MGD77T otherwise).
MetaFields meta_fields_from_selection(TdataFormat format, const std::vector<bool>& selected);

// The point-layer attribute name of a parameter code for the input format;
// empty for a code the format cannot carry.
std::string param_field_name(TdataFormat format, int code);

// Asks for the point layer's parameters and fills s.params. False when the
// user cancels a chooser or a MAG88T code is not allowed (after its box).
bool choose_parameters(FormelleState& s, FormelleUi& ui);

// Reads tarnel.ccd into s.cartoCodeList (the in-house role's common folder,
// else the application-data folder, else the programs' folder). False after
// an error box when it cannot be read.
bool read_carto_codes(FormelleState& s);

// The HYD93 depth rule: true when a record of carto code `ccode` (three
// digits) carries no depth: a line feature of the list, or without a list
// one of the fixed line-feature codes.
bool carto_code_drops_depth(const FormelleState& s, const std::string& ccode);

// Starts the layer whose final name is `path` (a .shp, or a .dbf for a
// table alone without `shapes`) in `layer`, or with `again` adds to the one
// this run completed at `path` earlier (a copy under a temporary name takes
// the new shapes and rows). `shpError` and `dbfError` are the messages
// raised when the shapefile or the table cannot be made; the system's reason
// is added to them. Values are never cut to fit their fields.
void start_layer(shapeio::ShapeWriter& layer, const std::string& path, std::optional<shapeio::ShapeType> shapes,
                 const std::vector<shapeio::FieldSpec>& fields, bool again, const std::string& shpError,
                 const std::string& dbfError);

// The fields of the two tables and their rows.
std::vector<shapeio::FieldSpec> meta_table_fields(const MetaFields& m);
void write_metadata_table(const FormelleState& s, shapeio::ShapeWriter& table);
std::vector<shapeio::FieldSpec> carto_table_fields();
void write_carto_table(const FormelleState& s, shapeio::ShapeWriter& table);

}  // namespace marvik::formelle
