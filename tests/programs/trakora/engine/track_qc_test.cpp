/*
 * Checks quality control of a track: value, speed and area tests that either mark failing records
 * or change them, the Carter depth correction, the marker list, and the dialog that turns typed
 * limits into run settings. The tests build tracks in memory with track(), run one command and
 * compare the markers, the edit codes and the edit counts. Settings mark only, unless markOnly is
 * set to false. Changes go through the edit records, which keep each changed record as it was.
 */
#include "programs/trakora/engine/track_qc.h"

#include "foundation/param_flags.h"
#include "programs/trakora/engine/trakora_qc_state.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_markers.h"
#include "support/carter_text.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::test {

namespace {

using namespace trakora;

// One position of a test track in readable units. track() converts it to the stored integers, so
// the tests can state degrees and clock times.
struct Fix {
    double lat, lon;
    int hhmm;            // time of day
    std::int32_t value;  // total field, hundredths
};

// One record per fix on 2013/01/05, MGD77T.
void track(TrakoraState& st, const std::vector<Fix>& fixes)
{
    st.primary.format = dfM77T;
    for (const Fix& f : fixes) {
        TplotData7788 r;
        r.survid = "S";
        r.numread = record_count(st.primary.recs) + 1;
        // Stored in millionths of a degree, so 10.01 becomes about 10010000.
        r.lat = static_cast<std::int32_t>(f.lat * 1e6);
        r.lon = static_cast<std::int32_t>(f.lon * 1e6);
        r.date = 20130105;
        // MGD77T times are HHMM with four decimals kept in the integer: 1201 becomes 12010000.
        r.time = f.hhmm * 10000;
        r.mag_tot1 = f.value;
        // The four shared slots in order: uncorrected depth, corrected depth, observed gravity,
        // free air. In a MAG88T record the same slots hold the field components, which the last
        // part of the value test depends on.
        r.tail = {noDataInteger, noDataInteger, 97800000, 1000};
        st.primary.recs.push_back(r);
    }
}

// Quality control on, no area and no check chosen; each test switches on what it needs. markOnly
// keeps its default, which marks failures and changes nothing.
QcRunSettings settings()
{
    QcRunSettings qc;
    qc.enabled = true;
    qc.applyArea = 0;
    return qc;
}

// Record numbers, counted from 1, in the order of the marker list. That order is part of what the
// tests check, as is a record that appears twice.
std::vector<std::int32_t> marked(const TrakoraState& st)
{
    std::vector<std::int32_t> n;
    for (const TptMarker& m : st.markers.items()) n.push_back(m.numread);
    return n;
}

}  // namespace

