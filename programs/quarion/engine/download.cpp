#include "programs/quarion/engine/download.h"

#include "foundation/file_swap.h"
#include "foundation/geometry.h"
#include "formats/mgd77t/m77t_file.h"
#include "formats/mgd77t/m77t_params.h"
#include "formats/mgd77t/m77t_values.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "formats/mgd77t/record_conversions.h"
#include "formats/recognise.h"
#include "formats/xyz/xyz.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/temp_output.h"
#include "foundation/textio.h"
#include "programs/quarion/engine/check_data.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/search_tools.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace marvik::quarion {

namespace {

bool exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void make_folder(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return;
    if (!std::filesystem::create_directory(path, ec)) throw MyException("Unable to Create folder: " + path);
}

// A byte-for-byte copy through a temporary file, a block at a time; with
// `replace` false an existing target stays.
void copy_file(const std::string& from, const std::string& to, bool replace)
{
    TempOutput out;
    std::string why;
    if (!copy_to_temp(from, to, out, why)) throw MyException(why);
    if (!out.commit(replace, why) && replace) throw MyException(why);
}

// An output file written under a temporary name and put in place when
// complete.
struct Output {
    TempOutput file;
    std::string path;
    void open(const std::string& path)
    {
        std::string why;
        if (!file.create(path, why)) throw MyException(why);
    }
    void close()
    {
        std::string why;
        file.finish();
        if (!file.commit(true, why)) throw MyException(why);
    }
};

}  // namespace

namespace {

// How far a download run came over the platforms it processes: the
// surveys handled, and the part of the one under way.
struct DownloadRun {
    Progress* progress = nullptr;
    int surveys = 0;  // the selected surveys of the platforms processed
    int done = 0;
    // Raises JobCancelled when the user cancelled.
    void step(double part) const
    {
        if (surveys > 0) step_or_cancel(progress, std::min(1.0, (done + std::clamp(part, 0.0, 1.0)) / surveys));
    }
};

// Lines of a data file between two steps of the progress.
constexpr int linesPerStep = 4096;

enum class OutKind { Xyz, M77t, M88t };

// What one platform's download writes, settled from the run's format and
// saving mode: the output format and folder, whether records change format,
// whether all surveys go into one file, whether records are cut to the
// search area, and whether the data file is read record by record rather
// than copied whole.
struct DownloadPlan {
    OutKind kind = OutKind::M77t;
    bool convert = false;
    std::string ext, folder;
    bool oneFile = false, areaCut = false, recordByRecord = false;
    std::string title;  // the standard title line a written file starts with
};

DownloadPlan plan_download(const QuarionState& st, bool marine)
{
    DownloadPlan d;
    switch (st.dlFormat) {
    case dfXYA: d.kind = OutKind::Xyz, d.ext = ".xyz", d.folder = st.xyzFolder; break;
    case dfM77T: d.kind = OutKind::M77t, d.ext = ".m77t", d.folder = st.mgd77tFolder, d.convert = !marine; break;
    case dfM88T: d.kind = OutKind::M88t, d.ext = ".m88t", d.folder = st.mag88tFolder, d.convert = marine; break;
    default:
        d.kind = marine ? OutKind::M77t : OutKind::M88t;
        d.ext = marine ? ".m77t" : ".m88t";
        d.folder = marine ? st.mgd77tFolder : st.mag88tFolder;
        break;
    }
    // Every choice of the options dialog writes into a folder of the
    // search, which Save Search As made only for the platforms it had
    // surveys of: a marine search in MAG88T format writes into MAG88T_<key>.
    make_folder(d.folder);
    d.oneFile = st.dlSaveMode == 1 || st.dlSaveMode == 2;
    d.areaCut = st.dlSaveMode == 2 || st.dlSaveMode == 4;
    d.recordByRecord = d.kind == OutKind::Xyz || d.convert || st.dlSaveMode != 3;
    d.title = d.kind == OutKind::M77t   ? m77t_title_line() + CRLF
              : d.kind == OutKind::M88t ? m88t_title_line() + CRLF
                                        : std::string();
    return d;
}

// One platform's download, survey by survey, in named steps. The survey
// being worked on is kept for the failure message.
class PlatformDownload {
public:
    PlatformDownload(QuarionState& st, TdataPlatType platform, UrlFetcher& fetcher, DownloadRun& run)
        : st_(st), platform_(platform), marine_(platform == dptMARINE), fetcher_(fetcher), run_(run)
    {}

