/*
 * Checks how stored survey header records become the texts of a form and come back from it, for
 * marine, extended marine and airborne headers, and how code lists are read and searched. A record
 * goes through a shown function into a Controls table, which stands in for the view, and the
 * table's reader then feeds the matching put function. Between the two steps the tests alter
 * texts, to see them normalised on the write or refused with MyException.
 */
#include "programs/quarion/engine/header_forms.h"

#include "foundation/strings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace marvik::quarion {
namespace {

// The controls of a view as a table of texts, as a user left them.
struct Controls {
    // Keyed by control name, so showing again replaces the texts of the controls named and leaves
    // the others as they were.
    std::map<std::string, std::string> texts;
    void show(const std::vector<ShownText>& shown)
    {
        for (const ShownText& s : shown) texts[s.control] = s.text;
    }
    // The function returned keeps a pointer to this object, not a copy: it sees texts changed
    // later, and it must not be called once the Controls is gone.
    ControlText reader() const
    {
        return [this](const std::string& name) {
            // A control that was never shown or set reads as an empty text.
            auto it = texts.find(name);
            return it == texts.end() ? std::string() : it->second;
        };
    }
};

TEST(HeaderForms, CodeListsLoseTrailingBlanksAndAMissingListSaysWhy)
{
    marvik::test::TempDir dir;
    const std::string path = dir.write("mosvit.cli", "Lamont-Doherty  \r\nWoods Hole\r\n");
    const std::vector<std::string> items = read_code_list(path);
    EXPECT_EQ(items, (std::vector<std::string>{"Lamont-Doherty", "Woods Hole"}));
    EXPECT_EQ(code_index(items, "Woods Hole"), 1);
    // The start of an item is no match; only the whole text counts, and -1 means not found.
    EXPECT_EQ(code_index(items, "Woods"), -1);
    try {
        read_code_list(dir.file("none.cli"));
        ADD_FAILURE() << "a missing list was read";
    } catch (const MyException& e) {
        // A search from position 0 can match only at the very start, so this checks a prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + dir.file("none.cli") + "\". ", 0), 0u);
    }
}

TEST(HeaderForms, MarineHeaderShowsItsFieldsAndWritesThemBackInTheFormatsForms)
{
    Th77tsRay in;
    in[0] = "S1  ";
    // Blanks turn into zeros on the write, the inner one too, so "  5 1" comes back as "00501".
    in[3] = "  5 1";
    in[8] = "1";
    in[9] = "Ship (surface)";
    // Digits are lost in two steps: 12.3416 is shown as 12.341, and the write turns that into
    // 12.34.
    in[27] = "12.3416";
    in[29] = "-123.4";
    in[34] = "7";
    in[55] = "012";
    Controls c;
    c.show(mgd77t_shown(in));
    EXPECT_EQ(c.texts["editTopLat"], "12.341");  // the box shows the first 6 characters
    EXPECT_EQ(c.texts["editSurvId"], "S1  ");
    EXPECT_EQ(mgd77t_plat_type_text(in), "1 Ship (surface)");
    // The combo text joins code and name; the write takes "1 Ship (surface)" apart again into
    // fields 8 and 9.
    c.texts["ComboBoxPlatType"] = mgd77t_plat_type_text(in);
    c.texts["MemoAddDoc"] = "line one\nline two";
    // A fresh record, so the values checked below were put there by the write and not left over
    // from the input.
    Th77tsRay out;
    int ndx = 0;
    put_mgd77t_fields(out, ndx, c.reader());
    EXPECT_EQ(out[0], "S1");
    EXPECT_EQ(out[1], "MGD77T");
    EXPECT_EQ(out[3], "00501");
    EXPECT_EQ(out[8], "1");
    EXPECT_EQ(out[9], "Ship (surface)");
    EXPECT_EQ(out[27], "12.34");
    EXPECT_EQ(out[29], "-123.4");
    EXPECT_EQ(out[34], "07");
    EXPECT_EQ(out[55], "12");
    EXPECT_EQ(out[57], "line one|line two");
    // A coordinate that is no number stops the write at its 1-based field.
    c.texts["editTopLat"] = "x";
    EXPECT_THROW(put_mgd77t_fields(out, ndx, c.reader()), MyException);
    // editTopLat fills index 27, hence 28. The caller's ndx keeps its value through the exception,
    // which tells which field was at fault.
    EXPECT_EQ(ndx, 28);
}

TEST(HeaderForms, ExtrasShowOneSideScanPairAndWriteSeismicCountsByTheirParameter)
{
    Th77tsRay x;
    x[58] = "05-NOV-99";
    x[59] = "WHOI";
    x[64] = "DIGITAL";  // PARAM_SCSEIS
    x[65] = "ANALOG";   // PARAM_MCSEIS
    x[90] = "12";       // COUNT_REFR, shown where there is no side-scan count
    x[92] = "300";      // COUNT_PTID
    x[93] = "55.5";     // MILES_PTID
    x[94] = "N";
    const ExtrasShown shown = mgd77tx_shown(x);
    Controls c;
    c.show(shown.edits);
    EXPECT_EQ(c.texts["editAddDate"], "05-NOV-99");
    EXPECT_EQ(c.texts["editSsrefCount"], "12");
    EXPECT_EQ(c.texts["editSeisCount"], "300");
    // The choices are rows of paramChoiceItems: DIGITAL in field 64 gives row 2 in slot 4, ANALOG
    // in field 65 gives row 1 in slot 5, and an unset field gives row 0.
    EXPECT_EQ(shown.paramChoice[4], 2);
    EXPECT_EQ(shown.paramChoice[5], 1);
    EXPECT_EQ(shown.paramChoice[0], 0);
    EXPECT_EQ(shown.publish, 1);
    EXPECT_EQ(shown.shortInst, "WHOI");
    // The write reads texts, not rows, so each row is turned back into its item.
    for (int i = 0; i < 10; ++i) c.texts[paramCombos[i]] = paramChoiceItems[shown.paramChoice[i]];
    c.texts["ComboBoxShortInsts"] = "WHOI  ";
    x[88] = "40";  // COUNT_SS: the view's pair does not write it
    // Starting from a copy that holds 40 in COUNT_SS makes it visible that the write leaves that
    // field alone.
    Th77tsRay back = x;
    int ndx = 0;
    put_mgd77tx_fields(back, ndx, c.reader(), 0);
    EXPECT_EQ(back[82], "300");  // COUNT_SCSEIS takes the PTID count
    EXPECT_EQ(back[83], "55.5");
    EXPECT_EQ(back[84], "0");  // MCSEIS without digital data
    EXPECT_EQ(back[85], "0");
    EXPECT_EQ(back[88], "40");
    EXPECT_EQ(back[90], "12");
    EXPECT_EQ(back[59], "WHOI");
    // The last argument of the put, 0, is the publish choice for Y; the N stored before was shown
    // as 1.
    EXPECT_EQ(back[94], "Y");
    EXPECT_EQ(back[95], "N");
    EXPECT_EQ(ndx, 60);  // the short institution is written last
}

TEST(HeaderForms, AirborneLineIsCheckedInOrderAndShowsTheStoredCreationDate)
{
    Th88tRay h;
    Th88txRay x;
    // Lower case, a leading blank and an underscore are put in on purpose, to be tidied by the
    // line, the view or the write.
    h[0] = "a1", h[2] = "TR", h[3] = " 19990101", h[4] = "Src", h[7] = "Airplane", h[9] = "Project";
    x[1] = "BIG_PROJ", x[2] = "digital", x[7] = "1999", x[8] = "2000", x[11] = "Y";
    const AirShown shown = mag88t_shown(mag88t_line(h, x));
    EXPECT_EQ(shown.surveyId, "a1");
    EXPECT_EQ(shown.project, "BIG PROJ");
    EXPECT_EQ(shown.publish, 0);
    Controls c;
    c.show(shown.edits);
    EXPECT_EQ(c.texts["EditDATE_CREAT"], "19990101");
    Mag88tPut in;
    in.text = c.reader();
    in.projectItems = {"OTHER", "BIG PROJ"};
    in.project = shown.project;
    in.publish = shown.publish;
    std::vector<std::string> created;
    // Records each date the write hands back for display, which shows how far a refused write got.
    in.showCreated = [&](const std::string& d) { created.push_back(d); };
    // Each case spoils one control of an otherwise good form, so the message can come only from
    // that control's check.
    struct Case {
        const char* what;
        const char* control;
        const char* text;
        const char* message;
    } cases[] = {
        {"params", "EditPARAMS_CO", "", "STOP! Empty PARAMS_CO field!"},
        {"source", "EditINST_SRC", " ", "Empty INST_SRC, Enter Source Institution"},
        {"param value", "EditPARAM_TOTF", "digi", "Bad PARAM_TOTF, must be \"ANALOG\" or \"DIGITAL\" or \"ANA+DIG\""},
        {"start year", "EditSTART_YR", "19x9", "Bad or Missing START_YR, Enter YYYY"},
        {"end year", "EditEND_YR", "1700", "Bad END_YR, Enter YYYY"},
    };
    for (const Case& k : cases) {
        Controls spoilt = c;
        spoilt.texts[k.control] = k.text;
        Mag88tPut bad = in;
        bad.text = spoilt.reader();
        // Every case writes into copies, so a write stopped halfway can't spoil the record for the
        // next case or for the good write at the end.
        Th88tRay hh = h;
        Th88txRay xx = x;
        try {
            put_mag88t_fields(hh, xx, bad);
            ADD_FAILURE() << k.what << " accepted";
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), k.message) << k.what;
        }
    }
    // The creation date was shown by every write that got past it: all but
    // the one stopped at the parameter code before it.
    EXPECT_EQ(created.size(), 4u);
    // A project that is not among projectItems is refused, not added.
    Mag88tPut unknown = in;
    unknown.project = "NEW PROJ";
    Th88tRay hh = h;
    Th88txRay xx = x;
    EXPECT_THROW(put_mag88t_fields(hh, xx, unknown), MyException);
    Mag88tPut unchosen = in;
    // -1 stands for no publish choice made, and the write must not pick one by itself.
    unchosen.publish = -1;
    EXPECT_THROW(put_mag88t_fields(hh, xx, unchosen), MyException);

    put_mag88t_fields(h, x, in);
    EXPECT_EQ(h[0], "A1");
    // The field is filled up with blanks to ten characters.
    EXPECT_EQ(h[2], "TR        ");
    EXPECT_EQ(h[3], "19990101");
    EXPECT_EQ(x[1], "BIG PROJ");
    EXPECT_EQ(x[2], "DIGITAL");
    EXPECT_EQ(x[11], "Y");
    EXPECT_EQ(x[12], "N");
}

