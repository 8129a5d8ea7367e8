/*
 * Converts survey headers between the 24 cards of MGD77 and the field array of MGD77T, and brings
 * headers of the old card form to the current one. One table, layout, drives both directions:
 * field i is written to and read from the slot of entry i, in table order. Complete headers are
 * strings of 1968 characters, 82 to a card with its CR LF, so columns are found by arithmetic and
 * edits must keep the length. A value that cannot be converted raises; the writing direction turns
 * that into false and the number of the field.
 */
#include "formats/mgd77/mgd77_header.h"

#include "formats/mgd77t/header_file.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"

#include <cmath>

namespace marvik {

namespace {

// The kind picks the conversion in both directions: write_field and mgd77_header_to_m77t switch on
// it. Code1 is copied as text both ways, although its entries are built with number().
enum class Slot {
    Text,          // left-aligned text, cut to the slot
    Format,        // the cards always say "MGD77"
    ParamsCode,    // 5-character code, written only when exactly 5 long
    Date,          // text 8, "99999999" absent
    PlatTypeCode,  // 1 character; an empty field is written "0"
    BoundUp,       // whole degrees rounded up
    BoundDown,     // whole degrees rounded down
    Int,           // whole number
    Tenths,        // number with one implied decimal
    Code2,         // 2-digit code
    Code1,         // 1-character code
    Gravity,       // base station gravity in tenths
    Ids,           // ten-degree ids on cards 16 and 17
    AddDoc         // additional documentation on cards 18 to 24
};

struct CardSlot {
    int card = 0;
    int col = 0;  // first column, 1-based
    int width = 0;
    Slot kind = Slot::Text;
    int precision = 1;        // minimum digits of a number slot
    std::string_view absent;  // the nines of an absent number
    bool zeroFill = false;    // leading blanks of the number written as "0"
    bool wholeOnly = false;   // the field must be a whole number
};

constexpr CardSlot slot(Slot kind, int card, int col, int width)
{
    return CardSlot{card, col, width, kind, 1, "", false, false};
}

constexpr CardSlot number(Slot kind, int card, int col, int width, int precision, std::string_view absent,
                          bool zeroFill, bool wholeOnly)
{
    return CardSlot{card, col, width, kind, precision, absent, zeroFill, wholeOnly};
}

// An entry's place is its field's index in Th77tRay, so the two orders must stay the same. The
// reader depends on the order too: a station's gravity comes before its name, which may receive
// the text of the gravity slot, and the number of ten-degree ids before the ids. No slot goes past
// column 78, since 79 and 80 hold the card number.
constexpr CardSlot layout[mgd77HeaderFieldCount] = {
    slot(Slot::Text, 1, 2, 8),                                    // SURVEY_ID
    slot(Slot::Format, 1, 10, 5),                                 // FORMAT_77
    slot(Slot::Text, 1, 15, 8),                                   // CENTER_ID
    slot(Slot::ParamsCode, 1, 27, 5),                             // PARAMS_CO
    slot(Slot::Date, 1, 32, 8),                                   // DATE_CREAT
    slot(Slot::Text, 1, 40, 39),                                  // INST_SRC
    slot(Slot::Text, 2, 1, 18),                                   // COUNTRY
    slot(Slot::Text, 2, 19, 21),                                  // PLATFORM
    slot(Slot::PlatTypeCode, 2, 40, 1),                           // PLAT_TYPCO
    slot(Slot::Text, 2, 41, 6),                                   // PLAT_TYP
    slot(Slot::Text, 2, 47, 32),                                  // CHIEF
    slot(Slot::Text, 3, 1, 58),                                   // PROJECT
    slot(Slot::Text, 3, 59, 20),                                  // FUNDING
    slot(Slot::Date, 4, 1, 8),                                    // DATE_DEP
    slot(Slot::Text, 4, 9, 32),                                   // PORT_DEP
    slot(Slot::Date, 4, 41, 8),                                   // DATE_ARR
    slot(Slot::Text, 4, 49, 30),                                  // PORT_ARR
    slot(Slot::Text, 5, 1, 40),                                   // NAV_INSTR
    slot(Slot::Text, 5, 41, 38),                                  // POS_INFO
    slot(Slot::Text, 6, 1, 40),                                   // BATH_INSTR
    slot(Slot::Text, 6, 41, 38),                                  // BATH_ADD
    slot(Slot::Text, 7, 1, 40),                                   // MAG_INSTR
    slot(Slot::Text, 7, 41, 38),                                  // MAG_ADD
    slot(Slot::Text, 8, 1, 40),                                   // GRAV_INSTR
    slot(Slot::Text, 8, 41, 38),                                  // GRAV_ADD
    slot(Slot::Text, 9, 1, 40),                                   // SEIS_INSTR
    slot(Slot::Text, 9, 41, 38),                                  // SEIS_FRMTS
    number(Slot::BoundUp, 11, 41, 3, 1, "999", false, false),     // LAT_TOP
    number(Slot::BoundDown, 11, 44, 3, 1, "999", false, false),   // LAT_BOTTOM
    number(Slot::BoundDown, 11, 47, 4, 1, "9999", false, false),  // LON_LEFT
    number(Slot::BoundUp, 11, 51, 4, 1, "9999", false, false),    // LON_RIGHT
    number(Slot::Tenths, 12, 1, 3, 2, "999", false, false),       // BATH_DRATE
    slot(Slot::Text, 12, 4, 12),                                  // BATH_SRATE
    number(Slot::Tenths, 12, 16, 5, 2, "99999", false, false),    // SOUND_VEL
    number(Slot::Code2, 12, 21, 2, 2, "99", false, false),        // VDATUM_CO
    slot(Slot::Text, 12, 23, 56),                                 // BATH_INTRP
    number(Slot::Tenths, 13, 1, 3, 2, "999", false, false),       // MAG_DRATE
    number(Slot::Int, 13, 4, 2, 2, "99", true, false),            // MAG_SRATE
    number(Slot::Int, 13, 6, 4, 1, "9999", false, false),         // MAG_TOWDST
    number(Slot::Tenths, 13, 10, 5, 2, "99999", false, false),    // MAG_SNSDEP
    number(Slot::Int, 13, 15, 3, 1, "999", true, false),          // MAG_SNSSEP
    number(Slot::Code2, 13, 18, 2, 2, "99", false, false),        // M_REFFL_CO
    slot(Slot::Text, 13, 20, 12),                                 // MAG_REFFLD
    slot(Slot::Text, 13, 32, 47),                                 // MAG_RF_MTH
    number(Slot::Tenths, 14, 1, 3, 2, "999", false, false),       // GRAV_DRATE
    number(Slot::Int, 14, 4, 2, 2, "99", true, false),            // GRAV_SRATE
    number(Slot::Code1, 14, 6, 1, 1, "9", false, false),          // G_FORMU_CO
    slot(Slot::Text, 14, 7, 17),                                  // GRAV_FORMU
    number(Slot::Code1, 14, 24, 1, 1, "", false, false),          // G_RFSYS_CO
    slot(Slot::Text, 14, 25, 16),                                 // GRAV_RFSYS
    slot(Slot::Text, 14, 41, 38),                                 // GRAV_CORR
    number(Slot::Gravity, 15, 1, 7, 2, "", false, false),         // G_ST_DEP_G
    slot(Slot::Text, 15, 8, 33),                                  // G_ST_DEP
    number(Slot::Gravity, 15, 41, 7, 2, "", false, false),        // G_ST_ARR_G
    slot(Slot::Text, 15, 48, 31),                                 // G_ST_ARR
    number(Slot::Int, 16, 1, 2, 2, "99", false, true),            // IDS_10_NUM
    slot(Slot::Ids, 16, 4, 75),                                   // IDS_10DEG (and card 17 columns 1-75)
    slot(Slot::AddDoc, 18, 1, 78),                                // ADD_DOC (cards 18 to 24)
};

constexpr std::string_view card10Text =
    "A(I1,A8,I3,I4,3I2,F5.3,F8.5,F9.5,I1,F6.4,F6.1,I2,i1,3F6.1,I1,F5.1,F6.0,F7.1,  ";
constexpr std::string_view card11Text = "F6.1,F5.1,A5,A6,I1)";
static_assert(card10Text.size() == 78);

constexpr int addDocCards = 7;

// Column 1 of card 1 is position 0. Column 41 of card 4 is at 3 x 82 + 40 = 286.
std::size_t offset(int card, int col)
{
    return static_cast<std::size_t>(card - 1) * mgd77CardBytes + static_cast<std::size_t>(col - 1);
}

// ------------------------------------------------------------ fields to cards

// Raised inside the writer when a number does not fit its slot.
struct TooWide {};

// Builds the cards directly in the caller's string, which must outlive the writer. After a refusal
// the string holds the cards as far as they were filled.
class CardWriter {
public:
    explicit CardWriter(std::string& cards) : c_(cards)
    {
        // The full length comes first, because everything after it replaces by position. A slot
        // that is not filled stays blank, which the reader takes as absent.
        c_.assign(mgd77HeaderBytes, ' ');
        for (int n = 1; n <= mgd77CardCount; ++n) {
            // The card number goes into columns 79 and 80, "07" on card 7, and the line end into
            // the two positions after them.
            std::size_t at = offset(n, 79);
            c_[at] = static_cast<char>('0' + n / 10);
            c_[at + 1] = static_cast<char>('0' + n % 10);
            c_[at + 2] = '\r';
            c_[at + 3] = '\n';
        }
        c_[offset(1, 1)] = '4';
        put_text(1, 10, 5, "MGD77");
        put_text(10, 1, 78, card10Text);
        put_text(11, 1, 40, card11Text);
    }
    // Text, cut to the slot.
    void put_text(int card, int col, int width, std::string_view text)
    {
        // As many characters are replaced as inserted, so the cards behind do not shift. A shorter
        // text leaves blanks to its right and an empty one changes nothing.
        c_.replace(offset(card, col), std::min<std::size_t>(text.size(), width), text.substr(0, width));
    }
    // A formatted number must fit whole: a cut one would read back wrong.
    void put_number(int card, int col, int width, const std::string& text)
    {
        if (text.size() > static_cast<std::size_t>(width)) throw TooWide{};
        // Right-aligned: "15" in a slot of three columns leaves the first one blank.
        c_.replace(offset(card, col) + (width - text.size()), text.size(), text);
    }

private:
    std::string& c_;
};

std::string number_slot_text(long long v, const CardSlot& s)
{
    // With zeroFill a 5 in two columns is written "05". A negative number goes the other way, as
    // full-width digits and a sign together would be one column too wide.
    if (s.zeroFill && v >= 0) return format_int(v, s.width, s.width);
    return format_int(v, s.width, s.precision);
}

long long rounded(double v)
{
    std::int64_t r = 0;
    if (!round_half_even(v, r)) throw MyException("Number out of range: " + format_general(v));
    return r;
}

// Whole degrees of an area bound: up adds just under one degree to a positive
// value, down subtracts it from a negative one; then truncation.
long long whole_degrees(double v, bool up)
{
    // 12.3 goes up to 13 and down to 12, -12.3 up to -12 and down to -13, so the bounds enclose
    // the area. A whole 12 stays 12, because 12.999999 is truncated.
    if (up) return rounded(std::trunc(v >= 0 ? v + 0.999999 : v));
    return rounded(std::trunc(v < 0 ? v - 0.999999 : v));
}

void write_field(CardWriter& w, const CardSlot& s, const std::string& field)
{
    std::string t = trim(field);
    // Text-like kinds are copied here from the untrimmed field and return. The others go on to the
    // second switch, which works out one number in v for the common put_number at the end.
    switch (s.kind) {
    case Slot::Text:
    case Slot::Date:
    case Slot::Code1: w.put_text(s.card, s.col, s.width, field); return;
    case Slot::Format: return;  // fixed content
    case Slot::ParamsCode:
        // A code of another length leaves the slot blank, and the reader then gives an empty
        // field.
        if (field.size() == 5) w.put_text(s.card, s.col, s.width, field);
        return;
    case Slot::PlatTypeCode: w.put_text(s.card, s.col, s.width, field.empty() ? std::string("0") : field); return;
    case Slot::Ids:
        // An id takes five characters, four digits and a separator, so 75 columns hold 15 ids and
        // the break between the cards falls between two of them. Text past 150 characters is not
        // written.
        w.put_text(16, 4, 75, field);
        if (field.size() > 75) w.put_text(17, 1, 75, std::string_view(field).substr(75));
        return;
    case Slot::AddDoc:
        // A text of 100 characters fills card 18 and puts 22 on card 19. The size test ends the
        // loop before substr would start past the end; anything over 7 x 78 = 546 characters is
        // not written.
        for (int i = 0; i < addDocCards && static_cast<std::size_t>(i) * 78 < field.size(); ++i)
            w.put_text(18 + i, 1, 78, std::string_view(field).substr(static_cast<std::size_t>(i) * 78));
        return;
    default: break;
    }
    if (t.empty()) return;  // absent numbers leave their slot blank
    long long v = 0;
    switch (s.kind) {
    case Slot::BoundUp:
    case Slot::BoundDown: v = whole_degrees(number_of(t), s.kind == Slot::BoundUp); break;
    case Slot::Tenths:
    // The decimal point is implied, not written: a sound velocity of 1500 becomes 15000 and fills
    // its five columns, while 10000 would need six digits and is refused as too wide.
    case Slot::Gravity: v = rounded(number_of(t) * 10.0); break;
    case Slot::Code2: v = integer_of(t); break;
    default:  // Int
        // The number of ten-degree ids is the one wholeOnly entry; the other Int slots round a
        // fraction.
        v = s.wholeOnly ? integer_of(t) : rounded(number_of(t));
        break;
    }
    w.put_number(s.card, s.col, s.width, number_slot_text(v, s));
}

// ------------------------------------------------------------ cards to fields

class CardReader {
public:
    explicit CardReader(std::string_view cards) : c_(cards) {}
    // A view into the caller's cards with its blanks kept, since some kinds read a blank as a
    // zero. The cards must be complete: substr raises on a start past the end.
    std::string_view raw(int card, int col, int width) const { return c_.substr(offset(card, col), width); }
    std::string text(int card, int col, int width) const { return trim(raw(card, col, width)); }

private:
    std::string_view c_;
};

// A blank inside a number counts as a zero, so "1 5" is read as 105.
std::string blanks_to_zeros(std::string s)
{
    replace_char(s, ' ', '0');
    return s;
}

// The value of a tenths slot; false when absent. Leading blanks go before
// inner blanks become zeros, so a right-aligned negative value (" -125")
// reads back as written.
bool tenths_value(std::string_view raw, std::string_view absent, double& v)
{
    std::string t = trim(raw);
    if (t.empty() || t == absent) return false;
    // Trailing blanks are kept and become digits: "150  " in five columns turns into 15000 and
    // gives 1500.0, while " 1500" gives 150.0.
    std::string s = trim_left(raw);
    // A written decimal point takes the place of the implied one: "1.5" and "015" both give 1.5.
    if (s.find('.') != std::string::npos) v = number_of(t);
    else
        v = number_of(blanks_to_zeros(s)) / 10.0;
    return true;
}

std::string integer_text(long long v) { return format_int(v); }

std::string read_int_slot(const CardReader& r, const CardSlot& s)
{
    std::string t = r.text(s.card, s.col, s.width);
    if (t.empty() || t == s.absent) return {};
    // A number with a point is rounded to a whole one. Any other goes through integer_of, so the
    // zero fill of "05" is dropped and the field reads "5".
    if (t.find('.') != std::string::npos) return integer_text(rounded(number_of(t)));
    return integer_text(integer_of(t));
}

// Area bounds: only leading blanks are allowed around the number.
std::string read_bound_slot(const CardReader& r, const CardSlot& s)
{
    std::string t = trim_left(r.raw(s.card, s.col, s.width));
    if (t.empty() || t == s.absent) return {};
    return integer_text(integer_of(t));
}

std::string read_ids(const CardReader& r, const std::string& countField, const TenDegreeIdsQuestion& keepIds)
{
    if (countField.empty()) return {};
    // A count above the limit is cut to it; a count of zero reads no id and gives an empty field.
    int n = std::min(integer_of(countField), maxTenDegreeIds);
    std::string all = blanks_to_zeros(std::string(r.raw(16, 4, 75)) + std::string(r.raw(17, 1, 75)));
    std::string out;
    for (int i = 0; i < n; ++i) {
        // Takes four characters of every five and skips the separator unchecked. An unfilled place
        // has become "0000" by now, so it is caught by the same test as the closing "9999".
        std::string id = all.substr(static_cast<std::size_t>(i) * 5, 4);
        if (id == "9999" || id == "0000") {
            std::string text = r.text(1, 2, 8) + ": Input MGD77 Header Error: Number vs. 10-deg ids";
            // The count promises more ids than the cards hold. A yes from the caller keeps those
            // read so far, a no abandons the header. With a count of 3 over "1234,1235,9999" the
            // third id asks the question, and a yes returns "1234,1235,9999".
            if (!keepIds(text)) throw MyException("10-Deg Ids Error");
            break;
        }
        out += id + ",";
    }
    // The closing "9999" is added only behind at least one id.
    return out.empty() ? out : out + "9999";
}

std::string read_add_doc(const CardReader& r)
{
    std::string out;
    for (int card = 18; card < 18 + addDocCards; ++card) {
        // Each card is trimmed and blank ones are passed over. The rest are joined by a single
        // blank, so blanks around a card break do not come back as they stood.
        std::string line = r.text(card, 1, 78);
        if (line.empty()) continue;
        if (!out.empty()) out += ' ';
        out += line;
    }
    return out;
}

// A base station gravity: absent, kept (mGal times ten), or moved to the
// station name when it does not look like a gravity value.
struct GravityRead {
    std::string field;
    std::string toName;
};

GravityRead read_gravity(const CardReader& r, const CardSlot& s)
{
    std::string_view raw = r.raw(s.card, s.col, s.width);
    std::string t = trim(raw);
    if (t.empty() || t == "0000000" || t == "9999999") return {};
    // Moved before the conversion, because text with a hyphen may be no number and tenths_value
    // would raise on it.
    if (t.find('-') != std::string::npos) return {{}, t};
    double v = 0.0;
    tenths_value(raw, "", v);
    // tenths_value has taken the last digit as a tenth. " 980000" therefore gives 98000.0; it was
    // written without the implied decimal, and times ten restores 980000. "9800000" gives 980000.0
    // and passes the second test unchanged.
    if (v >= 96800 && v <= 98600) return {format_general(v * 10.0), {}};
    if (v >= 968000 && v <= 986000) return {format_general(v), {}};
    return {{}, t};
}

void append_to_name(std::string& name, const std::string& text)
{
    if (text.empty()) return;
    name = name.empty() ? text : name + " " + text;
}

}  // namespace

bool append_card(std::string& cards, std::string_view line)
{
    const std::size_t width = mgd77CardWidth;
    // Blanks and tabs past column 80 are cut off. Anything else there refuses the line before
    // `cards` is touched.
    if (line.size() > width) {
        if (line.find_first_not_of(" \t", width) != std::string_view::npos) return false;
        line = line.substr(0, width);
    }
    cards += line;
    // The padding and the CR LF bring the card to the 82 characters offset() counts on.
    cards.append(width - line.size(), ' ');
    cards += CRLF;
    return true;
}

std::string header_survey_id(std::string_view cards)
{
    // The id stands in columns 2 to 9 of card 1. The size test is needed because substr raises on
    // a start past the end.
    return cards.size() > 1 ? trim(cards.substr(1, 8)) : std::string();
}

bool read_header_file(const std::string& path, std::vector<std::string>& headers, std::string& why, std::size_t most)
{
    headers.clear();
    LineReader lines;
    if (!lines.open(path)) {
        why = "Cannot open " + path;
        return false;
    }
    // A card is refused by its line, never cut: what stands past column 80
    // would be lost from the header.
    const std::string cardWidth = "the length of an MGD77 header card";
    lines.set_record_length(mgd77CardWidth, cardWidth);
    std::string line, cards;
    int card = 0;
    try {
        // Reading stops once `most` headers are complete, so the lines after them are not looked
        // at.
        while (headers.size() < most && lines.next(line)) {
            // Blank lines are passed over only between headers. Inside one a blank line counts as
            // a blank card, or the cards after it would get the wrong numbers.
            if (card == 0 && trim(line).empty()) continue;
            if (!append_card(cards, line)) throw line_too_long(path, lines.line_number(), mgd77CardWidth, cardWidth);
            if (++card == mgd77CardCount) {
                headers.push_back(std::move(cards));
                // The string was moved from and its content is unspecified, so it is cleared
                // before the next header is gathered in it.
                cards.clear();
                card = 0;
            }
        }
    } catch (const MyException& e) {
        why = e.what();
        headers.clear();
        return false;
    }
    // Tested before the card count, or a read error in the middle of a header would be reported as
    // a file that ends too early.
    if (lines.failed()) {
        why = "Read error in " + path;
        headers.clear();
        return false;
    }
    // A file of 30 lines without blank ones holds one header and six cards more: it "ends inside
    // header 2 (card 6 of 24)". The complete header is dropped as well.
    if (card > 0) {
        why = "Stop! " + path + " ends inside header " + std::to_string(headers.size() + 1) + " (card " +
              std::to_string(card) + " of " + std::to_string(mgd77CardCount) + ")";
        headers.clear();
        return false;
    }
    return true;
}

bool m77t_header_to_mgd77(const Th77tRay& fields, std::string& cards, int& status)
{
    CardWriter w(cards);
    for (int i = 0; i < mgd77HeaderFieldCount; ++i) {
        // Set before the attempt, so after a false it is the refused field's number, from 1. The
        // cards are then filled only up to that field.
        status = i + 1;
        // TooWide is not derived from an exception class, so only a catch-all takes it together
        // with the number errors.
        try {
            write_field(w, layout[i], fields[i]);
        } catch (...) {  // not a number, or too wide for its slot
            return false;
        }
    }
    return true;
}

bool mgd77_header_to_m77t(std::string_view cards, Th77tRay& f, int& status, const TenDegreeIdsQuestion& keepIds)
{
    // Kept at i + 1 through the loop, so when a conversion raises, the caller still finds the
    // number of the field being read. This direction reports its failures by raising, not by
    // returning false.
    status = 1;
    if (cards.size() < static_cast<std::size_t>(mgd77HeaderBytes))
        throw MyException("Incomplete MGD77 header: " + std::to_string(cards.size()) + " characters, " +
                          std::to_string(mgd77HeaderBytes) + " needed");
    CardReader r(cards);
    // Text found in a gravity slot waits here until the loop reaches the station's name, the next
    // entry of the table.
    GravityRead depart, arrive;
    for (int i = 0; i < mgd77HeaderFieldCount; ++i, ++status) {
        const CardSlot& s = layout[i];
        std::string& out = f[i];
        switch (s.kind) {
        case Slot::Text:
            out = r.text(s.card, s.col, s.width);
            // The moved text goes behind the name: "HARBOUR" with "981-2" in the gravity slot
            // becomes "HARBOUR 981-2".
            if (i == h77G_ST_DEP) append_to_name(out, depart.toName);
            if (i == h77G_ST_ARR) append_to_name(out, arrive.toName);
            break;
        case Slot::Format: out = "MGD77T"; break;
        case Slot::ParamsCode: {
            std::string_view raw = r.raw(s.card, s.col, s.width);
            // A code that is not wholly blank keeps its five characters, "1 1 1" becoming "10101",
            // so the writer, which takes exactly five, accepts it again.
            out = trim(raw).empty() ? std::string() : blanks_to_zeros(std::string(raw));
            break;
        }
        case Slot::Date: out = h77t_date_field(r.text(s.card, s.col, s.width)); break;
        case Slot::PlatTypeCode:
            out = r.text(s.card, s.col, s.width);
            // The writer puts "0" for an empty field, so a "0" is read back as empty.
            if (out == "0") out.clear();
            break;
        case Slot::Code1:
            out = r.text(s.card, s.col, s.width);
            // G_RFSYS_CO has no absent text in the table, so a "9" there is kept as a value; in
            // G_FORMU_CO it clears the field.
            if (!s.absent.empty() && out == s.absent) out.clear();
            break;
        case Slot::Code2: {
            std::string_view raw = r.raw(s.card, s.col, s.width);
            // The code stays two characters of text, so " 5" becomes "05" and not "5".
            out = (trim(raw).empty() || raw == s.absent) ? std::string() : blanks_to_zeros(std::string(raw));
            break;
        }
        case Slot::BoundUp:
        case Slot::BoundDown: out = read_bound_slot(r, s); break;
        case Slot::Int: out = read_int_slot(r, s); break;
        case Slot::Tenths: {
            double v = 0.0;
            out.clear();
            // A sound velocity of " 1500" comes out as 150.0 and " 1463" as 146.3; only these two
            // exact values are multiplied by ten, to 1500 and 1463.
            if (tenths_value(r.raw(s.card, s.col, s.width), s.absent, v)) {
                // Cards that hold metres per second without the implied decimal.
                if (i == h77SOUND_VEL && (v == 146.3 || v == 150.0)) v *= 10.0;
                out = format_general(v);
            }
            break;
        }
        case Slot::Gravity: {
            GravityRead g = read_gravity(r, s);
            out = g.field;
            (i == h77G_ST_DEP_G ? depart : arrive) = g;
            break;
        }
        case Slot::Ids: out = read_ids(r, f[h77IDS_10_NUM], keepIds); break;
        case Slot::AddDoc: out = read_add_doc(r); break;
        }
    }
    return true;
}

namespace mgd77 {

namespace {

// Moves `len` characters from column `from` to column `to` (1-based).
void move_text(std::string& card, int from, int to, int len)
{
    // The piece is copied out first because the two ranges may overlap. The columns it leaves keep
    // their old characters, which put_century relies on.
    const std::string part = card.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(len));
    card.replace(static_cast<std::size_t>(to - 1), static_cast<std::size_t>(len), part);
}

// The century of the two-digit year left in columns col..col+1 once the date
// moved right: blanks stay.
void put_century(std::string& card, int col, HeaderUpgrade how)
{
    // After the move a date "750312" at column 32 reads "75750312": the first two characters are
    // still the year and are now overwritten by the century, giving "19750312". By year, 05
    // becomes 2005 and 13 becomes 1913.
    const std::string two = card.substr(static_cast<std::size_t>(col - 1), 2);
    if (two == "  ") return;
    const char* century = "19";
    if (how == HeaderUpgrade::ByYear) {
        std::int32_t y = 0;
        if (!parse_int(trim(two), y)) throw MyException("MGD77 Header year is not a number: '" + two + "'");
        if (y < 13) century = "20";
    }
    card.replace(static_cast<std::size_t>(col - 1), 2, century);
}

}  // namespace

void upgrade_old_header(std::vector<std::string>& cards, HeaderUpgrade how)
{
    // The number and length of the cards are checked before any edit, as the moves below reach
    // column 78 and are done in place.
    if (cards.size() < static_cast<std::size_t>(mgd77CardCount))
        throw MyException("MGD77 Header has " + std::to_string(cards.size()) + " cards, not " +
                          std::to_string(mgd77CardCount));
    for (std::size_t i = 0; i < static_cast<std::size_t>(mgd77CardCount); ++i)
        if (cards[i].size() < static_cast<std::size_t>(mgd77CardWidth))
            throw MyException("MGD77 Header card " + std::to_string(i + 1) + " is shorter than 80 characters");
    std::string& c1 = cards[0];
    // A header that is not of the old form is left alone under Nineteen and refused under ByYear.
    // The "4" set below therefore keeps a second call from shifting the columns again.
    if (c1[0] != '1') {
        if (how == HeaderUpgrade::Nineteen) return;
        throw MyException(std::string("MGD77 Header Record Type equals ") + c1[0] + CRLF +
                          "This does not appear to be a Original Version of MGD77 Header, as fore-told");
    }
    c1[0] = '4';
    // The text to the right moves first: the date lands in columns 34 to 39 and would otherwise
    // overwrite the first two characters of the text at 38.
    move_text(c1, 38, 40, 39);
    move_text(c1, 32, 34, 6);
    put_century(c1, 32, how);
    std::string& c4 = cards[3];
    // Again from right to left, each move clearing the two columns the next one needs. Both
    // centuries follow once the dates have moved.
    move_text(c4, 47, 49, 30);
    move_text(c4, 41, 43, 6);
    move_text(c4, 7, 9, 32);
    move_text(c4, 1, 3, 6);
    put_century(c4, 1, how);
    put_century(c4, 41, how);
    if (how == HeaderUpgrade::ByYear) {
        // Blanks columns 23 to 26 of card 1. Card 10 is then replaced whole, its number included,
        // while card 11 changes only in its first 20 columns and keeps its area bounds.
        c1.replace(22, 4, "    ");
        cards[9] = std::string(card10Text) + "10";
        cards[10].replace(0, card11Text.size(), card11Text);
    }
}

bool upgrade_old_header(std::string& cards)
{
    // False means only that the header is incomplete. One that does not begin with "1" gives true
    // and stays as it is.
    if (cards.size() < static_cast<std::size_t>(mgd77HeaderBytes)) return false;
    if (cards[0] != '1') return true;
    std::vector<std::string> lines;
    for (int n = 1; n <= mgd77CardCount; ++n) lines.push_back(cards.substr(offset(n, 1), mgd77CardWidth));
    upgrade_old_header(lines, HeaderUpgrade::Nineteen);
    // The upgrade keeps each card at 80 characters, so it goes back into its place and the CR LF
    // between the cards is not touched.
    for (int n = 1; n <= mgd77CardCount; ++n) cards.replace(offset(n, 1), mgd77CardWidth, lines[n - 1]);
    return true;
}

std::string upgraded_header_file(const std::string& path)
{
    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file " + path);
    std::vector<std::string> cards;
    std::string line;
    while (cards.size() < static_cast<std::size_t>(mgd77CardCount) && in.next(line)) cards.push_back(line);
    // Asked before the upgrade, which would otherwise report a read error as too few cards.
    if (in.failed()) throw MyException("Read error in " + path);
    // Refuses a file of fewer than 24 lines, a line shorter than 80 characters and a header that
    // is not of the old form. Lines after the 24th are not read.
    upgrade_old_header(cards, HeaderUpgrade::ByYear);
    return join_crlf(cards);
}

}  // namespace mgd77

}  // namespace marvik
