/*
 * Checks the conversion between the header's array of text fields and its punched-card form, 24
 * cards of 80 characters plus CR LF in one string. The helpers build cards with the writer,
 * overwrite single slots and hand them to the reader, so a case touches only the columns it is
 * about. Failures come back as a status holding the field number counted from 1, together with
 * false from the writer or MyException from the reader. The last tests bring cards of the old
 * version, with two-digit years, to the current one. They cover the form on one string and the
 * form on a list of cards.
 */
#include "formats/mgd77t/m77t_tables.h"
#include "formats/mgd77/mgd77_header.h"

#include "foundation/system.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <vector>

namespace marvik {

namespace {

// Gives each field a value in the very form the reader returns, such as "03" for a two-digit code,
// whole degrees for the bounds and a closing 9999 in the id list, so the round trip can compare
// text. The table and mgd77HeaderFieldCount must grow together: entries left out would be null
// pointers.
Th77tRay full_header()
{
    Th77tRay h;
    const char* v[mgd77HeaderFieldCount] = {"AB123456",  "MGD77T",      "NGDC",
                                            "11101",     "20010203",    "Some Institute",
                                            "Norway",    "RV Test",     "1",
                                            "SHIP",      "A. Person",   "Cruise 1 Leg 2",
                                            "NSF",       "20010101",    "Bergen",
                                            "20010131",  "Tromso",      "GPS",
                                            "WGS84",     "12 kHz",      "none",
                                            "G-801",     "x",           "LaCoste",
                                            "y",         "airgun",      "SEGY",
                                            "46",        "-11",         "-120",
                                            "0",         "12.5",        "1 min",
                                            "1500",      "03",          "linear",
                                            "6",         "5",           "250",
                                            "-12.5",     "7",           "02",
                                            "IGRF-10",   "method",      "1",
                                            "10",        "3",           "1967",
                                            "2",         "IGSN71",      "Eotvos",
                                            "980123.4",  "Bergen pier", "982000",
                                            "Tromso",    "2",           "7011,7012,9999",
                                            "short note"};
    for (int i = 0; i < mgd77HeaderFieldCount; ++i) h[i] = v[i];
    return h;
}

// A refused header is recorded as a failure, but the test goes on with whatever cards were
// written; the number shown is the field number from 1.
std::string cards_of(const Th77tRay& h)
{
    std::string cards;
    int status = 0;
    EXPECT_TRUE(m77t_header_to_mgd77(h, cards, status)) << "field " << status;
    return cards;
}

// Columns first..last (1-based) of card n.
std::string cols(const std::string& cards, int card, int first, int last)
{
    // A card takes 82 characters, 80 columns and CR LF. Column 40 of card 2 therefore lies at
    // offset 82 + 39 = 121, and columns 81 and 82 can be asked for to see the line end.
    return cards.substr(static_cast<std::size_t>(card - 1) * 82 + first - 1, last - first + 1);
}

void put(std::string& cards, int card, int first, const std::string& text)
{
    // Replaces as many characters as the text holds, so the card keeps its length and the cards
    // after it stay in place. The text should end by column 78, or it overwrites the sequence
    // number.
    cards.replace(static_cast<std::size_t>(card - 1) * 82 + first - 1, text.size(), text);
}

// The ten-degree-id question answered Cancel, as a run without a user does.
bool cancel(const std::string&) { return false; }

// For cards expected to be good. The status is dropped, and a mismatch between id count and ids
// ends in an exception because the question is answered with cancel.
Th77tRay read(const std::string& cards)
{
    Th77tRay h;
    int status = 0;
    mgd77_header_to_m77t(cards, h, status, cancel);
    return h;
}

// Blank cards with their sequence numbers, as an empty header writes them.
std::string blank_cards() { return cards_of(Th77tRay{}); }

}  // namespace

TEST(Mgd77Header, AFullHeaderReadsBackFieldForField)
{
    Th77tRay h = full_header();
    std::string cards = cards_of(h);
    Th77tRay back = read(cards);
    // This includes the second field, which is written as the five letters MGD77 and still has to
    // come back as "MGD77T".
    for (int i = 0; i < mgd77HeaderFieldCount; ++i) EXPECT_EQ(back[i], h[i]) << Mgd77HeaderFieldNames[i];
}

TEST(Mgd77Header, CardsHaveTheirFixedContent)
{
    std::string cards = cards_of(full_header());
    // 24 cards of 82 characters make 1968.
    ASSERT_EQ(cards.size(), 1968u);
    for (int n = 1; n <= 24; ++n) {
        char seq[3] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
        EXPECT_EQ(cols(cards, n, 79, 82), std::string(seq) + "\r\n") << n;
    }
    EXPECT_EQ(cols(cards, 1, 1, 26), "4AB123456MGD77NGDC        ");
    EXPECT_EQ(cols(cards, 1, 27, 39), "1110120010203");
    EXPECT_EQ(cols(cards, 10, 1, 78), "A(I1,A8,I3,I4,3I2,F5.3,F8.5,F9.5,I1,F6.4,F6.1,I2,i1,3F6.1,I1,F5.1,F6.0,F7.1,  ");
    // The 19 characters of the format text and 21 blanks fill 40 columns, so the bounds start at
    // column 41: three columns each for top and bottom, four each for left and right, set to the
    // right.
    EXPECT_EQ(cols(cards, 11, 1, 78),
              "F6.1,F5.1,A5,A6,I1)" + std::string(21, ' ') + " 46-11-120   0" + std::string(24, ' '));
    // Slots without a decimal point hold tenths: 12.5 is written as 125 and 1500 as 15000. The
    // text between them is padded to its 12 columns.
    EXPECT_EQ(cols(cards, 12, 1, 22), "1251 min       1500003");
    // Read as slots, this is " 60" (6 in tenths), "05", " 250", " -125" (-12.5 in tenths), "007"
    // and "02". Some slots are filled with blanks and others with zeros.
    EXPECT_EQ(cols(cards, 13, 1, 19), " 6005 250 -12500702");
    EXPECT_EQ(cols(cards, 15, 1, 7), "9801234");
    EXPECT_EQ(cols(cards, 16, 1, 20), "02 7011,7012,9999   ");
}

TEST(Mgd77Header, NumberSlotsAreWrittenRoundedAndScaled)
{
    struct Case {
        int field;
        const char* value;
        int card, first, last;
        const char* written;
    };
    // The bounds are rounded outwards so the whole-degree box still holds the survey: the top goes
    // up (45.2 to 46, -10.5 to -10) and the bottom goes down (-10.5 to -11, 10.9 to 10). Halves in
    // the other number slots go to the even digit, so 4.5 is written as 04.
    const Case cases[] = {
        {h77LAT_TOP, "45.2", 11, 41, 43, " 46"},
        {h77LAT_TOP, "45.0", 11, 41, 43, " 45"},
        {h77LAT_TOP, "-10.5", 11, 41, 43, "-10"},
        {h77LAT_BOTTOM, "-10.5", 11, 44, 46, "-11"},
        {h77LAT_BOTTOM, "10.9", 11, 44, 46, " 10"},
        {h77LON_LEFT, "-120.0", 11, 47, 50, "-120"},
        {h77LON_RIGHT, "0", 11, 51, 54, "   0"},
        {h77SOUND_VEL, "1500", 12, 16, 20, "15000"},
        {h77BATH_DRATE, "0.25", 12, 1, 3, " 02"},  // 2.5 tenths to the even 2
        {h77MAG_SNSSEP, "5", 13, 15, 17, "005"},
        {h77MAG_SRATE, "4.5", 13, 4, 5, "04"},
        {h77G_ST_DEP_G, "980123.4", 15, 1, 7, "9801234"},
        {h77PLAT_TYPCO, "", 2, 40, 40, "0"},
        {h77PARAMS_CO, "1234", 1, 27, 31, "     "},  // only a 5-character code is written
        // Texts are cut to their slots.
        {h77INST_SRC, "Institute-Institute-Institute-Institute-Institute-", 1, 40, 78,
         "Institute-Institute-Institute-Institute"},
    };
    for (const auto& c : cases) {
        // The other fields stay empty, which the writer accepts, so only the slot under test can
        // differ from a blank header.
        Th77tRay h;
        h[c.field] = c.value;
        EXPECT_EQ(cols(cards_of(h), c.card, c.first, c.last), c.written) << Mgd77HeaderFieldNames[c.field];
    }
}

TEST(Mgd77Header, FieldsThatCannotBeWrittenNameTheirFieldNumber)
{
    // A number cut to its slot would read back as another value (150 as
    // 15.0), so it is refused like a field that is not a number.
    struct Case {
        int field;
        const char* value;
    };
    // The tenths make several of these too long: 150 needs 1500 in three columns, 15000 needs
    // 150000 in five, and 9801234 needs 98012340 in seven. The values with e300 are far beyond any
    // slot and must be refused like the rest, not converted.
    const Case cases[] = {
        {h77BATH_DRATE, "150"}, {h77SOUND_VEL, "15000"}, {h77G_ST_ARR_G, "9801234"}, {h77LAT_TOP, "north"},
        {h77VDATUM_CO, "1.5"},  {h77IDS_10_NUM, "100"},  {h77LON_LEFT, "1e300"},     {h77MAG_TOWDST, "-1e300"},
    };
    for (const auto& c : cases) {
        // Starts from a header known to be writable, so the reported number can only come from the
        // one field replaced.
        Th77tRay h = full_header();
        h[c.field] = c.value;
        std::string cards;
        int status = 0;
        EXPECT_FALSE(m77t_header_to_mgd77(h, cards, status)) << c.value;
        EXPECT_EQ(status, c.field + 1) << c.value;
    }
}

TEST(Mgd77Header, CardSlotsReadToFields)
{
    struct Case {
        int card, col;
        const char* slot;
        int field;
        const char* value;
    };
    // Slots full of nines mean no value and give an empty field, as do a platform code of 0 and a
    // gravity of zeros. A sound velocity read as tenths would make 01500 a mere 150, so it is
    // taken as whole units, while 14800 is taken as 1480.0. Whole-number slots round a value with
    // a point, 12.6 to 13.
    const Case cases[] = {
        {12, 16, "01500", h77SOUND_VEL, "1500"},  // metres per second without the decimal
        {12, 16, "01463", h77SOUND_VEL, "1463"},
        {12, 16, "14800", h77SOUND_VEL, "1480"},
        {12, 16, "99999", h77SOUND_VEL, ""},
        {12, 1, "15 ", h77BATH_DRATE, "15"},   // inner and trailing blanks are zeros
        {12, 1, "1.5", h77BATH_DRATE, "1.5"},  // a point is taken as it stands
        {13, 10, "  -12", h77MAG_SNSDEP, "-1.2"},
        {13, 6, "12.6", h77MAG_TOWDST, "13"},
        {13, 6, "9999", h77MAG_TOWDST, ""},
        {11, 41, " -5", h77LAT_TOP, "-5"},
        {11, 51, "9999", h77LON_RIGHT, ""},
        {1, 27, "1 1 1", h77PARAMS_CO, "10101"},
        {1, 32, "99999999", h77DATE_CREAT, ""},
        {2, 40, "0", h77PLAT_TYPCO, ""},
        {12, 21, "99", h77VDATUM_CO, ""},
        {12, 21, " 3", h77VDATUM_CO, "03"},
        {14, 6, "9", h77G_FORMU_CO, ""},
        {16, 1, "99", h77IDS_10_NUM, ""},
        {15, 1, " 980123", h77G_ST_DEP_G, "980123"},  // 98012.3 is mGal without the tenths digit
        {15, 1, "9801234", h77G_ST_DEP_G, "980123.4"},
        {15, 1, "0000000", h77G_ST_DEP_G, ""},
    };
    for (const auto& c : cases) {
        std::string cards = blank_cards();
        // The slot is laid over blank cards, so the remaining fields read as empty and cannot
        // raise an error of their own.
        put(cards, c.card, c.col, c.slot);
        EXPECT_EQ(read(cards)[c.field], c.value) << Mgd77HeaderFieldNames[c.field] << " '" << c.slot << "'";
    }
}

TEST(Mgd77Header, UnlikelyStationGravitiesMoveToTheStationName)
{
    std::string cards = blank_cards();
    // Neither number is a believable gravity: one is negative and the other would be 123456.7. The
    // digits are kept as they stand on the card, without scaling, and added to the station name
    // after a blank. The arrival name is empty, so there the digits stand alone, without a blank
    // in front.
    put(cards, 15, 1, "-12345 ");
    put(cards, 15, 8, "Pier 3");
    put(cards, 15, 41, "1234567");
    Th77tRay h = read(cards);
    EXPECT_EQ(h[h77G_ST_DEP_G], "");
    EXPECT_EQ(h[h77G_ST_DEP], "Pier 3 -12345");
    EXPECT_EQ(h[h77G_ST_ARR_G], "");
    EXPECT_EQ(h[h77G_ST_ARR], "1234567");
}

TEST(Mgd77Header, LongDocumentationIsSpreadOverCardsAndJoined)
{
    std::string doc;
    // 100 letters are more than the 78 columns a card has for text, so 78 go on card 18 and the
    // other 22 further on.
    for (int i = 0; i < 100; ++i) doc += static_cast<char>('a' + i % 26);
    Th77tRay h;
    h[h77ADD_DOC] = doc;
    std::string cards = cards_of(h);
    EXPECT_EQ(cols(cards, 18, 1, 78), doc.substr(0, 78));
    // The reader puts one blank between the texts of two cards, so a word cut at column 78 does
    // not come back whole: 100 characters are read back as 101. Cards left blank add nothing.
    EXPECT_EQ(read(cards)[h77ADD_DOC], doc.substr(0, 78) + " " + doc.substr(78));
}

TEST(Mgd77Header, TenDegreeIdsStopAtAnAbsentIdAsTheUserChooses)
{
    std::string cards = blank_cards();
    put(cards, 1, 2, "XY1");
    // The count says 3, but the 9999 that ends the list comes after two ids; this mismatch is what
    // raises the question.
    put(cards, 16, 1, "03 7011 7012 9999");
    // The question is the program's to ask: the reader asks the caller, never
    // the prompt service.
    test::RecordingPrompts prompts;
    {
        std::vector<std::string> asked;
        Th77tRay h;
        int status = 0;
        // Answering true keeps the ids found up to the 9999 and lets the conversion succeed. The
        // question starts with the survey id from card 1, so the user can tell which header is
        // meant.
        ASSERT_TRUE(mgd77_header_to_m77t(cards, h, status, [&](const std::string& text) {
            asked.push_back(text);
            return true;
        }));
        EXPECT_EQ(h[h77IDS_10DEG], "7011,7012,9999");
        EXPECT_EQ(asked, std::vector<std::string>{"XY1: Input MGD77 Header Error: Number vs. 10-deg ids"});
    }
    {
        Th77tRay h;
        int status = 0;
        // Caught by hand rather than with EXPECT_THROW because both the message and the status set
        // before the throw are checked.
        try {
            mgd77_header_to_m77t(cards, h, status, cancel);
            FAIL() << "no error";
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), "10-Deg Ids Error");
            EXPECT_EQ(status, h77IDS_10DEG + 1);
        }
    }
    // Checked after both runs, so neither the accepted nor the cancelled one may have gone past
    // the callback to the prompt service.
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
    // The windows ask it in an error box with OK and Cancel.
    prompts.answers = {MsgAnswer::OK};
    EXPECT_TRUE(error_ok_cancel("XY1: Input MGD77 Header Error: Number vs. 10-deg ids"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[0].buttons, MsgButtons::OKCancel);
    // The one prepared answer was used up by the call above, and without another the question
    // counts as not confirmed.
    EXPECT_FALSE(error_ok_cancel("again"));
}

