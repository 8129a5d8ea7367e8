// The questions of the main window answered as a user who presses Enter
// does: the suite's real message box, its default button taken. A save of
// files that generally hold corrected depths, with Carter's correction
// switched on, keeps every depth the user did not touch.
#include "window_fixture.h"

#include "foundation/binio.h"
#include "support/carter_text.h"
#include "support/enter_key_prompts.h"

#include <QAction>
#include <QApplication>

namespace marvik::bathyra {

namespace {

// One sounding as binary HYD93 stores it: latitude, longitude, depth in
// tenths of a metre, type and carto code; 14 bytes, little-endian.
std::string b93(std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int16_t tc)
{
    std::string s(14, '\0');
    auto* p = reinterpret_cast<unsigned char*>(s.data());
    binio::put_i32(p, lat);
    binio::put_i32(p + 4, lon);
    binio::put_i32(p + 8, depth);
    binio::put_i16(p + 12, tc);
    return s;
}

class BathyraWindowQuestionsTest : public BathyraWindowTest {
protected:
    // Carter's tables in the program folder, 5 % deeper everywhere, so a
    // correction shows in every depth over 100 m.
    void install_carter_tables()
    {
        test::CarterText t;
        std::vector<std::int32_t> steps;
        for (int i = 1; i <= 100; ++i) steps.push_back(i * 105);
        t.areas[1] = steps;
        std::string error;
        const std::string folder = root_.file("software");
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(t.write_tables(folder, error)) << error;
        write_user_ini("[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Path]\r\nSOFTWARE=" + folder +
                       "/\r\n[Options]\r\nUSECOAST=NONE\r\n");
    }
};

}  // namespace

// Both HYD93 forms and XYZ depths ask before Carter's correction, with No
// the answer Enter gives. Quality control with Carter's correction on, one
// record deleted by a click and the map menu, "Save Changes to File", and
// Enter at every question: the file loses the deleted record and nothing
// else changes; the backup is kept (Enter keeps it).
TEST_F(BathyraWindowQuestionsTest, EnterAtTheCarterQuestionsLeavesDepthsAsTheyAre)
{
    install_carter_tables();
    struct Case {
        const char* name;
        const char* question;
        std::vector<std::string> records;  // the file's records, the second is deleted
    };
    std::vector<std::string> ascii, binary, xyz;
    for (int i = 0; i < 6; ++i) {
        const int lat = 42000000 + i * 20000, lon = -70000000 + i * 20000, depth = 1500 + i * 100;
        ascii.push_back(a93("WIN", lat, lon, depth, 711));
        binary.push_back(b93(lat, lon, depth, 711));
        xyz.push_back(format_fixed(lon / 1e6, 6) + "," + format_fixed(lat / 1e6, 6) + "," +
                      format_fixed(-depth / 10.0, 2) + "\r\n");
    }
    const std::vector<Case> cases = {
        {"s.a93", "WAIT! ASCII HYD93 Files generally already contain Corrected Depths.", ascii},
        {"s.b93", "WAIT! Binary HYD93 Files generally already contain Corrected Depths.", binary},
        {"s.xyz", "Are you sure the depths in this XYZ file are Uncorrected (constant sound velocity used)?", xyz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text, kept;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            text += c.records[i];
            if (i != 1) kept += c.records[i];
        }
        const std::string path = root_.write(c.name, text);
        auto w = window();
        QcInForce qc;
        qc.qcEnabled = qc.qcCorrectDepths = true;
        take_quality_control(*w, qc);
        dialogs_.options = {0};  // an XYZ file is ASCII delimited
        dialogs_.parameters = {ParameterAnswer{dtTOPO, "Depth / Elevation", duMETERS}};
        dialogs_.units = {UnitsAnswer{duMETERS, "meters", 2}};
        open(*w, path);
        BathyraState& st = w->plotter();
        ASSERT_EQ(st.plotted.counted(), 6) << prompts_.last_text();
        ASSERT_TRUE(st.qcInForce.qcCorrectDepths);

        // The second record: a click on it and the map menu's Delete.
        click(*w, at(*w, 42020000, -69980000));
        MapEditWidgets& ui = w->edit_widgets();
        ASSERT_TRUE(ui.popupDeleteRec->isEnabled()) << shown(ui.labelSounding);
        ui.popupDeleteRec->trigger();
        ASSERT_EQ(st.editLog.count(), 1);
        w->sync_items();

        {
            test::EnterKeyPrompts enter;
            ui.popupSaveFileChanges->trigger();
            QApplication::processEvents();
            bool asked = false;
            for (const auto& m : enter.messages)
                if (m.text.find(c.question) != std::string::npos) {
                    asked = true;
                    EXPECT_EQ(m.enterAnswer, MsgAnswer::No);
                }
            EXPECT_TRUE(asked);
            EXPECT_FALSE(enter.said("Depths Corrected w/ Carters Tables")) << enter.last_text();
            EXPECT_EQ(root_.read(c.name), kept);
            const std::string backup = std::string(c.name).insert(1, "_1");
            EXPECT_EQ(root_.read(backup), text);
        }
        set_prompts(&prompts_);
        w.reset();
    }
}

// Enter at the question about changes not saved, asked by Close: the file
// stays open with its change, and the file on disk is as it was.
TEST_F(BathyraWindowQuestionsTest, EnterAtUnsavedChangesKeepsTheFileOpen)
{
    const std::string path = root_.write("d.a93", soundings());
    auto w = window();
    open(*w, path);
    BathyraState& st = w->plotter();
    ASSERT_EQ(st.plotted.counted(), 20) << prompts_.last_text();
    click(*w, at(*w, 42000000, -70000000));
    MapEditWidgets& ui = w->edit_widgets();
    ASSERT_TRUE(ui.popupDeleteRec->isEnabled());
    ui.popupDeleteRec->trigger();
    w->sync_items();
    ASSERT_TRUE(ui.popupSaveFileChanges->isEnabled());
    {
        test::EnterKeyPrompts enter;
        w->run_command(Cmd::Close);
        ASSERT_EQ(enter.messages.size(), 1u) << enter.last_text();
        EXPECT_EQ(enter.messages[0].text, "WAIT! File Changes Not Saved!  Save Changes?");
        EXPECT_EQ(enter.messages[0].enterAnswer, MsgAnswer::Cancel);
    }
    set_prompts(&prompts_);
    EXPECT_EQ(st.data.format, dfA93);
    EXPECT_EQ(st.editLog.count(), 1);
    EXPECT_EQ(root_.read("d.a93"), soundings());
}

}  // namespace marvik::bathyra
