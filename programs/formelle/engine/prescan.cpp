#include "programs/formelle/engine/prescan.h"

#include "foundation/fields.h"
#include "foundation/geometry.h"
#include "formats/mgd77t/header_file.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77/mgd77_header.h"
#include "formats/recognise.h"
#include "foundation/numtext.h"
#include "foundation/param_flags.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "programs/formelle/engine/formelle_tables.h"
#include "programs/formelle/engine/input_records.h"

#include <algorithm>
#include <filesystem>

namespace marvik::formelle {

namespace {

bool is_file(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The folder holding `folder` (which ends in a separator), with its own
// trailing separator; a root stays itself.
std::string parent_folder(const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    if (f.empty() || f == "/" || (f.size() == 2 && f[1] == ':')) return folder;
    return extract_dir(f);
}

std::string last_component(const std::string& folder)
{
    std::string f = folder;
    while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    return extract_name(f);
}

// The survey's line of a .h77t or .h88t header file, split into trimmed
// fields; false, fields untouched, when the file does not list it.
template <std::size_t N>
bool find_header_line(const std::string& path, const std::string& id, std::array<std::string, N>& fields)
{
    HeaderFile file;
    if (!file.open(path))
        throw MyException((file.read_failed() ? "Read error in header file " : "Cannot open header file ") + path);
    return file.find(id, fields, FieldText::Trimmed);
}

// One survey's 24 header cards (1968 characters) as MGD77T header fields,
// stored when they name the survey; a header that cannot be converted is
// reported and the scan goes on.
void take_h77_cards(const std::string& cards, TsurvInfo& survey)
{
    Th77tRay fields{};
    int status = 1;
    try {
        bool ok = mgd77_header_to_m77t(cards, fields, status, error_ok_cancel);
        if (!ok) {
            const int i = std::clamp(status, 1, mgd77HeaderFieldCount) - 1;
            throw MyException("MGD77 Header to MGD77T Header Err at " + std::string(Mgd77HeaderFieldNames[i]));
        }
    } catch (const MyException& e) {
        std::string msg = e.what();
        if (!starts_with_text(msg, "MGD77 Header to MGD77T Header Err at ")) {
            const int i = std::clamp(status, 1, mgd77HeaderFieldCount) - 1;
            msg = "MGD77 Header to MGD77T Header Err at " + std::string(Mgd77HeaderFieldNames[i]);
        }
        error_box(survey.InfoSurvid + ": MGD77 HEADER ERROR" + CRLF + msg, programCaption);
        return;
    }
    if (lower_ascii(trim(fields[0])) == lower_ascii(survey.InfoSurvid)) survey.InfoH77tRay = fields;
}

// The MGD77 header cards of `path` as MGD77T header fields, stored when they
// name the survey. Only the file's first header is converted. Cards read as
// the MGD77 codec reads them (CR LF or LF, short cards, blank lines before
// the header); a header that cannot be read or converted is reported and the
// scan goes on.
void read_h77_header(const std::string& path, TsurvInfo& survey)
{
    // No more than the first header is read. A card holding more than its 80
    // characters, or a file ending inside the header, is reported by its line.
    std::vector<std::string> headers;
    std::string why;
    if (!read_header_file(path, headers, why, 1)) {
        if (why == "Cannot open " + path) throw MyException("Cannot read header file " + path);
        error_box(survey.InfoSurvid + ": MGD77 HEADER ERROR" + CRLF + why, programCaption);
        return;
    }
    if (!headers.empty()) take_h77_cards(headers.front(), survey);
}

// A header record of the survey's MGD77T or MAG88T file split into trimmed
// fields (GMT pads some with NULs, which go with the blanks), stored when it
// names the survey.
template <std::size_t N>
bool take_header_record(const std::string& record, const std::string& id, std::array<std::string, N>& fields)
{
    std::array<std::string, N> read{};
    split_tab_line(record, read, FieldText::Trimmed);
    if (!same_text(read[0], id)) return false;
    fields = read;
    return true;
}

// `cards`: the header cards at the top of the survey's MGD77 file (empty
// when none), its header where no .h77 file lies beside it; `record`: the
// header record at the top of its MGD77T or MAG88T file (empty when none),
// its header where no .h77t or .h88t file lies beside it.
void look_up_text_header(FormelleState& s, TsurvInfo& survey, const std::string& cards, const std::string& record)
{
    const TdataFormat f = s.inputDataFormat;
    if (!s.keyHeaderPath.empty()) {
        if (f == dfM88T) {
            s.metadataSource = 2;
            find_header_line(s.keyHeaderPath, survey.InfoSurvid, survey.InfoH88tRay);
        } else {
            s.metadataSource = 1;
            find_header_line(s.keyHeaderPath, survey.InfoSurvid, survey.InfoH77tRay);
        }
        return;
    }
    const std::string base = s.dataFolder + survey.InfoSurvid;
    if (f == dfM88T && is_file(base + ".h88t")) {
        s.metadataSource = 4;
        find_header_line(base + ".h88t", survey.InfoSurvid, survey.InfoH88tRay);
    } else if (f == dfM77T && is_file(base + ".h77t")) {
        s.metadataSource = 3;
        find_header_line(base + ".h77t", survey.InfoSurvid, survey.InfoH77tRay);
    } else if (f == dfA77 && is_file(base + ".h77")) {
        s.metadataSource = 5;
        read_h77_header(base + ".h77", survey);
    } else if (f == dfA77 && !cards.empty()) {
        s.metadataSource = 5;
        take_h77_cards(cards, survey);
    } else if (f == dfM88T && !record.empty()) {
        if (take_header_record(record, survey.InfoSurvid, survey.InfoH88tRay)) s.metadataSource = 4;
    } else if (f == dfM77T && !record.empty()) {
        if (take_header_record(record, survey.InfoSurvid, survey.InfoH77tRay)) s.metadataSource = 3;
    }
}

constexpr const char* baseFlags = "1001100000000000000000";

// Reports the scan's progress every few thousand records.
class ScanProgress {
public:
    ScanProgress(Progress& p, std::size_t files) : p_(p), files_(files) {}
    void at(std::size_t file, std::uint64_t pos, std::uint64_t size)
    {
        if (++n_ % 4096) return;
        p_.step((static_cast<double>(file) + part_of(pos, size)) / static_cast<double>(files_));
    }

private:
    Progress& p_;
    std::size_t files_;
    std::uint64_t n_ = 0;
};

void prescan_points(FormelleState& s, ScanProgress& progress)
{
    s.surveyFileMode = 3;
    s.surveys.clear();
    for (const std::string& file : s.inputFiles) {
        TsurvInfo survey;
        survey.InfoSurvid = upper_ascii(extract_name(strip_extension(file)));
        survey.InfoFormat = s.inputDataFormat;
        s.surveys.push_back(survey);
    }
    if (!s.keyHeaderPath.empty()) {
        bool all = true;
        for (TsurvInfo& survey : s.surveys)
            all = find_header_line(s.keyHeaderPath, survey.InfoSurvid, survey.InfoH77tRay) && all;
        if (all) s.metadataSource = 1;
    }
    s.paramFlags = param_flags_from_text(baseFlags);
    if (s.inputDataFormat == dfB93) s.paramFlags[pfCORR_DEPTH] = '1';
    BoxGrower grower;
    for (std::size_t i = 0; i < s.inputFiles.size(); ++i) {
        PointReader in(s.inputFiles[i], s.inputDataFormat);
        PointRecord r;
        std::int32_t n = 0;
        while (in.next(r)) {
            grower.grow_box_by_point(r.latMicro, r.lonMicro, s.dataExtent, lsSURVEYS, ++n);
            progress.at(i, in.position(), in.size());
        }
    }
}

void prescan_text(FormelleState& s, ScanProgress& progress)
{
    s.surveyFileMode = 3;
    s.surveys.clear();
    s.paramFlags = param_flags_from_text(baseFlags);
    if (s.inputDataFormat == dfA93) s.paramFlags[pfCORR_DEPTH] = '1';
    BoxGrower grower;
    const std::string key = lower_ascii(s.searchKey);
    for (std::size_t i = 0; i < s.inputFiles.size(); ++i) {
        TextScanner in(s.inputFiles[i], s.inputDataFormat);
        ScanRecord r;
        std::string previous;
        bool first = true;
        std::int32_t n = 0;
        std::size_t surveysInFile = 0;
        while (in.next(r, s.paramFlags)) {
            if (first || r.id != previous) {
                first = false;
                TsurvInfo survey;
                survey.InfoSurvid = r.id;
                survey.InfoFormat = s.inputDataFormat;
                look_up_text_header(s, survey, in.attached_cards(), in.attached_header_record());
                s.surveys.push_back(std::move(survey));
                previous = r.id;
                n = 0;
                ++surveysInFile;
            }
            grower.grow_box_by_point(r.latMicro, r.lonMicro, s.dataExtent, lsSURVEYS, ++n);
            progress.at(i, in.position(), in.size());
        }
        const std::string base = lower_ascii(extract_name(strip_extension(s.inputFiles[i])));
        if (surveysInFile > 1 || (surveysInFile == 1 && base == key)) s.surveyFileMode = 1;
    }
}

}  // namespace

void find_search_key(FormelleState& s, const std::string& firstFile, std::string& keyParent)
{
    s.dataFolder = extract_dir(firstFile);
    if (s.dataFolder.empty()) s.dataFolder = with_trailing_delim(std::filesystem::current_path().string());
    s.searchKey = last_component(s.dataFolder);
    keyParent = parent_folder(s.dataFolder);
    if (same_text(s.searchKey, "mag88t") && same_text(last_component(keyParent), "data")) {
        const std::string grand = parent_folder(keyParent);
        const std::string name = grand == keyParent ? std::string() : last_component(grand);
        if (!name.empty() && name.find(':') == std::string::npos) {
            s.searchKey = name;
            keyParent = parent_folder(grand);
        }
    }
}

void prescan(FormelleState& s, Progress& progress)
{
    ScanProgress p(progress, std::max<std::size_t>(s.inputFiles.size(), 1));
    s.dataExtent = Tlimits{};
    s.dataExtent.style = lsNONE;
    const TdataFormat f = s.inputDataFormat;
    if (f == dfB93 || f == dfXYA || f == dfXYD || f == dfXYS) prescan_points(s, p);
    else
        prescan_text(s, p);
    progress.step(1.0);
}

bool open_data_files(FormelleState& s, FormelleUi& ui, const std::vector<std::string>& files)
{
    s.keyHeaderPath.clear();
    s.surveys.clear();
    if (files.empty()) {
        error_box("Stop! No Data Files Opened", programCaption);
        return false;
    }
    TdataFormat format = formats::recognise(files.front(), formats::formelleInputFile);
    if (format == dfNONE)
        throw MyException(extract_name(files.front()) +
                          " is not a MARVIK Data File (Please use extension .m77t, .m88t, .a77, .a93, .b93 or .xyz)");
    if (format == dfXYZ && !ui.choose_xyz_format(format)) return false;
    s.inputFiles = files;
    s.inputDataFormat = format;
    fill_meta_list(s);

    std::string keyParent;
    find_search_key(s, files.front(), keyParent);
    if (lower_ascii(with_trailing_delim(keyParent)) != lower_ascii(with_trailing_delim(s.workFolder))) {
        s.workFolder = keyParent;
        auto& st = suite_settings();
        if (st.suiteIni) {
            st.suiteIni->write_string("Path", "WORK", s.workFolder);
            ini_flush();
        }
    }
    const std::string keyHeader = s.dataFolder + s.searchKey + (format == dfM88T ? ".h88t" : ".h77t");
    if (is_file(keyHeader)) s.keyHeaderPath = keyHeader;

    s.surveyFileMode = 0;
    s.metadataSource = 0;
    prescan(s, ui.start_progress());
    s.metaBoxEnabled = s.metadataSource != 0;
    return true;
}

}  // namespace marvik::formelle
