#include "probe_run.h"

#include "formats/mgd77t/header_file.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/system.h"
#include "programs/quarion/inventory_fixtures.h"
#include "support/loopback_http.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;
using quarion::test::marine_survey;
using quarion::test::nav_line;

// Two public marine surveys of the ship Vema and one airborne survey, in the
// public tables of an outside user.
// M1's line in the inventory gives its number of records, M2's none.
struct DownloadFixture {
    TempDir dir;
    std::string app, search;
    int m1Records;
    explicit DownloadFixture(int m1Records = 40) : m1Records(m1Records)
    {
        app = dir.file("app"), search = dir.file("search");
        fs::create_directories(search);
        std::string table;
        for (const auto& line : {marine_survey("M1", 11, 10, 20, 21, {{"COUNT_ALL", std::to_string(m1Records)}}),
                                 marine_survey("M2", 41, 40, -71, -70)})
            table += line + "\r\n";
        dir.write("app/trk_survey.h77ts", table);
        dir.write("app/trk_nav_cov.h77tn",
                  quarion::test::nav_table({nav_line("M1", {"20 10, 21 11"}), nav_line("M2", {"-71 40, -70 41"})}));
        dir.write("app/aeromag_survey.h88ts", quarion::test::airborne_survey("A1", -30, -31, 140, 141) + "\r\n");
        dir.write("app/aeromag_nav_cov.h88tn", quarion::test::nav_table({nav_line("A1", {"140 -31, 141 -30"})}));
    }
    // The web archive's path of a marine survey's file.
    static std::string archive(const std::string& lid, const std::string& tail)
    {
        return "/zqm/trk/trackline/vema/" + lid + "/" + tail;
    }
    // The archive's files of a survey as their formats have them: M1's
    // data with the records the inventory gives, M2's with one.
    std::string data(const std::string& id) const { return data(id, id == "M1" ? m1Records : 1); }
    static std::string data(const std::string& id, int records)
    {
        std::string text = m77t_title_line() + "\r\n";
        text.reserve(text.size() + static_cast<std::size_t>(records) * 48);
        for (int i = 0; i < records; ++i)
            text += id + "\t0\t19990101\t" + std::to_string(1200 + i % 1000) + "\t10.5\t20." + std::to_string(i) +
                    "\r\n";
        return text;
    }
    static std::string header(const std::string& id) { return id + "\tMGD77T\tVEMA\r\n"; }
    static std::string pdf(const std::string& id) { return "%PDF-1.4\r\n% " + id + "\r\ntrailer\r\n%%EOF\r\n"; }
    // Every file of M1 and M2 in the archive, as the server answers them.
    std::map<std::string, LoopbackHttp::Reply> archive_routes() const
    {
        std::map<std::string, LoopbackHttp::Reply> routes;
        for (const std::string id : {"M1", "M2"}) {
            const std::string lid = id == "M1" ? "m1" : "m2";
            routes[archive(lid, "mgd77/" + lid + ".m77t")] = {data(id)};
            routes[archive(lid, "mgd77/" + lid + ".h77t")] = {header(id)};
            routes[archive(lid, lid + "_plot.pdf")] = {pdf(id)};
        }
        return routes;
    }
    // The names of the files in a folder.
    std::vector<std::string> names_in(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    ProbeResult run(std::vector<std::string> extra, const std::string& web) const
    {
        std::vector<std::string> args{"quarion-download", app, search};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("web=" + web);
        return run_probe(args);
    }
};

// Files that fail (404, a body cut short, no server at all) are not kept,
// each is counted, and the status says how many of how many came.
TEST(ProbeQuarionDownload, FailedFilesAreCountedAndTheStatusSaysHowManyCame)
{
    DownloadFixture f;
    using Reply = LoopbackHttp::Reply;
    LoopbackHttp http({{f.archive("m1", "mgd77/m1.m77t"), Reply{f.data("M1")}},
                       {f.archive("m1", "m1_plot.pdf"), Reply{f.pdf("M1"), 200, 500}},
                       {f.archive("m2", "mgd77/m2.m77t"), Reply{f.data("M2")}},
                       {f.archive("m2", "mgd77/m2.h77t"), Reply{f.header("M2")}},
                       {f.archive("m2", "m2_plot.pdf"), Reply{f.pdf("M2")}}});
    auto r = f.run({"dl1"}, http.url("/zqm/trk/"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string folder = f.search + "/dl1/";
    const std::string mgd = folder + "MGD77T_dl1/";
    EXPECT_EQ(r.value("surveys"), "2");
    EXPECT_EQ(r.value("downloaded"), "4");
    EXPECT_EQ(r.value("failed"), "2");
    EXPECT_EQ(r.value("status"),
              "Data files Downloaded: 4 of 6 files, 2 failed: m1.h77t, m1_plot.pdf (see Diagnostics). Search and "
              "Download Saved:" +
                  folder);
    EXPECT_EQ(r.values("file"),
              (std::vector<std::string>{mgd + "m1.m77t", mgd + "m2.m77t", mgd + "m2.h77t", mgd + "m2_plot.pdf"}));
    EXPECT_EQ(f.dir.read("search/dl1/MGD77T_dl1/m1.m77t"), f.data("M1"));
    EXPECT_EQ(f.dir.read("search/dl1/MGD77T_dl1/m2_plot.pdf"), f.pdf("M2"));
    EXPECT_FALSE(fs::exists(mgd + "m1.h77t"));      // 404
    EXPECT_FALSE(fs::exists(mgd + "m1_plot.pdf"));  // cut short
    EXPECT_TRUE(fs::exists(folder + "dl1.lst"));

    // No server at all: nothing came, and the status says so.
    r = f.run({"dl2"}, "http://127.0.0.1:" + std::to_string(LoopbackHttp::closed_port()) + "/zqm/trk/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("downloaded"), "0");
    EXPECT_EQ(r.value("failed"), "6");
    EXPECT_EQ(r.value("status"),
              "NO Data files Downloaded: 0 of 6 files came, failed: m1.m77t, m1.h77t, m1_plot.pdf and 3 more (see "
              "Diagnostics). Search Saved:" +
                  f.search + "/dl2/");
    EXPECT_TRUE(r.values("file").empty());
}

// A server's "200 OK" that is not the survey's whole file (an error page, an
// empty body, a body that stops mid-line or at a line end when the server
// hangs up without having said the length, a chunked body properly ended
// short of the records the inventory gives, a page after the records, a
// header without the survey's line, a quick plot that is no whole PDF) is a
// failed download: counted, named in the status with its reason on the
// diagnostics page, and no file of its name nor a partial one is left.
// Files that are whole stay, a data file without a title line among them.
TEST(ProbeQuarionDownload, OnlyTheSurveysOwnFilesAreKept)
{
    DownloadFixture f;
    using Reply = LoopbackHttp::Reply;
    const std::string page = "<!DOCTYPE html>\r\n<html><body>Down for maintenance</body></html>\r\n";
    const std::string whole = f.data("M1");
    const auto unannounced = [](std::string body) {
        Reply r{std::move(body)};
        r.unannounced = true;
        return r;
    };
    Reply chunked{f.data("M1", 20)};
    chunked.chunked = true;
    const std::string header = f.header("M1");
    const std::string titledHeader = header_file_text(dptMARINE, {header.substr(0, header.size() - 2)});
    struct Case {
        const char* what;
        std::string file;  // the target's name
        Reply reply;
        std::string why;  // the reason on the diagnostics page; empty: kept
    };
    const std::vector<Case> cases = {
        {"an error page as data", "m1.m77t", Reply{page}, "an HTML page, not MGD77T data"},
        {"an empty data file", "m1.m77t", Reply{""}, "the file is empty"},
        {"a page of text as data", "m1.m77t", Reply{"Service unavailable\r\n"},
         "no title line or MGD77T record at its start"},
        {"data cut mid-line, no length said", "m1.m77t", unannounced(whole.substr(0, whole.size() / 2 + 7)),
         "its last line is incomplete (the file is cut short)"},
        {"data cut at a line end, no length said", "m1.m77t", unannounced(f.data("M1", 20)),
         "it holds 20 records where the inventory gives 40"},
        {"a chunked body ended after 20 records", "m1.m77t", chunked,
         "it holds 20 records where the inventory gives 40"},
        {"only the title line", "m1.m77t", unannounced(m77t_title_line() + "\r\n"), "it holds no records"},
        {"a record, then an error page", "m1.m77t", Reply{f.data("M1", 1) + page},
         "line 3 is no MGD77T record (no TAB-separated fields)"},
        {"whole data, no length said", "m1.m77t", unannounced(whole), ""},
        {"whole data in chunks", "m1.m77t",
         [&] {
             Reply r{whole};
             r.chunked = true;
             return r;
         }(),
         ""},
        {"data without a title line", "m1.m77t", Reply{whole.substr(whole.find('\n') + 1)}, ""},
        {"an error page as header", "m1.h77t", Reply{page}, "an HTML page, not a header"},
        {"an empty header", "m1.h77t", Reply{""}, "the file is empty"},
        {"a header cut mid-line, no length said", "m1.h77t",
         unannounced(titledHeader.substr(0, titledHeader.size() - 8)),
         "its last line is incomplete (the file is cut short)"},
        {"a header of its title line only", "m1.h77t", unannounced(header_file_text(dptMARINE, {})),
         "it holds no header line of survey M1"},
        {"a header line, then an error page", "m1.h77t", Reply{header + page},
         "line 2 is no header line (no TAB-separated fields)"},
        {"a header with its title line", "m1.h77t", Reply{titledHeader}, ""},
        {"an error page as quick plot", "m1_plot.pdf", Reply{page}, "not a PDF"},
        {"a quick plot cut short", "m1_plot.pdf", unannounced(f.pdf("M1").substr(0, 12)),
         "the PDF is cut short (no %%EOF at its end)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto routes = f.archive_routes();
        const std::string tail = c.file == "m1_plot.pdf" ? c.file : "mgd77/" + c.file;
        routes[f.archive("m1", tail)] = c.reply;
        LoopbackHttp http(routes);
        const std::string key = "k" + std::to_string(++n);
        const auto r = f.run({key, "ids=M1"}, http.url("/zqm/trk/"));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string folder = f.search + "/" + key + "/";
        const std::string mgd = folder + "MGD77T_" + key + "/";
        std::vector<std::string> want = {"m1.h77t", "m1.m77t", "m1_plot.pdf"};
        if (c.why.empty()) {
            EXPECT_EQ(r.value("downloaded"), "3");
            EXPECT_EQ(r.value("failed"), "0");
            EXPECT_EQ(r.value("status"), "Data files Downloaded: 3 of 3 files. Search and Download Saved:" + folder);
            EXPECT_EQ(f.dir.read("search/" + key + "/MGD77T_" + key + "/" + c.file), c.reply.body);
            EXPECT_TRUE(r.values("diagnostic").empty()) << r.out;
        } else {
            EXPECT_EQ(r.value("downloaded"), "2");
            EXPECT_EQ(r.value("failed"), "1");
            EXPECT_EQ(r.value("status"), "Data files Downloaded: 2 of 3 files, 1 failed: " + c.file +
                                             " (see Diagnostics). Search and Download Saved:" + folder);
            EXPECT_EQ(r.values("diagnostic"),
                      std::vector<std::string>{"DOWNLOAD FAILED:" + http.url(f.archive("m1", tail)) + "  " + c.why});
            want.erase(std::find(want.begin(), want.end(), c.file));
        }
        // Nothing else beside the search's header table: no partial file
        // under any name.
        want.insert(want.begin(), "MGD77T_" + key + ".h77t");
        EXPECT_EQ(f.names_in(mgd), want);
    }
}

// A slow link still gets its file: a transfer that keeps moving runs to its
// end however long it takes, and the progress shows it move; one that falls
// silent for the stall limit fails and leaves nothing. The limit here is
// 1 s (60 s in the program).
TEST(ProbeQuarionDownload, ASlowLinkGetsItsFileAndASilentOneFails)
{
    DownloadFixture f;
    const std::string body = f.data("M1");
    struct Case {
        const char* what;
        std::size_t pieceBytes;
        int pauseMs;
        bool kept;
    } cases[] = {
        {"six pieces 0.4 s apart", body.size() / 6 + 1, 400, true},
        {"silent for 2.5 s", 0, 2500, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto routes = f.archive_routes();
        LoopbackHttp::Reply slow{body};
        slow.pieceBytes = c.pieceBytes;
        slow.pauseMs = c.pauseMs;
        routes[f.archive("m1", "mgd77/m1.m77t")] = slow;
        LoopbackHttp http(routes);
        const std::string key = "s" + std::to_string(++n);
        const auto r = f.run({key, "ids=M1", "stall=1"}, http.url("/zqm/trk/"));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string folder = f.search + "/" + key + "/";
        const std::string mgd = folder + "MGD77T_" + key + "/";
        if (c.kept) {
            EXPECT_EQ(r.value("failed"), "0") << r.out;
            EXPECT_EQ(f.dir.read("search/" + key + "/MGD77T_" + key + "/m1.m77t"), body);
            // The progress of the data file: its bytes grew piece by piece
            // to the whole.
            std::vector<long long> seen;
            for (const std::string& p : r.values("progress"))
                if (p.rfind("m1.m77t ", 0) == 0) seen.push_back(std::stoll(p.substr(8)));
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            EXPECT_GE(seen.size(), 5u) << r.out;
            EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << r.out;
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), static_cast<long long>(body.size()));
            EXPECT_EQ(f.names_in(mgd),
                      (std::vector<std::string>{"MGD77T_" + key + ".h77t", "m1.h77t", "m1.m77t", "m1_plot.pdf"}));
        } else {
            EXPECT_EQ(r.value("failed"), "1");
            EXPECT_EQ(r.value("status"), "Data files Downloaded: 2 of 3 files, 1 failed: m1.m77t (see Diagnostics). "
                                         "Search and Download Saved:" +
                                             folder);
            EXPECT_EQ(f.names_in(mgd), (std::vector<std::string>{"MGD77T_" + key + ".h77t", "m1.h77t", "m1_plot.pdf"}));
        }
    }
    // A stall limit that is no time is refused.
    EXPECT_EQ(f.run({"s9", "stall=0"}, "file:///x/").status, 1);
}

// A refused key followed by Cancel, and Cancel at once, download nothing:
// not into the earlier search, not into the working folder.
TEST(ProbeQuarionDownload, NoDownloadWhenTheSaveIsRefusedOrCancelled)
{
    DownloadFixture f;
    LoopbackHttp http({{f.archive("m1", "mgd77/m1.m77t"), LoopbackHttp::Reply{f.data("M1")}}});
    f.dir.write("search/old1/old1.lst", "earlier listing\r\n");
    f.dir.write("search/old1/MGD77T_old1/MGD77T_old1.h77t", "earlier headers\r\n");
    auto r = f.run({"old1"}, http.url("/zqm/trk/"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Search Results Folders already Exist for Search Key: old1"), std::string::npos) << r.err;
    EXPECT_EQ(f.dir.read("search/old1/old1.lst"), "earlier listing\r\n");
    EXPECT_EQ(fs::directory_iterator(f.search + "/old1/MGD77T_old1")->path().filename(), "MGD77T_old1.h77t");
    EXPECT_EQ(std::distance(fs::directory_iterator(f.search + "/old1/MGD77T_old1"), fs::directory_iterator()), 1);

    const fs::path cwd = fs::current_path();
    fs::create_directories(f.dir.file("work"));
    fs::current_path(f.dir.file("work"));
    r = f.run({"new1", "--cancel-save"}, http.url("/zqm/trk/"));
    fs::current_path(cwd);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("surveys"), "2");
    EXPECT_EQ(r.value("downloaded"), "0");
    EXPECT_EQ(r.value("failed"), "0");
    EXPECT_EQ(r.value("status"), "Search not Saved: No Data files Downloaded.");
    EXPECT_TRUE(fs::is_empty(f.dir.file("work")));
    EXPECT_FALSE(fs::exists(f.search + "/new1"));
    EXPECT_TRUE(http.asked().empty());
}

// A key is taken by an earlier airborne-only search too: nothing of it is
// written over.
TEST(ProbeQuarionDownload, AnAirborneOnlySearchKeepsItsKey)
{
    DownloadFixture f;
    f.dir.write("search/k2/k2.lst", "airborne listing\r\n");
    f.dir.write("search/k2/k2.h88ts", "airborne table\r\n");
    f.dir.write("search/k2/MAG88T_k2/MAG88T_k2.h88t", "airborne headers\r\n");
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"k2"}, {"k2", "--airborne"}}) {
        const auto r = f.run(extra, "file://" + f.dir.file("nowhere") + "/");
        EXPECT_EQ(r.status, 1) << extra.back();
        EXPECT_NE(r.err.find("Search Results Folders already Exist for Search Key: k2"), std::string::npos) << r.err;
    }
    EXPECT_EQ(f.dir.read("search/k2/k2.lst"), "airborne listing\r\n");
    EXPECT_EQ(f.dir.read("search/k2/k2.h88ts"), "airborne table\r\n");
    EXPECT_EQ(f.dir.read("search/k2/MAG88T_k2/MAG88T_k2.h88t"), "airborne headers\r\n");
    EXPECT_FALSE(fs::exists(f.search + "/k2/MGD77T_k2"));
    // Bad input is refused.
    EXPECT_EQ(run_probe({"quarion-download", f.app, f.search}).status, 1);
    EXPECT_EQ(f.run({"k3", "colour=red"}, "file:///x/").status, 1);
}

// An in-house user's search over the non-public tables, with the master
// data in a folder of the test: three public marine surveys of Vema and one
// airborne survey, each with its data file (four records), header and quick
// plot where the master data keeps them.
struct MasterFixture {
    TempDir dir;
    std::string app, search, master;
    static constexpr int records = 4;
    MasterFixture()
    {
        app = dir.file("app"), search = dir.file("search"), master = dir.file("master");
        fs::create_directories(search);
        const std::map<std::string, std::string> counted{{"COUNT_ALL", std::to_string(records)}};
        std::string table;
        std::vector<std::string> nav;
        for (const std::string id : {"M1", "M2", "M3"}) {
            table += marine_survey(id, 11, 10, 20, 21, counted) + "\r\n";
            nav.push_back(nav_line(id, {"20 10, 21 11"}));
            const std::string lid = id == "M1" ? "m1" : id == "M2" ? "m2" : "m3";
            dir.write(marine_path(lid, "mgd77/" + lid + ".m77t"), data(id));
            dir.write(marine_path(lid, "mgd77/" + lid + ".h77t"), id + "\tMGD77T\tNGDC\r\n");
            dir.write(marine_path(lid, lid + "_plot.pdf"), pdf(id));
        }
        dir.write("app/trk_survey_nonpublic.h77ts", table);
        dir.write("app/trk_nav_cov_nonpublic.h77tn", quarion::test::nav_table(nav));
        dir.write("app/aeromag_survey_nonpublic.h88ts",
                  quarion::test::airborne_survey("A1", 11, 10, 20, 21, {{"TOTAL_OBS", "1"}}) + "\r\n");
        dir.write("app/aeromag_nav_cov_nonpublic.h88tn", quarion::test::nav_table({nav_line("A1", {"20 10, 21 11"})}));
        Tm88tRay g;
        g[m88tSURVEY_ID] = "A1", g[m88tDATE] = "19990101", g[m88tTIME] = "120000", g[m88tLAT] = "10.5";
        g[m88tLON] = "20.5", g[m88tMAG_TOTOBS] = "51000.5";
        dir.write("master/public/aeromag/proj_a/a1/data/mag88t/a1.m88t",
                  m88t_title_line() + "\r\n" + join_m88t_line(g) + "\r\n");
        dir.write("master/public/aeromag/proj_a/a1/data/mag88t/a1.h88t", "A1\tMAG88T\r\n");
        dir.write("master/public/aeromag/proj_a/a1/a1_plot.pdf", pdf("A1"));
    }
    // The master data's path (below the test's folder) of a marine survey's file.
    static std::string marine_path(const std::string& lid, const std::string& tail)
    {
        return "master/public/trackline/vema/" + lid + "/" + tail;
    }
    // A survey's data: the title line and four records with a magnetic total
    // field, inside 10..11 N, 20..21 E.
    static std::string data(const std::string& id)
    {
        std::string text = m77t_title_line() + "\r\n";
        for (int i = 0; i < records; ++i) {
            Tm77tRay m;
            m[m77tSURVEY_ID] = id, m[m77tDATE] = "19990101", m[m77tTIME] = std::to_string(1200 + i);
            m[m77tLAT] = "10.5", m[m77tLON] = "20." + std::to_string(i + 1), m[m77tMAG_TOT] = "45000.5";
            text += join_m77t_line(m) + "\r\n";
        }
        return text;
    }
    // A quick plot of some 400 bytes.
    static std::string pdf(const std::string& id)
    {
        return "%PDF-1.4\r\n% " + id + "\r\n" + std::string(400, '%') + "\r\ntrailer\r\n%%EOF\r\n";
    }
    ProbeResult run(const std::string& key, const std::string& save, const std::string& format,
                    bool airborne = false) const
    {
        std::vector<std::string> args{
            "quarion-download", app, search, key, "master=" + master, "save=" + save, "format=" + format,
            "area=40,-40,0,60"};
        if (format == "xyz") args.push_back("params=0");
        if (airborne) args.push_back("--airborne");
        return run_probe(args);
    }
};

// Every choice of the in-house options dialog, for a marine-only and an
// airborne-only search, writes its files into the folder the choice names,
// which the download makes when Save Search As did not (a marine search in
// MAG88T format writes into MAG88T_<key>). The model is the table of output
// files: the folder and extension of the format, one file a survey or one
// file of all named by the key.
TEST(ProbeQuarionDownload, EveryDownloadOptionWritesIntoAFolderItMakes)
{
    MasterFixture f;
    const char* saves[] = {"single", "whole", "area"};
    const char* formats[] = {"own", "mgd77t", "mag88t", "xyz"};
    int n = 0;
    for (const bool airborne : {false, true}) {
        for (const std::string save : saves) {
            for (const std::string format : formats) {
                const std::string key = "k" + std::to_string(++n);
                SCOPED_TRACE(std::string(airborne ? "airborne " : "marine ") + save + " " + format + " " + key);
                const auto r = f.run(key, save, format, airborne);
                if (r.status != 0) {
                    ADD_FAILURE() << r.err;
                    continue;
                }
                EXPECT_EQ(r.value("failed"), "0") << r.out;
                // The model.
                const bool own = format == "own";
                const std::string kind = format == "xyz"      ? "XYZ"
                                         : format == "mgd77t" ? "MGD77T"
                                         : format == "mag88t" ? "MAG88T"
                                         : airborne           ? "MAG88T"
                                                              : "MGD77T";
                const std::string ext = kind == "XYZ" ? ".xyz" : kind == "MGD77T" ? ".m77t" : ".m88t";
                const std::string folder = f.search + "/" + key + "/" + kind + "_" + key + "/";
                const std::vector<std::string> lids = airborne ? std::vector<std::string>{"a1"}
                                                               : std::vector<std::string>{"m1", "m2", "m3"};
                if (save == "single")
                    EXPECT_TRUE(fs::is_regular_file(
                        folder + (own ? kind + "_" : std::string(airborne ? "AEROMAG_" : "MARINE_")) + key + ext))
                        << r.out;
                else
                    for (const std::string& lid : lids) EXPECT_TRUE(fs::is_regular_file(folder + lid + ext)) << lid;
                const std::string ownFolder = f.search + "/" + key + "/" + (airborne ? "MAG88T_" : "MGD77T_") + key +
                                              "/";
                for (const std::string& lid : lids) {
                    EXPECT_TRUE(fs::is_regular_file(ownFolder + lid + (airborne ? ".h88t" : ".h77t")));
                    EXPECT_TRUE(fs::is_regular_file(ownFolder + lid + "_plot.pdf"));
                }
            }
        }
    }
}

// A damaged file in the master data (a web page, emptied, cut mid-line, a
// page after its records, a quick plot cut to 300 bytes) is not copied as
// good, in any saving mode: it fails with its reason on the diagnostics page,
// nothing of it is kept under its name, and the other surveys come whole.
// A survey whose data file is damaged is passed over as one whose data file
// is missing: its header and quick plot are not copied.
TEST(ProbeQuarionDownload, DamagedMasterFilesFailWithTheirReason)
{
    const std::string page = "<!DOCTYPE html>\r\n<html><body>Not here</body></html>\r\n";
    const std::string data = MasterFixture::data("M2");
    struct Case {
        const char* what;
        std::string file;  // m2's file damaged
        std::string bytes;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"data made a web page", "mgd77/m2.m77t", page, "an HTML page, not MGD77T data"},
        {"data emptied", "mgd77/m2.m77t", "", "the file is empty"},
        {"data cut mid-line", "mgd77/m2.m77t", data.substr(0, data.size() - 9),
         "its last line is incomplete (the file is cut short)"},
        {"data cut at a line end", "mgd77/m2.m77t", data.substr(0, data.rfind('\n', data.size() - 3) + 1),
         "it holds 3 records where the inventory gives 4"},
        {"a page after the records", "mgd77/m2.m77t", data + page,
         "line 6 is no MGD77T record (no TAB-separated fields)"},
        {"header made a web page", "mgd77/m2.h77t", page, "an HTML page, not a header"},
        {"quick plot cut to 300 bytes", "m2_plot.pdf", MasterFixture::pdf("M2").substr(0, 300),
         "the PDF is cut short (no %%EOF at its end)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const std::string save : {"whole", "single", "area"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + save);
            MasterFixture f;
            const std::string damaged = f.dir.write(MasterFixture::marine_path("m2", c.file), c.bytes);
            const std::string key = "d" + std::to_string(++n);
            const auto r = f.run(key, save, "own");
            if (r.status != 0) {
                ADD_FAILURE() << r.err;
                continue;
            }
            const std::string folder = f.search + "/" + key + "/";
            const std::string mgd = folder + "MGD77T_" + key + "/";
            const bool dataDamaged = c.file == "mgd77/m2.m77t";
            // The model: three surveys of three files each, one file a
            // survey's records in the one file; a damaged data file is the
            // survey's one file.
            const int files = dataDamaged ? 7 : 9;
            const std::string name = extract_name(damaged);
            EXPECT_EQ(r.value("failed"), "1") << r.out;
            EXPECT_EQ(r.value("status"), "Data files Downloaded: " + std::to_string(files - 1) + " of " +
                                             std::to_string(files) + " files, 1 failed: " + name +
                                             " (see Diagnostics). Search and Download Saved:" + folder);
            EXPECT_EQ(r.values("diagnostic"), std::vector<std::string>{"COPY FAILED:" + damaged + "  " + c.why});
            std::vector<std::string> want = {"MGD77T_" + key + ".h77t"};
            for (const std::string lid : {"m1", "m2", "m3"}) {
                if (lid == "m2" && dataDamaged) continue;
                if (save != "single") want.push_back(lid + ".m77t");
                if (!(lid == "m2" && c.file == "mgd77/m2.h77t")) want.push_back(lid + ".h77t");
                if (!(lid == "m2" && c.file == "m2_plot.pdf")) want.push_back(lid + "_plot.pdf");
            }
            if (save == "single") want.push_back("MGD77T_" + key + ".m77t");
            std::sort(want.begin(), want.end());
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(mgd)) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, want);
            // The records written: those of every survey whose data came.
            if (save == "single") {
                const std::string one = f.dir.read("search/" + key + "/MGD77T_" + key + "/MGD77T_" + key + ".m77t");
                std::string ids;
                std::size_t at = one.find("\r\n") + 2;
                for (; at < one.size(); at = one.find("\r\n", at) + 2) ids += one.substr(at, 2) + " ";
                EXPECT_EQ(ids, dataDamaged ? "M1 M1 M1 M1 M3 M3 M3 M3 " : "M1 M1 M1 M1 M2 M2 M2 M2 M3 M3 M3 M3 ");
            }
        }
    }
}