TEST(TrackQc, ValuesOutsideTheLimitsAreMarkedOrChanged)
{
    const std::vector<Fix> fixes = {{10, 20, 1200, 5000000},
                                    {10, 20.01, 1201, 9000000},
                                    {10, 20.02, 1202, noDataInteger},
                                    {10, 20.03, 1203, 1000000}};
    QcRunSettings qc = settings();
    qc.value = true;
    // Limits are in hundredths like the values: 20000 to 72000. Record 2 with 90000 and record 4
    // with 10000 fail, record 3 has no value and passes.
    qc.valueMin = 2000000;
    qc.valueMax = 7200000;

    TrakoraState st;
    track(st, fixes);
    EXPECT_EQ(mark_qc_failures(st, qc, dtTOTMAG, false), 2);
    EXPECT_EQ(marked(st), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(st.markers[0].value, 9000000);
    // Setting marks also switches their display on.
    EXPECT_TRUE(st.markers.shown());
    EXPECT_EQ(st.edits.changed_count(), 0);

    // Each action is paired with the state it must leave in record 2. A plain function pointer is
    // enough because the lambdas capture nothing.
    struct Case {
        QcAction action;
        void (*check)(const TplotValues7788&);
    };
    const Case cases[] = {
        {QcAction::deleteValue,
         [](const TplotValues7788& r) {
             EXPECT_EQ(r.mag_tot1, noDataInteger);
             EXPECT_EQ(r.gra_obs(), 97800000);
             EXPECT_EQ(r.edit_code, 1);
         }},
        // All magnetics of an MGD77T record; its gravity stays.
        {QcAction::deleteValuesOfType,
         [](const TplotValues7788& r) {
             EXPECT_EQ(r.mag_tot1, noDataInteger);
             EXPECT_EQ(r.mag_dicorr, noDataSmallInt);
             EXPECT_EQ(r.gra_obs(), 97800000);
             EXPECT_EQ(r.freeair(), 1000);
         }},
        {QcAction::deleteRecord, [](const TplotValues7788& r) { EXPECT_EQ(r.edit_code, -1); }},
        {QcAction::setCode,
         [](const TplotValues7788& r) {
             // Setting a code leaves the value itself in place; only the quality code and the edit
             // code change.
             EXPECT_EQ(r.mag_qualco, 4);
             EXPECT_EQ(r.mag_tot1, 9000000);
             EXPECT_EQ(r.edit_code, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // A new state for each action, since every run changes records and would disturb the next
        // case.
        TrakoraState s;
        track(s, fixes);
        QcRunSettings apply = qc;
        apply.markOnly = false;
        apply.action = c.action;
        apply.valueCode = 4;
        // The result counts marks, not changes, so a run that applies its action returns 0
        // although two records were altered.
        EXPECT_EQ(mark_qc_failures(s, apply, dtTOTMAG, false), 0);
        c.check(s.primary.recs[1]);
        EXPECT_EQ(s.primary.recs[2].edit_code, 0);  // no value: passes
        EXPECT_EQ(static_cast<std::int32_t>(s.markers.size()), 0);
        // Deleted and changed records are counted apart. Record 4 fails as well, so each count is
        // 2.
        if (c.action == QcAction::deleteRecord) {
            EXPECT_EQ(s.edits.deleted_count(), 2);
        } else {
            EXPECT_EQ(s.edits.changed_count(), 2);
            ASSERT_NE(edited_original(s, 1), nullptr);
            // The original is kept under the record's index and still holds 9000000, even where
            // the action has cleared the value.
            EXPECT_EQ(edited_original(s, 1)->mag_tot1, 9000000);
        }
    }

    // In a MAG88T file "all values" takes the field components too.
    TrakoraState m;
    track(m, fixes);
    // Set after track(), which always writes MGD77T as the format.
    m.primary.format = dfM88T;
    QcRunSettings all = qc;
    all.markOnly = false;
    all.action = QcAction::deleteValuesOfType;
    mark_qc_failures(m, all, dtTOTMAG, false);
    // This slot is the one track() filled with 97800000 as gravity. The same action left it alone
    // in the MGD77T case above; here it is a magnetic component and is cleared.
    EXPECT_EQ(m.primary.recs[1].mag_y_east(), noDataInteger);
}

TEST(TrackQc, SpeedsBetweenFixesAndTheArea)
{
    // 0.1 degree of latitude (6 nm) a minute is 360 knots.
    const std::vector<Fix> fixes = {{10, 20, 1200, 0},    {10.01, 20, 1201, 0}, {10.3, 20, 1202, 0},
                                    {10.02, 20, 1203, 0}, {10.03, 20, 1204, 0}, {10.025, 20, 1204, 0}};
    QcRunSettings qc = settings();
    qc.speed = true;
    qc.speedMin = 0;
    // Speeds are in tenths of a knot. From 10 to 10.01 in a minute is 0.6 nm, or 36 knots, and
    // passes; the step to 10.3 is 17.4 nm in a minute, 1044 knots.
    qc.speedMax = 400;  // 40 knots
    TrakoraState st;
    track(st, fixes);
    // Record 4 now has no time and so no speed; it is passed over, and the records after it are
    // still not marked.
    st.primary.recs[3].time = noDataInteger;
    EXPECT_EQ(mark_qc_failures(st, qc, dtTOTMAG, false), 1);
    // Only the jump is marked. Record 6 has the same time as record 5, so no time passes between
    // them, and it is not marked either.
    EXPECT_EQ(marked(st), (std::vector<std::int32_t>{3}));

    // Apply: the navigation code of the jump is set.
    TrakoraState a;
    track(a, fixes);
    QcRunSettings apply = qc;
    apply.markOnly = false;
    apply.speedCode = 5;
    mark_qc_failures(a, apply, dtTOTMAG, false);
    EXPECT_EQ(a.primary.recs[2].nav_qualco, 5);
    EXPECT_EQ(a.primary.recs[2].edit_code, 1);
    // The fix after the jump passes. Measured from the jump it would make 1008 knots, so a failed
    // fix does not serve as the start for the next one; from record 2 it is 0.6 nm in two minutes,
    // 18 knots.
    EXPECT_EQ(a.primary.recs[3].edit_code, 0);

    // The area: records outside are marked, or deleted.
    QcRunSettings area = settings();
    area.latLon = true;
    area.applyArea = 2;
    // The top edge at 10.022 N lies between record 4 at 10.02 and the records at 10.025 and 10.03.
    // With the jump at 10.3 that leaves records 3, 5 and 6 outside.
    area.area = Tlimits{lsNONE, 10022000, 9000000, 19000000, 21000000, false};
    TrakoraState b;
    track(b, fixes);
    EXPECT_EQ(mark_qc_failures(b, area, dtTOTMAG, false), 3);
    EXPECT_EQ(marked(b), (std::vector<std::int32_t>{3, 5, 6}));
    area.markOnly = false;
    TrakoraState c;
    track(c, fixes);
    mark_qc_failures(c, area, dtTOTMAG, false);
    // The area test deletes its failures without an action being chosen in the settings.
    EXPECT_EQ(c.edits.deleted_count(), 3);

    // Quality control switched off does nothing.
    QcRunSettings off = qc;
    off.enabled = false;
    TrakoraState d;
    track(d, fixes);
    EXPECT_EQ(mark_qc_failures(d, off, dtTOTMAG, false), 0);
    EXPECT_EQ(static_cast<std::int32_t>(d.markers.size()), 0);
}

// A record whose date gives no time (a month outside 1..12, a day outside
// 1..31, a year before the file's base year) is passed by the speed test like
// a record without a time, silently.
TEST(TrackQc, ARecordWhoseDateGivesNoTimeIsNotSpeedTested)
{
    // The third fix jumps 0.29 degree in a minute.
    const std::vector<Fix> fixes = {{10, 20, 1200, 0}, {10.01, 20, 1201, 0}, {10.3, 20, 1202, 0}, {10.02, 20, 1203, 0}};
    QcRunSettings qc = settings();
    qc.speed = true;
    qc.speedMin = 0;
    qc.speedMax = 400;
    struct Case {
        std::int32_t date;
        std::vector<std::int32_t> marks;
    } cases[] = {{20130105, {3}}, {20131305, {}}, {20130005, {}}, {20130100, {}}, {20130132, {}}, {20120105, {}}};
    for (const Case& c : cases) {
        // Not passed to any call; it collects the messages shown while it exists, so it has to be
        // created before the run.
        RecordingPrompts prompts;
        TrakoraState st;
        track(st, fixes);
        st.dataBaseYear = 2013;
        // Only the jumping fix gets the date under test. Record 4 must pass too, which it does
        // when measured from record 2.
        st.primary.recs[2].date = c.date;
        mark_qc_failures(st, qc, dtTOTMAG, false);
        EXPECT_EQ(marked(st), c.marks) << c.date;
        // Only the count of markers may be told, never the date's failure.
        for (const RecordedMessage& m : prompts.messages)
            EXPECT_EQ(m.text.find("ie4intmins"), std::string::npos) << c.date << ": " << m.text;
    }
}

TEST(TrackQc, CarterCorrectsTheDepthsFromTheTravelTimes)
{
    TempDir tables;
    CarterText text;
    // Corrected depths for 100, 200, 300 and 400 m. A sounding of 300 m therefore becomes 303 m,
    // and 10000 m has no entry.
    text.areas[1] = {101, 202, 303, 404};  // 1 % deeper, to 400 m
    std::string error;
    ASSERT_TRUE(text.write_tables(tables.path().string(), error)) << error;

    TrakoraState st;
    track(st, {{10, 20, 1200, 0}, {10, 20, 1200, 0}, {10, 20, 1200, 0}, {10, 20, 1200, 0}, {10, 20, 1200, 0}});
    st.primary.paramFlags = paramFlagsBase;
    // Marks travel times as present. The corrected depth flag is left as it is in the base flags,
    // so this first run does not ask before it corrects.
    st.primary.paramFlags[pfBAT_TTIME] = '1';
    st.primary.recs[0].unc_depth() = -30000;  // 300 m: corrected 303 m
    st.primary.recs[1].unc_depth() = -30000;
    st.primary.recs[1].edit_code = -1;          // deleted: left alone
    st.primary.recs[2].unc_depth() = -1000000;  // 10000 m: beyond the table
    st.primary.recs[3].unc_depth() = -1000000;
    st.primary.recs[3].corr_depth() = -999900;  // a depth of its own stays
    st.primary.recs[4].unc_depth() = noDataInteger;
    RecordingPrompts rp;
    TempDir logDir;
    // The log has to be open before the correction, which writes its report there as well as to
    // the message.
    ASSERT_TRUE(st.log.open(logDir.file("c.log"), error));
    ASSERT_TRUE(correct_depths_carter(st, tables.path().string()));
    EXPECT_EQ(st.primary.recs[0].corr_depth(), -30300);
    // Code 63 goes with a depth taken from the tables, 97 with one that lies beyond them and keeps
    // its uncorrected value.
    EXPECT_EQ(st.primary.recs[0].edit_code, 63);
    EXPECT_EQ(st.primary.recs[1].edit_code, -1);
    EXPECT_EQ(st.primary.recs[1].corr_depth(), noDataInteger);
    EXPECT_EQ(st.primary.recs[2].edit_code, 97);
    EXPECT_EQ(st.primary.recs[2].corr_depth(), -1000000);
    EXPECT_EQ(st.primary.recs[3].edit_code, 0);
    EXPECT_EQ(st.primary.recs[3].corr_depth(), -999900);
    // Only records 1 and 3 enter the counts. The deleted record, the one with its own corrected
    // depth and the one without a sounding are neither corrections nor failures.
    EXPECT_EQ(st.pending.carter_corrections(), 1);
    EXPECT_EQ(st.pending.carter_failures(), 1);
    EXPECT_FALSE(st.carterEnabled);
    EXPECT_TRUE(st.changes_pending());
    const std::string report =
        "Carters Corrections applied to Depths: \r\n   1 Corrections Made, \r\n   1 Failed (used 1500 m/sec)\r\n";
    EXPECT_EQ(rp.last_text(), report + "\r\nProgram cannot reverse this task, unless file changes Not Saved!");
    // Closed before the file is read back. The log holds the report without the closing sentence
    // of the message.
    st.log.close();
    EXPECT_EQ(logDir.read("c.log"), report);

    // A file with corrected depths asks first; No changes nothing.
    TrakoraState asked;
    track(asked, {{10, 20, 1200, 0}});
    asked.primary.paramFlags = paramFlagsBase;
    asked.primary.paramFlags[pfCORR_DEPTH] = '1';
    asked.primary.recs[0].unc_depth() = -30000;
    // Answers are scripted in advance; this one is used by the question below.
    rp.answers = {MsgAnswer::No};
    EXPECT_FALSE(correct_depths_carter(asked, tables.path().string()));
    EXPECT_TRUE(rp.said(
        "Replace Corrected Meters in file with Carters Corrected Meters?\r\nCorrections Cannot be Reversed Here!"));
    EXPECT_EQ(asked.primary.recs[0].edit_code, 0);

    // Tables that cannot be opened end the command with nothing changed.
    TempDir none;
    // The question is answered with Yes this time, so the failure comes from the empty directory
    // and not from the answer.
    rp.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(correct_depths_carter(asked, none.path().string()));
    EXPECT_EQ(asked.pending.carter_corrections(), 0);
}

TEST(TrackMarkers, MarksAreAddedOncePerRecordAndEditedAway)
{
    TrakoraState st;
    track(st, {{10, 20, 1200, 100}, {10, 20, 1200, 200}, {10, 20, 1200, 300}});
    EXPECT_TRUE(mark_record(st, 1));
    // The second call for the same record adds nothing and says so by returning false.
    EXPECT_FALSE(mark_record(st, 1));
    add_edited_orig(st, 1);
    add_edited_orig(st, 2);
    // Taking back the original of index 2 leaves only index 1 as edited. That record is already
    // marked, so mark_edited adds nothing.
    remove_edited_orig(st, 2);
    mark_edited(st);
    EXPECT_EQ(marked(st), (std::vector<std::int32_t>{2}));
    delete_record(st, 0);
    mark_deleted(st);
    // New marks go to the end, so record 1 follows record 2.
    EXPECT_EQ(marked(st), (std::vector<std::int32_t>{2, 1}));

    HighlightState h;
    h.markByValue = true;
    h.markMinValue = 150;
    h.markMaxValue = 300;
    // Values are 100, 200 and 300; the upper limit of 300 is included. Marking by criteria does
    // not skip marked records, so record 2 is entered a second time.
    EXPECT_EQ(mark_by_criteria(st, h, dtTOTMAG), 2);
    EXPECT_EQ(marked(st), (std::vector<std::int32_t>{2, 1, 2, 3}));
    EXPECT_EQ(st.markers[3].value, 300);

    // The "Data Markers" list: two entries of one record removed by two lines.
    MarkerListState list = marker_list_of(st);
    // The list counts from 1. Places 1 and 3 hold the two marks of record 2, and place 3 still
    // does after the first line is removed, so both can be addressed by their old places.
    EXPECT_EQ(marker_line(list.markerList[1], dfM77T), "        2. S  10.000000   20.000000      0.00");
    ASSERT_TRUE(remove_marker_line(list, marker_line(list.markerList[1], dfM77T)));
    ASSERT_TRUE(remove_marker_line(list, marker_line(list.markerList[3], dfM77T)));
    // The list is edited on its own; this puts the result back into the state.
    take_marker_list(st, list);
    EXPECT_EQ(marked(st), (std::vector<std::int32_t>{1, 3}));
    clear_markers(st);
    EXPECT_EQ(static_cast<std::int32_t>(st.markers.size()), 0);
    EXPECT_FALSE(st.markers.shown());
}

TEST(QcDialogState, DefaultsAndTheChecksOfOk)
{
    QcDialogState s;
    s.trkQcFormat = dfM88T;
    s.trkQcParam = dtMAGDECLIN;
    // Limits across 180 degrees, with the right edge held as 190. The dialog shows it as -170 and
    // must turn it back on OK.
    s.trkQcDataBox = Tlimits{lsORIGINAL, 11000000, 9000000, 170000000, 190000000, true};
    qc_set_defaults(s);
    EXPECT_EQ(s.fields.speedMax, "150");
    EXPECT_EQ(s.fields.valueMin, "-998");
    EXPECT_EQ(s.fields.valueCaption, "Declination");
    EXPECT_EQ(s.fields.actions[0], "Delete Declin from Recs");
    EXPECT_EQ(s.fields.area, 0);
    EXPECT_EQ(s.fields.right, "-170.000000");
    EXPECT_EQ(s.fields.speedCode, 5);

    std::string message;
    // Unticked: nothing is checked, whatever the boxes say.
    s.fields.speed = true;
    ASSERT_TRUE(qc_ok(s, message)) << message;
    EXPECT_FALSE(s.results.enabled);
    EXPECT_FALSE(s.results.speed);

    struct Case {
        const char* what;
        void (*set)(QcDialogFields&);
        const char* message;
    };
    const Case refusals[] = {
        {"latitude", [](QcDialogFields& f) { f.top = "91"; },
         "Latitude Longitude Limits Error!\r\nLatitudes must be between -90.0 and +90.0!"},
        {"top below bottom", [](QcDialogFields& f) { f.top = "8"; },
         "Latitude Longitude Limits Error!\r\nTop latitude must be greater than Bottom latitude!"},
        {"longitude", [](QcDialogFields& f) { f.left = "-181"; },
         "Latitude Longitude Limits Error!\r\nLongitudes must be between -180.0 and +180.0!"},
        {"same longitudes", [](QcDialogFields& f) { f.right = f.left; },
         "Latitude Longitude Limits Error!\r\nLeft and Right Longitudes are the same!"},
        {"no action", [](QcDialogFields& f) { f.value = true; }, "Please choose an action for Value Min/Max!"},
        {"not a number", [](QcDialogFields& f) { f.speedMax = "fast"; },
         "ERROR!\r\n'fast' is not a valid floating point value"},
        {"nothing checked", [](QcDialogFields& f) { f.speed = false; },
         "Quality Control Checked, but no parameters checked on!"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy of a state that has only the speed check on, so exactly
        // one thing is wrong when OK runs.
        QcDialogState t = s;
        t.fields.enabled = true;
        c.set(t.fields);
        EXPECT_FALSE(qc_ok(t, message));
        EXPECT_EQ(message, c.message);
    }

    s.fields.enabled = true;
    s.fields.speedMax = "12.3";
    s.fields.value = true;
    s.fields.valueMin = "-10.5";
    s.fields.action = 3;
    s.fields.valueCode = 6;
    s.fields.apply = true;
    ASSERT_TRUE(qc_ok(s, message)) << message;
    EXPECT_TRUE(s.results.enabled);
    // Speed limits are stored in tenths, 12.3 as 123, and value limits in hundredths, -10.5 as
    // -1050.
    EXPECT_EQ(s.results.speedMax, 123);
    EXPECT_EQ(s.results.valueMin, -1050);
    EXPECT_EQ(s.results.action, QcAction::setCode);
    // The dialog's choice 6 is not stored as code 6: it gives -127, the value the file reader also
    // stores for quality codes it does not accept.
    EXPECT_EQ(s.results.valueCode, -127);
    EXPECT_FALSE(s.results.markOnly);
    EXPECT_TRUE(s.results.area.zero360);
    // The box still reads -170; because the limits run from 0 to 360 it is stored as 190 degrees.
    EXPECT_EQ(s.results.area.right, 190000000);
}

}  // namespace marvik::test
