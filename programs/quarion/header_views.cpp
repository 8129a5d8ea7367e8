#include "programs/quarion/header_views.h"

#include "formats/mgd77t/header_file.h"
#include "formats/mgd77t/inventory.h"
#include "foundation/dates.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/numtext.h"
#include "foundation/gui/radio_group.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace marvik::quarion {

namespace {

QString hint(std::initializer_list<const char*> lines)
{
    QStringList l;
    for (const char* s : lines) l << s;
    return l.join("\r\n");
}

void set_red(QComboBox* c, bool red)
{
    QPalette p = c->palette();
    const QColor col = red ? QColor(255, 0, 0) : QColor(0, 0, 0);
    p.setColor(QPalette::Text, col);
    p.setColor(QPalette::ButtonText, col);
    c->setPalette(p);
    c->setProperty("red", red);
}

// The lines of a memo as the header fields take them.
std::vector<std::string> lines_of(const QPlainTextEdit* memo)
{
    std::vector<std::string> lines;
    for (const QString& line : memo->toPlainText().split('\n')) lines.push_back(ss(line));
    return lines;
}

bool has_item(const QComboBox* c, const QString& text)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i) == text) return true;
    return false;
}

QFont fixed_font(int px, bool italic = false)
{
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(px);
    f.setItalic(italic);
    return f;
}

// The maximum length limits what the user types; a stored value longer
// than that is still shown whole.
void show_text(QLineEdit* e, const std::string& text)
{
    if (e->maxLength() < static_cast<int>(text.size())) e->setMaxLength(static_cast<int>(text.size()));
    e->setText(qs(text));
}

bool file_exists(const std::string& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::vector<std::string> read_code_list(const std::string& path)
{
    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::vector<std::string> items;
    std::string line;
    while (in.next(line)) items.push_back(trim_right(line));
    if (in.failed()) throw MyException("Read error in \"" + path + "\"");
    return items;
}

std::string code_list_folder(const std::string& userRole, const std::string& commonFolder,
                             const std::string& appDataFolder, const std::string& probeFile)
{
    if (userRole == "zqm" && !commonFolder.empty() && file_exists(commonFolder + probeFile)) return commonFolder;
    return appDataFolder;
}

std::string fix_plat_type_text(const std::string& text, const std::vector<std::string>& items, bool& black)
{
    std::string t = text;
    black = true;
    if (t.empty()) return t;
    if (!(t[0] >= '0' && t[0] <= '9')) t = "9" + t;
    if (t.size() < 2 || t[1] != ' ') t.insert(1, " ");
    if (t[0] != '9') {
        black = false;
        for (const auto& i : items)
            if (i == t) black = true;
    } else {
        black = t.size() > 2 && t[1] == ' ';
    }
    return t;
}

bool combo_is_red(const QComboBox* combo) { return combo->property("red").toBool(); }

// ------------------------------------------------------------ base

HeaderView::HeaderView(QWidget* parent) : QWidget(parent, Qt::Window) {}

QWidget* HeaderView::scrolled_body()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scrollBody");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    body_ = new QWidget;
    scroll->setWidget(body_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return body_;
}

QSize HeaderView::content_size(QSize design) const { return body_ ? body_->sizeHint().expandedTo(design) : design; }

QLineEdit* HeaderView::edit(const std::string& name) const
{
    auto it = edits_.find(name);
    return it == edits_.end() ? nullptr : it->second;
}

QComboBox* HeaderView::combo(const std::string& name) const
{
    auto it = combos_.find(name);
    return it == combos_.end() ? nullptr : it->second;
}

void HeaderView::closeEvent(QCloseEvent* e)
{
    e->ignore();
    showMinimized();
}

QLineEdit* HeaderView::add_edit(const std::string& name, int maxLength, bool readOnly)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(qs(name));
    e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    edits_[name] = e;
    return e;
}

QComboBox* HeaderView::add_combo(const std::string& name, bool editable, int maxLength)
{
    auto* c = new QComboBox(this);
    c->setObjectName(qs(name));
    c->setEditable(editable);
    if (editable && maxLength > 0) c->lineEdit()->setMaxLength(maxLength);
    combos_[name] = c;
    set_red(c, false);
    return c;
}

void HeaderView::load_list(QComboBox* combo, const std::string& folder, const std::string& file,
                           const std::string& errorText, const std::string& folderInMessage)
{
    combo->clear();
    try {
        for (const std::string& s : read_code_list(folder + file)) combo->addItem(qs(s));
    } catch (const std::exception& e) {
        beep();
        error_box(std::string(message_of(e)) + errorText + CRLF + folderInMessage);
    }
    combo->setCurrentIndex(-1);
}

void HeaderView::set_tips(const std::vector<ControlTip>& tips)
{
    for (const ControlTip& t : tips) {
        QStringList l;
        for (const char* s : t.lines) l << s;
        const QString tip = l.join("\r\n");
        if (QLineEdit* e = edit(t.control)) e->setToolTip(tip);
        else if (QComboBox* c = combo(t.control))
            c->setToolTip(tip);
    }
}

// ------------------------------------------------------------ MGD77T header

