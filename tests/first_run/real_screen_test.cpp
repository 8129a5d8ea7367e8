// The programs on a screen as a user has it: an X server of 1366 x 768 with
// a window manager (tests/support/virtual_screen.h), where a window's new size
// comes from the window manager after the window asked for it, and a window
// opens where the screen and the manager let it. The hook library drives each
// program as the README tells and writes down its windows and map.
#include "program_run.h"

#include "support/coast_files.h"
#include "support/temp_dir.h"
#include "support/virtual_screen.h"

#include <gtest/gtest.h>

#include <QRect>

#include <filesystem>

namespace fs = std::filesystem;

namespace marvik::test {
namespace {

const std::string samples = MARVIK_SAMPLES;
constexpr int screenWidth = 1366, screenHeight = 768;

// Where the pictures of the screen go: the build's test output, kept after
// the run for a person to look at.
std::string output_folder()
{
    const std::string dir = std::string(MARVIK_BIN_DIR) + "/../test-output/real_screen";
    fs::create_directories(dir);
    return fs::canonical(dir).string();
}

// Starts the screen, or says why the test cannot run: a failure under
// ./test.sh, which installs Xvfb and openbox, else a skip.
#define START_SCREEN(screen, folder)                                                                                   \
    VirtualScreen screen((folder).path().string(), screenWidth, screenHeight);                                         \
    if (!screen.ready()) {                                                                                             \
        if (VirtualScreen::required() || screen.why().rfind("not installed", 0) != 0)                                  \
            FAIL() << "no X server with a window manager: " << screen.why();                                           \
        GTEST_SKIP() << screen.why();                                                                                  \
    }

QRect rect_of(const std::string& text)
{
    // "X,Y,WxH" or "WxH".
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%dx%d", &x, &y, &w, &h) == 4) return QRect(x, y, w, h);
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2) return QRect(0, 0, w, h);
    return {};
}

// The "map ..." line logged after `mark`.
std::string map_line(const ProgramRun& run, const std::string& mark)
{
    for (const auto& l : run.after(mark))
        if (l.rfind("map ", 0) == 0) return l;
    return {};
}

// The map fills the plot area in one direction and fits in the other (the
// frame keeps the view's proportions), and the plot area is as wide as the
// window's client area. A tool window over the plot area's right part (the
// legend, `clear` pixels of it) has the map beside it, not under it.
void expect_map_fills_window(const ProgramRun& run, const std::string& mark, bool maximized)
{
    const std::string line = map_line(run, mark);
    ASSERT_FALSE(line.empty()) << mark << "\n" << run.all();
    const QRect client = rect_of(field(line, "client")), area = rect_of(field(line, "area")),
                image = rect_of(field(line, "image")), screen = rect_of(field(line, "screen"));
    const int state = std::stoi(field(line, "state")), clear = std::stoi(field(line, "clear"));
    SCOPED_TRACE(mark + ": " + line);
    EXPECT_EQ(screen.size(), QSize(screenWidth, screenHeight));
    if (maximized) {
        EXPECT_TRUE(state & 2) << "not maximized";
        EXPECT_EQ(client.width(), screenWidth);
        EXPECT_GT(client.height(), screenHeight - 60);
    } else {
        EXPECT_EQ(state, 0);
        EXPECT_LT(client.width(), screenWidth - 100);
    }
    EXPECT_EQ(area.width(), client.width());
    const int width = area.width() - clear;
    EXPECT_LE(image.x() + image.width(), width) << "the map runs under a tool window";
    EXPECT_TRUE((image.width() == width && image.height() <= area.height()) ||
                (image.height() == area.height() && image.width() <= width))
        << "map image " << image.width() << "x" << image.height() << " in a plot area of " << width << "x"
        << area.height();
}

// Maximizes with the window manager's key (as its title-bar button does),
// restores the same way, then maximizes and restores as a program does;
// `redrawAsks` answers what a redraw asks (Litora's coastline choice).
std::string maximize_steps(const std::string& shot, const std::string& redrawAsks)
{
    return "idle;mark=start;mapsize;activate;until=active;idle;xkey=super+Up;" + redrawAsks +
           "until=maximized;idle;mark=wm_max;mapsize;grab;screenshot=" + shot +
           ";activate;until=active;idle;xkey=super+Down;" + redrawAsks +
           "until=normal;idle;mark=wm_restored;mapsize;maximize;" + redrawAsks +
           "until=maximized;idle;mark=qt_max;mapsize;restore;" + redrawAsks +
           "until=normal;idle;mark=qt_restored;mapsize;quit";
}

struct MapProgram {
    const char* program;
    std::vector<std::string> files;  // copied into the test folder and opened
    const char* answers;             // the start's dialogs, as the README answers them
    const char* shot;
    const char* redrawAsks;
};

TEST(RealScreen, MaximizedMapWindowsDrawTheMapAtTheNewSize)
{
    TempDir x;
    START_SCREEN(screen, x);
    const std::string out = output_folder();
    const MapProgram programs[] = {
        {"Trakora", {"sample.m77t"}, "dialog=click:Corrected Depth+enter;dialog=enter;", "trakora_maximized", ""},
        {"Bathyra", {"sample.a93"}, "dialog=enter;dialog=enter;", "bathyra_maximized", ""},
        {"Quarion", {}, "idle;", "quarion_maximized", ""},
        // Litora asks for the GSHHS choice at every redraw but a border drag's.
        {"Litora", {}, "button=Plot;dialog=enter;dialog=enter;dialog=enter;", "litora_maximized", "dialog=enter;"},
    };
    for (const MapProgram& p : programs) {
        SCOPED_TRACE(p.program);
        TempDir dir;
        std::vector<std::string> args;
        for (const auto& f : p.files) {
            fs::copy_file(samples + "/" + f, dir.file(f));
            args.push_back(dir.file(f));
        }
        const std::string script = p.answers + maximize_steps(p.shot, p.redrawAsks);
        const ProgramRun run = run_program_on_display(screen.display(), dir, p.program, args, script);
        ASSERT_EQ(run.status, 0) << run.all() << run.err;
        expect_map_fills_window(run, "start", false);
        expect_map_fills_window(run, "wm_max", true);
        expect_map_fills_window(run, "wm_restored", false);
        expect_map_fills_window(run, "qt_max", true);
        expect_map_fills_window(run, "qt_restored", false);
        const fs::path shot = dir.file(std::string("log/") + p.shot + ".png");
        ASSERT_TRUE(fs::exists(shot)) << run.all();
        fs::copy_file(shot, out + "/" + p.shot + ".png", fs::copy_options::overwrite_existing);
    }
}

// The windows a run showed, by the class in their "window" or "modal"
// lines, with their frames.
struct Shown {
    std::string line;
    QRect frame;
};

std::vector<Shown> shown(const std::vector<std::string>& lines, const std::string& kind)
{
    std::vector<Shown> out;
    for (const auto& l : lines)
        if ((l.rfind("window ", 0) == 0 || l.rfind("modal ", 0) == 0) && l.find(kind) != std::string::npos)
            out.push_back({l, rect_of(field(l, "frame"))});
    return out;
}

std::vector<QRect> rects_of(const std::string& line, const std::string& name)
{
    // " name=[X,Y,WxH;X,Y,WxH]"
    std::vector<QRect> out;
    const auto at = line.find(" " + name + "=[");
    if (at == std::string::npos) return out;
    const auto from = at + name.size() + 3, to = line.find(']', from);
    std::string list = line.substr(from, to - from);
    for (std::size_t p = 0; p < list.size();) {
        const std::size_t q = std::min(list.find(';', p), list.size());
        out.push_back(rect_of(list.substr(p, q - p)));
        p = q + 1;
    }
    return out;
}

// Whether a frame of `size` fits somewhere on the screen clear of every
// one of `avoid`: a model of "the screen has room for it" of its own,
// trying every place in steps of two pixels.
bool room_for(const QSize& size, const std::vector<QRect>& avoid)
{
    for (int y = 0; y + size.height() <= screenHeight; y += 2)
        for (int x = 0; x + size.width() <= screenWidth; x += 2) {
            const QRect r(QPoint(x, y), size);
            bool clear = true;
            for (const QRect& o : avoid) clear = clear && !r.intersects(o);
            if (clear) return true;
        }
    return false;
}

std::vector<QRect> with(std::vector<QRect> rects, const QRect& more)
{
    rects.push_back(more);
    return rects;
}

// Every window and dialog a run showed (its "window" and "modal" lines):
// wholly on the screen with its title bar; nothing it holds hidden (no
// text cut short, no speed button put into the ">>" menu, no control
// beyond its edges); and, beside the program's main window: never under a
// window that stays on top, not over the main window's menu bar where the
// screen has room to keep it off, and nowhere on the main window at all
// where the screen has room beside it (clear of the program's other
// windows).
void expect_shown_well(const ProgramRun& run)
{
    const QRect screen(0, 0, screenWidth, screenHeight);
    for (const Shown& w : shown(run.lines, "class=")) {
        SCOPED_TRACE(w.line);
        EXPECT_TRUE(screen.contains(w.frame)) << "not wholly on the screen";
        for (const char* hidden : {" cut=[", " overflow=", " outside=["})
            EXPECT_EQ(w.line.find(hidden), std::string::npos) << "hides what it holds: " << hidden;
        const QRect main = rect_of(field(w.line, "main_frame"));
        if (main.isEmpty()) continue;  // the main window itself
        const std::vector<QRect> above = rects_of(w.line, "above");
        if (w.line.find(" ontop=0") != std::string::npos) {
            for (const QRect& a : above) EXPECT_FALSE(w.frame.intersects(a)) << "under a window that stays on top";
        }
        const QRect menu = rect_of(field(w.line, "main_menu"));
        if (!menu.isEmpty() && room_for(w.frame.size(), with(above, menu))) {
            EXPECT_FALSE(w.frame.intersects(menu)) << "over the main window's menu bar";
        }
        if (room_for(w.frame.size(), with(rects_of(w.line, "others"), main))) {
            EXPECT_FALSE(w.frame.intersects(main)) << "over the main window though the screen has room beside it";
        }
    }
}

// The pictures of the screen a run took, kept in the test output.
void keep_screenshots(const ProgramRun& run)
{
    for (const auto& l : run.lines)
        if (l.rfind("screenshot ", 0) == 0) {
            const fs::path shot = l.substr(11);
            ASSERT_TRUE(fs::exists(shot)) << l;
            fs::copy_file(shot, output_folder() + "/" + shot.filename().string(), fs::copy_options::overwrite_existing);
        }
}

// Steps: wait for the next modal window, picture the screen with it as
// `shot`, then answer it `how`.
std::string look(const std::string& shot, const std::string& how = "esc")
{
    return "dialog=none;screenshot=" + shot + ";dialog=" + how + ";";
}

// Steps: wait for the window whose class holds `kind` to be shown and at
// rest, and picture the screen with it as `shot`.
std::string tool(const std::string& kind, const std::string& shot)
{
    return "window=" + kind + ";screenshot=" + shot + ";";
}

TEST(RealScreen, WindowsOpenWhollyOnTheScreenBesideTheMap)
{
    TempDir x;
    START_SCREEN(screen, x);
    {
        SCOPED_TRACE("Trakora: the legend, the record editor of a plotted record and the help window");
        TempDir dir;
        fs::copy_file(samples + "/sample.m77t", dir.file("sample.m77t"));
        const ProgramRun run = run_program_on_display(
            screen.display(), dir, "Trakora", {dir.file("sample.m77t")},
            "dialog=click:Corrected Depth+enter;dialog=enter;window=TformLegend;clicktrack;window=RecordEditorWindow;"
            "help;window=TFormMarvikHelp;grab;screenshot=trakora_editor_help;quit");
        ASSERT_EQ(run.status, 0) << run.all() << run.err;
        expect_shown_well(run);
        for (const char* kind : {"TrakoraWindow", "TformLegend", "RecordEditorWindow", "TFormMarvikHelp"})
            EXPECT_FALSE(shown(run.lines, kind).empty()) << kind << "\n" << run.all();
        keep_screenshots(run);
    }
    {
        SCOPED_TRACE("Quarion: the results window");
        TempDir dir;
        const ProgramRun run = run_program_on_display(
            screen.display(), dir, "Quarion", {},
            "window=QuarionWindow;window=TFormSearchResults;grab;screenshot=quarion_results;quit");
        ASSERT_EQ(run.status, 0) << run.all() << run.err;
        expect_shown_well(run);
        EXPECT_FALSE(shown(run.lines, "TFormSearchResults").empty()) << run.all();
        keep_screenshots(run);
    }
    {
        SCOPED_TRACE("Corvella: the box at the end of the merge");
        TempDir dir;
        fs::copy_file(samples + "/corvella/nav_depth.m77t", dir.file("nav_depth.m77t"));
        fs::copy_file(samples + "/corvella/mag_grav.m77t", dir.file("mag_grav.m77t"));
        const ProgramRun run = run_program_on_display(screen.display(), dir, "Corvella",
                                                      {dir.file("nav_depth.m77t"), dir.file("mag_grav.m77t"),
                                                       dir.file("m.m77t")},
                                                      "window=TFormCorvella;button=GO;box=We Be Done!;quit");
        ASSERT_EQ(run.status, 0) << run.all() << run.err;
        expect_shown_well(run);
        const auto box = shown(run.lines, "QMessageBox");
        ASSERT_FALSE(box.empty()) << run.all();
        // Room for the caption in the title bar beside its buttons.
        EXPECT_GE(box[0].frame.width(), std::stoi(field(box[0].line, "title_px")) + 100) << box[0].line;
    }
}

// One program's run through its windows and dialogs, each opened the way
// the program opens it (its menus, buttons, the map and the start-up of a
// file given on the command line) and left open for a picture of the whole
// screen.
struct Tour {
    const char* what;
    const char* program;
    std::vector<std::string> args;   // "{dir}" stands for the run's folder
    std::string steps;               // the same
    std::vector<const char*> kinds;  // windows the tour must have shown
};

std::string in_folder(std::string text, const std::string& dir)
{
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

// A small ASCII XYZ file of soundings along a line off Cape Cod.
std::string xyz_soundings()
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.4f %.4f %.1f\r\n", -70.0 + i * 0.01, 42.0 + 0.002 * (i % 50), -50.0 - i);
        text += line;
    }
    return text;
}

