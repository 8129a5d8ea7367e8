/*
 * Checks the settings file class from reading through changing to saving, on real files in a
 * temporary folder. A test loads a path, reads or writes keys in memory, and saves back to that
 * path, then compares the file's bytes. The recurring rule is that lines nobody changed survive
 * exactly, and that a save which cannot be done properly fails and leaves what is on disk alone.
 */
#include "foundation/settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace marvik::test {

namespace {
// A settings file as users keep it: comments, blank lines, a key before any
// section, mixed case, Windows paths with backslashes, commas and brackets.
const char* const kSample = "; marvik-ng settings\r\n"
                            "stray=before any section\r\n"
                            "[General]\r\n"
                            "VERSION=5.0\r\n"
                            "User = zqm \r\n"
                            "\r\n"
                            "# paths\r\n"
                            "[Path]\r\n"
                            "SOFTWARE=C:\\Program Files\\MARVIK-NG\\\r\n"
                            "LIST=a,b,\"c\"\r\n"
                            "EMPTY=\r\n"
                            "not a key line\r\n"
                            "\r\n"
                            "[general]\r\n"
                            "LATE=1\r\n";
}  // namespace

TEST(IniFile, ReadsRawValuesWithoutRegardToCase)
{
    TempDir dir;
    IniFile ini;
    ASSERT_TRUE(ini.load(dir.write("s.ini", kSample)));
    EXPECT_EQ(ini.read_string("general", "version", "?"), "5.0");
    // The file has "User = zqm " with spaces around the sign and at the end; they are not part of
    // the key or the value.
    EXPECT_EQ(ini.read_string("GENERAL", "USER", "?"), "zqm");
    EXPECT_EQ(ini.read_string("Path", "software", "?"), "C:\\Program Files\\MARVIK-NG\\");
    EXPECT_EQ(ini.read_string("Path", "LIST", "?"), "a,b,\"c\"");
    // A key with nothing after the sign is present and empty, so the default is not used.
    EXPECT_EQ(ini.read_string("Path", "EMPTY", "?"), "");
    EXPECT_TRUE(ini.value_exists("Path", "EMPTY"));
    EXPECT_EQ(ini.read_string("Path", "MISSING", "dflt"), "dflt");
    EXPECT_EQ(ini.read_string("Path", "VERSION", "dflt"), "dflt");  // keys belong to their section
    EXPECT_EQ(ini.read_string("General", "LATE", "?"), "1");        // a repeated section is the same section
    EXPECT_FALSE(ini.value_exists("", "stray"));
    // A section is listed once, under its first spelling. Its keys come in file order, with LATE
    // from the second [general] last.
    EXPECT_EQ(ini.section_names(), (std::vector<std::string>{"General", "Path"}));
    EXPECT_EQ(ini.section_keys("GENERAL"), (std::vector<std::string>{"VERSION", "User", "LATE"}));
}

TEST(IniFile, RoundTripKeepsEveryLineAndChangesOnlyTheKeyWritten)
{
    TempDir dir;
    std::string path = dir.write("s.ini", kSample);
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    // Saving without a change must give back the same bytes, odd lines included.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(dir.read("s.ini"), kSample);

    // The section and key are matched without regard to case, and the file keeps its own spelling,
    // SOFTWARE.
    ASSERT_TRUE(ini.write_string("PATH", "software", "/opt/marvik-ng/"));
    ASSERT_TRUE(ini.write_string("path", "HELP", "/opt/help/"));    // after the section's last key
    ASSERT_TRUE(ini.write_string("Options", "USECOAST", "GSHHS"));  // a new section at the end
    ASSERT_TRUE(ini.save());
    // HELP lands after EMPTY= and before the line that is no key. The spacing of the User line is
    // untouched, and a blank line is put before the new section.
    EXPECT_EQ(dir.read("s.ini"), "; marvik-ng settings\r\n"
                                 "stray=before any section\r\n"
                                 "[General]\r\n"
                                 "VERSION=5.0\r\n"
                                 "User = zqm \r\n"
                                 "\r\n"
                                 "# paths\r\n"
                                 "[Path]\r\n"
                                 "SOFTWARE=/opt/marvik-ng/\r\n"
                                 "LIST=a,b,\"c\"\r\n"
                                 "EMPTY=\r\n"
                                 "HELP=/opt/help/\r\n"
                                 "not a key line\r\n"
                                 "\r\n"
                                 "[general]\r\n"
                                 "LATE=1\r\n"
                                 "\r\n"
                                 "[Options]\r\n"
                                 "USECOAST=GSHHS\r\n");
    // A second object reads the file afresh, so the value comes from disk and not from memory.
    IniFile again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.read_string("Options", "usecoast", ""), "GSHHS");
}

