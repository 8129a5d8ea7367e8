/*
 * Works out where a survey's files lie in the master data, reports which selected surveys lack
 * their data file or PDF plot, and writes PostScript track plots for the latter. The command runs
 * in two passes over the survey tables: the first fills the diagnostics and notes table indexes
 * per platform, the second, once the user agrees, turns those indexes back into surveys and paths.
 * The tables must therefore keep their order and size between the passes.
 */
#include "programs/quarion/engine/check_data.h"

#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"

#include <filesystem>

namespace marvik::quarion {

namespace {

// The error_code overload reports trouble by its result instead of throwing, so a path that cannot
// be examined counts as absent, and so does a directory.
bool file_exists_fs(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

SurveyPaths survey_paths(const QuarionState& st, const TtrkSurvData& s)
{
    SurveyPaths p;
    const bool airborne = s.survPlatType == dptAIRBORNE;
    if (s.publishme == 'Y') p.root = airborne ? st.airbornePublicRoot : st.marinePublicRoot;
    else
        p.root = airborne ? st.airborneNonpublicRoot : st.marineNonpublicRoot;
    const std::string lid = lower_ascii(s.invSurvid);
    // No separator is added after the root or platprojDir, so both must bring their own slash.
    // With root "R/", directory "p/" and id "AB12" a marine data path becomes
    // "R/p/ab12/mgd77/ab12.m77t".
    const std::string base = p.root + s.platprojDir + lid + "/";
    const std::string dataDir = airborne ? base + "data/mag88t/" : base + "mgd77/";
    p.data = dataDir + lid + (airborne ? ".m88t" : ".m77t");
    p.header = dataDir + lid + (airborne ? ".h88t" : ".h77t");
    p.quickPlot = base + lid + "_plot.pdf";
    p.trackPlot = base + lid + "_plot.ps";
    return p;
}

void write_track_plot(const std::string& path, const TtrkSurvData& s, const CoastPicker& coast)
{
    // The plot text is finished before the target file is touched, so an exception while drawing
    // leaves an older plot as it was.
    SurveyPlotWriter w(coast);
    w.write_survey_plot_header(s.survPlatType, s);
    w.write_tracks(s);
    w.write_trailer();
    std::string why;
    if (!write_file_replacing(path, w.text(), &why)) throw MyException(why);
}

int check_data_files(QuarionState& st, const CheckDataHooks& hooks)
{
    auto exists = hooks.fileExists ? hooks.fileExists : file_exists_fs;
    std::vector<std::string>& D = st.diagnostics;
    D.clear();
    D.push_back(std::string(19, ' ') + "Check Data Files (current Search)");
    D.push_back(std::string(19, ' ') + std::string(33, '-'));
    int missingData = 0;
    // Slot 0 is marine and slot 1 airborne, in step with plats; the second pass relies on that
    // pairing.
    std::vector<std::size_t> missingPlots[2];
    const TdataPlatType plats[2] = {dptMARINE, dptAIRBORNE};
    for (int k = 0; k < 2; ++k) {
        const TdataPlatType plat = plats[k];
        if (st.crit.critPlatform != plat && st.crit.critPlatform != dptMARINEAIRBORNE) continue;
        const TtrkSurvDataRay& surveys = st.surveys(plat);
        for (std::size_t i = 0; i < surveys.size(); ++i) {
            if (!surveys[i].selected()) continue;
            const SurveyPaths p = survey_paths(st, surveys[i]);
            // The plot is looked for only when the data file exists, so a survey gives at most one
            // line and one without data is not offered for plotting.
            if (!exists(p.data)) {
                D.push_back("NO FIND Data:" + p.data);
                ++missingData;
            } else if (!exists(p.quickPlot)) {
                D.push_back("NO FIND Plot:" + p.quickPlot);
                missingPlots[k].push_back(i);
            }
        }
    }
    const std::size_t plots = missingPlots[0].size() + missingPlots[1].size();
    D.push_back(std::string(19, ' ') + std::string(27, '-'));
    D.push_back(std::to_string(missingData) + " (current Search) Data Files Not Found");
    D.push_back(std::to_string(plots) + " (current Search) PDF Plot Files Not Found");
    D.push_back(std::string(19, ' ') + std::string(27, '-'));
    // Missing data files alone end the command here: they are reported, but there is nothing to
    // create for them.
    if (plots == 0) return 0;
    if (prompts().message(MsgKind::Information, "Confirm",
                          std::string("MISSING PDF Survey Plots!") + CRLF + "Create these survey plots now?",
                          MsgButtons::YesNo) != MsgAnswer::Yes)
        return 0;
    int written = 0;
    for (int k = 0; k < 2; ++k) {
        const bool marine = plats[k] == dptMARINE;
        int made = 0;
        for (std::size_t i : missingPlots[k]) {
            const TtrkSurvData& s = st.surveys(plats[k])[i];
            const std::string ps = survey_paths(st, s).trackPlot;
            try {
                write_track_plot(ps, s, hooks.coast);
            } catch (const std::exception& e) {
                // The file was not written: the line must not claim it was.
                D.push_back((marine ? "Marine" : "Airborne") + std::string(" PDF Plot File NOT Created: ") +
                            s.invSurvid);
                // The first failure ends both loops. Plots already written stay on disk and are
                // counted in the result, while the summary line of the current platform is left
                // out.
                error_box(message_of(e));
                return written;
            }
            D.push_back((marine ? "Marine" : "Airborne") + std::string(" PDF Plot File Created: ") + s.invSurvid);
            if (hooks.openDocument) hooks.openDocument(ps);
            ++made;
            ++written;
        }
        if (made > 0)
            D.push_back("   " + std::to_string(made) +
                        (marine ? " Marine PDF Plot Files Created!" : " Airborne PDF Plot Files Created!"));
    }
    return written;
}

bool pick_default_coast(const CoastLayers& layers, const Tlimits& box, int width, int height, std::string& file,
                        int& divisor)
{
    // The choice is made on a copy, so the box and window size of one plot do not leak into the
    // map's own layers. On failure file and divisor keep the caller's values.
    SuiteCoastChoice c = layers.suite;
    c.coastPickLimits = box;
    c.coastPickWidth = width;
    c.coastPickHeight = height;
    if (!get_default_coast(c, layers.hooks) || c.coastPickFile.empty()) return false;
    file = c.coastPickFile;
    divisor = c.coastPickDivisor;
    return true;
}

}  // namespace marvik::quarion