    bool run()
    {
        end_target_survey(st_);
        end_search_tool(st_);
        try {
            return download_all();
        } catch (const JobCancelled&) {
            // The file under way is dropped with its temporary name; the
            // files that came whole before stay.
            st_.lastDownload.cancelled = true;
            return false;
        } catch (const std::exception& e) {
            beep();
            error_box("download_search_datafiles ERROR Survey:" + id_ + message_of(e));
            return false;
        }
    }

private:
    bool download_all()
    {
        plan_ = plan_download(st_, marine_);
        if (plan_.oneFile) open_single_file();
        polygon_ = search_polygon_in_area_numbering(st_.crit);
        xyzParam_ = st_.dlParams.empty() ? dtNONE : st_.dlParams.front();
        fields_.assign(marine_ ? mgd77tColumnCount : mag88tColumnCount, std::string());
        for (const TtrkSurvData& s : st_.surveys(platform_)) {
            if (!s.selected()) continue;
            id_ = s.invSurvid;
            const std::string lid = lower_ascii(id_);
            if (marine_ && st_.userRole != "zqm") {
                if (s.publishme == 'N') {
                    error_box("Sorry, No Non-Public Access for Non-ZELK Users!");
                    return false;
                }
                if (s.publishme == 'Y') {
                    fetch_from_web(s, lid);
                    ++run_.done;
                    run_.step(0.0);
                    continue;
                }
            }
            copy_from_master(s, lid);
            ++run_.done;
            run_.step(0.0);
        }
        if (single_) {
            single_->close();
            st_.lastDownload.written.push_back(single_->path);
        }
        return true;
    }

    void came(const std::string& path)
    {
        ++st_.lastDownload.files, ++st_.lastDownload.came;
        if (!path.empty()) st_.lastDownload.written.push_back(path);
    }

    void failed(const std::string& line, const std::string& path)
    {
        ++st_.lastDownload.files;
        st_.lastDownload.failedNames.push_back(extract_name(path));
        st_.diagnostics.push_back(line);
    }

    // The one file of every survey, its name from the search key.
    void open_single_file()
    {
        std::string name;
        if (st_.dlFormat == dfM7788T) name = (marine_ ? "MGD77T_" : "MAG88T_") + st_.searchKey + plan_.ext;
        else
            name = (marine_ ? "MARINE_" : "AEROMAG_") + st_.searchKey + plan_.ext;
        single_ = std::make_unique<Output>();
        single_->path = plan_.folder + name;
        single_->open(single_->path);
        single_->file.write(plan_.title);
    }

    // A public marine survey of an outside user: its data file, header and
    // quick plot from the web archive.
    void fetch_from_web(const TtrkSurvData& s, const std::string& lid)
    {
        const std::string base = st_.trackWebBase + s.platprojDir + lid + "/";
        const std::pair<std::string, std::string> files[] = {
            {base + "mgd77/" + lid + ".m77t", st_.mgd77tFolder + lid + plan_.ext},
            {base + "mgd77/" + lid + ".h77t", st_.mgd77tFolder + lid + ".h77t"},
            {base + lid + "_plot.pdf", st_.mgd77tFolder + lid + "_plot.pdf"}};
        make_folder(st_.mgd77tFolder);
        // The window's own view of a transfer, and the run's progress and
        // cancel over the survey's three files.
        const auto shown = fetcher_.progress;
        struct Restore {
            UrlFetcher& f;
            decltype(UrlFetcher::progress) p;
            ~Restore() { f.progress = p; }
        } restore{fetcher_, shown};
        bool stopped = false;
        int index = 0;
        fetcher_.progress = [&](const std::string& file, long long received, long long total) {
            if (shown && !shown(file, received, total)) stopped = true;
            try {
                if (!stopped) run_.step((index + (total > 0 ? part_of(received, total) : 0.0)) / 3.0);
            } catch (const JobCancelled&) {
                stopped = true;
            }
            return !stopped;
        };
        for (const auto& [url, target] : files) {
            // Only the survey's own whole file is kept: an error page or a
            // body cut short is a failed download.
            const formats::ExpectedContent expected = expected_content(s, target == files[0].second);
            const std::string& name = target;
            const auto check = [&name, &expected](const std::string& bodyFile) {
                return formats::content_refusal(name, bodyFile, expected);
            };
            std::string why;
            if (fetcher_.download_url_file(url, target, check, why)) came(target);
            else if (stopped)
                throw JobCancelled{};  // cut by the user: neither come nor failed
            else
                failed("DOWNLOAD FAILED:" + url + "  " + why, target);
            ++index;
            run_.step(index / 3.0);
        }
    }

