// A new user's first start of each program, as the README tells it: the
// real program binary beside its installation, a home folder with no
// settings of its own, an 800 x 600 screen. A library loaded into the program
// (hook/first_run_hook.cpp) answers its dialogs as the README says, presses
// F1 and the Help command, and writes down every box and window. No program
// may show a warning or error box, every window must fit the screen, the
// sample must show the program's main job, and F1 and Help must open a page
// with text.
#include "program_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace marvik::test {
namespace {

const std::string samples = MARVIK_SAMPLES;

// F1, then the Help command, each opening a page or tip with text.
const std::string helpSteps = "mark=main;grab;key=F1;idle;mark=f1;grab;hidehelp;help;idle;mark=help;grab;quit";

// The checks every program's first start passes.
void expect_first_run(const ProgramRun& run, const std::string& mainClass, int width = 800, int height = 600)
{
    EXPECT_EQ(run.status, 0) << run.all() << run.err;
    for (const auto& l : run.lines) {
        // No warning (2) or error (3) box.
        if (l.find("class=11QMessageBox") != std::string::npos) {
            const std::string icon = field(l, "icon");
            EXPECT_TRUE(icon != "2" && icon != "3") << l;
        }
        // Every box and window fits the screen.
        const std::string size = field(l, "size");
        if (!size.empty()) {
            const int w = std::stoi(size), h = std::stoi(size.substr(size.find('x') + 1));
            EXPECT_LE(w, width) << l;
            EXPECT_LE(h, height) << l;
        }
    }
    bool mainShown = false;
    for (const auto& l : run.after("main"))
        if (l.find("class=" + mainClass) != std::string::npos) mainShown = true;
    EXPECT_TRUE(mainShown) << run.all();
    // A page (HTML in the help window) or a tip with text, read from the
    // installed help folder.
    for (const char* step : {"f1", "help"}) {
        bool page = false;
        for (const auto& l : run.after(step)) {
            const std::string browser = field(l, "browser"), chars = field(l, "chars"), tip = field(l, "edit_chars");
            if (!browser.empty() && fs::exists(browser) && std::stoi(chars) > 100) page = true;
            if (l.find("TFormMarvikHelpTip") != std::string::npos && !tip.empty() && std::stoi(tip) > 100) page = true;
        }
        EXPECT_TRUE(page) << step << "\n" << run.all();
    }
}

TEST(FirstRun, BathyraPlotsTheSampleSoundings)
{
    TempDir dir;
    // A copy: the program writes its log beside the file it opens.
    fs::copy_file(samples + "/sample.a93", dir.file("sample.a93"));
    ProgramRun r = run_program(dir, "Bathyra", {dir.file("sample.a93")}, "dialog=enter;dialog=enter;idle;" + helpSteps);
    expect_first_run(r, "N6marvik7bathyra13BathyraWindowE");
    EXPECT_TRUE(logged(r.after("main"), "3000 pts. plotted.")) << r.all();
}

TEST(FirstRun, TrakoraPlotsTheSampleCruiseByCorrectedDepth)
{
    TempDir dir;
    fs::copy_file(samples + "/sample.m77t", dir.file("sample.m77t"));
    ProgramRun r = run_program(dir, "Trakora", {dir.file("sample.m77t")},
                               "dialog=click:Corrected Depth+enter;dialog=enter;idle;" + helpSteps);
    expect_first_run(r, "N6marvik7trakora13TrakoraWindowE");
    EXPECT_TRUE(logged(r.after("main"), "pts. plotted.")) << r.all();
}

TEST(FirstRun, QuarionListsTheSampleInventory)
{
    TempDir dir;
    ProgramRun r = run_program(dir, "Quarion", {}, "idle;" + helpSteps);
    expect_first_run(r, "N6marvik7quarion13QuarionWindowE");
    bool listing = false;
    for (const auto& l : r.after("main"))
        if (l.find("TFormSearchResults") != std::string::npos && std::stoi(field(l, "plain_chars")) > 1000)
            listing = true;
    EXPECT_TRUE(listing) << r.all();
}

TEST(FirstRun, ConviraMagreloGraveloAndFormelleOpenTheirForms)
{
    const std::vector<std::pair<std::string, std::string>> programs{{"Convira", "N6marvik7convira9TFormMainE"},
                                                                    {"Magrelo",
                                                                     "N6marvik11columntools14TFormConverterE"},
                                                                    {"Gravelo",
                                                                     "N6marvik11columntools14TFormConverterE"},
                                                                    {"Formelle", "N6marvik8formelle9TFormMainE"}};
    for (const auto& [program, mainClass] : programs) {
        SCOPED_TRACE(program);
        TempDir dir;
        expect_first_run(run_program(dir, program, {}, "idle;" + helpSteps), mainClass);
    }
}

TEST(FirstRun, ConviraConvertsTheSampleSoundingsToMgd77t)
{
    TempDir dir;
    fs::copy_file(samples + "/sample.a93", dir.file("sample.a93"));
    ProgramRun r =
        run_program(dir, "Convira", {},
                    "idle;button=Proceed;dialog=click:ASCII HYD93 Format+enter;dialog=file:" + dir.file("sample.a93") +
                        ";dialog=click:MGD77T Tab-Delimited Format+enter;dialog=file:" + dir.file("sample.m77t") +
                        ";dialog=enter;box=Re-Format SUCCESSFULL!;idle;" + helpSteps);
    expect_first_run(r, "N6marvik7convira9TFormMainE");
    EXPECT_TRUE(logged(r.lines, "Re-Format SUCCESSFULL!")) << r.all();
    EXPECT_TRUE(fs::exists(dir.file("sample.m77t")));
}

TEST(FirstRun, FormelleMakesLayersOfTheSampleCruise)
{
    TempDir dir;
    fs::create_directories(dir.file("cruise"));
    fs::copy_file(samples + "/sample.m77t", dir.file("cruise/sample.m77t"));
    ProgramRun r = run_program(
        dir, "Formelle", {},
        "idle;action=Open Data File(s);dialog=file:" + dir.file("cruise/sample.m77t") +
            ";dialog=click:Single shape file for all Surveys+enter;dialog=click:Corrected Depth+click:Total Field "
            "Magnetics+enter;dialog=file:" +
            dir.file("cruise") + ";dialog=select:Country+enter;box=Shape File(s) Successfully Created@click:No;idle;" +
            helpSteps);
    expect_first_run(r, "N6marvik8formelle9TFormMainE");
    for (const char* layer :
         {"cruise/cruise.shp", "cruise/cruise.prj", "cruise/cruise_navcov.shp", "cruise/cruise_metadata.dbf"})
        EXPECT_TRUE(fs::exists(dir.file(layer))) << layer << "\n" << r.all();
}

TEST(FirstRun, CorvellaMergesTheSampleFiles)
{
    TempDir dir;
    fs::copy_file(samples + "/corvella/nav_depth.m77t", dir.file("nav_depth.m77t"));
    fs::copy_file(samples + "/corvella/mag_grav.m77t", dir.file("mag_grav.m77t"));
    ProgramRun r = run_program(dir, "Corvella",
                               {dir.file("nav_depth.m77t"), dir.file("mag_grav.m77t"), dir.file("merged.m77t")},
                               "idle;button=GO;dialog=enter;idle;" + helpSteps);
    expect_first_run(r, "N6marvik11columntools13TFormCorvellaE");
    EXPECT_TRUE(logged(r.lines, "We Be Done!")) << r.all();
    EXPECT_TRUE(fs::exists(dir.file("merged.m77t")));
}

TEST(FirstRun, RastovaTranslatesTheSampleGrid)
{
    TempDir dir;
    fs::copy_file(samples + "/sample_grid.asc", dir.file("sample_grid.asc"));
    ProgramRun r = run_program(dir, "Rastova", {dir.file("sample_grid.asc")},
                               "dialog=enter;dialog=enter;dialog=enter;dialog=file:" + dir.file("out.bil") +
                                   ";dialog=click:No;idle;" + helpSteps);
    expect_first_run(r, "N6marvik7rastova12TformRastovaE");
    EXPECT_TRUE(fs::exists(dir.file("out.bil"))) << r.all();
}

TEST(FirstRun, LitoraPlotsTheWorldsShorelines)
{
    TempDir dir;
    ProgramRun r = run_program(dir, "Litora", {},
                               "button=Plot;dialog=enter;dialog=enter;dialog=enter;idle;" + helpSteps);
    expect_first_run(r, "N6marvik6litora12LitoraWindowE");
    EXPECT_TRUE(logged(r.after("main"), "GSHHS Shapefile Shorelines  Crude Resolution")) << r.all();
}

}  // namespace
}  // namespace marvik::test