TEST(Mgd77Header, AtMostThirtyTenDegreeIdsAreRead)
{
    std::string ids;
    // Each id takes five columns with its blank, so 30 ids make 150 characters: 75 on card 16 from
    // column 4 to 78, and 75 on card 17 from column 1.
    for (int i = 0; i < 30; ++i) ids += std::to_string(1000 + i) + " ";
    std::string cards = blank_cards();
    put(cards, 16, 1, "45");
    put(cards, 16, 4, ids.substr(0, 75));
    put(cards, 17, 1, ids.substr(75, 75));
    std::string field = read(cards)[h77IDS_10DEG];
    EXPECT_EQ(field.substr(0, 10), "1000,1001,");
    // The count of 45 is larger than the 30 ids the reader takes. It stops after 1029 and closes
    // the list with 9999 without asking, since the cancel answer would have raised an exception.
    EXPECT_TRUE(field.ends_with(",1028,1029,9999")) << field;
}

TEST(Mgd77Header, BadCardsRaiseWithTheFieldNumber)
{
    struct Case {
        int card, col;
        const char* slot;
        int field;
    };
    const Case cases[] = {
        {11, 41, "45 ", h77LAT_TOP},  // bounds allow leading blanks only
        {11, 47, "12.5", h77LON_LEFT}, {12, 16, "1x500", h77SOUND_VEL},
        {13, 4, "ab", h77MAG_SRATE},   {16, 1, "x1", h77IDS_10_NUM},
    };
    for (const auto& c : cases) {
        std::string cards = blank_cards();
        put(cards, c.card, c.col, c.slot);
        Th77tRay h;
        int status = 0;
        EXPECT_THROW(mgd77_header_to_m77t(cards, h, status, cancel), MyException) << c.slot;
        // The status has to be set before the exception leaves the reader, as the caller has no
        // other way to learn which field was bad.
        EXPECT_EQ(status, c.field + 1) << c.slot;
    }
    Th77tRay h;
    int status = 0;
    // One character short of 1968 is already refused, whatever the cards hold.
    EXPECT_THROW(mgd77_header_to_m77t(blank_cards().substr(0, 1967), h, status, cancel), MyException);
}