    // What the inventory says a survey's data file (or its other files)
    // holds.
    static formats::ExpectedContent expected_content(const TtrkSurvData& s, bool data)
    {
        return {s.invSurvid, data ? s.recordCount : 0};
    }

    // A master file that is not what its name claims (a web page, emptied,
    // cut short, records missing or damaged) fails as a damaged download
    // does, with its reason, and is not copied; true when it passes.
    bool whole_master_file(const std::string& path, const formats::ExpectedContent& expected)
    {
        const std::string why = formats::content_refusal(path, path, expected);
        if (why.empty()) return true;
        failed("COPY FAILED:" + path + "  " + why, path);
        return false;
    }

    // A survey from the master data: its header and quick plot beside the
    // data, and the data copied whole or record by record. A damaged data
    // file passes the survey over as a missing one does, so no saving mode
    // reads a record of it.
    void copy_from_master(const TtrkSurvData& s, const std::string& lid)
    {
        const SurveyPaths p = survey_paths(st_, s);
        if (!exists(p.data)) {
            failed("NO FIND DATA FILE:" + p.data, p.data);
            return;
        }
        if (!whole_master_file(p.data, expected_content(s, true))) return;
        // A search folder reaching into the archive (by a linked folder,
        // another spelling) would replace the archive's file with the cut.
        const std::string target = plan_.oneFile ? single_->path : plan_.folder + lid + plan_.ext;
        if (output_is_one_of(target, {p.data, p.header, p.quickPlot}))
            throw MyException("STOP! Output file is one of the input files: " + target);
        copy_header_and_plot(p, s, lid);
        if (!plan_.recordByRecord) {
            copy_file(p.data, plan_.folder + lid + plan_.ext, true);
            came(plan_.folder + lid + plan_.ext);
            return;
        }
        write_records(p, lid);
    }

    // The header is copied once (a copy already there stays); the quick
    // plot is replaced.
    void copy_header_and_plot(const SurveyPaths& p, const TtrkSurvData& s, const std::string& lid)
    {
        const std::string& ownFolder = marine_ ? st_.mgd77tFolder : st_.mag88tFolder;
        make_folder(ownFolder);
        const std::string headerCopy = ownFolder + lid + (marine_ ? ".h77t" : ".h88t");
        if (!exists(p.header)) {
            failed("NO HEADER FILE:" + p.header, p.header);
        } else if (!exists(headerCopy) && whole_master_file(p.header, expected_content(s, false))) {
            copy_file(p.header, headerCopy, false);
            came(headerCopy);
        }
        const std::string plotCopy = ownFolder + lid + "_plot.pdf";
        if (!exists(p.quickPlot)) {
            failed("NO FIND PLOT:" + p.quickPlot, p.quickPlot);
        } else if (whole_master_file(p.quickPlot, expected_content(s, false))) {
            copy_file(p.quickPlot, plotCopy, true);
            came(plotCopy);
        }
    }

