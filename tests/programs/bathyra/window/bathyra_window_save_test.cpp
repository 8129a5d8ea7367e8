// What the main window saves, driven through its own menus on the offscreen
// platform: grid cells edited and saved, records added to ASCII XYZ files,
// markers through a save and "Delete Marked Recs", and the state a failed
// open leaves.
#include "window_fixture.h"

#include "foundation/gui/form_progress.h"
#include "foundation/gui/standard_dialogs.h"
#include "support/cancelling_progress.h"
#include "support/progress_window_cancel.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace marvik::bathyra {

namespace {

class BathyraWindowSaveTest : public BathyraWindowTest {
protected:
    void edit(BathyraWindow& w, std::int32_t index, const std::string& text) { edit_in_box(w, index, text); }
    void save(BathyraWindow& w) { save_changes(w, true); }
};

}  // namespace

// A grid opened through File > Open is the grid "Save Changes to File"
// rewrites: a cell set to a value and a cell set to empty, in an ASCII grid
// and in a binary float grid with its header. Depths are negative in these
// files and keep their sign.
TEST_F(BathyraWindowSaveTest, GridCellEditsSaveFromTheWindow)
{
    const std::string header =
        "ncols 3\r\nnrows 2\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.01\r\nNODATA_value -9999\r\n";
    const std::string ascii = root_.write("g.asc", header + "-10 -20 -30\r\n-40 -9999 -60\r\n");
    const float cells[6] = {-10, -20, -30, -40, -9999, -60};
    std::string bytes(sizeof cells, '\0');
    std::memcpy(bytes.data(), cells, sizeof cells);
    const std::string binary = root_.write("b.flt", bytes);
    root_.write("b.hdr", header + "byteorder LSBFIRST\r\n");

    auto w = window();
    BathyraState& st = w->plotter();
    for (const std::string& path : {ascii, binary}) {
        SCOPED_TRACE(path);
        dialogs_.format = dfASCIIGRID;  // .asc is chosen; .flt with its header is known
        dialogs_.parameters = {ParameterAnswer{dtTOPO, "Depth / Elevation", duMETERS}};
        dialogs_.units = {UnitsAnswer{duMETERS, "meters", 2}};
        open(*w, path);
        ASSERT_TRUE(is_grid_format(st.data.format)) << prompts_.last_text();
        ASSERT_EQ(st.plotted.counted(), 5);
        std::int32_t second = 0, third = 0;
        for (std::int32_t i = 1; i <= st.plotted.counted(); ++i) {
            if (st.plotted.numbered(i).numread == 2) second = i;
            if (st.plotted.numbered(i).numread == 3) third = i;
        }
        ASSERT_TRUE(second && third);
        edit(*w, second, " -25.5 ");
        st.edit.identified(third, 0, 0);
        w->editor().delete_command();
        ASSERT_EQ(st.editLog.count(), 2);
        prompts_.messages.clear();
        save(*w);
        EXPECT_EQ(st.editLog.count(), 0) << prompts_.last_text();
        w->run_command(Cmd::Close);
    }
    // Only the edited cells' text changes; the row not edited stays as it was.
    EXPECT_EQ(root_.read("g.asc"), header + "-10 -25.5 -9999\r\n-40 -9999 -60\r\n");
    EXPECT_EQ(root_.read("g_1.asc"), header + "-10 -20 -30\r\n-40 -9999 -60\r\n");
    const std::string saved = root_.read("b.flt");
    ASSERT_EQ(saved.size(), sizeof cells);
    float got[6];
    std::memcpy(got, saved.data(), sizeof got);
    const float want[6] = {-10, -25.5f, -9999, -40, -9999, -60};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_EQ(root_.read("b_1.flt"), bytes);
}

// A binary grid whose header is named in capitals (name.HDR, as grids copied
// from other systems carry) is saved with its backup header beside the
// backup, and that header counts among the files the open grid was read from.
TEST_F(BathyraWindowSaveTest, GridWithCapitalHeaderKeepsItsHeaderBesideTheBackup)
{
    const std::string header = "ncols 2\r\nnrows 1\r\nxllcorner -70\r\nyllcorner 42\r\ncellsize 0.01\r\n"
                               "NODATA_value -9999\r\nbyteorder LSBFIRST\r\n";
    const float cells[2] = {-10, -20};
    std::string bytes(sizeof cells, '\0');
    std::memcpy(bytes.data(), cells, sizeof cells);
    const std::string binary = root_.write("c.flt", bytes);
    const std::string capital = root_.write("c.HDR", header);

    auto w = window();
    BathyraState& st = w->plotter();
    dialogs_.parameters = {ParameterAnswer{dtTOPO, "Depth / Elevation", duMETERS}};
    dialogs_.units = {UnitsAnswer{duMETERS, "meters", 2}};
    open(*w, binary);
    ASSERT_TRUE(is_grid_format(st.data.format)) << prompts_.last_text();
    ASSERT_EQ(st.plotted.counted(), 2);
    const std::vector<std::string> read = st.files_read();
    EXPECT_NE(std::find(read.begin(), read.end(), capital), read.end());
    edit(*w, 1, " -15 ");
    prompts_.messages.clear();
    save(*w);
    EXPECT_EQ(st.editLog.count(), 0) << prompts_.last_text();
    w->run_command(Cmd::Close);
    EXPECT_EQ(root_.read("c_1.flt"), bytes);
    ASSERT_TRUE(std::filesystem::exists(root_.path() / "c_1.HDR"));
    EXPECT_EQ(root_.read("c_1.HDR"), header);
    EXPECT_EQ(root_.read("c.HDR"), header);
}