namespace {

struct Ctl {
    const char* name;
    int maxLength;
    int field;  // header field, -1 none
    int cut;    // shows the first n characters; 0 as stored
    bool readOnly;
};

// Rows under the sixteen heading labels.
const std::vector<std::vector<Ctl>> mgd77tRows{
    {{"editSurvId", 24, h77SURVEY_ID, 0, true},
     {"editAcronym", 6, -1, 0, true},
     {"editZelkId", 8, h77CENTER_ID, 0, true},
     {"editParamSurv", 8, h77PARAMS_CO, 0, false},
     {"editCreateDate", 8, h77DATE_CREAT, 0, false},
     {"ComboBoxInsts", 80, h77INST_SRC, 0, false}},
    {{"ComboBoxCountries", 64, h77COUNTRY, 0, false},
     {"ComboBoxPlatforms", 48, h77PLATFORM, 0, false},
     {"ComboBoxPlatType", 26, -1, 0, false},
     {"editChief", 96, h77CHIEF, 0, false}},
    {{"editProject", 96, h77PROJECT, 0, false}, {"editFunding", 64, h77FUNDING, 0, false}},
    {{"editStartDate", 8, h77DATE_DEP, 0, false},
     {"editStartPort", 48, h77PORT_DEP, 0, false},
     {"editEndDate", 8, h77DATE_ARR, 0, false},
     {"editEndPort", 48, h77PORT_ARR, 0, false}},
    {{"editNavInstrument", 96, h77NAV_INSTR, 0, false}, {"editPosMethod", 96, h77POS_INFO, 0, false}},
    {{"editBathInstrument", 96, h77BATH_INSTR, 0, false}, {"editBathAdd", 96, h77BATH_ADD, 0, false}},
    {{"editMagInstrument", 96, h77MAG_INSTR, 0, false}, {"editMagAdd", 96, h77MAG_ADD, 0, false}},
    {{"editGravInstrument", 96, h77GRAV_INSTR, 0, false}, {"editGravAdd", 96, h77GRAV_ADD, 0, false}},
    {{"editSeisInstrument", 96, h77SEIS_INSTR, 0, false}, {"editSeisFormats", 96, h77SEIS_FRMTS, 0, false}},
    {{"editTopLat", 6, h77LAT_TOP, 6, false},
     {"editBottomLat", 6, h77LAT_BOTTOM, 6, false},
     {"editLeftLon", 7, h77LON_LEFT, 7, false},
     {"editRightLon", 7, h77LON_RIGHT, 7, false}},
    {{"editBathDigRate", 8, h77BATH_DRATE, 5, false},
     {"editBathSampRate", 24, h77BATH_SRATE, 0, false},
     {"editBathSoundVel", 8, h77SOUND_VEL, 7, false},
     {"editBathDatumCode", 2, h77VDATUM_CO, 0, false},
     {"editBathInterpolate", 80, h77BATH_INTRP, 0, false}},
    {{"editMagDigRate", 8, h77MAG_DRATE, 5, false},
     {"editMagSampRate", 8, h77MAG_SRATE, 0, false},
     {"editMagTowDist", 6, h77MAG_TOWDST, 4, false},
     {"editMagSensorDepth", 6, h77MAG_SNSDEP, 6, false},
     {"editMagSensorSep", 6, h77MAG_SNSSEP, 0, false},
     {"editMagRefFieldCode", 2, h77M_REFFL_CO, 0, false},
     {"editMagRefField", 48, h77MAG_REFFLD, 0, false},
     {"editMagResMethod", 96, h77MAG_RF_MTH, 0, false}},
    {{"editGravDigRate", 8, h77GRAV_DRATE, 5, false},
     {"editGravSampRate", 8, h77GRAV_SRATE, 2, false},
     {"editGravFormulaCode", 1, h77G_FORMU_CO, 0, false},
     {"editGravFormula", 48, h77GRAV_FORMU, 0, false},
     {"editGravRefSysCode", 1, h77G_RFSYS_CO, 0, false},
     {"editGravRefSys", 48, h77GRAV_RFSYS, 0, false},
     {"editGravCorrect", 96, h77GRAV_CORR, 0, false}},
    {{"editGravValStart", 9, h77G_ST_DEP_G, 8, false},
     {"editGravBaseStart", 96, h77G_ST_DEP, 0, false},
     {"editGravValEnd", 9, h77G_ST_ARR_G, 8, false},
     {"editGravBaseEnd", 96, h77G_ST_ARR, 0, false}},
    {{"editNum10Ids", 3, h77IDS_10_NUM, 0, false}},
    {},
};

const char* mgd77tHeadings[16] = {
    "Survey Id                      ZELK Num  bmghd  cr-date   source institution",
    "country                          platform name              c type          chief scientist(s)",
    "Project, cruise and leg                                                 funding",
    "date     departure port                                  date      arrival port",
    "navigation instrumentation                             geodetic datum / positioning",
    "bathymetry instrumentation                                additional forms of bathymetry data",
    "magnetics instrumentation                                 additional forms of magnetics data",
    "gravity instrumentation                                   additional forms of gravity data",
    "seismic instrumentation                                   formats of seismic data",
    "top lat   bottom lat  left lon   right lon",
    "dig rate  samp rate  sound vel dcode bathymetry interpolation scheme",
    "dig rate srate tow  s-dpth  s-sep code  mag ref field       method of deriving residual field",
    "dig rate srate code  gravity formula   code  reference sys.    gravity corrections applied",
    "base g   grav  dep. base station  description             base g    grav arr. base station description",
    "#                      10-degree area identifiers",
    "additional documentation"};

const char* platTypeItems[10] = {
    "Unspecified",  "1 Ship (surface) ", "2 Submersible ",        "3 Aircraft",       "4 Bouy", "5 Mobile Land",
    "6 Fixed Land", "7 Deep Tow",        "8 Anchored (seafloor)", "9 Other (specify)"};

// The tooltips of the MGD77T header's controls, line by line.
const std::vector<ControlTip> mgd77tTips{
    {"editSurvId",
     {"Identifier supplied by the contributing organization, else",
      "given by ZELK in a manner which represents the survey data. It",
      "consists of up to 24 (uppercase) Alphanumeric characters with - or / allowed."}},
    {"editZelkId",
     {"A unique 8-character identifier assigned by ZELK to each survey in the database.",
      "The scheme for numbering is as follows:", "The first 2 characters identify the source",
      "The first 4 characters identify the platform", "The last 4 digits are assigned consecutively"}},
    {"editCreateDate", {"Date (YYYYMMDD) when digital data records were last altered"}},
    {"ComboBoxInsts",
     {"Institution, agency or other group which collected the data,",
      "or occasionally the group which contributed the data to ZELK"}},
    {"ComboBoxCountries", {"Country which originally collected the survey data"}},
    {"ComboBoxPlatforms", {"Name(s) of ship, aircraft, etc. which collected the survey data"}},
    {"editStartDate", {"Starting date of this survey formatted as YYYYMMDD (Year,Month,Day)"}},
    {"editEndDate", {"Ending date of this survey formatted as YYYYMMDD (Year,Month,Day)"}},
    {"editAcronym",
     {"MARVIK covers several geophysical database types.", "Each database has a digital exchange format which includes",
      "both Survey Documentation (the Header) and data records.",
      "For Marine Trackline data:", "MGD77T - Marine Geophysical Data Format 1977"}},
    {"editParamSurv",
     {"The geophysical parameters collected during this survey.", "The 5 fields for MGD77 Headers are as follows:",
      "bathymetry", "magnetics", "gravity", "high resolution seismics", "deep penetration seismics", "",
      "The codes for each parameter are:", "0 - unspecified", "1 - Parameter NOT surveyed",
      "3 - Parameter surveyed, not contained in file", "5 - Parameter surveyed contained in file"}},
    {"ComboBoxPlatType",
     {"The Platform Type Code, followed by a plain language description,",
      "details the type of platform which collected the data:", "Unspecified (leave blank)", "1 - Ship (surface)",
      "2 - Submersible", "3 - Aircraft", "4 - Buoy", "5 - Mobile Land", "6 - Fixed Land", "7 - Deep Tow",
      "8 - Anchored (seafloor)", "9 - Other (specify here)"}},
    {"editChief", {"Chief Scientist or Hydrogapher, often the final source for information about the survey"}},
    {"editProject",
     {"Descriptive name for a survey or set of surveys,", "as given by the collecting organization. This may",
      "contain abbreviations and/or plain language descriptions."}},
    {"editFunding", {"Source of funds for data collection and data reduction"}},
    {"editStartPort", {"Sarting place of survey, including city and country if known"}},
    {"editEndPort", {"Ending place of survey, including city and country if known"}},
    {"editNavInstrument",
     {"Instrumentation used determining geographic (latitude/longitude)",
      "positioning of the platform. (e.g. Sattelite/Loran-A/Sextant)"}},
    {"editPosMethod",
     {"Geographic datum used, if known, and the method of determining",
      "geographic positioning.(e.g. WGS84/PRIM:SAT, SEC:LORAN A)"}},
    {"editBathInstrument",
     {"Instrument(s) used in aquisition of bathymetry,", "including information such as frequency,",
      "beam width and sweep speed of recorder"}},
    {"editBathAdd",
     {"Additional forms bathymetry data available, not", "necessarily at ZELK. (e.g. microfilm, analog strip)"}},
    {"editMagInstrument",
     {"Instrument(s) used in aquisition of magnetics,", "including relevant specifications and model if known",
      "(e.g. Proton Mag GEOMETRICS G-801)"}},
    {"editMagAdd",
     {"Additional forms magnetics data available, not", "necessarily at ZELK. (e.g. microfilm, analog strip)"}},
    {"editGravInstrument",
     {"Instrument(s) used in aquisition of gravity,", "including relevant specifications and model if known",
      "(e.g., \"L and R S-26\")"}},
    {"editGravAdd",
     {"Additional forms gravity data available, not", "necessarily at ZELK. (e.g. microfilm, analog strip)"}},
    {"editSeisInstrument",
     {"Instrument(s) used in aquisition of seismics,", "including the size of the sound source, the recording",
      "frequency filters, and the number of channels.", "(e.g., \"1700 cu. in., AIRGUN, 8-62 Hz, 36 CHANNELS\")"}},
    {"editSeisFormats",
     {"All formats which the seismic data was saved in", "(e.g. digital SEG-Y, Sections on microfilm)"}},
};

int width_for(int maxLength) { return std::clamp(maxLength * 8 + 14, 40, 340); }

}  // namespace

