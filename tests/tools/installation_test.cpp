// The installation the build leaves beside the programs: the settings file a
// fresh user's programs find, and the folders it names.
#include "probe_run.h"

#include "foundation/settings.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace marvik::test {

namespace {

CommandResult install(const std::string& folder)
{
    return run_command({std::string(MARVIK_BIN_DIR) + "/marvik-install-settings", folder});
}

IniFile ini_at(const std::string& path)
{
    IniFile ini;
    EXPECT_TRUE(ini.load(path));
    return ini;
}

}  // namespace

TEST(Installation, FreshMachineFindsTheInstalledSettingsAndAUsersOwnFileKeepsPrecedence)
{
    TempDir dir;
    const std::string probe = probe_copy_in(dir.file("bin"));
    const std::vector<std::string> env{"HOME=" + dir.file("home"), "XDG_CONFIG_HOME=" + dir.file("user"),
                                       "XDG_CONFIG_DIRS=" + dir.file("common")};
    auto i = install(dir.file("bin"));
    ASSERT_EQ(i.status, 0) << i.err;
    const std::string installed = dir.file("bin/marvik-ng.ini");
    IniFile ini = ini_at(installed);
    EXPECT_FALSE(ini.read_string("General", "VERSION", "").empty());
    EXPECT_EQ(ini.read_string("General", "USER", ""), "user");
    EXPECT_EQ(ini.read_string("Path", "SOFTWARE", ""), dir.file("bin/"));
    EXPECT_EQ(ini.read_string("Path", "HELP", ""), dir.file("bin/help/"));
    EXPECT_EQ(ini.read_string("Path", "APPDATA", ""), dir.file("bin/appdata/"));
    EXPECT_EQ(ini.read_string("Path", "COASTGSHHS", ""), dir.file("bin/GSHHS_shp/"));
    EXPECT_EQ(ini.read_string("Path", "COASTWDB2", ""), dir.file("bin/WDBII_shp/"));
    EXPECT_EQ(ini.read_string("Path", "ZQM_TRACKLINE", ""), "file://" + dir.file("bin/archive/"));

    // The program-folder candidate qualifies: nothing is created for the user.
    auto r = run_probe({"ini-find"}, env, {}, probe);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("ini"), installed);
    EXPECT_EQ(r.value("created"), "0");
    EXPECT_FALSE(fs::exists(dir.file("user/MARVIK-NG")));

    // A settings file of the user's own comes first.
    dir.write("user/MARVIK-NG/marvik-ng.ini", "[General]\r\nVERSION=0.9\r\n");
    r = run_probe({"ini-find"}, env, {}, probe);
    EXPECT_EQ(r.value("ini"), dir.file("user/MARVIK-NG/marvik-ng.ini"));
}

TEST(Installation, ReinstallingKeepsWhatTheUserChangedAndAddsOnlyMissingKeys)
{
    TempDir dir;
    const std::string edited =
        "; my settings\r\n[General]\r\nVERSION=0.9\r\nUSER=zqm\r\nDATETIME=2026-01-02 03:04:05\r\n"
        "\r\n[Path]\r\nHELP=/srv/help/\r\nSOFTWARE=\r\n";
    const std::string path = dir.write("bin/marvik-ng.ini", edited);
    auto r = install(dir.file("bin"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string after = dir.read("bin/marvik-ng.ini");
    EXPECT_EQ(after.rfind("; my settings\r\n[General]\r\nVERSION=0.9\r\nUSER=zqm\r\nDATETIME=2026-01-02 03:04:05\r\n",
                          0),
              0u)
        << after;
    IniFile ini = ini_at(path);
    EXPECT_EQ(ini.read_string("Path", "HELP", ""), "/srv/help/");
    EXPECT_EQ(ini.read_string("Path", "SOFTWARE", "?"), "");  // present, so left empty
    EXPECT_EQ(ini.read_string("Path", "APPDATA", ""), dir.file("bin/appdata/"));

    // Nothing missing: the file is not rewritten.
    const auto stamp = fs::last_write_time(path);
    fs::last_write_time(path, stamp - std::chrono::hours(1));
    r = install(dir.file("bin"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::last_write_time(path), stamp - std::chrono::hours(1));
    EXPECT_EQ(dir.read("bin/marvik-ng.ini"), after);

    // A settings file that cannot be read is left alone and reported.
    fs::create_directories(dir.file("odd/marvik-ng.ini"));
    r = install(dir.file("odd"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot read " + dir.file("odd/marvik-ng.ini")), std::string::npos) << r.err;
}

TEST(Installation, TheBuildFillsEveryFolderItsSettingsName)
{
    const std::string bin = std::string(MARVIK_BIN_DIR) + "/";
    IniFile ini = ini_at(bin + "marvik-ng.ini");
    EXPECT_FALSE(ini.read_string("General", "VERSION", "").empty());
    for (const char* key : {"SOFTWARE", "HELP", "APPDATA", "COASTGSHHS", "COASTWDB2"}) {
        const std::string folder = ini.read_string("Path", key, "");
        EXPECT_TRUE(fs::is_directory(folder)) << key << "=" << folder;
    }
    const std::string app = ini.read_string("Path", "APPDATA", "");
    for (const char* f :
         {"tarnel.ccd", "trk_survey.h77ts", "trk_nav_cov.h77tn", "aeromag_survey.h88ts", "aeromag_nav_cov.h88tn",
          "mosvit.cli", "mosvit.cpl", "mosvit.cou", "mosvit.cin", "tilvar.cpr"})
        EXPECT_TRUE(fs::is_regular_file(app + f)) << f;
    const std::string archive = ini.read_string("Path", "ZQM_TRACKLINE", "");
    ASSERT_EQ(archive.rfind("file://", 0), 0u) << archive;
    EXPECT_TRUE(fs::is_directory(archive.substr(7) + "trackline"));
    EXPECT_TRUE(fs::is_directory(archive.substr(7) + "aeromag"));
    EXPECT_TRUE(fs::is_regular_file(bin + "GSHHS_shp/c/GSHHS_c_L1.shp"));
}

}  // namespace marvik::test
