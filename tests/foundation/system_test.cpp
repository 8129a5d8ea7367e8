/*
 * Checks the layer between the suite and the operating system: path splitting, drive types,
 * standard folders, writability tests, and starting other programs. Where a test needs Windows or
 * a fixed answer, it creates a FakeSystem, sets its fields and calls the ordinary functions, which
 * then get their facts from it. Other tests use real folders, scripts and child processes, because
 * their point is what is left on disk or what a started program receives. Several tests also hold
 * a RecordingPrompts to show that failures come back as results, warnings or exceptions and not as
 * message boxes.
 */
#include "foundation/system.h"

#include "foundation/textio.h"

#include "fake_system.h"
#include "support/raised.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace marvik::test {

TEST(FileNameParts, SplitWindowsAndLinuxPaths)
{
    struct Case {
        const char* path;
        const char* stripped;
        const char* name;
        const char* dir;
    };
    // A dot counts as an extension only after the last separator, so data.old in a folder name is
    // left alone, and only the last extension goes: archive.tar.gz gives archive.tar. With a
    // trailing separator the stripped name is empty, while the name and folder are those of the
    // folder itself: /home/ann/ gives ann and /home/. Either slash separates, even when both occur
    // in one path.
    const Case cases[] = {
        {"C:\\data\\survey.a93", "survey", "survey.a93", "C:\\data\\"},
        {"C:\\data.old\\survey", "survey", "survey", "C:\\data.old\\"},
        {"archive.tar.gz", "archive.tar", "archive.tar.gz", ""},
        {"C:\\data\\", "", "data", "C:\\"},
        {"C:\\data", "data", "data", "C:\\"},
        {"D:\\", "", "D:", "D:\\"},
        {"C:\\data\\file.txt", "file", "file.txt", "C:\\data\\"},
        {"/home/ann/cruise.m77t", "cruise", "cruise.m77t", "/home/ann/"},
        {"/home/ann.v2/cruise", "cruise", "cruise", "/home/ann.v2/"},
        {"/home/ann/", "", "ann", "/home/"},
        {"/data", "data", "data", "/"},
        {"/", "", "", "/"},
        {"mixed/dir\\file.x", "file", "file.x", "mixed/dir\\"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(strip_extension(c.path), c.stripped);
        EXPECT_EQ(extract_name(c.path), c.name);
        EXPECT_EQ(extract_dir(c.path), c.dir);
    }
}

TEST(DriveType, FollowsTheTextRulesBeforeAskingTheDrive)
{
    FakeSystem sys;
    sys.driveTypes = {{"C:\\", 3}, {"F:\\", 5}};
    sys.emptyDrives = {"A:\\"};
    EXPECT_EQ(get_drive_type(""), 1);
    // Anything starting like a network share gets this value from its text alone; the fake has no
    // entry for it.
    EXPECT_EQ(get_drive_type("\\\\server\\share"), 6878);
    EXPECT_EQ(get_drive_type("1:\\"), 1);
    // C is a known drive, but without a separator after the colon the text does not count as a
    // drive path.
    EXPECT_EQ(get_drive_type("C:data"), 1);
    EXPECT_EQ(get_drive_type("/home/ann"), 1);
    // Lower case and the rest of the path make no difference: the answer is the one for the root
    // C:\.
    EXPECT_EQ(get_drive_type("c:\\x\\y"), 3);
    EXPECT_EQ(get_drive_type("F:\\"), 5);
    // A drive listed as empty gives this value in place of a type.
    EXPECT_EQ(get_drive_type("a:\\"), 6869);
}

TEST(OsName, NamesEachWindowsVersionAndLinux)
{
    FakeSystem sys;
    struct Case {
        OsKind kind;
        int major, minor;
        const char* name;
    };
    // Minor versions are not all told apart: 5.2 still gives Windows XP and 6.3 still Windows 7.
    // NT 10.0 has no name and gives empty text.
    const Case cases[] = {
        {OsKind::Win9x, 4, 0, "Windows 95"},  {OsKind::Win9x, 4, 10, "Windows 98"},
        {OsKind::Win9x, 4, 90, "Windows ME"}, {OsKind::WinNT, 3, 51, "Windows NT"},
        {OsKind::WinNT, 4, 0, "Windows NT"},  {OsKind::WinNT, 5, 0, "Windows 2000"},
        {OsKind::WinNT, 5, 2, "Windows XP"},  {OsKind::WinNT, 6, 3, "Windows 7"},
        {OsKind::WinNT, 10, 0, ""},           {OsKind::Win32s, 1, 0, "Win32s"},
        {OsKind::Linux, 6, 1, "Linux"},
    };
    for (const Case& c : cases) {
        sys.os = OsVersion{c.kind, c.major, c.minor};
        EXPECT_EQ(get_os_name(), c.name) << c.major << "." << c.minor;
    }
}

TEST(SpecialFolders, LinuxFoldersComeFromTheXdgVariables)
{
    TempDir home;
    std::string h = home.path().string();
    {
        // The first absolute entry of the list is taken: "relative" is skipped, and etc1 comes
        // before /x. The colon splits the list, so it yields three entries.
        EnvGuard env{{"HOME", h}, {"XDG_CONFIG_HOME", h + "/cfg"}, {"XDG_CONFIG_DIRS", "relative:" + h + "/etc1:/x"}};
        SpecialFolders f;
        ASSERT_TRUE(find_special_folders(false, f));
        EXPECT_EQ(f.userAppDataFolder, h + "/cfg/");
        EXPECT_EQ(f.commonAppDataFolder, h + "/etc1/");
        EXPECT_EQ(f.userProfileFolder, h + "/");
        EXPECT_EQ(f.programFilesFolder, "/opt/");
        EXPECT_EQ(f.windowsFolder, "/etc/");
        // Linux offers no such folder here, and the field stays empty.
        EXPECT_EQ(f.commonDocumentsFolder, "");
    }
    {
        // Unset, empty or relative XDG values fall back to the defaults.
        EnvGuard env{{"HOME", h}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_CONFIG_DIRS", ""}};
        SpecialFolders f;
        find_special_folders(false, f);
        EXPECT_EQ(f.userAppDataFolder, h + "/.config/");
        EXPECT_EQ(f.commonAppDataFolder, "/etc/xdg/");
    }
}

TEST(SpecialFolders, WindowsFallbacksWhenThePlatformNamesNone)
{
    FakeSystem sys;
    sys.windowsDir = "D:\\WINDOWS";
    sys.userName = "ann";
    // For these folders the platform gives no answer, so the results below must come from the
    // fallbacks.
    sys.unsetFolders = {sfProgramFiles, sfUserAppData, sfMyDocuments, sfCommonDocuments, sfWindows};
    sys.folders[sfCommonAppData] = "D:\\ProgramData";

    // The fallbacks are built from the Windows folder's drive and the user name. With D:\WINDOWS
    // and ann, version 5.1 gives D:\Documents and Settings\ann, while 6.1 below gives
    // D:\Users\ann.
    sys.os = OsVersion{OsKind::WinNT, 5, 1};
    SpecialFolders xp;
    ASSERT_TRUE(find_special_folders(false, xp));
    EXPECT_EQ(xp.programFilesFolder, "D:\\Program Files\\");
    EXPECT_EQ(xp.userAppDataFolder, "D:\\Documents and Settings\\ann\\Application Data\\");
    EXPECT_EQ(xp.commonAppDataFolder, "D:\\ProgramData\\");  // the platform's answer, separator added
    EXPECT_EQ(xp.myDocumentsFolder, "D:\\Documents and Settings\\ann\\My Documents\\");
    EXPECT_EQ(xp.windowsFolder, "D:\\WINDOWS\\");

    sys.os = OsVersion{OsKind::WinNT, 6, 1};
    // As this folder exists, the fallback for program files is the (x86) one.
    sys.existing = {"D:\\Program Files (x86)"};
    SpecialFolders w7;
    find_special_folders(false, w7);
    EXPECT_EQ(w7.programFilesFolder, "D:\\Program Files (x86)\\");
    EXPECT_EQ(w7.myDocumentsFolder, "D:\\Users\\ann\\My Documents\\");
    EXPECT_EQ(w7.commonDocumentsFolder, "D:\\Users\\Public\\Documents\\");

    // A failing question breaks the sequence off: the rest get the fallbacks
    // (documents in their second form) and the result is false.
    sys.throwAtFolder = sfUserProfile;
    SpecialFolders broken;
    EXPECT_FALSE(find_special_folders(false, broken));
    EXPECT_EQ(broken.commonAppDataFolder, "D:\\ProgramData\\");
    EXPECT_EQ(broken.userProfileFolder, "D:\\Users\\ann\\");
    EXPECT_EQ(broken.myDocumentsFolder, "D:\\Users\\ann\\Documents\\");

    // An unknown system has no fallbacks but the Windows folder.
    sys.throwAtFolder = -1;
    sys.os = OsVersion{OsKind::WinNT, 10, 0};
    SpecialFolders other;
    find_special_folders(false, other);
    EXPECT_EQ(other.programFilesFolder, "");
    EXPECT_EQ(other.windowsFolder, "D:\\WINDOWS\\");
}

TEST(FindDrive, FirstDriveFromCHoldingTheFile)
{
    FakeSystem sys;
    sys.driveLetters = "ACDE";
    // A has the file too, but the search starts at C. C lacks it, so D is the answer, and E is not
    // needed.
    sys.existing = {"A:\\suite\\tessel.b00", "D:\\suite\\tessel.b00", "E:\\suite\\tessel.b00"};
    EXPECT_EQ(find_drive("\\suite\\", "tessel.b00"), "D");
    EXPECT_EQ(find_drive("\\suite\\", "other.b00"), "");
}

// No fake is installed, so the real layer answers. The two parts together name the /etc folder,
// and the result is still empty because there are no drive letters to try.
TEST(FindDrive, NoDrivesOnLinux) { EXPECT_EQ(find_drive("/", "etc"), ""); }

TEST(DeleteFileForce, DeletesWriteProtectedFilesOnly)
{
    TempDir dir;
    std::string f = dir.write("locked.a93", "data");
    fs::permissions(f, fs::perms::owner_read);
    EXPECT_TRUE(delete_file_force(f));
    EXPECT_FALSE(fs::exists(f));
    // The file is already gone, and deleting nothing counts as failure.
    EXPECT_FALSE(delete_file_force(f));
    // The folder is empty by now, so a plain filesystem remove would succeed on it; the function
    // must refuse folders itself.
    EXPECT_FALSE(delete_file_force(dir.path().string()));
    EXPECT_TRUE(fs::exists(dir.path()));
    EXPECT_FALSE(delete_file_force(""));
}

TEST(PathIsWritable, TestsAndLeavesNothingBehind)
{
    RecordingPrompts prompts;
    TempDir dir;
    EXPECT_TRUE(path_is_writable(dir.path().string()));
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // The debug steps go to the caller's warnings, never to a box.
    KeptFeedback debug;
    // A trailing separator on the folder makes no difference to the answer.
    EXPECT_TRUE(path_is_writable(dir.path().string() + "/", &debug));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    ASSERT_FALSE(debug.warnings.empty());
    // With position 0, rfind can match only at the very start, so this compares a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(debug.warnings[0].rfind("[debug path_is_writable] Successfull create-folder ", 0), 0u)
        << debug.warnings[0];

    EXPECT_FALSE(path_is_writable(""));
    EXPECT_FALSE(path_is_writable("\\"));
    EXPECT_FALSE(path_is_writable(dir.file("missing")));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

// A run killed while it tries a folder leaves its test folder and file
// under the suite's hidden temporary names, and the next test or write in
// that folder removes them, as it removes every other temporary of a run
// that no longer runs.
TEST(PathIsWritable, WhatAKilledTestLeavesIsHiddenAndGoesWithTheNextRun)
{
    // Two ways of cleaning up are tried, each in a fresh folder: another writability test, and an
    // ordinary write.
    for (const std::string next : {"test", "write"}) {
        SCOPED_TRACE(next);
        TempDir dir;
        dir.write("d.m77t", "data\r\n");
        // A real child is needed because the temporary names carry a process number, and the
        // clean-up applies only to processes that no longer run.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed once both the test folder and the test file exist.
            struct KillAtFile final : Warnings {
                void warning(const std::string& text) override
                {
                    if (text.find("Successfull create-file") != std::string::npos) ::_exit(9);
                }
            } kill;
            path_is_writable(dir.path().string(), &kill);
            ::_exit(0);
        }
        // Waiting also reaps the child; until then its process number would still be in use.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Status 9 proves that the child stopped inside the callback; had the function run to its
        // end, the status would be 0.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "d.m77t") left.push_back(e.path().filename().string());
        ASSERT_EQ(left.size(), 2u);
        // Both leftovers must carry the child's number, not the parent's, as that is what marks
        // them as belonging to a dead run.
        for (const std::string& name : left)
            EXPECT_EQ(name.rfind(".marvik-ng.writable-" + std::to_string(child) + "-", 0), 0u) << name;

        if (next == "test") EXPECT_TRUE(path_is_writable(dir.path().string()));
        else
            ASSERT_TRUE(write_file_replacing(dir.file("d.m77t"), "new\r\n"));
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(dir.path())) after.push_back(e.path().filename().string());
        // The data file must survive, so the clean-up may not reach beyond the temporary names.
        EXPECT_EQ(after, std::vector<std::string>{"d.m77t"});
    }
}

TEST(PathIsWritable, ReadOnlyFolderIsNotWritable)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    RecordingPrompts prompts;
    TempDir dir;
    fs::create_directory(dir.file("ro"));
    // Without write permission nothing can be created inside, while read and execute still let the
    // test list the folder.
    fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    KeptFeedback debug;
    EXPECT_FALSE(path_is_writable(dir.file("ro"), &debug));
    EXPECT_TRUE(fs::is_empty(dir.file("ro")));
    // One warning only: once the test folder cannot be made, the test file is not tried.
    ASSERT_EQ(debug.warnings.size(), 1u);
    EXPECT_NE(debug.warnings[0].find("Un-successfull create-folder"), std::string::npos) << debug.warnings[0];
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST(SystemNames, ProgramFolderUserAndVersion)
{
    FakeSystem sys;
    sys.programFile = "/opt/marvik-ng/bin/Bathyra";
    EXPECT_EQ(get_program_dir(), "/opt/marvik-ng/bin/");
    sys.programFile.reset();

    // The real layer: the running test program answers with the suite's
    // version, any other file has none.
    set_system_services(nullptr);
    EXPECT_EQ(get_file_version_str("", "%d.%d.%d.%d"), "1.0.0.0");
    EXPECT_EQ(get_file_version_str("/etc/hostname", "%d.%d.%d.%d"), "");
    // An unknown conversion in the format makes the whole result empty, not just that part.
    EXPECT_EQ(get_file_version_str("", "%d.%q"), "");
    EXPECT_FALSE(get_user_name().empty());
}

TEST(CommandLine, SplitsAtBlanksKeepingQuotedTextWhole)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    // Quotes are removed but protect the blanks between them, also in the middle of a word, so x"y
    // z"w becomes xy zw. A pair with nothing inside still yields an empty argument. The backslash
    // is an ordinary character and does not protect the blank after it.
    const Case cases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  \"/my tools/Litora\"  \"/out dir/\" key_coast 1 -2 True 2",
         {"/my tools/Litora", "/out dir/", "key_coast", "1", "-2", "True", "2"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\" b", {"", "b"}},
        {"C:\\path\\ end", {"C:\\path\\", "end"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_command_line(c.line), c.args) << c.line;
}

TEST(RunProgram, ProgramPathWithBlanksStaysOneProgram)
{
    RecordingPrompts prompts;
    FakeSystem sys;
    // Starts at a value that is neither the fake's 4242 nor the 0 of a failed start, so a handle
    // that is never set would show.
    std::int64_t h = -1;
    // The first argument is one program path, quoted or not, and is never cut at its blanks; only
    // the second is split into arguments.
    ASSERT_TRUE(run_program("/opt/my tools/Trakora", " \"/data/a b.m77t\"", "", h));
    ASSERT_TRUE(run_program("\"/opt/my tools/Trakora\"", "x", "SHOWMINIMZED", h));
    ASSERT_TRUE(run_program("/bin/true", "", "SHOWMINIMIZED", h));
    ASSERT_TRUE(run_program("/bin/true", "", "SHOWMAXIMIZED", h));
    EXPECT_EQ(h, 4242);
    ASSERT_EQ(sys.starts.size(), 4u);
    EXPECT_EQ(sys.starts[0].argv, (std::vector<std::string>{"/opt/my tools/Trakora", "/data/a b.m77t"}));
    EXPECT_EQ(sys.starts[1].argv, (std::vector<std::string>{"/opt/my tools/Trakora", "x"}));
    EXPECT_EQ(sys.starts[1].show, ShowMode::Minimized);
    EXPECT_EQ(sys.starts[2].show, ShowMode::Normal);  // only the suite's own spelling minimises
    EXPECT_EQ(sys.starts[3].show, ShowMode::Maximized);
    // The start is requested without waiting, unlike run_and_wait.
    EXPECT_FALSE(sys.starts[0].wait);

    sys.startFails = true;
    EXPECT_FALSE(run_program("/bin/true", "", "", h));
    // A failed start also clears the handle, which held 4242 from the calls before.
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

namespace {
// Writes a shell script and makes it executable, since the system refuses to start a file without
// that permission. The returned path may contain blanks, which the callers rely on.
std::string write_script(const TempDir& dir, const std::string& name, const std::string& body)
{
    std::string p = dir.write(name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
}

// What the started program writes to `path`, once it holds `expected` (the
// program runs on its own; it may have made the file and not yet written
// it), or what it holds after five seconds.
std::string wait_for_text(const TempDir& dir, const std::string& name, const std::string& expected)
{
    std::string got;
    for (int i = 0; i < 500; ++i) {
        // The last text read stays in got, so when the time runs out the caller's comparison shows
        // what was there instead.
        if (fs::exists(dir.file(name)) && (got = dir.read(name)) == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
}
}  // namespace

TEST(RunProgram, StartsTheNamedProgramOnThisMachine)
{
    RecordingPrompts prompts;
    TempDir dir;
    // "my" would be started if the path were cut at its first blank.
    write_script(dir, "my", "touch \"" + dir.file("wrong") + "\"");
    // Prints a bar after each argument it receives, so the output shows where one ends and the
    // next begins: "two words|last|" means two arguments, not three. The result goes beside the
    // script as its own name plus .out.
    write_script(dir, "my tools/run me", "printf '%s|' \"$@\" > \"$0.out\"");
    std::int64_t h = 0;
    ASSERT_TRUE(run_program(dir.file("my tools/run me"), "\"two words\" last", "SHOWNORMAL", h));
    EXPECT_GT(h, 0);
    EXPECT_EQ(wait_for_text(dir, "my tools/run me.out", "two words|last|"), "two words|last|");
    EXPECT_FALSE(fs::exists(dir.file("wrong")));

    // Here too the handle goes back to 0, this time after a real start had set it above 0.
    EXPECT_FALSE(run_program(dir.file("no such program"), "", "", h));
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(RunAndWait, WaitsForTheEndAndReportsAFailedStart)
{
    RecordingPrompts prompts;
    TempDir dir;
    // The pause comes before the output is written, so if the call returned without waiting, "out
    // file" would not be there yet when it is read.
    std::string prog = write_script(dir, "slow step", "sleep 0.2; echo done > \"$1\"");
    ASSERT_NO_THROW(run_and_wait("\"" + prog + "\" \"" + dir.file("out file") + "\"", true));
    EXPECT_EQ(dir.read("out file"), "done\n");
    EXPECT_TRUE(prompts.messages.empty());

    // Program and arguments form one command line here, so the quotes are needed for a path with
    // blanks. The error message repeats that line whole, quotes included.
    std::string missing = "\"" + dir.file("absent") + "\" x";
    // A failed start is raised for the caller to show.
    EXPECT_EQ(raised_message([&] { run_and_wait(missing, false); }), "Unable to run " + missing);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

}  // namespace marvik::test