TchildMGD77T::TchildMGD77T(const std::string& codeFolder, QWidget* parent) : HeaderView(parent)
{
    setObjectName("childMGD77T");
    setWindowTitle("MGD77 Metadata Header");
    setFont(fixed_font(11));
    lay_out_rows();
    edit("editAcronym")->setText("MGD77T");
    set_up_code_combos(codeFolder);
    set_tips(mgd77tTips);
    resize(content_size(QSize(836, 680)));
}

// The sixteen heading labels, each over its row of controls; rows 14 and 15
// end in the memos of the area identifiers and the added documentation.
void TchildMGD77T::lay_out_rows()
{
    auto* v = new QVBoxLayout(scrolled_body());
    v->setSpacing(2);
    for (int r = 0; r < 16; ++r) {
        auto* label = new QLabel(mgd77tHeadings[r], this);
        label->setFont(fixed_font(11, r > 0));
        v->addWidget(label);
        auto* row = new QHBoxLayout;
        for (const Ctl& c : mgd77tRows[static_cast<std::size_t>(r)]) {
            QWidget* w = nullptr;
            if (std::string(c.name).rfind("ComboBox", 0) == 0) w = add_combo(c.name, true, c.maxLength);
            else
                w = add_edit(c.name, c.maxLength, c.readOnly);
            // Short codes and numbers get boxes of their size; texts share the rest.
            if (c.maxLength <= 24) w->setFixedWidth(width_for(c.maxLength));
            else
                w->setMinimumWidth(width_for(30));
            row->addWidget(w);
        }
        if (r == 14) {
            Memo10degIds = new QPlainTextEdit(this);
            Memo10degIds->setObjectName("Memo10degIds");
            Memo10degIds->setMaximumHeight(60);
            row->addWidget(Memo10degIds);
        }
        if (r == 15) {
            MemoAddDoc = new QPlainTextEdit(this);
            MemoAddDoc->setObjectName("MemoAddDoc");
            row->addWidget(MemoAddDoc);
        }
        row->addStretch();
        v->addLayout(row);
    }
}

