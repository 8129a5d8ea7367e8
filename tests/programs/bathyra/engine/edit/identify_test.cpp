/*
 * Checks how a click on the plotted map becomes an identified record, its label and its popup
 * menu. Clicks go through a RecordEditor over a hand-made state and a fake host, and the results
 * are read back from the state's edit part, which holds the label, status, menu and identified
 * index, and from the host's list of drawn marks. The label texts, the menu choice and the
 * plotted-data summary are also checked by calling their functions directly. The label text links
 * the stages, since the menu is worked out from its wording.
 */
#include "edit_fixture.h"

#include "formats/cartocodes/cartocodes.h"
#include "mapwindow/core/view/view_commands.h"
#include "programs/bathyra/engine/edit/identify.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::bathyra {

using namespace fixture;
using marvik::test::RecordingPrompts;
using marvik::test::TempDir;

TEST(Identify, ToleranceGrowsWithTheSymbolSize)
{
    // The values fit size / 2 + 1 in whole numbers once the size is held to 1..5: size 3 gives 2,
    // size 4 gives 3, and size 6 stays at 3.
    const int expected[] = {1, 1, 2, 2, 3, 3, 3};  // sizes 0 (taken as 1) .. 6 (taken as 5)
    for (int size = 0; size <= 6; ++size) EXPECT_EQ(hit_tolerance(size), expected[size]) << size;

    // Size 5: three pixels each way hit, four do not.
    BathyraState s = edit_state(dfB93, {plotted_rec(1, 50, 50, -1000)});
    // The tolerance counts per axis, so the hit area is a square: the corner 3,3 hits although it
    // is about 4.2 pixels away, while 4,0 misses at a distance of 4. A miss comes back as index 0,
    // which works because plotted records are numbered from 1.
    for (auto [dx, dy, hit] : {std::tuple{3, 3, true}, {-3, 0, true}, {0, -3, true}, {4, 0, false}, {0, 4, false}})
        EXPECT_EQ(find_hit(s, 50 + dx, 50 + dy, hit_tolerance(5), 1).index, hit ? 1 : 0) << dx << "," << dy;
}

TEST(Identify, HiddenRecordsAreShownInArrayOrderByAltClicks)
{
    RecordingPrompts prompts;
    // Records 2 and 3 lie one pixel apart, so one click reaches both. Record 1 is 30 pixels off,
    // beyond the largest tolerance, so the first hit is not simply the first record of the array.
    BathyraState s = edit_state(dfB93, {plotted_rec(1, 80, 80, -500), plotted_rec(2, 50, 50, -1000),
                                        plotted_rec(3, 51, 50, -2000)});
    FakeEditHost host;
    RecordEditor ed(s, host);

    // Nothing under the click: nothing changes.
    s.edit.say("before");
    ed.map_click(10, 10, {});
    EXPECT_FALSE(s.edit.label().visible);
    EXPECT_EQ(s.edit.status(), "before");
    EXPECT_TRUE(host.pointers.empty());

    // The click is one row below record 2 and also touches record 3; the earlier one in the array
    // wins.
    ed.map_click(50, 51, {});
    EXPECT_TRUE(s.edit.label().visible);
    EXPECT_EQ(s.edit.identified(), 2);
    EXPECT_EQ(s.edit.label().text, " rec# 2\r\n -10.00 meters");
    // The fake host answers 20 for the label's height, so the label spans rows 41 to 61 and is
    // centred on the clicked row 51, not on the record's row 50.
    EXPECT_EQ(s.edit.label().left, 55);
    EXPECT_EQ(s.edit.label().top, 41);
    EXPECT_EQ(s.edit.status(), "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)");
    // The mark goes on the record's own pixel, not on the clicked one.
    EXPECT_EQ(host.pointers, std::vector<std::string>{"mark 50,50"});
    EXPECT_TRUE(s.edit.menu().deleteRec && s.edit.menu().editRec && !s.edit.menu().undoRec && s.edit.menu().hideLabel);

    // Alt alone on the label: the second record at the spot; its mark
    // replaces the first.
    ed.label_released({.alt = true});
    EXPECT_EQ(s.edit.identified(), 3);
    EXPECT_EQ(s.edit.label().text, " rec# 3\r\n -20.00 meters");
    // The second 50,50 is the old mark drawn once more before the new one at 51,50, so moving the
    // mark costs two calls and the list grows from one to three.
    EXPECT_EQ(host.pointers, (std::vector<std::string>{"mark 50,50", "mark 50,50", "mark 51,50"}));

    // No third one: the label stays, the status says so.
    ed.label_released({.alt = true});
    EXPECT_EQ(s.edit.identified(), 3);
    EXPECT_EQ(s.edit.label().text, " rec# 3\r\n -20.00 meters");
    EXPECT_EQ(s.edit.status(), "Right Click Map to Edit Data Record.  No (further) hidden point(s) here.");
    // A reveal that finds nothing must leave the marks alone too, so the count stays at three.
    EXPECT_EQ(host.pointers.size(), 3u);

    // Alt with Ctrl is no reveal; a plain click starts again at the first.
    ed.label_released({.ctrl = true, .alt = true});
    EXPECT_EQ(s.edit.identified(), 3);
    ed.map_click(50, 50, {});
    EXPECT_EQ(s.edit.identified(), 2);

    // While picking a profile the texts name the profile's end.
    s.profile.begin();
    s.profile.take_start(2);
    // The plain click went back to record 2, so the first release reveals record 3 and the second
    // finds nothing further, which brings up the text checked here.
    ed.label_released({.alt = true});
    ed.label_released({.alt = true});
    EXPECT_EQ(s.edit.status(),
              "Ctrl-Click on Label to Accept Pt as End of Profile.   No (further) hidden point(s) here.");
}