// A record added before the first line of a comma-separated XYZ file is
// written with commas, in the sign the user gave the file's depths, and the
// corrected file opens again.
TEST_F(BathyraWindowSaveTest, XyzRecordAddedFirstKeepsDelimiterAndSign)
{
    struct Case {
        std::uint8_t depthSign;  // 1 depths positive, 2 depths negative
        const char* file;
        const char* added;
    };
    for (const Case& c : {Case{2, "-70.100000,45.100000,-10.50\r\n-70.200000,45.200000,-11.50\r\n", "-77.70"},
                          Case{1, "-70.100000,45.100000,10.50\r\n-70.200000,45.200000,11.50\r\n", "77.70"}}) {
        SCOPED_TRACE(static_cast<int>(c.depthSign));
        const std::string path = root_.write("c.xyz", c.file);
        auto w = window();
        BathyraState& st = w->plotter();
        dialogs_.options = {0};  // ASCII delimited
        dialogs_.parameters = {ParameterAnswer{dtTOPO, "Depth / Elevation", duMETERS}};
        dialogs_.units = {UnitsAnswer{duMETERS, "meters", c.depthSign}};
        open(*w, path);
        ASSERT_EQ(st.data.format, dfXYA) << prompts_.last_text();
        w->editor().create_record();
        ASSERT_NE(w->state().tools.current_as<AddRecordTool>(), nullptr);
        const QPoint p = at(*w, 45150000, -70150000);
        w->editor().map_click(p.x(), p.y(), {});
        w->editor().edit_text_changed("-70.5 | 45.5 | -77.7 | 1");
        ASSERT_TRUE(w->editor().add_this_record()) << prompts_.last_text();
        save(*w);
        EXPECT_EQ(root_.read("c.xyz"), std::string("-70.500000,45.500000,") + c.added + "\r\n" + c.file);
        w->run_command(Cmd::Close);
        dialogs_.options = {0};
        dialogs_.parameters = {ParameterAnswer{dtTOPO, "Depth / Elevation", duMETERS}};
        dialogs_.units = {UnitsAnswer{duMETERS, "meters", c.depthSign}};
        open(*w, path);
        EXPECT_EQ(st.plotted.counted(), 3) << prompts_.last_text();
        w->run_command(Cmd::Close);
        std::filesystem::remove(root_.file("c_1.xyz"));
    }
}

// The read's quality control marks the records it deletes; the save drops
// them, and a later "Delete Marked Recs" and save leave the good records
// that took their numbers.
TEST_F(BathyraWindowSaveTest, DeleteMarkedRecsAfterASaveTouchesOnlyMarkedRecords)
{
    std::string text, good;
    for (int i = 1; i <= 8; ++i) {
        const std::string line = a93("Q", 42000000 + i * 5000, -70000000 + i * 7000, 100 + i * 10,
                                     i == 2 || i == 4 ? 4005 : 711);
        text += line;
        if (i != 2 && i != 4) good += line;
    }
    const std::string path = root_.write("q.a93", text);
    auto w = window();
    QcInForce qc;
    qc.qcEnabled = qc.qcCartoCode = true;
    take_quality_control(*w, qc);
    open(*w, path);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.editLog.count(), 2) << prompts_.last_text();
    ASSERT_EQ(st.markers.count(), 2);
    save(*w);
    ASSERT_EQ(root_.read("q.a93"), good);
    // The marked records are gone, and their markers with them.
    EXPECT_EQ(st.markers.count(), 0);
    MapSelectionWidgets& s = w->selection_widgets();
    EXPECT_FALSE(s.menuDeleteMarkedRecs->isEnabled());
    EXPECT_FALSE(s.menuEditMarkers->isEnabled());
    // Even run, "Delete Marked Recs" finds nothing to delete.
    s.delete_marked_records();
    EXPECT_EQ(st.editLog.count(), 0);
    w->sync_items();
    EXPECT_FALSE(w->edit_widgets().popupSaveFileChanges->isEnabled());
    EXPECT_EQ(root_.read("q.a93"), good);
}