// The platform types and the three code lists: black for a value of the
// list, red for any other.
void TchildMGD77T::set_up_code_combos(const std::string& codeFolder)
{
    QComboBox* type = combo("ComboBoxPlatType");
    for (const char* s : platTypeItems) type->addItem(s);
    type->setCurrentIndex(-1);
    for (const char* name : {"ComboBoxInsts", "ComboBoxCountries", "ComboBoxPlatforms"}) {
        QComboBox* c = combo(name);
        connect(c, &QComboBox::editTextChanged, this, [c] { set_red(c, !has_item(c, c->currentText())); });
    }
    connect(type, &QComboBox::editTextChanged, this, [this, type] {
        std::vector<std::string> items;
        for (int i = 0; i < type->count(); ++i) items.push_back(ss(type->itemText(i)));
        bool black = true;
        const std::string t = ss(type->currentText());
        const std::string fixedText = fix_plat_type_text(t, items, black);
        if (fixedText != t) {
            const QSignalBlocker block(type);
            type->setEditText(qs(fixedText));
        }
        set_red(type, !black);
    });
    load_list(combo("ComboBoxInsts"), codeFolder, "mosvit.cli",
              "Error in Long-Insts Codes File Read:", codeFolder + "mosvit.cli");
    load_list(combo("ComboBoxPlatforms"), codeFolder, "mosvit.cpl",
              "Error in Platform Codes File Read:", codeFolder + "mosvit.cpl");
    load_list(combo("ComboBoxCountries"), codeFolder, "mosvit.cou",
              "Error in Country Codes File Read:", codeFolder + "mosvit.cou");
}

void TchildMGD77T::FormShow() { setWindowTitle(qs("MGD77T Header: " + surveyId_)); }

bool TchildMGD77T::get_h77tsray_data(const Th77tsRay& f)
{
    surveyId_ = f[h77SURVEY_ID];
    for (const auto& row : mgd77tRows)
        for (const Ctl& c : row) {
            if (c.field < 0) continue;
            const std::string& value = f[static_cast<std::size_t>(c.field)];
            const std::string shown = c.cut > 0 ? value.substr(0, static_cast<std::size_t>(c.cut)) : value;
            if (QLineEdit* e = edit(c.name)) show_text(e, shown);
            if (QComboBox* cb = combo(c.name)) {
                set_red(cb, !has_item(cb, qs(value)));
                const QSignalBlocker block(cb);
                cb->setEditText(qs(value));
            }
        }
    Memo10degIds->setPlainText(qs(f[h77IDS_10DEG]));
    MemoAddDoc->setPlainText(qs(f[h77ADD_DOC]));
    {
        QComboBox* type = combo("ComboBoxPlatType");
        const QSignalBlocker block(type);
        type->setEditText(qs(f[h77PLAT_TYPCO] + " " + f[h77PLAT_TYP]));
    }
    FormShow();
    return true;
}

bool TchildMGD77T::put_h77tsray_data(Th77tsRay& f, int& ndx)
{
    auto text = [&](const char* name) { return ss(edit(name) ? edit(name)->text() : combo(name)->currentText()); };
    auto put = [&](int field, const std::string& v) {
        ndx = field + 1;
        f[static_cast<std::size_t>(field)] = v;
    };
    put(h77SURVEY_ID, trim_right(text("editSurvId")));
    surveyId_ = f[h77SURVEY_ID];
    put(h77FORMAT_77, "MGD77T");
    put(h77CENTER_ID, trim_right(text("editZelkId")));
    put(h77PARAMS_CO, h77t_params_field(text("editParamSurv")));
    const std::string type = trim(text("ComboBoxPlatType"));
    const std::string typeCode = type.substr(0, 1);
    put(h77PLAT_TYPCO, typeCode == "0" ? std::string() : typeCode);
    put(h77PLAT_TYP, type.size() > 2 ? type.substr(2) : std::string());
    for (const auto& row : mgd77tRows)
        for (const Ctl& c : row) {
            if (c.field < 0 || c.field == h77SURVEY_ID || c.field == h77CENTER_ID || c.field == h77PARAMS_CO) continue;
            std::string v = trim(text(c.name));
            ndx = c.field + 1;
            switch (c.field) {
            case h77DATE_DEP:
            case h77DATE_ARR: v = h77t_date_field(v); break;
            case h77LAT_TOP:
            case h77LAT_BOTTOM: v = h77t_bound_field(v, true); break;
            case h77LON_LEFT:
            case h77LON_RIGHT: v = h77t_bound_field(v, false); break;
            case h77VDATUM_CO:
            case h77M_REFFL_CO: v = h77t_code_field(text(c.name)); break;
            case h77IDS_10_NUM: v = h77t_count_field(v); break;
            default: break;
            }
            put(c.field, v);
        }
    put(h77IDS_10DEG, h77t_ten_degree_ids_field(lines_of(Memo10degIds)));
    put(h77ADD_DOC, h77t_add_doc_field(lines_of(MemoAddDoc)));
    return true;
}

// ------------------------------------------------------------ marine extras

