// Saves of a data file that changed after the program opened it: the edits
// name records by their numbers in the file as it was read, so a save onto
// another file would change other records. Bathyra (every format family it
// saves) and Trakora refuse it with the reason and write nothing; two saves
// of one file at the same moment run one after the other, and the second is
// refused. Checked by the bytes of the files left.
#include "bathyra_lines.h"
#include "probe_run.h"

#include "programs/trakora/track_files.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace marvik::test {

namespace {

const char* const changedSinceOpened = "has changed since it was opened; nothing was written.";

std::string le32(std::int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
    return s;
}

// A binary HYD93 record: latitude, longitude, depth, record type and code.
std::string b93_record(std::int32_t lat, std::int32_t lon, std::int32_t depth)
{
    return le32(lat) + le32(lon) + le32(depth) + std::string("\xc7\x02", 2);  // 711
}

template <typename T>
std::string raw(T lon, T lat, T z)
{
    std::string s(3 * sizeof(T), '\0');
    std::memcpy(s.data(), &lon, sizeof(T));
    std::memcpy(s.data() + sizeof(T), &lat, sizeof(T));
    std::memcpy(s.data() + 2 * sizeof(T), &z, sizeof(T));
    return s;
}

// One file of a format: its records (record k of 1..n) and what stands
// before them (`head` of a grid depends on its rows), written as the saves
// write them.
struct Kind {
    const char* format;
    const char* name;
    const char* param;
    std::function<std::string(int k)> record;
    std::function<std::string(int records)> head = [](int) { return std::string(); };
};

std::string lat_text(int k) { return "45.0" + std::to_string(10 + k); }

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> k = {
        {"A93", "d.a93", "TOPO", [](int k) { return a93_line("S1", 45000000 + k * 1000, -70000000, 1000 + k); }},
        {"B93", "d.b93", "TOPO", [](int k) { return b93_record(45000000 + k * 1000, -70000000, 1000 + k); }},
        {"A77", "d.a77", "TOPO",
         [](int k) {
             return a77_line(4500000 + k * 100, -7000000, "999999", (" 1" + std::to_string(1000 + k)).c_str());
         }},
        {"M77T", "d.m77t", "TOPO", [](int k) { return m77t_point("S1", lat_text(k), "-70", std::to_string(1000 + k)); },
         [](int) { return m77t_title(); }},
        {"M88T", "d.m88t", "TOTMAG",
         [](int k) {
             return m88t_line({{m88tSURVEY_ID, "A1"},
                               {m88tDATE, "20130105"},
                               {m88tTIME, "120000"},
                               {m88tLAT, lat_text(k)},
                               {m88tLON, "-70"},
                               {m88tMAG_TOTOBS, std::to_string(50000 + k)}});
         },
         [](int) { return m88t_title(); }},
        {"XYA", "d.xyz", "TOPO",
         [](int k) { return "-70.000000 " + lat_text(k) + "000 " + std::to_string(100 + k) + ".00\r\n"; }},
        {"XYD", "d.xyd", "TOPO", [](int k) { return raw<double>(-70.0, 45.0 + k * 0.001, 100.0 + k); }},
        {"XYS", "d.xys", "TOPO", [](int k) { return raw<float>(-70.0f, 45.0f + k * 0.001f, 100.0f + k); }},
        {"asc", "g.asc", "TOPO", [](int k) { return std::to_string(-10 - k) + (k % 2 ? " " : "\r\n"); },
         [](int n) {
             return "ncols 2\r\nnrows " + std::to_string(n / 2) +
                    "\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.01\r\nNODATA_value -9999\r\n";
         }},
    };
    return k;
}

// The file of a kind holding records `ks`, in that order.
std::string file_with(const Kind& kind, const std::vector<int>& ks)
{
    std::string text = kind.head(static_cast<int>(ks.size()));
    for (int k : ks) text += kind.record(k);
    return text;
}

