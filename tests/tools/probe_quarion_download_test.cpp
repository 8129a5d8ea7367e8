#include "probe_run.h"

#include "programs/quarion/inventory_fixtures.h"
#include "support/loopback_http.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;
using quarion::test::marine_survey;
using quarion::test::nav_line;

// Two public marine surveys of the ship Vema and one airborne survey, in the
// public tables of an outside user.
struct DownloadFixture {
    TempDir dir;
    std::string app, search;
    DownloadFixture()
    {
        app = dir.file("app"), search = dir.file("search");
        fs::create_directories(search);
        std::string table;
        for (const auto& line : {marine_survey("M1", 11, 10, 20, 21), marine_survey("M2", 41, 40, -71, -70)})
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
    LoopbackHttp http({{f.archive("m1", "mgd77/m1.m77t"), Reply{"M1 data\r\n"}},
                       {f.archive("m1", "m1_plot.pdf"), Reply{"short pdf", 200, 500}},
                       {f.archive("m2", "mgd77/m2.m77t"), Reply{"M2 data\r\n"}},
                       {f.archive("m2", "mgd77/m2.h77t"), Reply{"M2 header\r\n"}},
                       {f.archive("m2", "m2_plot.pdf"), Reply{"M2 pdf"}}});
    auto r = f.run({"dl1"}, http.url("/zqm/trk/"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string folder = f.search + "/dl1/";
    const std::string mgd = folder + "MGD77T_dl1/";
    EXPECT_EQ(r.value("surveys"), "2");
    EXPECT_EQ(r.value("downloaded"), "4");
    EXPECT_EQ(r.value("failed"), "2");
    EXPECT_EQ(r.value("status"),
              "Data files Downloaded: 4 of 6 files, 2 failed (see Diagnostics). Search and Download Saved:" + folder);
    EXPECT_EQ(r.values("file"),
              (std::vector<std::string>{mgd + "m1.m77t", mgd + "m2.m77t", mgd + "m2.h77t", mgd + "m2_plot.pdf"}));
    EXPECT_EQ(f.dir.read("search/dl1/MGD77T_dl1/m1.m77t"), "M1 data\r\n");
    EXPECT_EQ(f.dir.read("search/dl1/MGD77T_dl1/m2_plot.pdf"), "M2 pdf");
    EXPECT_FALSE(fs::exists(mgd + "m1.h77t"));      // 404
    EXPECT_FALSE(fs::exists(mgd + "m1_plot.pdf"));  // cut short
    EXPECT_TRUE(fs::exists(folder + "dl1.lst"));

    // No server at all: nothing came, and the status says so.
    r = f.run({"dl2"}, "http://127.0.0.1:" + std::to_string(LoopbackHttp::closed_port()) + "/zqm/trk/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("downloaded"), "0");
    EXPECT_EQ(r.value("failed"), "6");
    EXPECT_EQ(r.value("status"),
              "NO Data files Downloaded: 0 of 6 files came (see Diagnostics). Search Saved:" + f.search + "/dl2/");
    EXPECT_TRUE(r.values("file").empty());
}

// A refused key followed by Cancel, and Cancel at once, download nothing:
// not into the earlier search, not into the working folder.
TEST(ProbeQuarionDownload, NoDownloadWhenTheSaveIsRefusedOrCancelled)
{
    DownloadFixture f;
    LoopbackHttp http({{f.archive("m1", "mgd77/m1.m77t"), LoopbackHttp::Reply{"M1 data\r\n"}}});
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

}  // namespace
}  // namespace marvik::test