    // Title lines and a header at the top are replaced by the standard
    // title line; a file without one starts with its first record.
    void write_records(const SurveyPaths& p, const std::string& lid)
    {
        mgd77t::Reader in;
        if (!in.open(p.data, marine_ ? mgd77t::Form::Mgd77t : mgd77t::Form::Mag88t))
            throw MyException("Cannot open file \"" + p.data + "\"");
        std::unique_ptr<Output> own;
        Output* out = single_.get();
        if (!plan_.oneFile) {
            own = std::make_unique<Output>();
            own->open(plan_.folder + lid + plan_.ext);
            own->file.write(plan_.title);
            out = own.get();
        }
        std::string outLine;
        for (int lines = 1; in.next(); ++lines) {
            if (lines % linesPerStep == 0) run_.step(part_of(in.position(), in.size()));
            in.split(fields_);
            if (!output_line(in.line(), outLine)) continue;
            out->file.write(outLine);
        }
        // A copy keeps such lines as they stand; another format takes the
        // columns only, and the report says how many lines held more.
        if ((plan_.convert || plan_.kind == OutKind::Xyz) && in.lines_beyond_last_field() > 0)
            st_.diagnostics.push_back(id_ + ": " + std::to_string(in.lines_beyond_last_field()) +
                                      " lines with text beyond the last field (not converted): " + p.data);
        if (own) {
            own->close();
            came(plan_.folder + lid + plan_.ext);
        } else {
            came({});  // its records are in the one file
        }
    }

    // The text a record (its line split into fields_) adds to the output,
    // with its line end; false for a record outside the area or without the
    // XYZ parameter's value.
    bool output_line(const std::string& line, std::string& outLine) const
    {
        const std::string& latText = fields_[marine_ ? int(m77tLAT) : int(m88tLAT)];
        const std::string& lonText = fields_[marine_ ? int(m77tLON) : int(m88tLON)];
        const std::int32_t lat = mgd77t::micro_degrees(latText, "LAT");
        const std::int32_t lon = mgd77t::micro_degrees(lonText, "LON");
        if (plan_.areaCut && !inside_area(lat, lon)) return false;
        outLine.clear();
        if (plan_.kind == OutKind::Xyz) {
            // The fields' own texts, as the data file holds them; an
            // airborne total field is the corrected one where a record has
            // it.
            const std::string_view v = marine_ ? mgd77t::m77t_param_text(xyzParam_, fields_)
                                               : mgd77t::m88t_param_text(xyzParam_, fields_,
                                                                         mgd77t::Mag88tTotal::CorrectedElseObserved);
            if (v.empty()) return false;
            xyz::append_line(outLine, lonText, latText, v, xyz::Delimiter::Blank);
            return true;
        }
        if (plan_.convert && marine_) {
            Tm77tRay in77;
            Tm88tRay out88;
            for (std::size_t i = 0; i < in77.size(); ++i) in77[i] = fields_[i];
            m77t_rec_to_m88t_rec(in77, out88, true);
            for (std::string& s : out88) s = trim(s);
            outLine = join_m88t_line(out88);
        } else if (plan_.convert) {
            Tm88tRay in88;
            Tm77tRay out77;
            for (std::size_t i = 0; i < in88.size(); ++i) in88[i] = fields_[i];
            m88t_rec_to_m77t_rec(in88, out77, true);
            for (std::string& s : out77) s = trim(s);
            outLine = join_m77t_line(out77);
        } else {
            outLine = marine_ ? pad_m77t_line(line) : pad_m88t_line(line);
        }
        outLine += CRLF;
        return true;
    }

    bool inside_area(std::int32_t lat, std::int32_t lon) const
    {
        const Tlimits& a = st_.crit.searchArea;
        if (a.style == lsZOOMED) return point_in_box_any_turn(lat, lon, a);
        if (a.style == lsPOLYGON) return point_in_polygon(lat, lon, polygon_, a.zero360);
        return true;
    }

    QuarionState& st_;
    const TdataPlatType platform_;
    const bool marine_;
    UrlFetcher& fetcher_;
    DownloadRun& run_;
    DownloadPlan plan_;
    std::unique_ptr<Output> single_;
    std::vector<TlatlonPoint> polygon_;
    TdataType xyzParam_ = dtNONE;
    std::vector<std::string> fields_;
    std::string id_;
};

}  // namespace

bool download_search_datafiles(QuarionState& st, TdataPlatType platform, UrlFetcher& fetcher)
{
    DownloadRun run;
    return PlatformDownload(st, platform, fetcher, run).run();
}

