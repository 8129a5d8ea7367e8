/*
 * These tests cover the choices behind the criteria and download dialogs without opening a window.
 * Plain functions turn stored values into the fields shown, and the chosen rows into a
 * DownloadResult. An empty text from download_dialog_ok means the choices were accepted; other
 * text is the reason for refusing them.
 */
#include "programs/quarion/engine/criteria_dialogs_state.h"
#include "programs/quarion/engine/download.h"

#include <gtest/gtest.h>

namespace marvik::quarion {
namespace {

TEST(DialogChoices, DateAndYearDialogsShowTheStoredRangeOrTheirDefaults)
{
    EXPECT_EQ(date_dialog_fields(19990215, 20011130, 20260704), (std::array<int, 6>{1999, 2, 15, 2001, 11, 30}));
    // One unset end, -1, drops the whole stored range: both ends take the defaults, 1 January 1978
    // and the current date passed in last.
    EXPECT_EQ(date_dialog_fields(-1, 20011130, 20260704), (std::array<int, 6>{1978, 1, 1, 2026, 7, 4}));
    EXPECT_EQ(date_dialog_fields(19990215, -1, 20260704), (std::array<int, 6>{1978, 1, 1, 2026, 7, 4}));
    EXPECT_EQ(year_dialog_fields(1960, 1970, 2026), (std::array<int, 2>{1960, 1970}));
    EXPECT_EQ(year_dialog_fields(-1, -1, 2026), (std::array<int, 2>{1850, 2026}));
}

TEST(DialogChoices, SurveyIdsBeyondTheDialogsRowsAreWarnedOf)
{
    // The limit itself still fits; the warning starts at one more.
    EXPECT_EQ(survey_ids_overflow_warning(50, 50), "");
    EXPECT_EQ(survey_ids_overflow_warning(51, 50),
              "Warning! Dialog can hold only 50 IDs.\r\nSaving entries will cause extra IDs to be lost!");
}

// The rows chosen in the list box are read against the list it shows (the
// format clicked last), while the download takes the chosen format.
TEST(DialogChoices, DownloadRowsAreReadAgainstTheListShown)
{
    DownloadOptions o;
    o.saveModeItem = 1;
    o.formatItem = dfiMgd77t;
    // Rows count from 0, so this is the second row of the list.
    o.chosen = {1};
    DownloadResult r;
    ASSERT_EQ(download_dialog_ok(o, dfiXyz, dptMARINE, r), "");
    EXPECT_EQ(r.downloadFormat, dfM77T);
    EXPECT_EQ(r.downloadSaveMode, 3);
    const std::vector<DownloadChoice> xyz = download_parameter_list(dfiXyz, dptMARINE);
    ASSERT_EQ(r.downloadParams.size(), 1u);
    EXPECT_EQ(r.downloadParams[0], xyz[1].code);
    // With -1 no list was clicked, and the row is read against the chosen format's own list.
    ASSERT_EQ(download_dialog_ok(o, -1, dptMARINE, r), "");
    EXPECT_EQ(r.downloadParams[0], download_parameter_list(dfiMgd77t, dptMARINE)[1].code);

    // A refusal leaves the result as it was.
    DownloadResult kept = r;
    o.chosen.clear();
    EXPECT_EQ(download_dialog_ok(o, dfiXyz, dptMARINE, r), "Please Choose Parameter for XYZ");
    EXPECT_EQ(r.downloadParams, kept.downloadParams);
    o.saveModeItem = -1;
    // The save mode is checked first: no parameter is chosen here either, yet this is the message
    // given.
    EXPECT_EQ(download_dialog_ok(o, dfiXyz, dptMARINE, r), "Please Choose File Saving Mode");

    EXPECT_STREQ(download_list_label(dfiXyz), "Choose Parameter for XYZ:");
    EXPECT_STREQ(download_list_label(dfiOwn), "Download only recs with Parameters:");
    EXPECT_TRUE(download_list_takes_one(dfiXyz));
    EXPECT_FALSE(download_list_takes_one(dfiMag88t));
}

}  // namespace
}  // namespace marvik::quarion