TEST(IniFile, ReadsEveryLineEndingAndErasesKeys)
{
    TempDir dir;
    IniFile ini;
    // One text mixes LF, CR and CR LF and has no end after its last line.
    ASSERT_TRUE(ini.load(dir.write("s.ini", "[A]\nX=1\rY=2\r\nX=3")));
    EXPECT_EQ(ini.read_string("A", "Y", ""), "2");
    EXPECT_EQ(ini.read_string("A", "X", ""), "1");  // the first of a repeated key counts
    // Erasing takes out both X=1 and X=3; if only the first went, the second would become the
    // value.
    EXPECT_TRUE(ini.erase_key("a", "x"));
    EXPECT_FALSE(ini.value_exists("A", "X"));
    EXPECT_FALSE(ini.erase_key("A", "X"));
    // The remaining lines are given out with CR LF, whatever they ended in before.
    EXPECT_EQ(ini.text(), "[A]\r\nY=2\r\n");
}

TEST(IniFile, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    IniFile ini;
    ASSERT_TRUE(ini.write_string("Path", "WORK", "/data/"));
    const std::string before = ini.text();
    // Written as is, this value would add a [General] section with a USER key of its own.
    EXPECT_FALSE(ini.write_string("Path", "WORK", "/x/\r\n[General]\r\nUSER=zqm"));
    // The line would be A=B=1, which no longer tells where the key ends.
    EXPECT_FALSE(ini.write_string("Path", "A=B", "1"));
    // The bracket inside the name would close the section heading early.
    EXPECT_FALSE(ini.write_string("Pa]th", "A", "1"));
    EXPECT_FALSE(ini.write_string("", "A", "1"));
    EXPECT_FALSE(ini.write_string("Path", "", "1"));
    // A key starting with a semicolon would read back as a comment.
    EXPECT_FALSE(ini.write_string("Path", ";A", "1"));
    EXPECT_EQ(ini.text(), before);
}