bool download_selected(QuarionState& st, UrlFetcher& fetcher, Progress* progress)
{
    st.lastDownload = DownloadTally{};
    const TdataPlatType p = st.crit.critPlatform;
    const bool marine = (p == dptMARINE || p == dptMARINEAIRBORNE) && st.numMarineSelected > 0;
    const bool airborne = (p == dptAIRBORNE || p == dptMARINEAIRBORNE) && st.numAirborneSelected > 0;
    DownloadRun run{progress, (marine ? st.numMarineSelected : 0) + (airborne ? st.numAirborneSelected : 0)};
    const DownloadTally& t = st.lastDownload;
    const auto stopped = [&st, &t] {
        if (t.cancelled)
            st.statusHint = "Download Canceled: " + std::to_string(t.came) + " of " + std::to_string(t.files) +
                            " files came before the cancel. Search Saved:" + st.searchFolder;
        return false;
    };
    if (marine && !PlatformDownload(st, dptMARINE, fetcher, run).run()) return stopped();
    if (airborne && !PlatformDownload(st, dptAIRBORNE, fetcher, run).run()) return stopped();
    // The status says how much came and names the files that did not: each
    // has its line in the diagnostics.
    const std::string counts = std::to_string(t.came) + " of " + std::to_string(t.files) + " files";
    std::string names;
    const std::size_t shown = std::min<std::size_t>(t.failedNames.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) names += (i ? ", " : "") + t.failedNames[i];
    if (t.failedNames.size() > shown) names += " and " + std::to_string(t.failedNames.size() - shown) + " more";
    if (t.came == 0)
        st.statusHint = "NO Data files Downloaded: " + counts + " came" +
                        (names.empty() ? std::string() : ", failed: " + names) +
                        " (see Diagnostics). Search Saved:" + st.searchFolder;
    else if (t.came < t.files)
        st.statusHint = "Data files Downloaded: " + counts + ", " + std::to_string(t.files - t.came) +
                        " failed: " + names + " (see Diagnostics). Search and Download Saved:" + st.searchFolder;
    else
        st.statusHint = "Data files Downloaded: " + counts + ". Search and Download Saved:" + st.searchFolder;
    return true;
}

bool download_command(QuarionState& st, UrlFetcher& fetcher, const DownloadCommandHooks& hooks)
{
    st.lastDownload = DownloadTally{};
    // Without its own saved search a download would land in an earlier
    // search's folders or in the working folder.
    if (st.searchKey.empty() && !(hooks.saveSearchAs && hooks.saveSearchAs() && !st.searchKey.empty())) {
        st.statusHint = "Search not Saved: No Data files Downloaded.";
        return false;
    }
    if (st.userRole == inHouseRole) {
        DownloadResult r;
        if (!hooks.chooseOptions || !hooks.chooseOptions(r)) return false;
        st.dlSaveMode = r.downloadSaveMode;
        if (!st.crit.areaActive && st.dlSaveMode == 4) st.dlSaveMode = 3;
        if (!st.crit.areaActive && st.dlSaveMode == 2) st.dlSaveMode = 1;
        st.dlFormat = r.downloadFormat;
        if (st.dlFormat == dfXYA) {
            st.xyzFolder = st.searchFolder + "XYZ_" + st.searchKey + "/";
            make_folder(st.xyzFolder);
        }
        st.numDlParams = r.numDownloadParams;
        st.dlParams = r.downloadParams;
    } else {
        st.dlSaveMode = 3;
        st.dlFormat = dfM7788T;
        st.numDlParams = -1;
        st.dlParams.clear();
    }
    if (hooks.transferStarts) hooks.transferStarts();
    return download_selected(st, fetcher, hooks.progress);
}