TEST(Mgd77Header, OldFormatDatesGetTheirCentury)
{
    std::string cards;
    // Builds blank 80-column cards with the sequence number at offset 78. Each replacement has the
    // length of the text it replaces, so a card stays at 80 until CR LF is added.
    for (int i = 1; i <= mgd77CardCount; ++i) {
        std::string card(80, ' ');
        card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
        if (i == 1) {
            card.replace(0, 9, "1SURV01  ");
            card.replace(31, 10, "840612 ABC");
            card.replace(74, 4, "WXYZ");
        }
        if (i == 4) {
            card.replace(0, 9, "840101 PO");
            card.replace(40, 9, "840202 PA");
        }
        cards += card + "\r\n";
    }
    ASSERT_TRUE(mgd77::upgrade_old_header(cards));
    auto card = [&](int i) { return cards.substr(static_cast<std::size_t>((i - 1) * 82), 80); };
    EXPECT_EQ(card(1)[0], '4');
    // The two added digits push the rest of the card right by two: the text that stood at offset
    // 38 now starts at 40.
    EXPECT_EQ(card(1).substr(31, 12), "19840612 ABC");
    EXPECT_EQ(card(1).substr(76, 4), "WX01") << "text pushed past column 78 is dropped, the number stays";
    EXPECT_EQ(card(4).substr(0, 11), "19840101 PO");
    // The second date is still found at offset 40 although the first one grew by two. The halves
    // of card 4 are widened separately, and each gives up two characters at its own end.
    EXPECT_EQ(card(4).substr(40, 11), "19840202 PA");
    EXPECT_EQ(card(4).substr(78, 2), "04");

    std::string current = cards;
    // Returns true here too, so the result means that the header is usable, not that it was
    // changed; only a header of the wrong size gives false below.
    ASSERT_TRUE(mgd77::upgrade_old_header(current));
    EXPECT_EQ(current, cards) << "a current header is left alone";
    std::string shortHeader = cards.substr(0, 100);
    EXPECT_FALSE(mgd77::upgrade_old_header(shortHeader));
}