namespace {

constexpr int extra_index(int extra) { return h77tsDATE_ADDED + extra; }  // index of an inventory extra
enum Extra : int {
    eDATE_ADDED,
    eINST_SHORT,
    ePARAM_ALL,
    ePARAM_BATH,
    ePARAM_MAG,
    ePARAM_GRAV,
    ePARAM_SCSEIS,
    ePARAM_MCSEIS,
    ePARAM_SUBBOTTOM,
    ePARAM_SS,
    ePARAM_REFR,
    ePARAM_PTID,
    eAVE_SPEED,
    eBATH_CORR_CO,
    eSTART_YR,
    eEND_YR,
    eCOUNT_ALL,
    eMILES_ALL,
    eCOUNT_BATH,
    eMILES_BATH,
    eCOUNT_MAG,
    eMILES_MAG,
    eCOUNT_GRAV,
    eMILES_GRAV,
    eCOUNT_SCSEIS,
    eMILES_SCSEIS,
    eCOUNT_MCSEIS,
    eMILES_MCSEIS,
    eCOUNT_SUBBOTTOM,
    eMILES_SUBBOTTOM,
    eCOUNT_SS,
    eMILES_SS,
    eCOUNT_REFR,
    eMILES_REFR,
    eCOUNT_PTID,
    eMILES_PTID,
    ePUBLISH,
    ePREVIOUS_STATE
};

const char* paramCombos[10] = {"ComboBoxPARAM_ALL",       "ComboBoxPARAM_BATH",   "ComboBoxPARAM_MAG",
                               "ComboBoxPARAM_GRAV",      "ComboBoxPARAM_SCSEIS", "ComboBoxPARAM_MCSEIS",
                               "ComboBoxPARAM_SUBBOTTOM", "ComboBoxPARAM_SS",     "ComboBoxPARAM_REFR",
                               "ComboBoxPARAM_PTID"};

}  // namespace

TchildMGD77TX::TchildMGD77TX(const std::string& codeFolder, QWidget* parent) : HeaderView(parent)
{
    setObjectName("childMGD77TX");
    setWindowTitle("MGD77T Header Extras");
    setFont(fixed_font(12));
    auto* v = new QVBoxLayout(scrolled_body());
    auto heading = [&](const char* t) { v->addWidget(new QLabel(t, this)); };
    auto row_of = [&](std::initializer_list<QWidget*> ws) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : ws) row->addWidget(w);
        row->addStretch();
        v->addLayout(row);
    };
    heading(" StYr  EndYr    Nav-cov pts    Speed     cpcoded Add Date");
    row_of({add_edit("editStartYear", 4), add_edit("editEndYear", 4), add_edit("editInvPts", 4, true),
            add_edit("editAveSpeed", 4, true), add_edit("editCpCode", 4, true), add_edit("editAddDate", 8, true)});
    RadioGroupPubNonPub = new RadioGroup(QString(), this);
    RadioGroupPubNonPub->setItems({"Public", "Non-Public"});
    RadioGroupPubNonPub->setColumns(2);
    RadioGroupPubNonPub->setToolTip("Use Non-Public for Proprietary data");
    v->addWidget(RadioGroupPubNonPub);
    heading(" Par-ALL     Par_BATH    Par-MAG     Par-GRAV   Par-SCSEIS");
    std::vector<QWidget*> first, second;
    for (int i = 0; i < 10; ++i) {
        QComboBox* c = add_combo(paramCombos[i], false);
        c->addItems({"", "ANALOG", "DIGITAL", "ANA+DIG"});
        (i < 5 ? first : second).push_back(c);
    }
    auto* r1 = new QHBoxLayout;
    for (QWidget* w : first) r1->addWidget(w);
    v->addLayout(r1);
    heading("Par-MCSEIS  Par-SUBBOT  Par-SSCAN   Par-REFR    Par-PTID");
    auto* r2 = new QHBoxLayout;
    for (QWidget* w : second) r2->addWidget(w);
    v->addLayout(r2);
    heading(" Nav Count   Nav Miles  Bat-Count    Bat-Miles    Mag-Count   Mag-Miles");
    row_of({add_edit("editNavCount", 7, true), add_edit("editNavMiles", 7, true), add_edit("editBathCount", 7, true),
            add_edit("editBathMiles", 7, true), add_edit("editMagCount", 7, true), add_edit("editMagMiles", 7, true)});
    heading("Gra-Count   Gra-Miles   Sei-Count    Sei-Miles    ssR-Count   ssR-Miles");
    row_of({add_edit("editGravCount", 7, true), add_edit("editGravMiles", 7, true), add_edit("editSeisCount", 7, true),
            add_edit("editSeisMiles", 7, true), add_edit("editSsrefCount", 7, true),
            add_edit("editSsrefMiles", 7, true)});
    heading("Short Inst Name");
    QComboBox* shortInsts = add_combo("ComboBoxShortInsts", false);
    shortInsts->setToolTip("Use Pull-Down to select Short Inst Name");
    connect(shortInsts, &QComboBox::activated, this, [shortInsts] { set_red(shortInsts, false); });
    row_of({shortInsts});
    const std::string folder = codeFolder;
    load_list(shortInsts, folder, "mosvit.cin", "Error in Short-Insts Codes File Read:", folder + "mosvit.cin");
    edit("editAddDate")->setToolTip("Date Survey was Added/Replaced in system");
    edit("editStartYear")
        ->setToolTip(hint({"Start Year of Survey (Required)", "ENTER FOR SURVEY DATA WITH NO DATES IN RECORDS"}));
    edit("editEndYear")->setToolTip("End Year of Survey (Required)");
    edit("editAveSpeed")->setToolTip("Average speed in Knots");
    edit("editInvPts")->setToolTip("Number of Inventory Records (excluding 9s rec) for this Survey");
    edit("editCpCode")
        ->setToolTip(hint({"Bathymetry Sound Velocity Correction Procedure Code (most prevalent):",
                           "01-55  Matthews Zones with zone", "59     Matthews Zones, no zone",
                           "60     S. Kuwahara Formula", "61     Wilson Formula", "62     Del Grosso Formula",
                           "63     Carters Tables", "88     Other (see Add. Doc.)", "99     Unspecified"}));
    const std::pair<const char*, const char*> counts[] = {{"Nav", "Navigation (total) Records"},
                                                          {"Bath", "Bathymetry"},
                                                          {"Mag", "Magnetics"},
                                                          {"Grav", "Gravity"},
                                                          {"Seis", "Seismics"},
                                                          {"Ssref", "SideScan/Refraction"}};
    for (const auto& [stem, what] : counts) {
        const std::string w(what);
        const bool records = w.find("Records") != std::string::npos;
        edit(std::string("edit") + stem + "Count")
            ->setToolTip(qs("Number of " + (records ? w : w + " Records") + " in Survey"));
        edit(std::string("edit") + stem + "Miles")->setToolTip(qs("Nautical Miles of " + w + " in Survey"));
    }
    resize(content_size(QSize(544, 405)));
}