// A large file goes to the disk as it arrives: the download of a 64 MB data
// file takes no more memory than that of a small one (the peak resident
// size of the run, from the system), and the file comes whole. The server
// makes the records up as it sends them, so that the test's own memory, which
// a child starts with, stays small.
TEST(ProbeQuarionDownload, ALargeFileIsNotHeldInMemory)
{
    const std::size_t records = 1'800'000;
    DownloadFixture f(static_cast<int>(records));
    const std::string record = "M1\t0\t19990101\t1200\t10.5\t20.5\t\t\t\t\t\r\n";
    LoopbackHttp::Reply big{m77t_title_line() + "\r\n"};
    big.repeated = record, big.repeats = records;
    const std::size_t size = big.body.size() + record.size() * records;
    ASSERT_GT(size, 60u << 20);
    auto routes = f.archive_routes();
    routes[f.archive("m1", "mgd77/m1.m77t")] = big;
    LoopbackHttp http(std::move(routes));
    const auto small = f.run({"small", "ids=M2"}, http.url("/zqm/trk/"));
    ASSERT_EQ(small.status, 0) << small.err;
    EXPECT_EQ(small.value("failed"), "0") << small.out;
    const auto large = f.run({"large", "ids=M1"}, http.url("/zqm/trk/"));
    ASSERT_EQ(large.status, 0) << large.err;
    EXPECT_EQ(large.value("failed"), "0") << large.out;
    EXPECT_EQ(fs::file_size(f.search + "/large/MGD77T_large/m1.m77t"), size);
    ASSERT_GT(small.peakKb, 0);
    // Held whole, the body took some 18 MB more at the least.
    EXPECT_LT(large.peakKb - small.peakKb, 8 * 1024) << small.peakKb << " kB, then " << large.peakKb << " kB";
}

}  // namespace
}  // namespace marvik::test
