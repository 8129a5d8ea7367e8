/*
 * Checks how the suite's settings file is searched for, opened, stamped with the start time,
 * changed and written back. The fixture points the user, common, program and system folders into a
 * temporary folder, so a test decides what the search finds by putting files there. Opening fills
 * one settings record shared by the whole process, and the ini_ functions work on that record
 * until it is closed or reset. Written keys reach the disk only with a flush, which is why tests
 * compare both the record and the file's text. A second opening does nothing while a file is held,
 * so tests that open again reset first.
 */
#include "foundation/settings.h"

#include "fake_system.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace marvik::test {

namespace {
// The smallest file the search accepts: a VERSION with a value, under [General]. Tests append
// further keys to it, which land in [General] until another section is opened.
const std::string kValid = "[General]\r\nVERSION=5.0\r\n";
const std::string kStamp = "DATETIME=2026-12-12 10:30:15";
}  // namespace

// A machine whose every settings candidate lies in a temporary folder: the
// user and common folders through HOME and the XDG variables, the program,
// program-files and system folders through the fake layer.
class SuiteSettingsTest : public ::testing::Test {
protected:
    // The guard is given only paths below root_, except for the extra /etc/xdg entry, which shows
    // that the first folder of the list is the one used.
    SuiteSettingsTest()
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common") + ":/etc/xdg"}}
    {
        sys_.programFile = root_.file("bin/Bathyra");
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        // The record outlives a single test, and one left open would turn the next opening into a
        // no-op, so it is cleared both here and in the destructor.
        reset_suite_settings();
    }
    // The body runs before the members are destroyed, so the temporary folder and the fake layer
    // still exist during the reset.
    ~SuiteSettingsTest() override { reset_suite_settings(); }

    std::string user() const { return root_.file("user/MARVIK-NG/marvik-ng.ini"); }
    std::string common() const { return root_.file("common/MARVIK-NG/marvik-ng.ini"); }
    std::string program() const { return root_.file("bin/marvik-ng.ini"); }
    std::string progFiles() const { return root_.file("opt/MARVIK-NG/marvik-ng.ini"); }
    std::string system() const { return root_.file("etc/marvik-ng.ini"); }
    // In search order. The tests index into this list, so a change in the order of candidates must
    // be made here too.
    std::vector<std::string> all() const { return {user(), common(), program(), progFiles(), system()}; }

    // Takes the absolute paths given by the helpers above and makes them relative to the root, as
    // root_.write is used with relative names elsewhere.
    std::string put(const std::string& path, const std::string& text)
    {
        return root_.write(fs::relative(path, root_.path()).string(), text);
    }
    std::string read(const std::string& path) const { return root_.read(fs::relative(path, root_.path()).string()); }

    // Must be declared before env_, whose initialiser calls root_.file(): members are constructed
    // in the order of declaration and destroyed in reverse.
    TempDir root_;
    EnvGuard env_;
    FakeSystem sys_;
    RecordingPrompts prompts_;
};