void TchildMGD77TX::FormShow() { setWindowTitle(qs("MGD77T Metadata Extras: " + surveyId_)); }

bool TchildMGD77TX::get_h77tsray_data(const Th77tsRay& f)
{
    try {
        surveyId_ = f[h77SURVEY_ID];
        auto F = [&](int extra) -> const std::string& { return f[static_cast<std::size_t>(extra_index(extra))]; };
        show_text(edit("editAddDate"), F(eDATE_ADDED));
        for (int i = 0; i < 10; ++i) {
            const std::string& v = F(ePARAM_ALL + i);
            combo(paramCombos[i])->setCurrentIndex(v == "ANALOG" ? 1 : v == "DIGITAL" ? 2 : v == "ANA+DIG" ? 3 : 0);
        }
        const std::pair<const char*, int> plain[] = {{"editAveSpeed", eAVE_SPEED},   {"editCpCode", eBATH_CORR_CO},
                                                     {"editNavCount", eCOUNT_ALL},   {"editNavMiles", eMILES_ALL},
                                                     {"editBathCount", eCOUNT_BATH}, {"editBathMiles", eMILES_BATH},
                                                     {"editMagCount", eCOUNT_MAG},   {"editMagMiles", eMILES_MAG},
                                                     {"editGravCount", eCOUNT_GRAV}, {"editGravMiles", eMILES_GRAV},
                                                     {"editSeisCount", eCOUNT_PTID}, {"editSeisMiles", eMILES_PTID},
                                                     {"editStartYear", eSTART_YR},   {"editEndYear", eEND_YR}};
        for (const auto& [name, extra] : plain) show_text(edit(name), F(extra));
        show_text(edit("editSsrefCount"), F(eCOUNT_SS).empty() ? F(eCOUNT_REFR) : F(eCOUNT_SS));
        show_text(edit("editSsrefMiles"), F(eMILES_SS).empty() ? F(eMILES_REFR) : F(eMILES_SS));
        const std::string& pub = F(ePUBLISH);
        RadioGroupPubNonPub->setItemIndex(pub == "Y" ? 0 : pub == "N" ? 1 : -1);
        QComboBox* c = combo("ComboBoxShortInsts");
        const std::string& inst = F(eINST_SHORT);
        c->setCurrentIndex(-1);
        if (!inst.empty()) {
            const int at = c->findText(qs(inst), Qt::MatchExactly | Qt::MatchCaseSensitive);
            c->setCurrentIndex(at);
            set_red(c, at < 0);
        } else {
            set_red(c, false);
        }
        setWindowTitle(qs("MGD77T MetaData Extras: " + surveyId_));
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("MGD77X get_data") + CRLF + message_of(e));
        return false;
    }
}

bool TchildMGD77TX::put_h77tsray_data(Th77tsRay& f, int& ndx)
{
    auto put = [&](int extra, const std::string& v) {
        ndx = extra_index(extra) + 1;
        f[static_cast<std::size_t>(extra_index(extra))] = v;
    };
    auto text = [&](const char* name) { return trim(ss(edit(name)->text())); };
    for (int i = 0; i < 9; ++i) put(ePARAM_ALL + i, trim(ss(combo(paramCombos[i])->currentText())));
    put(eDATE_ADDED, text("editAddDate"));
    put(eAVE_SPEED, text("editAveSpeed"));
    put(eBATH_CORR_CO, text("editCpCode"));
    const std::pair<int, const char*> counts[] = {{eCOUNT_ALL, "editNavCount"},   {eMILES_ALL, "editNavMiles"},
                                                  {eCOUNT_BATH, "editBathCount"}, {eMILES_BATH, "editBathMiles"},
                                                  {eCOUNT_MAG, "editMagCount"},   {eMILES_MAG, "editMagMiles"},
                                                  {eCOUNT_GRAV, "editGravCount"}, {eMILES_GRAV, "editGravMiles"},
                                                  {eCOUNT_PTID, "editSeisCount"}, {eMILES_PTID, "editSeisMiles"}};
    for (const auto& [extra, name] : counts) put(extra, text(name));
    const std::pair<int, const char*> seismic[] = {{eCOUNT_SCSEIS, "ComboBoxPARAM_SCSEIS"},
                                                   {eCOUNT_MCSEIS, "ComboBoxPARAM_MCSEIS"},
                                                   {eCOUNT_SUBBOTTOM, "ComboBoxPARAM_SUBBOTTOM"}};
    for (const auto& [extra, name] : seismic) {
        const std::string p = ss(combo(name)->currentText());
        const bool digital = p == "DIGITAL" || p == "ANA+DIG";
        put(extra, digital ? text("editSeisCount") : "0");
        put(extra + 1, digital ? text("editSeisMiles") : "0");
    }
    put(eSTART_YR, text("editStartYear"));
    put(eEND_YR, text("editEndYear"));
    if (RadioGroupPubNonPub->itemIndex() == 0) put(ePUBLISH, "Y");
    else if (RadioGroupPubNonPub->itemIndex() == 1)
        put(ePUBLISH, "N");
    put(ePREVIOUS_STATE, "N");
    put(eINST_SHORT, trim_right(ss(combo("ComboBoxShortInsts")->currentText())));
    return true;
}