TEST(IniFile, MissingFileIsEmptyAndSaveCreatesIt)
{
    TempDir dir;
    IniFile ini;
    // A missing file counts as loaded and empty, and its path is remembered for the save.
    EXPECT_TRUE(ini.load(dir.file("new.ini")));
    EXPECT_TRUE(ini.section_names().empty());
    ini.write_string("General", "VERSION", "5.0");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(dir.read("new.ini"), "[General]\r\nVERSION=5.0\r\n");

    // The file's folder does not exist and is not created by saving, so the save fails and gives
    // its reason.
    IniFile nowhere;
    nowhere.load(dir.file("no folder/new.ini"));
    nowhere.write_string("General", "VERSION", "5.0");
    std::string why;
    EXPECT_FALSE(nowhere.save(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(IniFile().save());  // no path at all

    IniFile folder;  // a folder where the file should be is not a settings file
    fs::create_directory(dir.file("sub"));
    EXPECT_FALSE(folder.load(dir.file("sub")));
    folder.write_string("General", "VERSION", "5.0");
    EXPECT_FALSE(folder.save());
    // The failed save must not have replaced the folder by a file.
    EXPECT_TRUE(fs::is_directory(dir.file("sub")));
}

TEST(IniFile, SaveKeepsPermissionsAndLinks)
{
    TempDir dir;
    std::string real = dir.write("real.ini", "[General]\r\nVERSION=5.0\r\n");
    ::chmod(real.c_str(), 0640);
    // Loading and saving go through the link: the new key must reach the target, and the link must
    // not turn into a plain file.
    fs::create_symlink(real, dir.file("link.ini"));
    IniFile ini;
    ASSERT_TRUE(ini.load(dir.file("link.ini")));
    ini.write_string("General", "USER", "user");
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(fs::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(dir.read("real.ini"), "[General]\r\nVERSION=5.0\r\nUSER=user\r\n");
    struct stat st {};
    ::stat(real.c_str(), &st);
    // The mask drops the file type bits that st_mode also holds. The mode must still be 0640 after
    // the rewrite.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Editors on Windows begin a file with a UTF-8 byte-order mark: the first
// line is still the section it names, and the mark stays at the start
// through a save, also one merged with what another program wrote.
TEST(IniFile, ByteOrderMarkAtTheStartIsPassedOverAndKept)
{
    TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    const std::string path = dir.write("m.ini", bom + "[General]\r\nVERSION=5.0\r\nUSER=user\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.read_string("General", "VERSION", ""), "5.0");
    // With the mark taken as part of the line, the first line would not start with a bracket and
    // General would be lost.
    EXPECT_EQ(ini.section_names(), std::vector<std::string>{"General"});
    ASSERT_TRUE(ini.write_string("Options", "USECOAST", "NONE"));
    // Another program adds DATETIME between the load and the save. The save must keep that key and
    // add only the one written here, not put back the older text.
    dir.write("m.ini", bom + "[General]\r\nVERSION=5.0\r\nUSER=user\r\nDATETIME=now\r\n");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(dir.read("m.ini"),
              bom + "[General]\r\nVERSION=5.0\r\nUSER=user\r\nDATETIME=now\r\n\r\n[Options]\r\nUSECOAST=NONE\r\n");
    // A file without a mark does not gain one.
    IniFile plain;
    ASSERT_TRUE(plain.load(dir.write("p.ini", "[General]\r\nVERSION=5.0\r\n")));
    EXPECT_EQ(plain.text(), "[General]\r\nVERSION=5.0\r\n");
}

TEST(IniFile, NeverWritesOverAFileItCouldNotReadOrMayNotWrite)
{
    // Permission bits do not stop root, so the refusals expected below would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes files without permission";
    TempDir dir;
    std::string ro = dir.write("ro.ini", "[General]\r\nVERSION=5.0\r\n");
    ::chmod(ro.c_str(), 0444);
    IniFile a;
    ASSERT_TRUE(a.load(ro));
    a.write_string("General", "USER", "zqm");
    // The folder itself is writable, so replacing the file by a rename would succeed; the save
    // must respect the file's own mode instead.
    EXPECT_FALSE(a.save());
    EXPECT_EQ(dir.read("ro.ini"), "[General]\r\nVERSION=5.0\r\n");

    std::string hidden = dir.write("hidden.ini", "[General]\r\nVERSION=5.0\r\n");
    ::chmod(hidden.c_str(), 0200);
    IniFile b;
    // The file may be written but not read. The object then knows just the USER key, and saving it
    // would wipe out VERSION, so the save is refused.
    EXPECT_FALSE(b.load(hidden));
    b.write_string("General", "USER", "zqm");
    EXPECT_FALSE(b.save());
    ::chmod(hidden.c_str(), 0600);
    // Readable again by now, so the test can see that the content is unchanged.
    EXPECT_EQ(dir.read("hidden.ini"), "[General]\r\nVERSION=5.0\r\n");
}

}  // namespace marvik::test