// Every window and dialog of the suite, opened in the program's own way at
// its default size on a screen of 1366 x 768 with a window manager, is
// shown whole, where the user can see it and the work beside it: the
// tool windows (legend, histogram, profiles, record editors, boundaries,
// help) beside the map or covering as little of it as the screen allows,
// never under a window that stays on top nor over the menu bar, the
// dialogs the same (the markers dialogs with the record editor open, the
// year of survey with an area box on the map), and every control and text
// each holds in view. The pictures go to the test output.
TEST(RealScreen, EveryWindowAndDialogOpensWholeBesideTheWork)
{
    TempDir x;
    START_SCREEN(screen, x);
    const std::string gshhs = std::string(MARVIK_BIN_DIR) + "/GSHHS_shp/c/GSHHS_c_L1.shp";
    const std::string bathyraPlot = look("bathyra_warning", "enter") + look("bathyra_plot_parameters", "enter") +
                                    "window=BathyraWindow;" + tool("TformLegend", "bathyra_map_and_legend");
    const Tour tours[] = {
        {"Bathyra before a file, then an XYZ file opened from the menu",
         "Bathyra",
         {},
         "window=BathyraWindow;action=Quality Control;" + look("bathyra_quality_control") +
             "action=Program Preferences;" + look("bathyra_preferences") + "action=About;" + look("bathyra_about") +
             "help;" + tool("TFormMarvikHelp", "bathyra_help") + "hidehelp;action=Open;" +
             look("bathyra_open_warning", "enter") + look("bathyra_open_file", "file:{dir}/line.xyz") +
             look("bathyra_xyz_kind", "click:ASCII Delimited XYZ+enter") +
             look("bathyra_data_type", "click:Depth / Elevation+enter") + look("bathyra_units", "enter") +
             "dialog=none;key=F1;" + tool("TFormMarvikHelpTip", "bathyra_help_tip") + "dialog=enter;" +
             tool("TformLegend", "bathyra_xyz_plotted") + "quit",
         {"TdialogBathyraQualControl", "TdialogBathyraOptions", "TaboutboxMARVIK", "TFormMarvikHelp", "QFileDialog",
          "TdialogMyRadioGroup", "TdialogDataType", "TdialogChooseUnits", "TdialogPlotOptions", "TFormMarvikHelpTip",
          "TformLegend"}},
        {"Bathyra with the sample soundings",
         "Bathyra",
         {"{dir}/sample.a93"},
         bathyraPlot + "button=Histogram;" + tool("TFormHistoVal", "bathyra_histogram") +
             "action=Profile(s) of Track/Grid Data;clickat=0.3,0.35;ctrlclick=labelSounding;clickat=0.8,0.35;"
             "ctrlclick=labelSounding;" +
             tool("TFormTrackProfiles", "bathyra_profiles") + "button=Info;" + look("bathyra_info", "enter") +
             "action=Add Marker(s);" +
             look("bathyra_add_markers",
                  "check:CheckBoxRecNum+set:EditRecNum1=10+set:EditRecNum2=40+click:Add Markers") +
             "action=Edit Markers;" + look("bathyra_data_markers") + "action=Specify Units;" +
             look("bathyra_specify_units") + "action=Dialog Lat/Lon Entry;" + look("bathyra_lat_lon") +
             "action=Resize Window (pixels);" + look("bathyra_resize_window") + "action=Import Boundaries;" +
             look("bathyra_import_boundaries", "file:" + gshhs) + tool("TFormBoundsList", "bathyra_boundaries") +
             "button=Polygon;grab;screenshot=bathyra_polygon_hint;quit",
         {"TdialogWarning", "TdialogPlotOptions", "BathyraWindow", "TformLegend", "TFormHistoVal", "TFormTrackProfiles",
          "QMessageBox", "TdialogHighlightWhat", "TdialogEditMarkers", "TdialogChooseUnits", "TdialogLatLonBox",
          "QInputDialog", "TFormBoundsList"}},
        {"Bathyra with a grid",
         "Bathyra",
         {"{dir}/sample_grid.asc"},
         look("bathyra_grid_warning", "enter") +
             look("bathyra_grid_format", "click:ESRI ASCII Raster Grid Format+enter") +
             look("bathyra_grid_parameters", "enter") + "quit",
         {"TdialogDataFormat", "TdialogGridTool"}},
        {"Trakora with an MGD77T file and the record editor open",
         "Trakora",
         {"{dir}/sample.m77t"},
         look("trakora_data_type", "click:Corrected Depth+enter") + look("trakora_plot_parameters", "enter") +
             "window=TrakoraWindow;" + tool("TformLegend", "trakora_map_and_legend") + "clicktrack;" +
             tool("RecordEditorWindow", "trakora_record_editor") + "action=Add Marker(s);" +
             look("trakora_add_markers_beside_the_editor",
                  "check:CheckBoxRecNum+set:EditRecNum1=10+set:EditRecNum2=40+click:Add Markers") +
             "action=Edit Markers;" + look("trakora_data_markers_beside_the_editor") + "button=Histo;" +
             tool("TFormHistoVal", "trakora_histogram") + "button=Info;" + look("trakora_info", "enter") +
             "action=Quality Control;" + look("trakora_quality_control") + "action=Specify Units;" +
             look("trakora_specify_units") + "action=Choose Geo Parameter;" + look("trakora_geo_parameter") +
             "action=Profile(s) of Track/Grid Data;clickat=0.3,0.5;clickat=0.7,0.5;" +
             tool("TFormTrackProfiles", "trakora_profiles") + "help;" + tool("TFormMarvikHelp", "trakora_help") +
             "hidehelp;button=Poly;grab;screenshot=trakora_polygon_hint;quit",
         {"TdialogDataType", "TdialogPlotOptions", "TrakoraWindow", "RecordEditorWindow", "TdialogHighlightWhat",
          "TdialogEditMarkers", "TFormHistoVal", "TdialogTrakoraQualControl", "TdialogChooseUnits",
          "TFormTrackProfiles", "TFormMarvikHelp"}},
        {"Trakora with a MAG88T file",
         "Trakora",
         {"{dir}/sample.m88t"},
         look("trakora_mag88t_data_type", "click:Mag Total Field Obs/Calc/1st Sensor+enter") +
             look("trakora_mag88t_plot_parameters", "enter") + "window=TformLegend;clicktrack;" +
             tool("RecordEditorWindow", "trakora_mag88t_record_editor") + "action=Add Marker(s);" +
             look("trakora_mag88t_add_markers") + "quit",
         {"TdialogDataType88T", "RecordEditorWindow", "TdialogHighlightWhat"}},
        {"Quarion with an area box on the map",
         "Quarion",
         {},
         "window=QuarionWindow;" + tool("TFormSearchResults", "quarion_map_and_results") +
             "action=#menuCriteriaLatLonDialog;" +
             look("quarion_area",
                  "set:editTopLat=60+set:editBottomLat=20+set:editLeftLon=-90+set:editRightLon=-30+click:OK") +
             "action=Survey Year...;" + look("quarion_survey_year_beside_the_area") + "action=Date Added...;" +
             look("quarion_date_added") + "action=Source/Project...;" + look("quarion_sources") +
             "action=Survey Id(s)...;" + look("quarion_survey_ids") + "button=Info;" + look("quarion_info") +
             "action=About Quarion;" + look("quarion_about") + "action=Download Data Files;" +
             look("quarion_download_folder") + "help;" + tool("TFormMarvikHelp", "quarion_help") + "quit",
         {"TFormSearchResults", "TdialogLatLonBox", "TdialogYear", "TdialogDate", "TdialogSourceProj", "TdialogSurvids",
          "QFileDialog", "TFormMarvikHelp"}},
        {"Litora plotting and saving",
         "Litora",
         {},
         "window=LitoraWindow;button=Plot;" + look("litora_warning", "enter") +
             look("litora_area",
                  "set:editTopLat=46+set:editBottomLat=40+set:editLeftLon=-72+set:editRightLon=-60+click:OK") +
             look("litora_gshhs_choice", "enter") + "action=Save As...;" +
             look("litora_output_format", "click:GMT/ASCII Coast Format+enter") +
             look("litora_save_as", "file:{dir}/coast") + look("litora_saved", "enter") + "action=MARVIK Coastlines;" +
             look("litora_find_marvik_coastlines", "file:{dir}/tessel.b00") + look("litora_marvik_coastlines") + "quit",
         {"LitoraWindow", "TdialogWarning", "TdialogLatLonBox", "TdialogChooseCoastGSHHS", "TdialogChooseFormat",
          "QFileDialog", "QMessageBox", "TdialogChooseCoast"}},
        {"Convira converting the sample soundings",
         "Convira",
         {},
         "window=TFormMain;button=Proceed;" + look("convira_input_format", "click:ASCII HYD93 Format+enter") +
             look("convira_input_files", "file:{dir}/sample.a93") +
             look("convira_output_format", "click:MGD77T Tab-Delimited Format+enter") +
             look("convira_output_file", "file:{dir}/out/sample.m77t") + look("convira_confirm", "enter") +
             look("convira_done", "enter") + "button=Help;" + tool("TFormMarvikHelpTip", "convira_help") + "quit",
         {"TFormMain", "TdialogDataFormat", "QFileDialog", "QMessageBox"}},
        {"Magrelo",
         "Magrelo",
         {},
         "window=TFormConverter;button=GO;" + look("magrelo_input_kind") + "quit",
         {"TFormConverter", "TdialogMyRadioGroup"}},
        {"Gravelo",
         "Gravelo",
         {},
         "window=TFormConverter;button=GO;" + look("gravelo_input_kind") + "quit",
         {"TFormConverter", "TdialogMyRadioGroup"}},
        {"Formelle making layers of the sample cruise",
         "Formelle",
         {},
         "window=TFormMain;action=Open Data File(s);" + look("formelle_open", "file:{dir}/cruise/sample.m77t") +
             look("formelle_layout", "click:Single shape file for all Surveys+enter") +
             look("formelle_parameters", "click:Corrected Depth+click:Total Field Magnetics+enter") +
             look("formelle_folder", "file:{dir}/cruise") + look("formelle_table_fields", "select:Country+enter") +
             look("formelle_done", "click:No") + "quit",
         {"TFormMain", "QFileDialog", "TdialogShapeFileOptions", "TdialogDataType", "TdialogMyListBox"}},
        {"Rastova translating the sample grid",
         "Rastova",
         {"{dir}/sample_grid.asc"},
         look("rastova_input_grid_parameters", "enter") + look("rastova_output_grid_parameters", "enter") +
             look("rastova_output_options", "enter") + look("rastova_save_as", "file:{dir}/out.bil") +
             look("rastova_done", "click:No") + "quit",
         {"TdialogGridTool", "TdialogGridOutOptions", "QFileDialog", "QMessageBox"}},
    };
    for (const Tour& t : tours) {
        SCOPED_TRACE(t.what);
        TempDir dir;
        for (const char* f : {"sample.a93", "sample.m77t", "sample.m88t", "sample_grid.asc"})
            fs::copy_file(samples + "/" + f, dir.file(f));
        fs::create_directories(dir.file("cruise"));
        fs::create_directories(dir.file("out"));
        fs::copy_file(samples + "/sample.m77t", dir.file("cruise/sample.m77t"));
        dir.write("line.xyz", xyz_soundings());
        // A suite coastline file: one line across the Gulf of Maine.
        dir.write("tessel.b00", b00_bytes({b00_segment({{mdeg(42), mdeg(-71), 0}, {mdeg(44), mdeg(-66), 1}})}));
        std::vector<std::string> args;
        for (const auto& a : t.args) args.push_back(in_folder(a, dir.path().string()));
        const ProgramRun run = run_program_on_display(screen.display(), dir, t.program, args,
                                                      in_folder(t.steps, dir.path().string()));
        EXPECT_EQ(run.status, 0) << run.all() << run.err;
        expect_shown_well(run);
        for (const char* kind : t.kinds) EXPECT_FALSE(shown(run.lines, kind).empty()) << kind << " not shown";
        keep_screenshots(run);
    }
}

}  // namespace
}  // namespace marvik::test
