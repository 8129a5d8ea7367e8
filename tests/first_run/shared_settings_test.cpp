// The one settings file the programs of an installation share, as the real
// program binaries start and close with it: a user's own file in the home
// folder (found before the one beside the programs), programs open at the
// same time, and files written by other versions of the suite.
#include "program_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace marvik::test {
namespace {

const std::string userIni = "home/.config/MARVIK-NG/marvik-ng.ini";

std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The [General] and [Path] sections of the settings file the build installs
// beside the programs (what other runs of the programs added to it left
// out), less the start stamp and the lines holding `dropped`, with CR LF
// line ends as a file of the suite has them.
std::string installed_settings_without(const std::string& dropped)
{
    std::istringstream in(read_bytes(std::string(MARVIK_BIN_DIR) + "/marvik-ng.ini"));
    std::string out;
    bool kept = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind('[', 0) == 0) kept = line == "[General]" || line == "[Path]";
        if (!kept || line.rfind("DATETIME=", 0) == 0) continue;
        if (!dropped.empty() && line.find(dropped) != std::string::npos) continue;
        out += line + "\r\n";
    }
    return out;
}

// The lines of a settings file, the start stamp (which every start rewrites)
// left out.
std::vector<std::string> lines_but_stamp(const std::string& bytes)
{
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("DATETIME=", 0) != 0) out.push_back(line);
    return out;
}

bool waited_for(const std::string& path)
{
    for (int i = 0; i < 600 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return fs::exists(path);
}

// A file without [General] USER, as an installation's file with that line
// lost, whose archive is a file:// address as the installer writes it: every
// map program takes the public role and writes it back, none the in-house
// one.
TEST(SharedSettings, MapProgramStartedWithoutUserRoleLeavesThePublicRole)
{
    const std::string withoutUser = installed_settings_without("USER=");
    ASSERT_EQ(withoutUser.find("USER="), std::string::npos);
    ASSERT_NE(withoutUser.find("ZQM_TRACKLINE=file://"), std::string::npos) << withoutUser;
    for (const char* program : {"Bathyra", "Trakora", "Quarion", "Litora"}) {
        SCOPED_TRACE(program);
        TempDir dir;
        dir.write(userIni, withoutUser);
        ProgramRun r = run_program(dir, program, {}, "idle;grab;close");
        EXPECT_EQ(r.status, 0) << r.all() << r.err;
        const std::string ini = dir.read(userIni);
        EXPECT_NE(ini.find("\r\nUSER=user\r\n"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("USER=zqm"), std::string::npos) << ini;
    }
}

// A file an editor saved with a UTF-8 byte-order mark is still the user's:
// it is the file used (stamped at the start), its one [General] section
// stays one, and the mark stays at its start.
TEST(SharedSettings, FileBeginningWithByteOrderMarkIsUsed)
{
    TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    dir.write(userIni, bom + installed_settings_without("") + "\r\n[Options]\r\nUSECOAST=NONE\r\n");
    ProgramRun r = run_program(dir, "Litora", {}, "idle;grab;close");
    EXPECT_EQ(r.status, 0) << r.all() << r.err;
    const std::string ini = dir.read(userIni);
    EXPECT_EQ(ini.rfind(bom + "[General]\r\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("\r\nDATETIME="), std::string::npos) << ini;
    EXPECT_EQ(ini.find("[General]"), ini.rfind("[General]")) << ini;
    EXPECT_NE(ini.find("USECOAST=NONE"), std::string::npos) << ini;
    for (const auto& l : r.lines) EXPECT_EQ(l.find("Not Installed"), std::string::npos) << l;
}

// Two programs open at once: what one saves at its close stays when the
// other, open all along and changing nothing, closes after it. Every key a
// map window writes at close is changed in the first.
TEST(SharedSettings, ClosingWindowKeepsWhatAnotherProgramSavedMeanwhile)
{
    TempDir home, bathyraLog, trakoraLog;
    const std::string ini = home.write(".config/MARVIK-NG/marvik-ng.ini",
                                       installed_settings_without("") +
                                           "\r\n[Position]\r\nMVMAP_TOP=10\r\nMVMAP_LEFT=20\r\nMVMAP_WIDTH=600\r\n"
                                           "MVMAP_HEIGHT=400\r\n\r\n[Options]\r\nUSECOAST=GSHHS\r\nEXCLUDEWDB2=NO\r\n");
    const std::string started = home.file("bathyra_started"), trakoraDone = home.file("trakora_done");
    auto bathyra = std::async(std::launch::async, [&] {
        return run_program_at_home(home.path().string(), bathyraLog, "Bathyra", {},
                                   "idle;touch=" + started + ";waitfile=" + trakoraDone + ";grab;close");
    });
    ASSERT_TRUE(waited_for(started));
    ProgramRun t = run_program_at_home(home.path().string(), trakoraLog, "Trakora", {},
                                       "idle;action=None;action=Exclude WDB2 Rivers and Political Bounds;"
                                       "geometry=30,40,500,350;idle;grab;close");
    EXPECT_EQ(t.status, 0) << t.all() << t.err;
    {
        std::ofstream(trakoraDone).put('\n');
    }
    ProgramRun b = bathyra.get();
    EXPECT_EQ(b.status, 0) << b.all() << b.err;
    const std::string after = read_bytes(ini);
    for (const char* kept : {"\r\nUSECOAST=NONE\r\n", "\r\nEXCLUDEWDB2=YES\r\n", "\r\nMVMAP_TOP=40\r\n",
                             "\r\nMVMAP_LEFT=30\r\n", "\r\nMVMAP_WIDTH=500\r\n", "\r\nMVMAP_HEIGHT=350\r\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after << t.all();
}

// A settings file of the suite's older Windows layout: no coastline keys,
// folders on drive C. The crude shorelines shipped beside the programs are
// found and plotted, and nothing the user did not choose is written: the
// file comes back as it was, but for the start stamp.
TEST(SharedSettings, OlderWindowsLayoutFindsShippedCoastlinesAndKeepsTheFile)
{
    TempDir dir;
    const std::string old =
        "[General]\r\nVERSION=4.1.0.2\r\nDATETIME=3/14/2011 9:26:53 AM\r\nUSER=user\r\n\r\n"
        "[Path]\r\nSOFTWARE=C:\\Program Files\\MARVIK\\\r\nHELP=C:\\Program Files\\MARVIK\\help\\\r\n"
        "APPDATA=C:\\ProgramData\\MARVIK\\\r\nWORK=C:\\Users\\survey\\Documents\\\r\n"
        "LOGS=C:\\Users\\survey\\Documents\\logs\\\r\n";
    dir.write(userIni, old);
    ProgramRun r = run_program(dir, "Litora", {},
                               "button=Plot;dialog=enter;dialog=enter;dialog=enter;idle;mark=plotted;grab;close");
    EXPECT_EQ(r.status, 0) << r.all() << r.err;
    EXPECT_TRUE(logged(r.after("plotted"), "GSHHS Shapefile Shorelines  Crude Resolution")) << r.all();
    const std::string after = dir.read(userIni);
    EXPECT_EQ(lines_but_stamp(after), lines_but_stamp(old)) << after;
}

}  // namespace
}  // namespace marvik::test