// An old-version header as the converter and as the save bring it to the
// current version: the same cards in, each program's cards or refusal out.
TEST(Mgd77Header, OldVersionUpgradeOfTheConverterAndOfTheSave)
{
    using mgd77::HeaderUpgrade;
    // Cards 1 to 24 with `c1` and `c4` as cards 1 and 4 (each 80 characters).
    auto header = [](const std::string& c1, const std::string& c4) {
        std::vector<std::string> cards;
        for (int i = 1; i <= mgd77CardCount; ++i) {
            std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            // "card " and the number take 7 characters, the blanks 71 and the closing number 2,
            // which makes 80. The number in the text lets a misplaced card show.
            cards.push_back(i == 1 ? c1 : i == 4 ? c4 : "card " + n + std::string(73 - n.size(), ' ') + n);
        }
        return cards;
    };
    const std::string card10 = "A(I1,A8,I3,I4,3I2,F5.3,F8.5,F9.5,I1,F6.4,F6.1,I2,i1,3F6.1,I1,F5.1,F6.0,F7.1,  10";
    // Only the first 19 characters of card 11 are the format description.
    const std::string card11 = "F6.1,F5.1,A5,A6,I1)tion) and more text                                        11";
    // The first 19 characters end inside the word "description", so the "tion)" left over in
    // card11 proves that the rest of the card was not touched.
    const std::string oldCard11 = "(old format description) and more text                                        11";
    struct Case {
        const char* what;
        std::string c1, c4;
        HeaderUpgrade how;
        std::string want1, want4;  // empty: refused with `refusal`
        const char* refusal;
    };
    // Columns:      1        10        20        30        40        50        60        70       80
    //               |        |         |         |         |         |         |         |        |
    const std::string old1 = "1SURV01  MGD77NGDC    XXXX01001840612SOURCE INSTITUTION                   YZWW01";
    // QQ and RR end the two halves and are pushed out by the widened dates. The blank arrival date
    // gets no century, yet its half is still widened by two blanks.
    const std::string old4 = "070101PORT OF DEPARTURE             PDQQ      PORT OF ARRIVAL             PARR04";
    // Mostly in pairs, the same cards under both ways. Nineteen puts 19 before whatever stands
    // there, so 07 becomes 1907 and even "ab" passes as 19ab. ByYear reads the year as a number,
    // giving 1984 for 84 but 2007 for 07, and refuses letters. A current header is left alone by
    // the first and refused by the second.
    const Case cases[] = {
        {"years 84 and 07, a blank arrival date", old1, old4, HeaderUpgrade::Nineteen,
         "4SURV01  MGD77NGDC    XXXX0100119840612SOURCE INSTITUTION                   YZ01",
         "19070101PORT OF DEPARTURE             PD        PORT OF ARRIVAL             PA04", ""},
        {"years 84 and 07, a blank arrival date", old1, old4, HeaderUpgrade::ByYear,
         "4SURV01  MGD77NGDC        0100119840612SOURCE INSTITUTION                   YZ01",
         "20070101PORT OF DEPARTURE             PD        PORT OF ARRIVAL             PA04", ""},
        {"a year of letters", "1SURV01  MGD77NGDC    XXXX01001ab0612SOURCE                                   01", old4,
         HeaderUpgrade::Nineteen, "4SURV01  MGD77NGDC    XXXX0100119ab0612SOURCE                                 01",
         "19070101PORT OF DEPARTURE             PD        PORT OF ARRIVAL             PA04", ""},
        {"a year of letters", "1SURV01  MGD77NGDC    XXXX01001ab0612SOURCE                                   01", old4,
         HeaderUpgrade::ByYear, "", "", "MGD77 Header year is not a number: 'ab'"},
        {"a current header", "4" + old1.substr(1), old4, HeaderUpgrade::Nineteen, "4" + old1.substr(1), old4, ""},
        {"a current header", "4" + old1.substr(1), old4, HeaderUpgrade::ByYear, "", "",
         "MGD77 Header Record Type equals 4\r\nThis does not appear to be a Original Version of MGD77 Header, as "
         "fore-told"},
        {"a short card 4", old1, old4.substr(0, 79), HeaderUpgrade::Nineteen, "", "",
         "MGD77 Header card 4 is shorter than 80 characters"},
        {"a short card 4", old1, old4.substr(0, 79), HeaderUpgrade::ByYear, "", "",
         "MGD77 Header card 4 is shorter than 80 characters"},
    };
    for (const Case& c : cases) {
        const bool save = c.how == HeaderUpgrade::ByYear;
        SCOPED_TRACE(std::string(c.what) + (save ? ", the save" : ", the converter"));
        std::vector<std::string> cards = header(c.c1, c.c4);
        cards[10] = oldCard11;
        // Kept for comparison, because the upgrade changes the list in place.
        const std::vector<std::string> before = cards;
        try {
            mgd77::upgrade_old_header(cards, c.how);
            // Reached only if nothing was thrown, so a case that names a refusal must fail here.
            EXPECT_EQ(*c.refusal, '\0') << "not refused";
        } catch (const MyException& e) {
            EXPECT_EQ(e.what(), std::string(c.refusal));
            // After a refusal the cards are not looked at; a case that refuses has no wanted cards
            // to compare with.
            continue;
        }
        EXPECT_EQ(cards[0], c.want1);
        EXPECT_EQ(cards[3], c.want4);
        const bool upgraded = c.c1[0] == '1';
        // The format description on cards 10 and 11 is renewed only when the save upgrades an old
        // header. The converter leaves it as it was.
        EXPECT_EQ(cards[9], save && upgraded ? card10 : before[9]);
        EXPECT_EQ(cards[10], save && upgraded ? card11 : oldCard11);
        // Cards 1, 4, 10 and 11 are left out because they were checked above; the other twenty
        // must come through unchanged.
        for (int i : {2, 3, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24})
            EXPECT_EQ(cards[static_cast<std::size_t>(i - 1)], before[static_cast<std::size_t>(i - 1)]) << "card " << i;
    }

    // The cards are of the right length, so only their number is wrong, and both ways must refuse
    // it with the same text.
    std::vector<std::string> ten(10, std::string(80, ' '));
    for (HeaderUpgrade how : {HeaderUpgrade::Nineteen, HeaderUpgrade::ByYear}) {
        try {
            mgd77::upgrade_old_header(ten, how);
            ADD_FAILURE() << "ten cards upgraded";
        } catch (const MyException& e) {
            EXPECT_EQ(e.what(), std::string("MGD77 Header has 10 cards, not 24"));
        }
    }
}

}  // namespace marvik
