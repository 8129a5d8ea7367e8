// Bringing the selected surveys' data files, header files and quick plots
// into the saved search's folders: whole copies, records cut to the search
// area, records converted between MGD77T and MAG88T, or XYZ of one
// parameter; public marine surveys of outside users come from the web
// archive. Also the choices of the download options dialog, apart from its
// widgets.
#pragma once

#include "programs/quarion/quarion_state.h"

#include <string>
#include <vector>

namespace marvik::quarion {

// Fetches one address into a file; failures are silent (the file is then
// simply missing). The Qt layer implements it; tests use file:// addresses.
class UrlFetcher {
public:
    virtual ~UrlFetcher() = default;
    virtual void download_url_file(const std::string& url, const std::string& filename) = 0;
};

// Processes the selected surveys of one platform with the run settings
// dlSaveMode, dlFormat and dlParams. False when the run stopped (shown).
bool download_search_datafiles(QuarionState& st, TdataPlatType platform, UrlFetcher& fetcher);

// The Download command after the options are settled: marine first, then
// airborne; the status hint on success. False when a platform stopped.
bool download_selected(QuarionState& st, UrlFetcher& fetcher);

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
    int saveModeItem = -1;  // 0..2, -1 none chosen
    int formatItem = -1;    // 0..3, -1 none chosen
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

}  // namespace marvik::quarion