TEST(Identify, ClicksNeedAnEnabledLabelAndNoOtherMapMode)
{
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfB93, {plotted_rec(1, 50, 50, -1000)});
    FakeEditHost host;
    RecordEditor ed(s, host);
    // Clearing the map switches the label off, so a click right on the record shows nothing until
    // plotted() enables it again below.
    s.edit.map_cleared();
    ed.map_click(50, 50, {});
    EXPECT_FALSE(s.edit.label().visible);
    s.edit.plotted("", true, true);
    ViewItems items;
    // The controller works on the host's own MapState, so the tools it switches on are the ones
    // the editor meets when the click arrives.
    ViewController view(host.map(), items, {});
    view.toggle_distance();
    ed.map_click(50, 50, {});
    EXPECT_FALSE(s.edit.label().visible);
    // The distance tool is switched off first, so that the zoom box alone has to hold back the
    // next click.
    view.toggle_distance();
    view.arm_zoom_box();
    ed.map_click(50, 50, {});
    EXPECT_FALSE(s.edit.label().visible);
    // A pending record change takes the zoom box off and is asked about first.
    s.edit.record_box_opened("S1 | 40.6 | -69.7 | -10 | 0 | 711", "");
    // The depth differs from the text the box was opened with, -11 against -10, and that
    // difference is what makes the record count as changed and offers the save.
    s.edit.text_typed("S1 | 40.6 | -69.7 | -11 | 0 | 711");
    ASSERT_TRUE(s.edit.menu().saveRec);
    ed.map_click(50, 50, {});
    EXPECT_TRUE(prompts.said("WAIT! Record was Changed.  Save Changes?"));
    // The one click does three things: it asks about the change, leaves the map without a tool,
    // and still goes on to identify the record under it.
    EXPECT_EQ(host.map().tools.current(), nullptr);
    EXPECT_TRUE(s.edit.label().visible);
}

