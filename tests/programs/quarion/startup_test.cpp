/*
 * Exercises start-up and the network fetcher: turning arguments into a parameter mode and survey
 * limit, finding the master folder, refreshing the local tables, and downloading from web and file
 * addresses. The in-house tests share a temporary folder, queued prompt answers and the suite-wide
 * settings, so an answer must be queued before the call that asks for it. The fetcher tests talk
 * to servers on the loopback and judge a download by its result, its reason text and what is left
 * in the folder.
 */
#include "foundation/settings.h"
#include "foundation/textio.h"
#include "programs/quarion/engine/network_fetcher.h"
#include "programs/quarion/quarion_window.h"
#include "programs/quarion/engine/startup.h"
#include "support/loopback_http.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

namespace marvik::quarion {
namespace {

namespace fs = std::filesystem;

// The first argument picks the mode whatever its case. None means magnetics only, while an unknown
// word means all parameters, with a count of 0. A second argument that is no number, such as
// "abc", leaves the limit at 100000.
TEST(StartUp, CommandLineModesAndSurveyLimit)
{
    struct Case {
        std::vector<std::string> args;
        TdataType mode;
        int count, max;
    } cases[] = {{{}, dtMAGONLY, 1, 100000},
                 {{"Gravity", "2000"}, dtGRAV, 1, 2000},
                 {{"gravity", "abc"}, dtGRAV, 1, 100000},
                 {{"SEISMICS"}, dtSEISMICS, 1, 100000},
                 {{"allparameters"}, dtALL, 0, 100000},
                 {{"whatever"}, dtALL, 0, 100000}};
    for (const Case& c : cases) {
        QuarionState st;
        read_command_line(st, c.args);
        EXPECT_EQ(st.startParamMode, c.mode);
        EXPECT_EQ(st.startParamCount, c.count);
        EXPECT_EQ(st.maxSurveysPerTable, c.max);
    }
}

// The suite settings outlive a single test, so they are reset on both sides of it. The ini gets a
// path inside the temporary folder, which keeps what the tests store away from a real settings
// file. The destructor body runs before the members are destroyed, so the settings let go of the
// ini while its folder still exists.
struct InHouse : ::testing::Test {
    marvik::test::TempDir dir;
    marvik::test::RecordingPrompts prompts;
    QuarionState st;
    InHouse()
    {
        reset_suite_settings();
        suite_settings().suiteIni = std::make_unique<IniFile>();
        suite_settings().suiteIni->set_path(dir.file("marvik-ng.ini"));
        st.userRole = "zqm";
    }
    ~InHouse() override { reset_suite_settings(); }
};

TEST_F(InHouse, MissingMasterFolderOffersOffSiteBrowseOrCancel)
{
    // Yes goes off site, Cancel gives up, and No browses for a folder, which is accepted only if
    // it holds public/trackline.
    struct Case {
        MsgAnswer answer;
        bool folderWithTrackline;
        const char* refusal;  // empty: accepted
    } cases[] = {{MsgAnswer::Yes, false, ""},
                 {MsgAnswer::Cancel, false, "User Canceled!"},
                 {MsgAnswer::No, true, ""},
                 {MsgAnswer::No, false, "ExpanDrive access to ...zqm_trackline\\public\\trackline\\ Failed!"}};
    for (const Case& c : cases) {
        // The Yes case changes the role and accepted cases store a path, so both are put back
        // before the next case.
        st.userRole = "zqm";
        suite_settings().suiteIni->erase_key("Path", "ZQM_TRACKLINE");
        prompts.answers.push_back(c.answer);
        // The two kinds of folder have different names. With a shared one, the last case would
        // find the public/trackline made by the case before it and be accepted.
        const std::string chosen = dir.file(c.folderWithTrackline ? "nfs" : "elsewhere");
        fs::create_directories(c.folderWithTrackline ? chosen + "/public/trackline" : chosen);
        // Queued for each case, though not each answer leads to browsing. The queue is cleared at
        // the end of a case so that a leftover folder cannot answer the next one.
        prompts.fileAnswers.push_back(chosen);
        if (std::string(c.refusal).empty()) {
            ASSERT_NO_THROW(choose_master_root(st));
        } else {
            try {
                choose_master_root(st);
                // ADD_FAILURE records the failure without throwing, so the handler below sees only
                // exceptions from the call itself.
                ADD_FAILURE() << "accepted";
            } catch (const MyException& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            }
            prompts.fileAnswers.clear();
            continue;
        }
        if (c.answer == MsgAnswer::Yes) {
            EXPECT_EQ(st.userRole, "zqm_offsite");
            EXPECT_EQ(st.masterRoot, publicTracklineWeb);
            // The ini keeps the drive path although masterRoot now holds the web address.
            EXPECT_EQ(suite_settings().suiteIni->read_string("Path", "ZQM_TRACKLINE", ""), "Z:\\zqm_trackline\\");
            set_role_folders(st);
            EXPECT_EQ(st.startAccess, 1);
            EXPECT_TRUE(st.marineNonpublicRoot.empty());
            // The off-site role still uses the nonpublic table name, even with no nonpublic root.
            EXPECT_EQ(table_names_for_role(st.userRole).marineTable, "trk_survey_nonpublic.h77ts");
        } else {
            // The closing slash is added to the chosen folder, both in the state and in the ini;
            // the roots below it are formed by appending to that.
            EXPECT_EQ(st.masterRoot, chosen + "/");
            EXPECT_EQ(suite_settings().suiteIni->read_string("Path", "ZQM_TRACKLINE", ""), chosen + "/");
            set_role_folders(st);
            EXPECT_EQ(st.startAccess, 3);
            EXPECT_EQ(st.marineNonpublicRoot, chosen + "/nonpublic/trackline/");
        }
        prompts.fileAnswers.clear();
    }
    // Messages pile up over the cases, so this asks only that the prompt appeared in at least one
    // of them.
    EXPECT_TRUE(prompts.said("ZELK User Cannot access Master Data: Z:\\zqm_trackline\\"));
}

TEST_F(InHouse, RefreshCopiesMissingTablesWithoutAskingAndNewerOnesOnYes)
{
    // Both folders end in a slash because file names are appended to them directly.
    st.masterRoot = dir.path().string() + "/master/";
    st.appDataFolder = dir.path().string() + "/app/";
    st.tables = table_names_for_role("zqm");
    fs::create_directories(st.masterRoot + "nonpublic");
    fs::create_directories(st.appDataFolder);
    const std::string names[4] = {st.tables.marineTable, st.tables.marineNav, st.tables.airborneTable,
                                  st.tables.airborneNav};
    for (const auto& n : names) ASSERT_TRUE(write_file_replacing(st.masterRoot + "nonpublic/" + n, "server " + n));
    // Three local copies, one missing: everything marked is copied unasked.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(write_file_replacing(st.appDataFolder + names[i], "old"));
    // The result is 1 for the runs that copied and 0 for the one that was refused.
    EXPECT_EQ(refresh_local_tables(st), 1);
    EXPECT_TRUE(prompts.messages.empty());
    std::string s;
    ASSERT_TRUE(read_file(st.appDataFolder + names[3], s));
    EXPECT_EQ(s, "server " + names[3]);
    // A newer server table asks first; No keeps the local copy.
    const auto later = fs::last_write_time(st.appDataFolder + names[0]) + std::chrono::seconds(10);
    fs::last_write_time(st.masterRoot + "nonpublic/" + names[0], later);
    ASSERT_TRUE(write_file_replacing(st.masterRoot + "nonpublic/" + names[0], "newer"));
    // Rewriting the file gave it the present time, so the stamp is set again to stay 10 s ahead of
    // the local copy.
    fs::last_write_time(st.masterRoot + "nonpublic/" + names[0], later);
    prompts.answers.push_back(MsgAnswer::No);
    EXPECT_EQ(refresh_local_tables(st), 0);
    EXPECT_TRUE(prompts.said("New Versions of  Nav-Cov and Metadata Tables?"));
    // The No left the local copy old, so the same table is still newer and the question comes
    // again.
    prompts.answers.push_back(MsgAnswer::Yes);
    EXPECT_EQ(refresh_local_tables(st), 1);
    ASSERT_TRUE(read_file(st.appDataFolder + names[0], s));
    EXPECT_EQ(s, "newer");
}

// A one-shot HTTP server on the loopback: the path "/ok" answers 200 with
// a body, "/short" 200 with a body shorter than its Content-Length, anything
// else 404.
class TinyHttp {
public:
    // Port 0 lets the system pick a free port, which url() reads back. The server lives on the
    // test's own thread, so it answers only while that thread's event loop runs, here during the
    // fetcher's wait.
    TinyHttp()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                const QByteArray request = s->readAll();
                const bool ok = request.startsWith("GET /ok "), cut = request.startsWith("GET /short ");
                const QByteArray body = ok || cut ? QByteArray("survey bytes\r\n") : QByteArray("missing");
                // For "/short" the header announces 114 bytes while 14 are sent before the
                // connection closes.
                s->write((ok || cut ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                         QByteArray("Content-Length: ") + QByteArray::number(body.size() + (cut ? 100 : 0)) +
                         "\r\nConnection: close\r\n\r\n" + body);
                // Closes only after the pending bytes are written, so the reply is not lost.
                s->disconnectFromHost();
            });
        });
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

