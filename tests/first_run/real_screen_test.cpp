// The programs on a screen as a user has it: an X server of 1366 x 768 with
// a window manager (tests/support/virtual_screen.h), where a window's new size
// comes from the window manager after the window asked for it, and a window
// opens where the screen and the manager let it. The hook library drives each
// program as the README tells and writes down its windows and map.
#include "program_run.h"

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
#define START_SCREEN(screen, folder)                                                             \
    VirtualScreen screen((folder).path().string(), screenWidth, screenHeight);                   \
    if (!screen.ready()) {                                                                       \
        if (VirtualScreen::required() || screen.why().rfind("not installed", 0) != 0)            \
            FAIL() << "no X server with a window manager: " << screen.why();                     \
        GTEST_SKIP() << screen.why();                                                            \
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
    return "wait=1000;mark=start;mapsize;activate;wait=500;xkey=super+Up;" + redrawAsks +
           "wait=2000;mark=wm_max;mapsize;grab;screenshot=" + shot + ";activate;wait=300;xkey=super+Down;" +
           redrawAsks + "wait=2000;mark=wm_restored;mapsize;maximize;" + redrawAsks +
           "wait=2000;mark=qt_max;mapsize;restore;" + redrawAsks + "wait=2000;mark=qt_restored;mapsize;quit";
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
        {"Quarion", {}, "wait=2000;", "quarion_maximized", ""},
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

// Every window wholly on the screen, with no label cut short.
void expect_on_screen_whole(const ProgramRun& run)
{
    const QRect screen(0, 0, screenWidth, screenHeight);
    for (const Shown& w : shown(run.lines, "class=")) {
        EXPECT_TRUE(screen.contains(w.frame)) << w.line;
        EXPECT_EQ(w.line.find(" cut=["), std::string::npos) << w.line;
    }
}

// `tool` stands beside `main` where the screen has room for it there (clear
// of `others`), and covers no more of it than it must.
void expect_beside(const QRect& tool, const QRect& main, const std::vector<QRect>& others, const std::string& what)
{
    int rightEdge = screenWidth, leftEdge = 0;
    for (const QRect& o : others) {
        if (o.left() > main.right()) rightEdge = std::min(rightEdge, o.left());
        if (o.right() < main.left()) leftEdge = std::max(leftEdge, o.right() + 1);
    }
    const int room = std::max(rightEdge - main.right() - 1, main.left() - leftEdge);
    const QRect over = tool.intersected(main);
    EXPECT_LE(over.isEmpty() ? 0 : over.width(), std::max(0, tool.width() - room))
        << what << " " << tool.x() << "," << tool.y() << " " << tool.width() << "x" << tool.height() << " over the map "
        << main.x() << "," << main.y() << " " << main.width() << "x" << main.height() << " beside a room of " << room;
    for (const QRect& o : others) EXPECT_FALSE(tool.intersects(o)) << what << " covers another tool window";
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
            "dialog=click:Corrected Depth+enter;dialog=enter;wait=1500;clicktrack;wait=1500;mark=editor;grab;"
            "help;wait=1500;mark=help;grab;screenshot=trakora_editor_help;quit");
        ASSERT_EQ(run.status, 0) << run.all() << run.err;
        expect_on_screen_whole(run);
        const auto main = shown(run.after("editor"), "TrakoraWindow");
        const auto legend = shown(run.after("editor"), "TformLegend");
        const auto editor = shown(run.after("editor"), "RecordEditorWindow");
        const auto help = shown(run.after("help"), "TFormMarvikHelp");
        ASSERT_TRUE(!main.empty() && !legend.empty() && !editor.empty() && !help.empty()) << run.all();
        expect_beside(editor[0].frame, main[0].frame, {legend[0].frame}, "the record editor");
        expect_beside(help[0].frame, main[0].frame, {}, "the help window");
        fs::copy_file(dir.file("log/trakora_editor_help.png"), output_folder() + "/trakora_editor_help.png",
                      fs::copy_options::overwrite_existing);
    }
    {
        SCOPED_TRACE("Quarion: the results window");
        TempDir dir;
        const ProgramRun run =
            run_program_on_display(screen.display(), dir, "Quarion", {}, "wait=3000;mark=start;grab;"
                                                                         "screenshot=quarion_results;quit");
        ASSERT_EQ(run.status, 0) << run.all() << run.err;
        expect_on_screen_whole(run);
        const auto main = shown(run.after("start"), "QuarionWindow");
        const auto results = shown(run.after("start"), "TFormSearchResults");
        ASSERT_TRUE(!main.empty() && !results.empty()) << run.all();
        expect_beside(results[0].frame, main[0].frame, {}, "the results window");
        fs::copy_file(dir.file("log/quarion_results.png"), output_folder() + "/quarion_results.png",
                      fs::copy_options::overwrite_existing);
    }
    {
        SCOPED_TRACE("Corvella: the box at the end of the merge");
        TempDir dir;
        fs::copy_file(samples + "/corvella/nav_depth.m77t", dir.file("nav_depth.m77t"));
        fs::copy_file(samples + "/corvella/mag_grav.m77t", dir.file("mag_grav.m77t"));
        const ProgramRun run = run_program_on_display(
            screen.display(), dir, "Corvella", {dir.file("nav_depth.m77t"), dir.file("mag_grav.m77t"), dir.file("m.m77t")},
            "wait=1000;button=GO;box=We Be Done!;wait=300;quit");
        ASSERT_EQ(run.status, 0) << run.all() << run.err;
        expect_on_screen_whole(run);
        const auto box = shown(run.lines, "QMessageBox");
        ASSERT_FALSE(box.empty()) << run.all();
        // Room for the caption in the title bar beside its buttons.
        EXPECT_GE(box[0].frame.width(), std::stoi(field(box[0].line, "title_px")) + 100) << box[0].line;
    }
}

}  // namespace
}  // namespace marvik::test
