// Bringing the selected surveys' data files, header files and quick plots
// into the saved search's folders: whole copies, records cut to the search
// area, records converted between MGD77T and MAG88T, or XYZ of one
// parameter; public marine surveys of outside users come from the web
// archive. Also the choices of the download options dialog, apart from its
// widgets.
#pragma once

#include "foundation/progress.h"
#include "programs/quarion/engine/quarion_state.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::quarion {

// Fetches one address into a file. The body goes to a file beside the
// target as it comes (a file of any size takes no more memory than a piece
// of it); the target takes that file only when the whole body came and
// `check`, given the path of the file the body is in, finds it is what the
// name claims (empty: it is; otherwise the reason): otherwise false with the
// reason, and no file of that name is written. The Qt network layer
// implements it; tests use file:// and local server addresses.
class UrlFetcher {
public:
    using BodyCheck = std::function<std::string(const std::string& bodyFile)>;
    virtual ~UrlFetcher() = default;
    virtual bool download_url_file(const std::string& url, const std::string& filename, const BodyCheck& check,
                                   std::string& why) = 0;
    // Told while a body comes: the target file, the bytes so far and the
    // whole (-1 when the server did not say), so a slow transfer shows that
    // it moves. False stops the transfer: the fetch fails and no file of
    // that name is written.
    std::function<bool(const std::string& filename, long long received, long long total)> progress;
};

// Processes the selected surveys of one platform with the run settings
// dlSaveMode, dlFormat and dlParams, counting in st.lastDownload each file
// it tries to bring and each that came; a file that did not come has its
// line in the diagnostics. False when the run stopped (shown).
bool download_search_datafiles(QuarionState& st, TdataPlatType platform, UrlFetcher& fetcher);

// The Download command after the options are settled: marine first, then
// airborne; the status names how many of how many files came. False when a
// platform stopped. `progress` (may be null) is told the part of the
// selected surveys done; a cancel there stops the run at once: the file
// being written or fetched is dropped and not counted, the files that came
// whole before stay, and the status says the download was cancelled.
bool download_selected(QuarionState& st, UrlFetcher& fetcher, Progress* progress = nullptr);

struct DownloadResult;

// The window's parts of the Download command: its Save Search As command
// (true when the search was saved) and the in-house options dialog (false
// on Cancel).
struct DownloadCommandHooks {
    std::function<bool()> saveSearchAs;
    std::function<bool(DownloadResult&)> chooseOptions;
    // Called once the choices are settled, before any file moves.
    std::function<void()> transferStarts;
    // The transfer's progress and cancel (may be null), as download_selected
    // takes it.
    Progress* progress = nullptr;
};

// The whole Download command. An unsaved search is saved first; when that
// save is cancelled or fails nothing is downloaded. False when nothing was
// downloaded or a platform stopped; st.statusHint tells the outcome.
bool download_command(QuarionState& st, UrlFetcher& fetcher, const DownloadCommandHooks& hooks);

// ------------------------------------------------------------ options dialog
enum DownloadFormatItem : int { dfiOwn, dfiMgd77t, dfiMag88t, dfiXyz, dfiCount };

struct DownloadChoice {
    std::string label;
    TdataType code = dtNONE;
    bool all = false;  // "All Parameters", "All Mag Parameters"
};

// The parameter list a format item offers for the search's platforms.
std::vector<DownloadChoice> download_parameter_list(DownloadFormatItem format, TdataPlatType platform);

struct DownloadOptions {
    int saveModeItem = -1;    // 0..2, -1 none chosen
    int formatItem = -1;      // 0..3, -1 none chosen
    std::vector<int> chosen;  // chosen rows of the parameter list, top to bottom
};

struct DownloadResult {
    std::uint8_t downloadSaveMode = 0;  // 2, 3, 4
    TdataFormat downloadFormat = dfNONE;
    std::vector<TdataType> downloadParams;
    int numDownloadParams = 0;  // -1 for all parameters
};

// The dialog's OK: the message that keeps it open (empty when accepted).
std::string download_options_ok(const DownloadOptions& o, TdataPlatType platform, DownloadResult& r);

// The format a format item downloads in.
TdataFormat download_format_of(int formatItem);
// The dialog's OK when its list box shows the list of `listFormat` (the
// format last clicked; -1: the chosen format's): the chosen rows are read
// against that list, and the download takes the chosen format.
std::string download_dialog_ok(const DownloadOptions& o, int listFormat, TdataPlatType platform, DownloadResult& r);
// The label over a format's parameter list, and whether the list takes
// one parameter only (XYZ) rather than several.
const char* download_list_label(DownloadFormatItem format);
bool download_list_takes_one(DownloadFormatItem format);

}  // namespace marvik::quarion