const std::vector<int> tenRecords{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

std::vector<std::string> names_in(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The plotter's window under the probe reads settings of a user of its own.
std::vector<std::string> trakora_user(const TempDir& dir)
{
    dir.write("user/MARVIK-NG/marvik-ng.ini",
              "[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n");
    return {"HOME=" + dir.file("home"), "XDG_CONFIG_HOME=" + dir.file("user"), "XDG_CONFIG_DIRS=" + dir.file("common")};
}

// What another program writes over the open file.
struct Change {
    const char* what;
    std::string bytes;
    bool sameTime;  // the modification time put back
};

std::vector<Change> changes_of(const Kind& kind)
{
    return {
        {"two records in front", file_with(kind, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), false},
        // Record 7's values in place of record 5's: the same size.
        {"same size, time put back", file_with(kind, {1, 2, 3, 4, 7, 6, 7, 8, 9, 10}), true},
    };
}

std::string change_script(const TempDir& dir, const Change& change)
{
    dir.write("other", change.bytes);
    return "delete 5;outside-write " + dir.file("other") + (change.sameTime ? " same-time" : "") + ";save";
}

}  // namespace

// Another program writes the open file; the user deletes record 5 and saves.
// Two records put in front (the records shift by two), or the same number
// of records with other values and the modification time put back: either
// way the save refuses, says why, and the file keeps what the other program
// wrote; no backup appears.
TEST(ProbeChangedFile, BathyraRefusesToSaveAFileChangedSinceItWasOpened)
{
    for (const Kind& kind : kinds()) {
        const std::string original = file_with(kind, tenRecords);
        for (const Change& change : changes_of(kind)) {
            SCOPED_TRACE(std::string(kind.format) + ": " + change.what);
            ASSERT_NE(change.bytes, original);
            TempDir dir;
            const std::string path = dir.write(kind.name, original);
            const ProbeResult r = run_probe({"edit", path, "--format", kind.format, "--param", kind.param,
                                             "--keep-backup=yes", change_script(dir, change)});
            EXPECT_EQ(r.status, 1) << r.out << r.err;
            EXPECT_EQ(r.value("result"), "failed") << r.out;
            EXPECT_NE(r.err.find(changedSinceOpened), std::string::npos) << r.err;
            EXPECT_EQ(dir.read(kind.name), change.bytes);
            std::vector<std::string> expected{kind.name, "other"};
            const std::string log = std::string(kind.name).substr(0, 1) + ".log";
            if (std::filesystem::exists(dir.file(log))) expected.push_back(log);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names_in(dir), expected);
        }
    }
}

// A save refused because another program changed the file offers to save
// the file as it was read, with the user's edits, under a new name (the
// suite's "Save New File As:"), never over the changed file. The new file
// holds what the save would have written had nothing changed (the same
// edits saved from an unchanged copy of the file), the changed file stays as
// the other program wrote it, no backup is made of it, and Bathyra goes on
// with the new file: its next save writes that. Every format Bathyra saves,
// and Trakora.
TEST(ProbeChangedFile, ARefusedSaveSavesTheFileAsReadWithTheEditsUnderANewName)
{
    for (const Kind& kind : kinds()) {
        const std::string ext = std::string(kind.name).substr(1);
        const bool track = ext == ".m77t" || ext == ".m88t";
        for (const bool trakora : {false, true}) {
            if (trakora && !track) continue;
            for (const Change& change : changes_of(kind)) {
                SCOPED_TRACE(std::string(trakora ? "Trakora " : "Bathyra ") + kind.format + ": " + change.what);
                TempDir dir;
                const std::string original = file_with(kind, tenRecords);
                const std::string path = dir.write(kind.name, original);
                const std::string ref = dir.write("ref/" + std::string(kind.name), original);
                const std::string fresh = dir.file("new" + ext);
                // Bathyra saves twice: the second save is of the new file.
                const std::string more = trakora ? "" : ";delete 1;save";
                auto args = [&](const std::string& file, const std::string& script, std::vector<std::string> extra) {
                    std::vector<std::string> a =
                        trakora ? std::vector<std::string>{"trakora-edit", file, "--keep-backup=no"}
                                : std::vector<std::string>{"edit",    file,       "--format",        kind.format,
                                                           "--param", kind.param, "--keep-backup=no"};
                    a.insert(a.end(), extra.begin(), extra.end());
                    a.push_back(script);
                    return a;
                };
                const ProbeResult expected = run_probe(args(ref, "delete 5;save" + more, {}), trakora_user(dir));
                ASSERT_EQ(expected.status, 0) << expected.out << expected.err;
                const ProbeResult r = run_probe(args(path, change_script(dir, change) + more,
                                                     {"--as-read=yes", "--save-as=" + fresh}),
                                                trakora_user(dir));
                EXPECT_EQ(r.status, 0) << r.out << r.err;
                EXPECT_NE(r.out.find(std::string(changedSinceOpened) +
                                     " |  | Save the file as it was read, with your changes, under a new name?"),
                          std::string::npos)
                    << r.out;
                EXPECT_NE(r.out.find("save_dialog=Save New File As:"), std::string::npos) << r.out;
                EXPECT_NE(r.out.find("message=File Changes Saved as: | " + fresh), std::string::npos) << r.out;
                EXPECT_EQ(dir.read(kind.name), change.bytes) << "the changed file is as the other program wrote it";
                EXPECT_EQ(dir.read("new" + ext), dir.read("ref/" + std::string(kind.name)));
                std::vector<std::string> data;
                for (const std::string& n : names_in(dir))
                    if (n.ends_with(ext)) data.push_back(n);
                EXPECT_EQ(data, (std::vector<std::string>{kind.name, "new" + ext}));
            }
        }
    }
}

