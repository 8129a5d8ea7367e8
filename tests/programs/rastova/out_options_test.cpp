/*
 * Checks the choice of an output grid format at two levels. The first tests call plain functions
 * that turn stored options into control states, react to a format click and turn the controls back
 * into options, with no window open. The others click through the real dialog, with its messages
 * caught by RecordingPrompts. Delimiters are stored from 1 with 0 for none, while the controls
 * count items from 0 with -1 for none, so a stored 3 is item 2. Omitting nulls is stored as 2 for
 * ticked and 1 for unticked.
 */
#include "programs/rastova/out_options_dialog.h"

#include "foundation/gui/radio_group.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace marvik::rastova {
namespace {

using marvik::test::RecordingPrompts;

// Leaves the byte order at its default; a 0 means that no delimiter or null choice has been made.
GridOutOptions options(TdataFormat f, int delimiter = 0, int omit = 0)
{
    GridOutOptions o;
    o.gridOutFormat = f;
    o.gridOutDelimiter = delimiter;
    o.gridOutOmitNulls = omit;
    return o;
}

TEST(OutOptions, OpeningShowsTheLastChoices)
{
    struct Case {
        GridOutOptions options;
        OutOptionsControls before, expected;
    };
    const OutOptionsControls untouched{};
    // A stored delimiter of 0 does not clear the item already selected: with this state before it,
    // item 1 stays, while untouched controls stay at -1.
    const OutOptionsControls tabChosen{-1, false, false, false, 1};
    const Case cases[] = {
        // Nothing chosen yet: binary, the XYZ controls off.
        {options(dfNONE), untouched, {formatBinary, false, false, false, -1}},
        {options(dfBILBINARYGRID, 3), untouched, {formatBinary, false, false, false, 2}},
        {options(dfARCASCIIGRID), tabChosen, {formatAscii, false, false, false, 1}},
        // XYZ ticks "Omit" whatever the last run did, and shows its delimiter.
        {options(dfXYZGRID, 3, 1), untouched, {formatXyz, true, true, true, 2}},
        {options(dfXYZGRID, 0, 2), tabChosen, {formatXyz, true, true, true, 1}},
        {options(dfXYZGRID, 0, 2), untouched, {formatXyz, true, true, true, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(out_options_show(c.options, c.before), c.expected);
}

TEST(OutOptions, ClickingXyzOffersTheLastDelimiterOrSpace)
{
    const OutOptionsControls binary{formatBinary, false, false, false, -1};
    // With no delimiter stored, a click on XYZ starts on item 0, so a first run can be confirmed
    // without picking one.
    EXPECT_EQ(out_options_format_click(options(dfNONE), binary, formatXyz),
              (OutOptionsControls{formatXyz, true, true, true, 0}));
    EXPECT_EQ(out_options_format_click(options(dfXYZGRID, 3, 1), binary, formatXyz),
              (OutOptionsControls{formatXyz, true, true, true, 2}));
    EXPECT_EQ(out_options_format_click(options(dfXYZGRID, 2, 1), binary, formatXyz),
              (OutOptionsControls{formatXyz, true, true, true, 1}));
    // Leaving XYZ unticks and disables its controls but keeps item 2, ready for a return to XYZ.
    const OutOptionsControls xyz{formatXyz, true, true, true, 2};
    EXPECT_EQ(out_options_format_click(options(dfXYZGRID, 3), xyz, formatAscii),
              (OutOptionsControls{formatAscii, false, false, false, 2}));
}

TEST(OutOptions, OkTakesTheChoiceOrSaysWhatIsMissing)
{
    struct Case {
        OutOptionsControls controls;
        std::string refusal;
        GridOutOptions expected;
    };
    // The start carries the ASCII byte order, so the binary case proves that OK sets
    // little-endian. Binary and ASCII runs keep the stored 3 and 2, though the Omit tick is off in
    // their controls.
    GridOutOptions start = options(dfXYZGRID, 3, 2);
    start.gridOutByteOrder = boASCIIENDIAN;
    auto with = [&](TdataFormat f, TbyteOrder order, int delimiter, int omit) {
        GridOutOptions o = options(f, delimiter, omit);
        o.gridOutByteOrder = order;
        return o;
    };
    const Case cases[] = {
        {{formatBinary, false, false, false, 2}, "", with(dfBILBINARYGRID, boLITTLEENDIAN, 3, 2)},
        {{formatAscii, false, false, false, -1}, "", with(dfARCASCIIGRID, boASCIIENDIAN, 3, 2)},
        {{formatXyz, true, true, true, 1}, "", with(dfXYZGRID, boASCIIENDIAN, 2, 2)},
        {{formatXyz, true, false, true, 0}, "", with(dfXYZGRID, boASCIIENDIAN, 1, 1)},
        {{formatXyz, true, true, true, -1}, "Please choose a Delimiter for XYZ Grid!", start},
        {{-1, false, false, false, -1}, "Please choose an Output Grid Format!", start},
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy, so a refused OK can be seen to leave these fields as
        // they were.
        GridOutOptions o = start;
        EXPECT_EQ(out_options_ok(o, c.controls), c.refusal);
        EXPECT_EQ(o.gridOutFormat, c.expected.gridOutFormat);
        EXPECT_EQ(o.gridOutByteOrder, c.expected.gridOutByteOrder);
        EXPECT_EQ(o.gridOutDelimiter, c.expected.gridOutDelimiter);
        EXPECT_EQ(o.gridOutOmitNulls, c.expected.gridOutOmitNulls);
    }
}

TEST(OutOptionsDialog, XyzRunThenAsciiRunOnTheSameOptions)
{
    RecordingPrompts prompts;
    GridOutOptions o;
    TdialogGridOutOptions d(o);
    marvik::test::open_dialog(d);
    EXPECT_EQ(d.windowTitle(), "Output Grid Options");
    EXPECT_TRUE(d.radioFormatBinary->isChecked());
    EXPECT_FALSE(d.CheckBoxOmitNaNs->isEnabled());
    EXPECT_FALSE(d.radiogroupDelimiter->isEnabled());
    // The user is not offered a byte order; it follows from the format at OK.
    EXPECT_FALSE(d.radiogroupByteOrder->isVisible());

    d.radioFormatXYZ->click();
    EXPECT_TRUE(d.CheckBoxOmitNaNs->isChecked());
    EXPECT_EQ(d.radiogroupDelimiter->itemText(), " Space");
    // Button 2 is the comma, stored as 3.
    d.radiogroupDelimiter->button(2)->click();
    marvik::test::grab_if_asked(d, "rastova_out_options");
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(o.gridOutFormat, dfXYZGRID);
    EXPECT_EQ(o.gridOutDelimiter, 3);
    EXPECT_EQ(o.gridOutOmitNulls, 2);

    // Opened again it shows the comma; choosing ESRI ASCII turns the XYZ
    // controls off and keeps the delimiter for a later XYZ run.
    marvik::test::open_dialog(d);
    EXPECT_TRUE(d.radioFormatXYZ->isChecked());
    EXPECT_EQ(d.radiogroupDelimiter->itemText(), " Comma");
    d.radioFormatASCII->click();
    EXPECT_FALSE(d.CheckBoxOmitNaNs->isChecked());
    EXPECT_FALSE(d.radiogroupDelimiter->isEnabled());
    d.buttonOK->click();
    EXPECT_EQ(o.gridOutFormat, dfARCASCIIGRID);
    EXPECT_EQ(o.gridOutDelimiter, 3);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(OutOptionsDialog, OkWithoutADelimiterStaysOpen)
{
    RecordingPrompts prompts;
    GridOutOptions o;
    o.gridOutFormat = dfXYZGRID;  // XYZ with no delimiter ever chosen
    TdialogGridOutOptions d(o);
    marvik::test::open_dialog(d);
    // Opening on a stored XYZ selects no delimiter by itself, unlike a click on the XYZ button, so
    // OK has something to refuse.
    EXPECT_EQ(d.radiogroupDelimiter->itemIndex(), -1);
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(prompts.last_text(), "Please choose a Delimiter for XYZ Grid!");
    d.buttonCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Neither the refused OK nor Cancel stores a delimiter in the caller's options.
    EXPECT_EQ(o.gridOutDelimiter, 0);
}

}  // namespace
}  // namespace marvik::rastova