// ------------------------------------------------------------ airborne line

namespace {

struct AirField {
    int field;
    int maxLength;
    bool maroon;  // system-maintained, read-only
};

const std::vector<AirField> airFields{{h88SURVEY_ID, 24, true},        {h88PARAMS_CO, 10, false},
                                      {h88DATE_CREAT, 8, true},        {h88INST_SRC, 80, false},
                                      {h88COUNTRY, 64, false},         {h88PLATFORM, 48, false},
                                      {h88PLAT_TYP, 48, false},        {h88CHIEF, 96, false},
                                      {h88PROJECT, 96, false},         {h88DATE_DEP, 8, false},
                                      {h88PORT_DEP, 48, false},        {h88DATE_ARR, 8, false},
                                      {h88PORT_ARR, 48, false},        {h88POS_INFO, 96, false},
                                      {h88LAT_TOP, 8, true},           {h88LAT_BOTTOM, 8, true},
                                      {h88LON_LEFT, 9, true},          {h88LON_RIGHT, 9, true},
                                      {h88TRK_SPACE, 48, false},       {h88NOM_ALT, 48, false},
                                      {h88NOM_SPEED, 48, false},       {h88TOTAL_OBS, 8, true},
                                      {h88TOTAL_DIST, 9, true},        {h88INSTRUMENT, 96, false},
                                      {h88SAMP_RATE, 48, false},       {h88TOW_DIST, 48, false},
                                      {h88SENSITIV, 48, false},        {h88REF_FIELD, 48, false},
                                      {h88tsDATE_ADDED, 8, true},      {h88tsDATE_ADDED + 2, 8, false},
                                      {h88tsDATE_ADDED + 3, 8, false}, {h88tsDATE_ADDED + 4, 8, false},
                                      {h88tsDATE_ADDED + 5, 8, false}, {h88tsDATE_ADDED + 6, 8, false},
                                      {h88tsDATE_ADDED + 7, 4, false}, {h88tsDATE_ADDED + 8, 4, false},
                                      {h88tsDATE_ADDED + 9, 94, true}, {h88tsDATE_ADDED + 10, 119, true}};

std::string air_name(int field)
{
    return "Edit" + std::string(Mag88InventoryFieldNames[static_cast<std::size_t>(field)]);
}

}  // namespace

TformH88TS::TformH88TS(const std::string& appDataFolder, QWidget* parent) : HeaderView(parent)
{
    setObjectName("formH88TS");
    setWindowTitle("MAG88T Aeromag Metadata");
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);
    auto* grid = new QGridLayout(scrolled_body());
    int r = 0;
    for (const AirField& a : airFields) {
        std::string label(Mag88InventoryFieldNames[static_cast<std::size_t>(a.field)]);
        if (a.field == h88COUNTRY) label += " ";
        if (a.field == h88TOTAL_DIST) label = "Nautical Miles";
        auto* l = new QLabel(qs(label), this);
        QFont b = l->font();
        b.setBold(true);
        l->setFont(b);
        QLineEdit* e = add_edit(air_name(a.field), a.maxLength, a.maroon);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, a.maroon ? QColor(128, 0, 0) : QColor(0, 0, 0));
        e->setPalette(p);
        grid->addWidget(l, r / 2, (r % 2) * 2);
        grid->addWidget(e, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    const int next = (r + 1) / 2;
    grid->addWidget(new QLabel("PROJECT_ID", this), next, 0);
    QComboBox* proj = add_combo("ComboBoxPROJECT_ID", false);
    grid->addWidget(proj, next, 1);
    RadioGroupPubNonPub = new RadioGroup("PUBLISH", this);
    RadioGroupPubNonPub->setItems({"Public", "Non-Public"});
    RadioGroupPubNonPub->setColumns(2);
    grid->addWidget(RadioGroupPubNonPub, next, 2, 1, 2);
    grid->addWidget(new QLabel("ADD_DOC", this), next + 1, 0);
    MemoADD_DOC = new QPlainTextEdit(this);
    MemoADD_DOC->setObjectName("MemoADD_DOC");
    grid->addWidget(MemoADD_DOC, next + 1, 1, 1, 3);
    edit("EditPARAMS_CO")
        ->setToolTip(
            hint({"Index Code (Parameter)", "", "1  T  (Total Field)", "2  R  (Residual Field)",
                  "3  X  (North Vector Component)", "4  Y  (East Vector Component)", "5  Z  (Vertical Component)",
                  "6  D  (Magnetic Declination)", "7  H  (Horizontal Intensity)", "8  I  (Magnetic Inclination)",
                  "9  E  (Electromagnetics)", "10 O (Other (e.g. radiometrics))"}));
    load_list(proj, appDataFolder, "tilvar.cpr", "Error in PROJECT_ID Codes File Read:", appDataFolder + ".cpr");
    resize(content_size(QSize(611, 838)));
}

void TformH88TS::FormShow()
{
    for (auto& [name, e] : edits_) e->setReadOnly(true);
    MemoADD_DOC->setReadOnly(true);
    combo("ComboBoxPROJECT_ID")->setEnabled(false);
    setWindowTitle(qs("MAG88T Header: " + surveyId_));
}