TEST_F(SuiteSettingsTest, SearchTakesTheFirstQualifyingCandidateAndStampsOnlyIt)
{
    EXPECT_EQ(suite_ini_candidates(SpecialFolders{}).size(), 1u);  // only the program folder
    SpecialFolders f;
    find_special_folders(false, f);
    ASSERT_EQ(suite_ini_candidates(f), all());

    // Each round makes one more leading candidate disappear. With first = 2 the user and common
    // files are gone and the program, program-files and system files hold kValid, so the program
    // file must win and the two after it must stay unstamped.
    for (std::size_t first = 0; first < all().size(); ++first) {
        SCOPED_TRACE(all()[first]);
        for (std::size_t i = 0; i < all().size(); ++i) {
            if (i < first) fs::remove(all()[i]);
            else
                put(all()[i], kValid);
        }
        // Without this the file opened in the previous round would still be held and no new search
        // would run.
        reset_suite_settings();
        ASSERT_TRUE(open_suite_ini(false));
        EXPECT_EQ(suite_settings().suiteIniPath, all()[first]);
        EXPECT_NE(read(all()[first]).find(kStamp), std::string::npos);
        for (std::size_t i = first + 1; i < all().size(); ++i) EXPECT_EQ(read(all()[i]), kValid);
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SuiteSettingsTest, CandidateWithoutVersionIsPassedOver)
{
    // The user file has VERSION without a value and the common file has it in the wrong section,
    // so the third candidate is taken.
    put(user(), "[General]\r\nVERSION=\r\nUSER=zqm\r\n");
    put(common(), "[Path]\r\nVERSION=5.0\r\n");
    put(program(), kValid + "USER=dez\r\n[Path]\r\nSOFTWARE=/opt/marvik-ng/\r\n");
    ASSERT_TRUE(open_suite_ini(true));
    const SuiteSettings& s = suite_settings();
    EXPECT_EQ(s.suiteIniPath, program());
    EXPECT_EQ(s.userRole, "dez");
    EXPECT_EQ(s.softwareFolder, "/opt/marvik-ng/");
    // A file that is passed over must not be stamped either.
    EXPECT_EQ(read(user()), "[General]\r\nVERSION=\r\nUSER=zqm\r\n");
}

TEST_F(SuiteSettingsTest, InHouseFoldersOnlyForTheExactRole)
{
    const std::string paths = "[Path]\r\nZQMCOMMONAPPDATA=/srv/app/\r\nZQMCOMMONHELP=/srv/help/\r\n"
                              "ZQMCOMMONDATAMANHELP=/srv/dm/\r\n";
    // The role is compared with its case: "ZQM" is stored as the role, but the ZQM folders are
    // read only for "zqm".
    put(user(), kValid + "USER=ZQM\r\n" + paths);
    ASSERT_TRUE(open_suite_ini(true));
    EXPECT_EQ(suite_settings().userRole, "ZQM");
    EXPECT_EQ(suite_settings().zqmCommonAppDataFolder, "");
    EXPECT_EQ(suite_settings().softwareFolder, root_.file("bin/"));  // the program's folder by default

    reset_suite_settings();
    put(user(), kValid + "USER=zqm\r\n" + paths);
    ASSERT_TRUE(open_suite_ini(true));
    EXPECT_EQ(suite_settings().zqmCommonAppDataFolder, "/srv/app/");
    EXPECT_EQ(suite_settings().zqmCommonHelpFolder, "/srv/help/");
    EXPECT_EQ(suite_settings().zqmCommonDataManHelpFolder, "/srv/dm/");
}

TEST_F(SuiteSettingsTest, NoFileWithCreatePreparesOneUnderUserData)
{
    EXPECT_FALSE(open_suite_ini(false));
    EXPECT_FALSE(suite_settings().suiteIni);
    EXPECT_FALSE(fs::exists(root_.file("user/MARVIK-NG")));

    // The result is false even with create, because no existing file qualified. Whether settings
    // can be used is told by suiteIni, which is set here, while suiteIniPath stays empty.
    EXPECT_FALSE(open_suite_ini(true));
    const SuiteSettings& s = suite_settings();
    ASSERT_TRUE(s.suiteIni);
    EXPECT_EQ(s.suiteIniPath, "");
    EXPECT_TRUE(fs::is_directory(root_.file("user/MARVIK-NG")));
    EXPECT_FALSE(fs::exists(user()));  // nothing on disk before the first flush
    EXPECT_EQ(ini_read_int("Position", "MVMAP_TOP", -1), -1);
    ASSERT_TRUE(ini_write_int("Position", "MVMAP_TOP", 120));
    ASSERT_TRUE(ini_flush());
    // Only the written key is there: a file prepared this way gets no start stamp.
    EXPECT_EQ(read(user()), "[Position]\r\nMVMAP_TOP=120\r\n");
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SuiteSettingsTest, UserDataDefaultsToDotConfigUnderHome)
{
    // Takes the variable away on top of the fixture's own guard, so the folder has to be worked
    // out from HOME.
    EnvGuard noXdg{{"XDG_CONFIG_HOME", std::nullopt}};
    EXPECT_FALSE(open_suite_ini(true));
    ASSERT_TRUE(suite_settings().suiteIni);
    EXPECT_EQ(suite_settings().suiteIni->path(), root_.file("home/.config/MARVIK-NG/marvik-ng.ini"));
}

TEST_F(SuiteSettingsTest, CreateKeepsTheKeysOfAFileAlreadyThere)
{
    // The empty VERSION keeps this file from qualifying, yet it lies exactly where a new one would
    // be prepared. Its content must be loaded, or the first flush would wipe out WORK.
    put(user(), "; mine\r\n[General]\r\nVERSION=\r\n[Path]\r\nWORK=/data/cruises/\r\n");
    EXPECT_FALSE(open_suite_ini(true));
    ASSERT_TRUE(suite_settings().suiteIni);
    EXPECT_EQ(suite_settings().suiteIni->read_string("Path", "WORK", ""), "/data/cruises/");
    ASSERT_TRUE(ini_write_int("Position", "MVMAP_LEFT", 5));
    ASSERT_TRUE(ini_flush());
    // The comment line and the empty VERSION survive unchanged, and the new section is appended
    // after a blank line.
    EXPECT_EQ(read(user()), "; mine\r\n[General]\r\nVERSION=\r\n[Path]\r\nWORK=/data/cruises/\r\n"
                            "\r\n[Position]\r\nMVMAP_LEFT=5\r\n");
}

TEST_F(SuiteSettingsTest, FolderThatCannotBeMadeIsReported)
{
    // A plain file that already bears the folder's name makes creating the folder fail, even for
    // root.
    put(root_.file("user/MARVIK-NG"), "a file in the way");
    // Told to the caller, which decides how to show it; no box of its own.
    KeptFeedback told;
    EXPECT_FALSE(open_suite_ini(true, &told));
    EXPECT_FALSE(suite_settings().suiteIni);
    EXPECT_EQ(told.warnings, std::vector<std::string>{"Unable to create folder: " + root_.file("user/MARVIK-NG/")});
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    EXPECT_FALSE(ini_flush());
    // The programs show it in a plain box.
    BoxWarnings shown(MsgKind::Plain);
    // The failed attempt left no settings object, so this call searches and tries to create the
    // folder again.
    EXPECT_FALSE(open_suite_ini(true, &shown));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].kind, MsgKind::Plain);
    EXPECT_EQ(prompts_.messages[0].text, "Unable to create folder: " + root_.file("user/MARVIK-NG/"));
}