TEST(Identify, LabelTexts)
{
    TempDir dir;
    // The remark in brackets is cut from the shown name but the blank before it stays, hence
    // "Pipeline " with a trailing space in the line feature case.
    dir.write("tarnel.ccd", "350 Wreck\r\n420 Pipeline (line feature)\r\n");
    CartoCodeTable carto(dir.path().string() + "/");

    // The record is taken by value, so each case changes its own copy and base stays as it is for
    // the next.
    auto with = [](TplottedRecord r, auto change) {
        change(r);
        return r;
    };
    struct Case {
        const char* what;
        TdataFormat format;
        TdataType param;
        TplottedRecord rec;
        std::string label;
    };
    const TplottedRecord base = plotted_rec(7, 0, 0, -1250);
    // The type code carries the record's condition on top of its plain code: 10711 is 711 deleted,
    // 9711 is 711 without data, and 2350 is 350 awash, still named Wreck. The record number does
    // likewise: -120 is a record added before 120, 0 a reference. Depths are in hundredths, so
    // -1250 reads -12.50 and the magnetic 5012345 reads 50123 with its fraction dropped, while a
    // line feature's -30 becomes #3.
    const std::vector<Case> cases = {
        {"HYD93 text sounding", dfA93, dtTOPO, base, "S1 rec# 7\r\n -12.50 meters"},
        {"binary HYD93 names no survey", dfB93, dtTOPO, base, " rec# 7\r\n -12.50 meters"},
        {"added before record 120", dfA93, dtTOPO, with(base, [](auto& r) { r.numread = -120; }),
         "*Added! S1 @ 120\r\n -12.50 meters"},
        {"interpolated, after the end", dfXYA, dtTOPO,
         with(base, [](auto& r) { r.numread = -2147483647, r.survid = "interpol", r.type_ccode = -711; }),
         "*Added! interpol\r\n -12.50 meters"},
        {"reference", dfA93, dtTOPO, with(base, [](auto& r) { r.numread = 0; }), "*Reference S1\r\n -12.50 meters"},
        {"deleted", dfA93, dtTOPO, with(base, [](auto& r) { r.type_ccode = 10711; }),
         "S1 rec# 7\r\nDelete! (-12.50 meters)"},
        {"no value", dfA93, dtTOPO, with(base, [](auto& r) { r.type_ccode = 9711; }),
         "S1 rec# 7\r\nNo-Data! (-12.50 meters)"},
        {"feature awash", dfA93, dtTOPO, with(base, [](auto& r) { r.type_ccode = 2350; }),
         "S1 rec# 7\r\nFeature (awash) -12.50 meters\r\nWreck"},
        {"feature without depth", dfA93, dtTOPO, with(base, [](auto& r) { r.type_ccode = 350, r.depth = -9999990; }),
         "S1 rec# 7\r\nFeature  \r\nWreck"},
        {"line feature", dfA93, dtTOPO, with(base, [](auto& r) { r.type_ccode = 420, r.depth = -30; }),
         "S1 rec# 7\r\nLine Feature   #3\r\nPipeline "},
        {"MGD77 navigation 9 adds nothing", dfA77, dtTOPO, with(base, [](auto& r) { r.ident2 = 9; }),
         "S1 rec# 7\r\n -12.50 meters"},
        {"MGD77 navigation 7", dfA77, dtTOPO, with(base, [](auto& r) { r.ident2 = 7; }),
         "S1 rec# 7\r\n -12.50 meters\r\nNav Qual Code: 7 Illegal Code"},
        {"MGD77 navigation 5", dfA77, dtTOPO, with(base, [](auto& r) { r.ident2 = 5; }),
         "S1 rec# 7\r\n -12.50 meters\r\nNav Qual Code: 5 Suspected Bad, by Contributor"},
        {"MGD77T data and navigation", dfM77T, dtTOPO, with(base, [](auto& r) { r.ident = 1, r.ident2 = 6; }),
         "S1 rec# 7\r\n -12.50 meters\r\nData Qual Code: 1 Good\r\nNav Qual Code: 6 Suspected Bad, by Data Center"},
        {"MGD77T unspecified codes", dfM77T, dtTOPO, with(base, [](auto& r) { r.ident = 9, r.ident2 = 9; }),
         "S1 rec# 7\r\n -12.50 meters"},
        {"MGD77T deleted without value", dfM77T, dtTOPO,
         with(base, [](auto& r) { r.type_ccode = 10711, r.depth = -999999, r.noValue = true; }),
         "S1 rec# 7\r\nDelete! (No data)"},
        // A depth of 9999.99 m is the number that marks none, and a value.
        {"MGD77T deleted at 9999.99 m", dfM77T, dtTOPO,
         with(base, [](auto& r) { r.type_ccode = 10711, r.depth = -999999; }),
         "S1 rec# 7\r\nDelete! (-9999.99 meters)"},
        {"MGD77T without value", dfM77T, dtTOPO, with(base, [](auto& r) { r.type_ccode = 9711; }),
         "S1 rec# 7\r\nNo-Data!"},
        {"line and point ids", dfM77T, dtLINEID_PTID,
         with(base, [](auto& r) { r.depth = 300, r.ident_str = "L1|17|1999/02/03|04:05:06"; }),
         "S1 rec# 7\r\n 3 meters\r\nLine-Id: L1\r\nShot-Pt: 17\r\nDate: 1999/02/03\r\nTime: 04:05:06"},
        {"deleted line ids", dfA77, dtLINEID_PTID,
         with(base, [](auto& r) { r.type_ccode = 10711, r.ident_str = "L1|17|1999/02/03|04:05:06"; }),
         "S1 rec# 7\r\nDelete!\r\n(Line-Id|Point-Id|Date|Time:L1|17|1999/02/03|04:05:06)"},
        {"MAG88T fields given", dfM88T, dtTOTMAG,
         with(base, [](auto& r) { r.depth = 5012345, r.ident_str = "L2||2001/01/01||300"; }),
         "S1 rec# 7\r\n 50123 meters\r\nLine-Id: L2\r\nDate: 2001/01/01\r\nAltitude: 300"},
        {"survey ids", dfA77, dtSURVID,
         with(base, [](auto& r) { r.depth = 100, r.ident_str = "1999/02/03 | 04:05:06"; }),
         "S1 rec# 7\r\n 1999/02/03 | 04:05:06"},
    };
    for (const Case& c : cases) {
        BathyraState s = edit_state(c.format, {}, c.param);
        // The reference data gets the same format and type as the plotted data, so the reference
        // case is labelled under the same conditions as the others.
        s.ref.format = c.format;
        s.ref.type = c.param;
        EXPECT_EQ(label_text(s, c.rec, &carto), c.label) << c.what;
    }
}

