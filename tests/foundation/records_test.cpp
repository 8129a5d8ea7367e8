#include "foundation/records.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace marvik {

TEST(Records, StoredOrdinalsNeverMove)
{
    // These codes are stored in files and settings; moving one corrupts them.
    EXPECT_EQ(dfXYZ, 12);
    EXPECT_EQ(dfSHPT_POINT, 35);
    EXPECT_EQ(dfB00, 48);
    EXPECT_EQ(dfOTHER, 56);
    EXPECT_EQ(dfM7788T, 57);
    EXPECT_EQ(dtTTIME, 4);
    EXPECT_EQ(dtOBSGRAV, 21);
    EXPECT_EQ(dtFREEAIR, 22);
    EXPECT_EQ(dtLINEID_PTID, 25);
    EXPECT_EQ(dtUNKNOWN, 47);
    EXPECT_EQ(dtREFERENCE, dataTypeCount - 1);
    EXPECT_EQ(duFATHOMS, 5);
    EXPECT_EQ(duALL, 14);
    EXPECT_EQ(lsPLOT, 15);
    EXPECT_EQ(mtUSERCOASTCLICK, 11);
    EXPECT_EQ(ntFLOAT8, 12);
    EXPECT_EQ(dptMARINEAIRBORNE, 3);
}

TEST(Records, TracklineRecordSharesItsValueTail)
{
    TplotData7788 r;
    r.unc_depth() = -150000;
    EXPECT_EQ(r.mag_horiz(), -150000);
    r.mag_z_vert() = 4200;
    EXPECT_EQ(r.freeair(), 4200);
}

// Only the suite's own and the system's messages reach a user; memory running
// out and faults inside the program are told in the suite's words.
TEST(MessageOf, NoInternalTextReachesAUser)
{
    EXPECT_EQ(message_of(MyException("Stop! No data")), "Stop! No data");
    EXPECT_EQ(message_of(std::runtime_error("Cannot write x: No space left on device")),
              "Cannot write x: No space left on device");
    EXPECT_EQ(message_of(std::bad_alloc()), "Sorry, there is not enough memory for this command.");
    EXPECT_EQ(message_of(std::length_error("basic_string::_M_create")),
              "Sorry, there is not enough memory for this command.");
    EXPECT_EQ(message_of(std::out_of_range("vector::_M_range_check")),
              "ERROR: an internal fault stopped this command.");
}

}  // namespace marvik