TEST_F(SuiteSettingsTest, IntegerKeysGiveTheDefaultOnAnyFailure)
{
    EXPECT_EQ(ini_read_int("Position", "MVMAP_TOP", 7), 7);  // no settings object
    EXPECT_FALSE(ini_write_int("Position", "MVMAP_TOP", 1));
    EXPECT_FALSE(ini_flush());

    // The whole value must be an integer that fits. "12a", an empty value, "1.5" and 99999999999,
    // which is beyond a 32-bit int, give the default; blanks around 15 and the plus sign of +3 are
    // accepted.
    put(user(), kValid + "[Position]\r\nA=12a\r\nB=-40\r\nC=\r\nD= 15 \r\nE=99999999999\r\nF=1.5\r\nG=+3\r\n");
    ASSERT_TRUE(open_suite_ini(true));
    const std::pair<const char*, int> cases[] = {{"A", -1}, {"B", -40}, {"C", -1}, {"D", 15},
                                                 {"E", -1}, {"F", -1},  {"G", 3},  {"MISSING", -1}};
    for (const auto& [key, want] : cases) EXPECT_EQ(ini_read_int("Position", key, -1), want) << key;
    // An = inside a key would end the name too early when the line is read back, so the write is
    // refused.
    EXPECT_FALSE(ini_write_int("Position", "BAD=KEY", 1));
}

// A held start stamp stays in the object until released, flushed with the
// rest, or the file is closed; each of these writes it once.
TEST_F(SuiteSettingsTest, HeldStampReachesTheDiskOnceOnReleaseFlushOrClose)
{
    const std::vector<std::string> ends{"release", "flush", "close"};
    for (const std::string& end : ends) {
        SCOPED_TRACE(end);
        reset_suite_settings();
        put(user(), kValid);
        // Has to come before the opening, since that is when the stamp would otherwise be written.
        hold_start_stamp();
        ASSERT_TRUE(open_suite_ini(true));
        EXPECT_EQ(read(user()), kValid) << "nothing written while held";
        // The stamp is already in the object, so readers see it although the file is still
        // unchanged.
        EXPECT_EQ(suite_settings().suiteIni->read_string("General", "DATETIME", ""), "2026-12-12 10:30:15");
        if (end == "release") release_start_stamp();
        else if (end == "flush") {
            EXPECT_TRUE(ini_flush());
        } else {
            EXPECT_TRUE(close_suite_ini());
        }
        EXPECT_NE(read(user()).find(kStamp), std::string::npos);
        // With the file gone, a stamp still pending would bring it back at the next release. That
        // it stays away shows that nothing was left to write.
        fs::remove(user());
        release_start_stamp();
        EXPECT_FALSE(fs::exists(user())) << "written once only";
    }
    // Released, the next opening writes its stamp at once again.
    reset_suite_settings();
    put(user(), kValid);
    hold_start_stamp();
    release_start_stamp();
    ASSERT_TRUE(open_suite_ini(true));
    EXPECT_NE(read(user()).find(kStamp), std::string::npos);
    EXPECT_TRUE(prompts_.messages.empty());
}