TEST(Identify, LabelsOfGridCellsAndEditedRecords)
{
    BathyraState s = edit_state(dfARCASCIIGRID, {});
    // Cells are numbered from 1 along the rows. With 4 columns, cell 7 is in row (7 - 1) / 4 + 1 =
    // 2 and column (7 - 1) % 4 + 1 = 3.
    s.data.desc.grid.Numcols = 4;
    TplottedRecord cell = plotted_rec(7, 0, 0, -500);
    EXPECT_EQ(label_text(s, cell, nullptr), "row# 2 col# 3\r\n -5.00 meters");
    cell.type_ccode = 10711;
    EXPECT_EQ(label_text(s, cell, nullptr), "row# 2 col# 3\r\nSet to Empty! (-5.00 meters)");
    cell.type_ccode = 9711;
    EXPECT_EQ(label_text(s, cell, nullptr), "row# 2 col# 3\r\nEmpty Cell! (-5.00 meters)");

    // A record with an edit-log entry is marked; an undone entry no longer counts.
    BathyraState h = edit_state(dfB93, {});
    TplottedRecord logged;
    logged.numread = 7;
    // The label finds the entry by record number: the logged record has nothing but its 7 set, and
    // the plotted one is a separate object with the same number.
    h.editLog.add(logged);
    EXPECT_EQ(label_text(h, plotted_rec(7, 0, 0, -500), nullptr), "*  rec# 7\r\n -5.00 meters");
    h.editLog.undo(7);
    EXPECT_EQ(label_text(h, plotted_rec(7, 0, 0, -500), nullptr), " rec# 7\r\n -5.00 meters");
}

