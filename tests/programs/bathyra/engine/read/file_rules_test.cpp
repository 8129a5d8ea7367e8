/*
 * Checks the rules for pairing data types and for opening files. The first test asks whether a
 * reference type may lie beneath a main type and which types each reference format offers, as
 * strings of flags. The second dirties a BathyraState in many places and expects clear_for_open to
 * empty them, so that nothing of an earlier file shows up under the next one.
 */
#include "programs/bathyra/engine/read/file_rules.h"
#include "list_fixture.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::bathyra {

TEST(FileRules, WhichReferenceDataFitsBeneathTheMainData)
{
    // dtNONE is accepted on either side, and a type can fit beneath itself, as dtOBSGRAV does.
    struct Case {
        TdataType main;
        int ref;
        bool fits;
    } cases[] = {
        {dtTOPO, dtTTIME, true},        {dtTOPO, shapeFieldParam, true}, {dtTOPO, dtNONE, true},
        {dtTOPO, dtLINEID_PTID, false}, {dtTOPO, dtTOTMAG, false},       {dtTOTMAG, dtTOTMAGCOR, true},
        {dtRESMAG, dtTOPO, false},      {dtOBSGRAV, dtOBSGRAV, true},    {dtOBSGRAV, dtFREEAIR, false},
        {dtOBSGRAV, dtPTID, true},      {dtLINEID, dtSURVID, true},      {dtNONE, dtFREEAIR, true},
    };
    for (const auto& c : cases) EXPECT_EQ(reference_type_fits(c.main, c.ref), c.fits) << c.main << " " << c.ref;

    // Besides depths an MGD77 reference offers travel times and identifiers only.
    EXPECT_EQ(std::string(reference_flags_m77(dtTOPO).data(), 22), "1000011000000000000011");
    EXPECT_EQ(std::string(reference_flags_m88(dtMAGINCLIN).data(), 22), "1000000000100001000011");
    EXPECT_EQ(std::string(reference_flags_xyz(dtFREEAIR).data(), 22), "1000000000000000010111");
}

TEST(FileRules, OpeningClearsWhatAnEarlierFileLeft)
{
    BathyraState st;
    st.size_arrays();
    // The undone edit and the run are there because the sum after the clear also takes in
    // undone(), live() and interpolated(), not just the plain counts.
    test_lists::fill_to(st.editLog, 3);
    st.editLog.undo_last();
    st.editLog.add_by_hand(TplottedRecord{});
    st.editLog.add_by_hand(TplottedRecord{});
    st.editLog.added.start_run();
    st.editLog.added.extend_run(TplottedRecord{});
    st.editLog.keep_interpolated(1);
    test_lists::fill_to(st.markers, 4);
    st.markerDisplay.show();
    st.edit.changes_made();
    st.data.format = dfA93;
    st.data.title = st.data.shortName = st.ref.caption = "old";
    clear_for_open(st);
    EXPECT_EQ(st.editLog.count() + st.editLog.undone() + st.editLog.added.count() + st.editLog.added.live() +
                  st.editLog.added.interpolated() + st.markers.count(),
              0);
    EXPECT_FALSE(st.markerDisplay.shown());
    EXPECT_FALSE(st.edit.menu().saveChanges);
    EXPECT_EQ(st.data.format, dfNONE);
    EXPECT_TRUE(st.data.title.empty() && st.data.shortName.empty() && st.ref.caption.empty());
}

}  // namespace marvik::bathyra