std::vector<DownloadChoice> download_parameter_list(DownloadFormatItem format, TdataPlatType platform)
{
    const DownloadChoice all{"All Parameters", dtNONE, true}, allMag{"All Mag Parameters", dtNONE, true};
    const DownloadChoice bathy{"Bathymetry", dtBATHY}, mag{"Magnetics", dtMAG}, grav{"Gravity", dtGRAV};
    const DownloadChoice totals{"Mag Total Field(s)", dtTOTMAG}, total{"Mag Total Field", dtTOTMAG};
    const DownloadChoice res{"Mag Residual Field", dtRESMAG}, ids{"Line-Id/Point-Id", dtLINEID_PTID};
    const std::vector<DownloadChoice> g4{{"MGD77T Bath 2-way Travel Time", dtTTIME},
                                         {"MGD77T Corrected Depth", dtTOPO},
                                         {"MGD77T Grav Observed", dtOBSGRAV},
                                         {"MGD77T Grav Free Air", dtFREEAIR}};
    const std::vector<DownloadChoice> dM{{"MAG88T D: Field Declination", dtMAGDECLIN},
                                         {"MAG88T H: Horizontal Intensity", dtMAGHORIZ},
                                         {"MAG88T X: North Vector Component", dtMAGXNRTH},
                                         {"MAG88T Y: East Vector Component", dtMAGYEAST},
                                         {"MAG88T Z: Vertical Component", dtMAGZVERT},
                                         {"MAG88T I: Field Inclination", dtMAGINCLIN}};
    auto cat = [](std::vector<DownloadChoice> a, const std::vector<DownloadChoice>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const bool both = platform == dptMARINEAIRBORNE, air = platform == dptAIRBORNE;
    const auto marineList = cat(cat({all, bathy, mag, grav, totals, res}, g4), {ids});
    const auto mag88List = cat(cat({allMag, totals, res}, dM), {ids});
    switch (format) {
    case dfiOwn:
        if (both) return cat(cat(cat({all, bathy, mag, grav, totals, res}, g4), dM), {ids});
        return air ? mag88List : marineList;
    case dfiMgd77t: return air ? std::vector<DownloadChoice>{allMag, mag, totals, res, ids} : marineList;
    case dfiMag88t: return air || both ? mag88List : std::vector<DownloadChoice>{allMag, totals, res, ids};
    case dfiXyz:
        if (both) return cat(cat({total, res}, g4), dM);
        return air ? cat({total, res}, dM) : cat({total, res}, g4);
    default: return {};
    }
}

std::string download_options_ok(const DownloadOptions& o, TdataPlatType platform, DownloadResult& r)
{
    if (o.saveModeItem < 0 || o.saveModeItem > 2) return "Please Choose File Saving Mode";
    if (o.formatItem < 0 || o.formatItem >= dfiCount) return "Please Choose Data Format";
    // XYZ output takes its values from the chosen parameter; without one
    // there is nothing to write.
    if (o.formatItem == dfiXyz && o.chosen.empty()) return "Please Choose Parameter for XYZ";
    r = DownloadResult{};
    r.downloadSaveMode = static_cast<std::uint8_t>(o.saveModeItem + 2);
    r.downloadFormat = download_format_of(o.formatItem);
    const auto list = download_parameter_list(static_cast<DownloadFormatItem>(o.formatItem), platform);
    for (int row : o.chosen) {
        if (row < 0 || row >= static_cast<int>(list.size())) continue;
        const DownloadChoice& c = list[static_cast<std::size_t>(row)];
        if (c.all) {
            r.numDownloadParams = -1;
            break;
        }
        r.downloadParams.push_back(c.code);
    }
    if (r.numDownloadParams != -1) r.numDownloadParams = static_cast<int>(r.downloadParams.size());
    return {};
}

TdataFormat download_format_of(int formatItem)
{
    static constexpr TdataFormat formats[] = {dfM7788T, dfM77T, dfM88T, dfXYA};
    return formats[formatItem];
}

std::string download_dialog_ok(const DownloadOptions& o, int listFormat, TdataPlatType platform, DownloadResult& r)
{
    DownloadOptions forList = o;
    forList.formatItem = listFormat >= 0 ? listFormat : o.formatItem;
    DownloadResult got;
    std::string msg = download_options_ok(o.saveModeItem < 0 || o.formatItem < 0 ? o : forList, platform, got);
    if (!msg.empty()) return msg;
    got.downloadFormat = download_format_of(o.formatItem);
    r = got;
    return {};
}

const char* download_list_label(DownloadFormatItem format)
{
    return format == dfiXyz ? "Choose Parameter for XYZ:" : "Download only recs with Parameters:";
}

bool download_list_takes_one(DownloadFormatItem format) { return format == dfiXyz; }

}  // namespace marvik::quarion