// A stored code the list does not hold is shown as unknown; a blank code
// selects nothing and is no fault. A project id outside the codes file is
// noted, an absent one is not.
TEST(HeaderForms, StoredCodesOutsideTheirListAreFlaggedButBlanksAreNot)
{
    // The list ends in an empty item, so a plain search for "" would give row 2; the -1 expected
    // below shows that a blank code is never looked up.
    const std::vector<std::string> list{"NOAA", "USGS", ""};
    EXPECT_EQ(known_code(list, "USGS").row, 1);
    EXPECT_FALSE(known_code(list, "USGS").unknown);
    // Matching respects case: "usgs" is not "USGS".
    EXPECT_EQ(known_code(list, "usgs").row, -1);
    EXPECT_TRUE(known_code(list, "usgs").unknown);
    EXPECT_EQ(known_code(list, "").row, -1);
    EXPECT_FALSE(known_code(list, "").unknown);

    EXPECT_EQ(mag88t_project_choice(list, "NOAA").row, 0);
    EXPECT_EQ(mag88t_project_choice(list, "NOAA").note, "");
    EXPECT_EQ(mag88t_project_choice(list, "NEW PROJ").row, -1);
    EXPECT_EQ(mag88t_project_choice(list, "NEW PROJ").note,
              "Note: Input PROJECT_ID Not in Aeromag Project Codes File: NEW PROJ");
    EXPECT_EQ(mag88t_project_choice({"NOAA"}, "").note, "");
}

}  // namespace
}  // namespace marvik::quarion