// Markers set with "Mark Labled Point" on a record of the file and on an
// added record: after the save the added record is a record of the file
// like the others, record 1 deleted by hand has moved every number, and
// "Delete Marked Recs" deletes exactly the two marked records.
TEST_F(BathyraWindowSaveTest, MarkedPointsFollowTheirRecordsThroughASave)
{
    std::vector<std::string> lines;
    std::string text;
    for (int i = 1; i <= 5; ++i) {
        lines.push_back(a93("M", 42000000 + i * 5000, -70000000 + i * 7000, 100 + i * 10, 711));
        text += lines.back();
    }
    const std::string path = root_.write("m.a93", text);
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 5) << prompts_.last_text();
    w->editor().create_record();
    const QPoint p = at(*w, 42012000, -69985000);
    w->editor().map_click(p.x(), p.y(), {});
    w->editor().edit_text_changed("NEW | 42.012 | -69.985 | -5.0 | 0 | 711 | 3");
    ASSERT_TRUE(w->editor().add_this_record()) << prompts_.last_text();
    w->run_command(Cmd::RefreshPlot);
    auto index_of = [&](std::int32_t numread) { return plotted_index(st, numread); };
    MapSelectionWidgets& s = w->selection_widgets();
    for (std::int32_t numread : {-3, 4}) {
        st.edit.identified(index_of(numread), 0, 0);
        ASSERT_NE(st.edit.identified(), 0) << numread;
        s.mark_labeled_point();
    }
    ASSERT_EQ(st.markers.count(), 2);
    st.edit.identified(index_of(1), 0, 0);
    w->editor().delete_command();
    save(*w);
    const std::string added = a93("NEW", 42012000, -69985000, 50, 711);
    ASSERT_EQ(root_.read("m.a93"), lines[1] + added + lines[2] + lines[3] + lines[4]);
    // Now records 2 (the added one) and 4 of the corrected file.
    ASSERT_EQ(st.markers.count(), 2);
    EXPECT_EQ(st.markers[0].numread, 2);
    EXPECT_EQ(st.markers[1].numread, 4);
    ASSERT_TRUE(s.menuDeleteMarkedRecs->isEnabled());
    s.menuDeleteMarkedRecs->trigger();
    ASSERT_EQ(st.editLog.count(), 2);
    save(*w);
    EXPECT_EQ(root_.read("m.a93"), lines[1] + lines[2] + lines[4]);
}

// A save refused because another program changed the file since it was
// opened offers to save the file as it was read, with the user's edits,
// under a new name: through "Save Changes to File", the question and "Save
// New File As:". The new file is the file as read less the deleted record;
// the changed file stays as the other program left it, no backup is made of
// it, and the window goes on with the new file: its next save writes that.
TEST_F(BathyraWindowSaveTest, ARefusedSaveKeepsTheEditsInANewFile)
{
    std::vector<std::string> lines;
    std::string text;
    for (int i = 1; i <= 5; ++i) {
        lines.push_back(a93("R", 42000000 + i * 5000, -70000000 + i * 7000, 100 + i * 10, 711));
        text += lines.back();
    }
    const std::string path = root_.write("r.a93", text);
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 5) << prompts_.last_text();
    auto index_of = [&](std::int32_t numread) { return plotted_index(st, numread); };
    st.edit.identified(index_of(2), 0, 0);
    w->editor().delete_command();
    ASSERT_EQ(st.editLog.count(), 1);
    // Another program appends a record meanwhile.
    const std::string changed = text + a93("X", 42100000, -69900000, 300, 711);
    root_.write("r.a93", changed);

    const std::string fresh = (root_.path() / "kept.a93").string();
    prompts_.messages.clear();
    prompts_.fileAnswers = {fresh};
    save(*w);  // Yes: save the file as it was read
    ASSERT_TRUE(prompts_.said("has changed since it was opened")) << prompts_.last_text();
    EXPECT_TRUE(prompts_.said("Save the file as it was read, with your changes, under a new name?"));
    ASSERT_FALSE(prompts_.fileRequests.empty());
    EXPECT_EQ(prompts_.fileRequests.back().caption, "Save New File As:");
    EXPECT_TRUE(prompts_.said("File Changes Saved as:")) << prompts_.last_text();
    EXPECT_EQ(root_.read("kept.a93"), lines[0] + lines[2] + lines[3] + lines[4]);
    EXPECT_EQ(root_.read("r.a93"), changed);
    EXPECT_FALSE(std::filesystem::exists(root_.path() / "r_1.a93"));
    EXPECT_EQ(st.editLog.count(), 0);
    EXPECT_EQ(st.data.fileName, fresh);

    // The next save is of the new file.
    ASSERT_EQ(st.plotted.counted(), 4);
    st.edit.identified(index_of(1), 0, 0);
    w->editor().delete_command();
    save(*w);
    EXPECT_EQ(root_.read("kept.a93"), lines[2] + lines[3] + lines[4]);
    EXPECT_EQ(root_.read("r.a93"), changed);
}