TEST(Identify, MenuFollowsTheLabel)
{
    struct Case {
        std::string label;
        TdataType param;
        bool del, edit, undo;
    };
    // The menu is chosen from the label's wording and the data type alone, so a reworded label can
    // change what the user may do. "Delete!" and "*Added!" leave just the undo, "*Reference"
    // leaves nothing, a line feature cannot be deleted, and the two id types cannot be edited. A
    // leading "* " adds the undo to whatever else is allowed.
    const std::vector<Case> cases = {
        {" rec# 1\r\n -5.00 meters", dtTOPO, true, true, false},
        {" rec# 1\r\nLine Feature   #3\r\nPipe", dtTOPO, false, true, false},
        {"S1 rec# 1\r\n 3 id", dtLINEID_PTID, true, false, false},
        {"S1 rec# 1\r\n 1 id", dtSURVID, true, false, false},
        {"*  rec# 1\r\nDelete! (-5.00 meters)", dtTOPO, false, false, true},
        {"*Added! S1 @ 4\r\n -5.00 meters", dtTOPO, false, false, true},
        {"*Reference S1\r\n -5.00 meters", dtTOPO, false, false, false},
        {"*  rec# 1\r\n -5.00 meters", dtTOPO, true, true, true},
        {"*  rec# 1\r\nLine Feature   #3\r\nPipe", dtTOPO, false, true, true},
    };
    for (const Case& c : cases) {
        LabelMenu m = menu_for_label(c.label, c.param);
        EXPECT_EQ(m.deleteRec, c.del) << c.label;
        EXPECT_EQ(m.editRec, c.edit) << c.label;
        EXPECT_EQ(m.undoRec, c.undo) << c.label;
    }
}

TEST(Identify, PlottedDataInformation)
{
    BathyraState s = edit_state(dfA77, {});
    // The extent is kept in tenths: -1234 is shown as -123.4 and 56 as 5.6.
    s.data.extent.minTenths = -1234;
    s.data.extent.maxTenths = 56;
    MapState m = view_40_70();
    const std::string head = "Plotted Data Info:\r\nMaximum Value: 5.6 meters\r\nMinimum Value: -123.4 meters\r\n\r\n"
                             "Top Latitude: 41.000000\r\nBottom Latitude: 40.000000\r\nLeft Longitude: -70.000000\r\n"
                             "Right Longitude: -69.000000\r\n\r\n";
    EXPECT_EQ(plotted_data_info(s, m), head + "Quality Control OFF");

    QcInForce& q = s.qcInForce;
    q.qcEnabled = q.qcSpeed = q.qcDepth = q.qcCartoCode = q.qcXyz = q.qcLatLon = q.qcResetSuspectSpeeds = true;
    // Limits are in millionths of a degree. The right edge of 190000000 is 190 degrees and is
    // shown as 190 - 360 = -170.000. The speed and depth ranges in the expected text are not set
    // here; they are the state's defaults.
    q.qcLimits = Tlimits{lsNONE, 45500000, 40000000, 170000000, 190000000, true};
    EXPECT_EQ(plotted_data_info(s, m), head + "Quality Control ON\r\nQC MGD77 Speed Min/Max = 0/20\r\n"
                                              "QC Depth/Elevation Min/Max = -11000/8900\r\n"
                                              "QC Latitude/Longitude Limits: \r\n    qc top lat: 45.500\r\n"
                                              "    qc bottom lat: 40.000\r\n    qc left lon: 170.000\r\n"
                                              "    qc right lon: -170.000\r\nQC Reset MGD77 Suspect Speeds ON");

    // A 0..360 view names its right edge in -180..180.
    m.mapLimits = Tlimits{lsZOOMED, 10000000, 0, 170000000, 200000000, true};
    // The right edge of 200 degrees becomes 200 - 360 = -160, while the left edge of 170 is
    // already in range and stays.
    EXPECT_NE(plotted_data_info(s, m).find("Left Longitude: 170.000000\r\nRight Longitude: -160.000000"),
              std::string::npos);

    // The debug text goes first, once.
    RecordingPrompts prompts;
    FakeEditHost host;
    host.map().mapDebugText = "debug lines";
    RecordEditor ed(s, host);
    ed.show_plotted_data_info();
    ed.show_plotted_data_info();
    // Two calls give three messages, the debug text and then the information twice, so the first
    // call must use the debug text up.
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].text, "debug lines");
    EXPECT_EQ(prompts.messages[1].text.rfind("Plotted Data Info:", 0), 0u);
}

}  // namespace marvik::bathyra