// Several programs hold the settings at once: a map window open since
// before Convira saved [Path] WORK flushes its own keys at close, and WORK
// stays. Each flush writes only the keys its program changed.
TEST_F(SuiteSettingsTest, AFlushKeepsTheKeysAnotherProgramWroteMeanwhile)
{
    put(user(), kValid + "USER=user\r\n[Path]\r\nHELP=/h/\r\nLOGS=/l/\r\n");
    ASSERT_TRUE(open_suite_ini(true));  // the map program starts
    ini_write_int("Options", "ZOOM", 3);

    // Convira, started later: its folder, and a key the map program changes too.
    IniFile convira;
    ASSERT_TRUE(convira.load(user()));
    convira.write_string("Path", "WORK", "/data/work/");
    convira.write_string("Position", "MVMAP_TOP", "11");
    // The map program's copy still holds LOGS. Its flush must not bring the key back, as it never
    // changed it.
    convira.erase_key("Path", "LOGS");
    ASSERT_TRUE(convira.save());

    // The map window closes.
    ini_write_int("Position", "MVMAP_TOP", 120);
    ini_write_int("Position", "MVMAP_LEFT", 40);
    ASSERT_TRUE(ini_flush());
    const std::string text = read(user());
    for (const char* line : {"WORK=/data/work/\r\n", "HELP=/h/\r\n", "MVMAP_TOP=120\r\n", "MVMAP_LEFT=40\r\n",
                             "ZOOM=3\r\n", "VERSION=5.0\r\n", "USER=user\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
    EXPECT_EQ(text.find("LOGS="), std::string::npos) << text;
    EXPECT_EQ(text.find("MVMAP_TOP=11"), std::string::npos) << text;
    // The program now sees what the other wrote.
    EXPECT_EQ(suite_settings().suiteIni->read_string("Path", "WORK", ""), "/data/work/");

    // Two programs flushing at the same moment lose none of each other's keys.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "C" : "P";
    // Each process flushes after each key. If one overwrote the file from a copy read before the
    // other's write, a C or P number would be missing below.
    for (int i = 0; i < 40; ++i) {
        ini_write_int("Race", who + std::to_string(i), i);
        ini_flush();
    }
    // _exit runs no destructors, so the child neither touches the temporary folder the parent
    // still uses nor goes on to run further tests.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Read afresh from the disk, as the parent's object may lack keys the child wrote after the
    // parent's last flush.
    IniFile after;
    ASSERT_TRUE(after.load(user()));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(after.read_string("Race", "C" + std::to_string(i), ""), std::to_string(i));
        EXPECT_EQ(after.read_string("Race", "P" + std::to_string(i), ""), std::to_string(i));
    }
}

TEST_F(SuiteSettingsTest, SecondOpenDoesNothingAndCloseReleases)
{
    put(user(), kValid);
    ASSERT_TRUE(open_suite_ini(true));
    // A new search would now pick the common file; the path still naming the removed user file
    // shows that none took place.
    fs::remove(user());
    put(common(), kValid);
    EXPECT_TRUE(open_suite_ini(true));
    EXPECT_EQ(suite_settings().suiteIniPath, user());
    EXPECT_EQ(read(common()), kValid);

    EXPECT_TRUE(close_suite_ini());
    EXPECT_FALSE(suite_settings().suiteIni);
    EXPECT_EQ(suite_settings().suiteIniPath, "");
    EXPECT_EQ(ini_read_int("General", "X", 9), 9);
}

TEST_F(SuiteSettingsTest, ReadOnlyFileIsUsedButNotStamped)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    std::string path = put(user(), kValid + "USER=zqm\r\n");
    ::chmod(path.c_str(), 0444);
    // A stamp that cannot be written does not fail the opening or raise a box; only the later
    // flush reports false.
    ASSERT_TRUE(open_suite_ini(true));
    EXPECT_EQ(suite_settings().suiteIniPath, path);
    EXPECT_EQ(suite_settings().userRole, "zqm");
    EXPECT_EQ(read(path), kValid + "USER=zqm\r\n");
    EXPECT_FALSE(ini_flush());
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SuiteSettingsTest, DriveCandidatesCFirstThenFixedDrives)
{
    sys_.driveLetters = "CDEF";
    // Type 3 puts a drive on the list, so D and E appear and F, with type 5, does not.
    sys_.driveTypes = {{"C:\\", 3}, {"D:\\", 3}, {"E:\\", 3}, {"F:\\", 5}};
    SpecialFolders f;
    find_special_folders(false, f);
    std::vector<std::string> want{user(),
                                  common(),
                                  program(),
                                  "C:\\MARVIK-NG\\marvik-ng.ini",
                                  "D:\\MARVIK-NG\\marvik-ng.ini",
                                  "E:\\MARVIK-NG\\marvik-ng.ini",
                                  progFiles(),
                                  system()};
    EXPECT_EQ(suite_ini_candidates(f), want);

    sys_.driveTypes["C:\\"] = 2;  // C is tried whatever its type
    sys_.driveTypes["D:\\"] = 4;
    // Index 4 is the D entry, after user, common, program and C; its new type takes it off the
    // list, while C stays in spite of type 2.
    want.erase(want.begin() + 4);
    EXPECT_EQ(suite_ini_candidates(f), want);
}

}  // namespace marvik::test