// A file that does not open leaves the window as it is before any file:
// no polygon entry, no marker or save items, the Open item on.
TEST_F(BathyraWindowSaveTest, AFailedOpenLeavesTheNoFileState)
{
    auto expect_no_file = [&](BathyraWindow& w) {
        EXPECT_TRUE(on(w, Cmd::Open));
        for (Cmd c : {Cmd::Close, Cmd::OpenRef, Cmd::CloseRef, Cmd::RefreshPlot, Cmd::Info, Cmd::MapOptions})
            EXPECT_FALSE(on(w, c)) << static_cast<int>(c);
        MapSelectionWidgets& s = w.selection_widgets();
        for (QObject* o : std::initializer_list<QObject*>{s.sbuttonPolyDefine, s.sbuttonPolyUndo, s.sbuttonPolyClearAll,
                                                          s.sbuttonMarkPt, s.sbuttonHistoVal, s.sbuttonProfileTrk}) {
            auto* b = static_cast<QWidget*>(o);
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        }
        for (QAction* a : {s.menuAddMarkers, s.menuDeleteMarkers, s.menuEditMarkers, s.menuDeleteMarkedRecs,
                           s.menuShowMarkers, s.menuHistoVal, s.menuProfileTrk})
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        MapEditWidgets& e = w.edit_widgets();
        for (QAction* a : {e.popupSaveRec, e.popupAddRec, e.popupDeleteRec, e.popupUndoRec, e.popupSaveFileChanges})
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        EXPECT_EQ(w.plotter().data.format, dfNONE);
    };

    // A missing file named on the command line.
    {
        auto w = window({root_.file("none.a93")});
        QApplication::processEvents();
        ASSERT_TRUE(prompts_.said("Data Plot ERROR"));
        expect_no_file(*w);
        test::grab_if_asked(*w, "bathyra_failed_open");
    }
    // A damaged file whose first record quality control deletes before the
    // read stops at the second.
    reset_suite_settings();
    write_ini("user");
    auto w = window();
    QcInForce qc;
    qc.qcEnabled = qc.qcCartoCode = true;
    take_quality_control(*w, qc);
    prompts_.messages.clear();
    open(*w, root_.write("bad.a93", a93("S", 1, 1, 10, 4005) + "S1 12\r\n"));
    ASSERT_TRUE(prompts_.said("ERROR in Input Data File Read.  2")) << prompts_.last_text();
    w->sync_items();
    expect_no_file(*w);
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

// A large file's save shows the progress window; its Cancel ends the save
// with every file as it was and the edit still to be saved. Run to its end,
// the window is gone before the save's questions.
TEST_F(BathyraWindowSaveTest, ASaveOfALargeFileCanBeCancelledFromTheProgressWindow)
{
    std::string text;
    for (int i = 0; i < 10000; ++i) text += a93("WIN", 42000000 + i * 20, -70000000 + i * 20, 100 + i % 300, 711);
    const std::string path = root_.write("d.a93", text);
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 10000) << prompts_.last_text();
    st.edit.identified(3, 0, 0);  // a record deleted through the map menu
    w->editor().delete_command();
    w->sync_items();
    ASSERT_EQ(st.editLog.count(), 1) << prompts_.last_text();
    const auto before = test::folder_bytes(root_.path());

    TFormProgressOnly& form = w->job_progress().form();
    {
        test::CancelAtFirstMove cancel(form);
        prompts_.messages.clear();
        w->edit_widgets().popupSaveFileChanges->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(cancel.pressed);
        EXPECT_EQ(cancel.label, "Saving.  Please Wait.");
    }
    test::grab_if_asked(form, "bathyra_save_progress");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(test::folder_bytes(root_.path()) == before) << "every file as it was, none beside them";
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    EXPECT_EQ(st.editLog.count(), 1);
    w->sync_items();
    EXPECT_TRUE(w->edit_widgets().popupSaveFileChanges->isEnabled()) << "the edit is still to be saved";

    save(*w);
    EXPECT_EQ(st.editLog.count(), 0) << prompts_.last_text();
    EXPECT_EQ(form.ProgressBarLoading->value(), 100);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(root_.read("d_1.a93") == text) << "the original kept as the backup";
}

}  // namespace marvik::bathyra