// The program's own save is no change from outside: Bathyra saves, keeps the
// file open, deletes again and saves again. The second delete names a record
// of the file the first save wrote (record 6 of it is record 7 of the
// original).
TEST(ProbeChangedFile, BathyraSavesAgainAfterItsOwnSave)
{
    for (const Kind& kind : kinds()) {
        if (std::string(kind.format) == "asc") continue;  // a grid keeps its cells: below
        SCOPED_TRACE(kind.format);
        TempDir dir;
        const std::string path = dir.write(kind.name, file_with(kind, tenRecords));
        const ProbeResult r = run_probe({"edit", path, "--format", kind.format, "--param", kind.param,
                                         "--keep-backup=no", "delete 5;save;delete 6;save"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.values("result"), (std::vector<std::string>{"saved", "saved"})) << r.out;
        EXPECT_EQ(dir.read(kind.name), file_with(kind, {1, 2, 3, 4, 6, 8, 9, 10}));
    }
}

// Trakora likewise, whether or not the other program changed the number of
// records.
TEST(ProbeChangedFile, TrakoraRefusesToSaveAFileChangedSinceItWasOpened)
{
    for (const Kind& kind : kinds()) {
        if (std::string(kind.format) != "M77T" && std::string(kind.format) != "M88T") continue;
        for (const Change& change : changes_of(kind)) {
            SCOPED_TRACE(std::string(kind.format) + ": " + change.what);
            TempDir dir;
            const std::string path = dir.write(kind.name, file_with(kind, tenRecords));
            const ProbeResult r = run_probe({"trakora-edit", path, "--keep-backup=yes", change_script(dir, change)},
                                            trakora_user(dir));
            EXPECT_EQ(r.status, 1) << r.out << r.err;
            EXPECT_NE(r.err.find(changedSinceOpened), std::string::npos) << r.err;
            EXPECT_EQ(dir.read(kind.name), change.bytes);
            std::vector<std::string> expected{"d.log", kind.name, "other", "user"};
            EXPECT_EQ(names_in(dir), expected);
        }
    }
}

// Two saves of one file at the same moment, one deleting record 5 and one
// record 6 of what both opened. The first save is held (MARVIK_SAVE_HOLD)
// between its last check and its commit while the second runs; the second
// must wait for the lock, then finds the file changed and writes nothing:
// the first save's file stands whole, whatever the backup answers, and
// also when the second save is Bathyra's and the first Trakora's.
TEST(ProbeChangedFile, TwoSavesOfOneFileAtOnceLoseNoEdit)
{
    const Kind& a93 = kinds()[0];
    const Kind& m77t = kinds()[3];
    struct Case {
        const char* what;
        const Kind& kind;
        const char* keepBackup;
        bool firstIsTrakora;
    };
    const Case cases[] = {
        {"backup kept", a93, "yes", false},
        {"backup deleted", a93, "no", false},
        {"Trakora first, Bathyra second", m77t, "no", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string original = file_with(c.kind, tenRecords);
        const std::string path = dir.write(c.kind.name, original);
        const std::string hold = dir.write("hold", "");
        std::vector<std::string> firstEnv = trakora_user(dir);
        firstEnv.push_back("MARVIK_SAVE_HOLD=" + hold);
        const std::vector<std::string> firstArgs =
            c.firstIsTrakora ? std::vector<std::string>{"trakora-edit", path,
                                                        std::string("--keep-backup=") + c.keepBackup, "delete 5;save"}
                             : std::vector<std::string>{"edit",
                                                        path,
                                                        "--format",
                                                        c.kind.format,
                                                        std::string("--keep-backup=") + c.keepBackup,
                                                        "delete 5;save"};
        auto first = std::async(std::launch::async, [&] { return run_probe(firstArgs, firstEnv); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(hold + ".held") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(hold + ".held"));
        auto second = std::async(std::launch::async, [&] {
            return run_probe({"edit", path, "--format", c.kind.format, std::string("--keep-backup=") + c.keepBackup,
                              "delete 6;save"});
        });
        // The second save has time to finish, or to wait for the lock.
        second.wait_for(std::chrono::seconds(3));
        std::filesystem::remove(hold);
        const ProbeResult r1 = first.get(), r2 = second.get();
        EXPECT_EQ(r1.status, 0) << r1.out << r1.err;
        EXPECT_EQ(r2.status, 1) << r2.out << r2.err;
        EXPECT_NE(r2.err.find(changedSinceOpened), std::string::npos) << r2.err;
        EXPECT_EQ(dir.read(c.kind.name), file_with(c.kind, {1, 2, 3, 4, 6, 7, 8, 9, 10}));
        const std::string backup = c.firstIsTrakora ? "d_0.m77t" : "d_1.a93";
        EXPECT_EQ(std::filesystem::exists(dir.file(backup)), std::string(c.keepBackup) == "yes");
        if (std::string(c.keepBackup) == "yes") {
            EXPECT_EQ(dir.read(backup), original);
        }
    }
}

// Another program, which ignores the save's lock, writes into the data file
// after the save's last check (the save held there, MARVIK_SAVE_HOLD): the
// file it wrote into becomes the backup, so the user's No to "Save Original
// File Data?" would delete what it wrote. The backup is checked against
// what was read first: it stays, the user is told, and the save's own file
// stands. Appended records, and the same size rewritten with the time put
// back, in Bathyra and in Trakora.
TEST(ProbeChangedFile, ABackupChangedDuringTheSaveIsKeptAndTheUserTold)
{
    const Kind& a93 = kinds()[0];
    const Kind& m77t = kinds()[3];
    struct Case {
        const char* what;
        const Kind& kind;
        bool trakora;
        bool sameTime;
    };
    const Case cases[] = {
        {"Bathyra, records appended", a93, false, false},
        {"Bathyra, same size, time put back", m77t, false, true},
        {"Trakora, records appended", m77t, true, false},
        {"Trakora, same size, time put back", m77t, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string original = file_with(c.kind, tenRecords);
        const std::string path = dir.write(c.kind.name, original);
        const std::string changed = c.sameTime ? file_with(c.kind, {1, 2, 3, 4, 7, 6, 7, 8, 9, 10})
                                               : original + c.kind.record(11) + c.kind.record(12);
        const std::string hold = dir.write("hold", "");
        std::vector<std::string> env = trakora_user(dir);
        env.push_back("MARVIK_SAVE_HOLD=" + hold);
        const std::vector<std::string> args =
            c.trakora ? std::vector<std::string>{"trakora-edit", path, "--keep-backup=no", "delete 5;save"}
                      : std::vector<std::string>{"edit",    path,         "--format",         c.kind.format,
                                                 "--param", c.kind.param, "--keep-backup=no", "delete 5;save"};
        auto save = std::async(std::launch::async, [&] { return run_probe(args, env); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(hold + ".held") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(hold + ".held"));
        // The other program writes into the file in place.
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        {
            std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
            out.write(changed.data(), static_cast<std::streamsize>(changed.size()));
        }
        if (c.sameTime) {
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        std::filesystem::remove(hold);
        const ProbeResult r = save.get();
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(dir.read(c.kind.name), file_with(c.kind, {1, 2, 3, 4, 6, 7, 8, 9, 10}));
        const std::string backup = c.trakora ? "d_0.m77t" : std::string("d_1") + (c.kind.name + 1);
        ASSERT_TRUE(std::filesystem::exists(dir.file(backup))) << "the changed file was deleted";
        EXPECT_EQ(dir.read(backup), changed);
        EXPECT_NE(r.out.find("message=Original File Data NOT Deleted: | " + dir.file(backup)), std::string::npos)
            << r.out;
    }
}

namespace {

bool kill_in_commit(const TempDir& dir, const std::vector<std::string>& args, std::vector<std::string> env)
{
    const bool killed = run_probe_killed_in_commit(dir.file("hold"), args, std::move(env));
    EXPECT_TRUE(killed) << "the save did not reach its commit";
    return killed;
}

std::size_t count_of(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A save's entry in the change log stands only for a save that took place:
// a run killed in its commit (before its files take their names) leaves the
// log without an entry for it, and the next save, which does take place,
// adds one. Bathyra's entry names the records it deleted; Trakora notes its
// edits as they are made and the save's counts once it is saved.
TEST(ProbeSaveLog, ASaveKilledInItsCommitLeavesNoEntryAndASaveLeavesOne)
{
    const Kind& a93 = kinds()[0];
    const Kind& m77t = kinds()[3];
    struct Case {
        const char* what;
        const Kind& kind;
        bool trakora;
        const char* earlierLog;  // nullptr: no log yet
    };
    const Case cases[] = {
        {"Bathyra, a new log", a93, false, nullptr},
        {"Bathyra, a log of earlier saves", a93, false, "Bathyra: Corrections for File:   d.a93   ID: \r\n"},
        {"Bathyra, MGD77T", m77t, false, "earlier\r\n"},
        {"Trakora", m77t, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string original = file_with(c.kind, tenRecords);
        const std::string path = dir.write(c.kind.name, original);
        if (c.earlierLog) dir.write("d.log", c.earlierLog);
        const std::vector<std::string> env = trakora_user(dir);
        const std::vector<std::string> args =
            c.trakora ? std::vector<std::string>{"trakora-edit", path, "--keep-backup=no", "delete 5;save"}
                      : std::vector<std::string>{"edit",         path, "--format", c.kind.format, "--keep-backup=no",
                                                 "delete 5;save"};
        ASSERT_TRUE(kill_in_commit(dir, args, env));
        EXPECT_EQ(dir.read(c.kind.name), original) << "the killed save changed nothing";
        const std::string afterKill = std::filesystem::exists(dir.file("d.log")) ? dir.read("d.log") : "";
        if (c.trakora) {
            EXPECT_EQ(count_of(afterKill, "Records Output"), 0u) << afterKill;
        } else {
            EXPECT_EQ(afterKill, c.earlierLog ? c.earlierLog : "") << "an entry for a save that did not happen";
            EXPECT_EQ(c.earlierLog != nullptr, std::filesystem::exists(dir.file("d.log")));
        }

        const ProbeResult saved = run_probe(args, env);
        ASSERT_EQ(saved.status, 0) << saved.out << saved.err;
        EXPECT_EQ(dir.read(c.kind.name), file_with(c.kind, {1, 2, 3, 4, 6, 7, 8, 9, 10}));
        const std::string log = dir.read("d.log");
        EXPECT_EQ(count_of(log, "Records Output"), 1u) << log;
        EXPECT_EQ(log.rfind(afterKill, 0), 0u) << "the entry follows what the log held";
        if (!c.trakora) {
            EXPECT_EQ(count_of(log, "(input) Rec# 5"), 1u) << log;
        }
    }
}

}  // namespace marvik::test
