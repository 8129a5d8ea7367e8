// The three views of one survey's metadata apart from their widgets: which
// control shows which field of the inventory line and what it shows, the
// code lists, the tooltips, and the rules by which the controls are written
// back into the line. The views (header_views) lay the controls out from
// these tables and hand their texts over by control name.
#pragma once

#include "foundation/records.h"

#include <functional>
#include <string>
#include <vector>

namespace marvik::quarion {

// Reads a code list: one entry per line, trailing blanks removed. Raises
// MyException with the system's reason when the file cannot be read.
std::vector<std::string> read_code_list(const std::string& path);

// The folder of the marine code lists: the in-house common folder when it
// holds `probeFile`, else the application-data folder.
std::string code_list_folder(const std::string& userRole, const std::string& commonFolder,
                             const std::string& appDataFolder, const std::string& probeFile);

// What typing into the platform-type combo makes of its text, and whether
// the result is black (a known type).
std::string fix_plat_type_text(const std::string& text, const std::vector<std::string>& items, bool& black);

// The row of `value` in a code list, -1 when it is not there.
int code_index(const std::vector<std::string>& items, const std::string& value);

// A stored code shown in its list: its row (-1 for none), and whether it
// is a code the list does not hold (shown red, or noted).
struct CodeChoice {
    int row = -1;
    bool unknown = false;
};
// An empty code selects nothing and is no fault.
CodeChoice known_code(const std::vector<std::string>& items, const std::string& code);

// A control's tooltip: its lines joined by CR LF.
struct ControlTip {
    std::string control;
    std::string text;
};

// A control and the text it shows.
struct ShownText {
    std::string control;
    std::string text;
};

// A control's text as it stands, by control name (a memo's lines joined by
// "\n"); the views hand it to the writers.
using ControlText = std::function<std::string(const std::string& control)>;

// The Public/Non-Public choice: 0 public ("Y"), 1 non-public ("N"), -1 none.
int publish_choice(const std::string& publish);

// ------------------------------------------------------------ MGD77T header

struct HeaderControl {
    const char* name;
    int maxLength;
    int field;  // header field, -1 none
    int cut;    // shows the first n characters; 0 as stored
    bool readOnly;
};

inline constexpr int mgd77tRowCount = 16;
// The controls under each of the sixteen heading labels (rows 14 and 15 end
// in the memos of the area identifiers and the added documentation).
const std::vector<std::vector<HeaderControl>>& mgd77t_rows();
extern const char* const mgd77tHeadings[mgd77tRowCount];
extern const char* const platTypeItems[10];
const std::vector<ControlTip>& mgd77t_tips();
// Whether a control is one of the code combos rather than an edit.
bool is_combo_control(const char* name);
// The width of a short code or number box of `maxLength` characters.
int header_box_width(int maxLength);

// What each control of the rows shows of the line, in the rows' order.
std::vector<ShownText> mgd77t_shown(const Th77tsRay& f);
// The platform-type combo's text: the code and the type.
std::string mgd77t_plat_type_text(const Th77tsRay& f);
// Writes the controls back into the header fields; `ndx` names the 1-based
// field being written (for the caller's error message). Raises MyException
// for a coordinate or count that is not a number. The memos are
// "Memo10degIds" and "MemoAddDoc".
void put_mgd77t_fields(Th77tsRay& f, int& ndx, const ControlText& text);

// ------------------------------------------------------------ marine extras

extern const char* const paramCombos[10];
extern const char* const paramChoiceItems[4];  // "", "ANALOG", "DIGITAL", "ANA+DIG"

struct ExtrasShown {
    std::vector<ShownText> edits;
    int paramChoice[10] = {};  // the rows of paramChoiceItems
    int publish = -1;
    std::string shortInst;
};
ExtrasShown mgd77tx_shown(const Th77tsRay& f);
const std::vector<ControlTip>& mgd77tx_tips();
// Writes the extras back; the side-scan and refraction counts, which the
// view shows in one pair of boxes, keep their stored values.
void put_mgd77tx_fields(Th77tsRay& f, int& ndx, const ControlText& text, int publish);

// ------------------------------------------------------------ airborne line

struct AirField {
    int field;
    int maxLength;
    bool maroon;  // system-maintained, read-only
};
const std::vector<AirField>& mag88t_fields();
std::string mag88t_control(int field);  // "Edit" and the field's name
std::string mag88t_label(int field);
extern const char* const mag88tParamsTip;

struct AirShown {
    std::string surveyId;
    std::vector<ShownText> edits;
    std::string addDoc;
    std::string project;  // blanks for underscores
    int publish = -1;
};
AirShown mag88t_shown(const Th88tsRay& raw);
// The project combo's row for the line's project, and the note when the
// project codes file does not hold it (empty when it does or none is set).
struct ProjectChoice {
    int row = -1;
    std::string note;
};
ProjectChoice mag88t_project_choice(const std::vector<std::string>& items, const std::string& project);
// The line of the view from the header and its extras.
Th88tsRay mag88t_line(const Th88tRay& h, const Th88txRay& x);

struct Mag88tPut {
    ControlText text;                       // the edits and "MemoADD_DOC"
    std::vector<std::string> projectItems;  // the project code list
    std::string project;                    // the project combo's text
    int publish = -1;
    // Shows the creation date taken from the stored header once it passed.
    std::function<void(const std::string&)> showCreated;
};
// Checks and writes the view back; the first failure raises MyException
// with its message.
void put_mag88t_fields(Th88tRay& h, Th88txRay& x, const Mag88tPut& in);

}  // namespace marvik::quarion