private:
    QTcpServer server_;
};

TEST(NetworkFetcher, FetchesHttpAndFileAddressesAndLeavesFailuresMissing)
{
    marvik::test::TempDir dir;
    TinyHttp http;
    NetworkFetcher fetcher(5000);
    std::string why;
    EXPECT_TRUE(fetcher.download_url_file(http.url("/ok"), dir.file("a.m77t"), {}, why)) << why;
    EXPECT_EQ(dir.read("a.m77t"), "survey bytes\r\n");
    EXPECT_FALSE(fetcher.download_url_file(http.url("/gone"), dir.file("b.m77t"), {}, why));
    EXPECT_FALSE(why.empty());
    // The 404 reply has a body of its own, "missing", which must not be saved as the survey.
    EXPECT_FALSE(fs::exists(dir.file("b.m77t")));
    // A body cut short of its announced length is no file.
    why.clear();
    // The reason was emptied first; otherwise the text left by the 404 would satisfy the next
    // check.
    EXPECT_FALSE(fetcher.download_url_file(http.url("/short"), dir.file("s.m77t"), {}, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(fs::exists(dir.file("s.m77t")));
    const std::string src = dir.write("src.pdf", "pdf bytes");
    EXPECT_TRUE(fetcher.download_url_file("file://" + src, dir.file("c.pdf"), {}, why));
    EXPECT_EQ(dir.read("c.pdf"), "pdf bytes");
    EXPECT_FALSE(fetcher.download_url_file("file://" + dir.file("none.pdf"), dir.file("d.pdf"), {}, why));
    EXPECT_FALSE(fs::exists(dir.file("d.pdf")));
    // A failed fetch leaves an earlier file of that name alone.
    dir.write("e.m77t", "earlier");
    EXPECT_FALSE(fetcher.download_url_file(http.url("/gone"), dir.file("e.m77t"), {}, why));
    EXPECT_EQ(dir.read("e.m77t"), "earlier");
}

// The limit of a transfer is on silence: one that keeps moving runs to its
// end however long it takes, telling its progress; one that brings no byte
// for the limit fails and leaves no file. A body the check refuses is no
// file either. (1 s here; 60 s in the program.)
TEST(NetworkFetcher, ASlowTransferRunsToItsEndAndASilentOneFails)
{
    marvik::test::TempDir dir;
    const std::string body(3000, 'x');
    marvik::test::LoopbackHttp::Reply slow{body}, silent{body}, cut{body};
    // 3000 bytes in pieces of 500 make six pieces, each 400 ms pause well under the 1000 ms limit
    // although the whole takes longer than it.
    slow.pieceBytes = 500, slow.pauseMs = 400;  // 2.4 s in all, no pause of 1 s
    silent.pauseMs = 2500;
    cut.unannounced = true;
    marvik::test::LoopbackHttp http({{"/slow", slow}, {"/silent", silent}, {"/cut", cut}});
    NetworkFetcher fetcher(1000);
    std::vector<long long> seen;
    // Returning true lets the transfer go on.
    fetcher.progress = [&seen](const std::string&, long long received, long long) {
        seen.push_back(received);
        return true;
    };
    std::string why;
    EXPECT_TRUE(fetcher.download_url_file(http.url("/slow"), dir.file("slow.bin"), {}, why)) << why;
    EXPECT_EQ(dir.read("slow.bin"), body);
    // Progress may report the same count twice in a row. With such repeats removed, six pieces
    // must show as at least six different counts.
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GE(seen.size(), 6u);
    EXPECT_FALSE(fetcher.download_url_file(http.url("/silent"), dir.file("silent.bin"), {}, why));
    EXPECT_EQ(why, "no byte came for 1 s");
    EXPECT_FALSE(fs::exists(dir.file("silent.bin")));
    // The check reads the file the body went to.
    const auto refuse = [](const std::string& bodyFile) {
        // An empty text accepts the file; any other text refuses it and becomes the reason the
        // caller gets.
        return fs::file_size(bodyFile) == 3000 ? std::string() : std::string("short");
    };
    EXPECT_TRUE(fetcher.download_url_file(http.url("/cut"), dir.file("cut.bin"), refuse, why)) << why;
    EXPECT_FALSE(fetcher.download_url_file(
        http.url("/cut"), dir.file("cut2.bin"), [](const std::string&) { return std::string("not the file"); }, why));
    EXPECT_EQ(why, "not the file");
    EXPECT_FALSE(fs::exists(dir.file("cut2.bin")));
}

// A transfer its progress stops (the user cancelled), from the web or from
// a file address, leaves no file: an earlier file of that name stays as it
// was and nothing else is left in the folder.
TEST(NetworkFetcher, ATransferStoppedByItsProgressLeavesNoFile)
{
    marvik::test::TempDir dir;
    const std::string body(200000, 'x');
    marvik::test::LoopbackHttp::Reply paced{body};
    paced.pieceBytes = 50000, paced.pauseMs = 20;
    marvik::test::LoopbackHttp http({{"/big", paced}});
    const std::string source = dir.write("source.bin", body);
    NetworkFetcher fetcher(5000);
    // Both kinds of address must behave alike when stopped, so they go through the same checks.
    for (const std::string& url : {http.url("/big"), "file://" + source}) {
        SCOPED_TRACE(url);
        dir.write("t.bin", "earlier");
        int told = 0;
        fetcher.progress = [&told](const std::string&, long long, long long) {
            ++told;
            // Returning false stops the transfer. The count of 1 below shows that progress is not
            // called again after that.
            return false;
        };
        std::string why;
        EXPECT_FALSE(fetcher.download_url_file(url, dir.file("t.bin"), {}, why));
        EXPECT_EQ(why, "the transfer was cancelled");
        EXPECT_EQ(told, 1);
        EXPECT_EQ(dir.read("t.bin"), "earlier");
        // Listing the whole folder also catches a partial file left under another name, which a
        // look at t.bin alone would miss. source.bin belongs there, as the origin of the file
        // address.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"source.bin", "t.bin"}));
    }
}

}  // namespace
}  // namespace marvik::quarion