bool TformH88TS::get_h77ts_data(const Th88tsRay& raw)
{
    try {
        Th88tsRay f;
        for (std::size_t i = 0; i < f.size(); ++i) f[i] = trim(raw[i]);
        surveyId_ = f[h88SURVEY_ID];
        for (const AirField& a : airFields) {
            // Every field shows this survey's value, empty where it has none:
            // a value left from the survey viewed before would pass for its own.
            const std::string& v = f[static_cast<std::size_t>(a.field)];
            show_text(edit(air_name(a.field)), a.field == h88PARAMS_CO ? raw[h88PARAMS_CO] : v);
        }
        MemoADD_DOC->clear();
        if (!f[h88ADD_DOC].empty()) MemoADD_DOC->appendPlainText(qs(f[h88ADD_DOC]));
        std::string project = f[h88tsPROJECT_ID];
        for (char& c : project)
            if (c == '_') c = ' ';
        QComboBox* proj = combo("ComboBoxPROJECT_ID");
        int at = -1;
        for (int i = 0; i < proj->count(); ++i)
            if (ss(proj->itemText(i)) == project) {
                at = i;
                break;
            }
        proj->setCurrentIndex(at);  // no selection when the id is not in the list
        if (at < 0 && !project.empty())
            info_box("Note: Input PROJECT_ID Not in Aeromag Project Codes File: " + project);
        const std::string& pub = f[h88tsPUBLISH];
        RadioGroupPubNonPub->setItemIndex(pub == "Y" ? 0 : pub == "N" ? 1 : -1);
        setWindowTitle(qs("MAG88T Header: " + surveyId_));
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("MAG88TS get_data") + CRLF + message_of(e));
        return false;
    }
}

bool TformH88TS::get_data(const Th88tRay& h, const Th88txRay& x)
{
    Th88tsRay f;
    for (std::size_t i = 0; i < h.size(); ++i) f[i] = h[i];
    for (std::size_t i = 0; i < x.size(); ++i) f[h.size() + i] = x[i];
    return get_h77ts_data(f);
}

bool TformH88TS::put_data(Th88tRay& h, Th88txRay& x)
{
    auto text = [&](int field) { return trim(ss(edit(air_name(field))->text())); };
    const int X = h88tsDATE_ADDED;  // index of the first extra in the line
    h[h88SURVEY_ID] = upper_ascii(text(h88SURVEY_ID));
    surveyId_ = h[h88SURVEY_ID];
    h[h88PARAMS_CO] = h88t_params_field(ss(edit(air_name(h88PARAMS_CO))->text()));
    // The creation date comes from the stored header, not from its read-only box.
    const std::string created = trim(h[h88DATE_CREAT]);
    check_h88t_date_creat(created);
    h[h88DATE_CREAT] = created;
    show_text(edit(air_name(h88DATE_CREAT)), created);
    if (text(h88INST_SRC).empty()) throw MyException("Empty INST_SRC, Enter Source Institution");
    if (text(h88PLAT_TYP).empty()) throw MyException("Empty PLAT_TYP, Enter platform type (e.g. Airplane)");
    if (text(h88PROJECT).empty()) throw MyException("Empty PROJECT, Enter verbose Project (or use PROJECT_ID");
    for (int field : {h88INST_SRC,  h88COUNTRY,   h88PLATFORM, h88PLAT_TYP,  h88CHIEF,     h88PROJECT,    h88DATE_DEP,
                      h88PORT_DEP,  h88DATE_ARR,  h88PORT_ARR, h88POS_INFO,  h88LAT_TOP,   h88LAT_BOTTOM, h88LON_LEFT,
                      h88LON_RIGHT, h88TRK_SPACE, h88NOM_ALT,  h88NOM_SPEED, h88TOTAL_OBS, h88TOTAL_DIST, h88INSTRUMENT,
                      h88SAMP_RATE, h88TOW_DIST,  h88SENSITIV, h88REF_FIELD})
        h[static_cast<std::size_t>(field)] = text(field);
    h[h88ADD_DOC] = h88t_add_doc_field(lines_of(MemoADD_DOC));
    x[0] = text(X);  // DATE_ADDED
    QComboBox* proj = combo("ComboBoxPROJECT_ID");
    const std::string project = trim(ss(proj->currentText()));
    if (project.empty()) throw MyException("ERROR, ComboBoxPROJECT_id Field is Empty!");
    bool known = false;
    for (int i = 0; i < proj->count(); ++i)
        if (trim(ss(proj->itemText(i))) == project) known = true;
    if (!known) throw MyException(std::string("ERROR, PROJECT_ID Not in Project Id Codes File:") + CRLF + project);
    x[1] = project;
    const char* paramNames[5] = {"PARAM_ALL", "PARAM_TOTF", "PARAM_RESF", "PARAM_XYZ", "PARAM_DHZ"};
    for (int i = 0; i < 5; ++i) {
        const std::string v = upper_ascii(text(X + 2 + i));
        if (!v.empty() && v != "ANALOG" && v != "DIGITAL" && v != "ANA+DIG")
            throw MyException(std::string("Bad ") + paramNames[i] +
                              ", must be \"ANALOG\" or \"DIGITAL\" or \"ANA+DIG\"");
        x[static_cast<std::size_t>(2 + i)] = v;
    }
    const char* yearNames[2] = {"START_YR", "END_YR"};
    for (int i = 0; i < 2; ++i) {
        std::int32_t year = 0;
        if (!parse_int(text(X + 7 + i), year))
            throw MyException(std::string("Bad or Missing ") + yearNames[i] + ", Enter YYYY");
        if (year < 1800 || year > current_year())
            throw MyException(std::string("Bad ") + yearNames[i] + ", Enter YYYY");
        x[static_cast<std::size_t>(7 + i)] = std::to_string(year);
    }
    x[9] = ss(edit(air_name(X + 9))->text());
    x[10] = ss(edit(air_name(X + 10))->text());
    if (RadioGroupPubNonPub->itemIndex() < 0) throw MyException("ERROR, Public/Non-Public radio button not checked!");
    x[11] = RadioGroupPubNonPub->itemIndex() == 0 ? "Y" : "N";
    x[12] = "N";
    return true;
}

}  // namespace marvik::quarion
