// A survey's header in its two forms: the MGD77 header (.h77), 24 card images
// of 80 characters numbered in their last two columns, and the MGD77T header
// (.h77t), the same information as 58 TAB-separated fields (Th77tRay).
#pragma once

#include "foundation/records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marvik {

inline constexpr int mgd77CardCount = 24;
inline constexpr int mgd77CardWidth = 80;
inline constexpr int mgd77CardBytes = 82;                                 // with CR LF
inline constexpr int mgd77HeaderBytes = mgd77CardCount * mgd77CardBytes;  // 1968
// Room for ten-degree ids on cards 16 and 17: 150 characters, 5 per id.
inline constexpr int maxTenDegreeIds = 30;

// Appends one card image to `cards`: `line` blank-padded to 80 characters,
// then CR LF. Blanks past column 80 (padding) are dropped; false (nothing
// appended) for a line with anything else past column 80, which a card
// cannot hold.
bool append_card(std::string& cards, std::string_view line);

// The headers of a .h77 file, each survey's 24 cards as 1968 characters, in
// file order, the first `most` of them at most (no more of the file is
// read); empty lines before a header are passed over. False with the reason
// in `why` when the file cannot be read, a card holds more than its 80
// characters ("Stop! Line 27 of PATH is longer than 80 characters, the length
// of an MGD77 header card.") or the file ends inside a header: nothing is
// cut and no header is left out unsaid.
bool read_header_file(const std::string& path, std::vector<std::string>& headers, std::string& why,
                      std::size_t most = SIZE_MAX);

// The survey id of a header: card 1 columns 2-9, trimmed.
std::string header_survey_id(std::string_view cards);

// Builds the 24 card images (each 80 characters and CR LF) in `cards`.
// Before each field `status` is set to its number (index + 1); a field that
// cannot be converted ends the call with false and `status` naming it. That
// covers a number field holding text that is not a number and a number too
// wide for its slot: a cut number would read back as a different value, so
// it is refused. Texts longer than their slots are cut. Never raises.
bool m77t_header_to_mgd77(const Th77tRay& fields, std::string& cards, int& status);

// The question asked when a ten-degree id reads "9999" or "0000" before the
// count of ids is reached; its text is the survey id + ": Input MGD77 Header
// Error: Number vs. 10-deg ids". True (OK) keeps the ids taken so far, false
// (Cancel) ends the header. The program asks it (the windows with an error
// box with OK and Cancel, `error_ok_cancel`).
using TenDegreeIdsQuestion = std::function<bool(const std::string& text)>;

// Fills the 58 fields from one survey's 1968 characters of card images and
// returns true. Raises MyException on a number slot holding text that is not
// a number and "10-Deg Ids Error" when `keepIds` answers Cancel; `status` (1
// at the start, increased after each field) names the field. Input shorter
// than 1968 characters is refused, never read past.
bool mgd77_header_to_m77t(std::string_view cards, Th77tRay& fields, int& status, const TenDegreeIdsQuestion& keepIds);

namespace mgd77 {

// How an old-version header (card 1 column 1 "1") is brought to the current
// version. Both put "4" in card 1 column 1 and give the three dates (card 1
// columns 32-37, card 4 columns 1-6 and 41-46) their century, the text
// behind each moved right by two within its field (card 1 to column 78,
// card 4 to columns 40 and 78; what is pushed past the end is dropped). A
// date of blanks stays blank: no century is made up for it.
enum class HeaderUpgrade {
    // The converter's: every date gets "19"; nothing else changes, and a
    // header that is not old-version is left alone.
    Nineteen,
    // The corrected-file save's: "20" for a two-digit year below 13, else
    // "19"; card 1 columns 23-26 become blanks, card 10 and the first 19
    // characters of card 11 get the current format description. A header
    // that is not old-version and a year that is not a number are refused.
    ByYear,
};

// Upgrades `cards`, one card image a line (at least 24, each at least 80
// characters; lines past the 24th and characters past the 80th are kept).
// Raises MyException naming what is refused: too few cards ("MGD77 Header
// has 10 cards, not 24"), a short card ("MGD77 Header card 3 is shorter than
// 80 characters"), for ByYear a header that is not old-version ("MGD77
// Header Record Type equals 4" + CR LF + "This does not appear to be a
// Original Version of MGD77 Header, as fore-told") and a year that is not a
// number ("MGD77 Header year is not a number: 'ab'").
void upgrade_old_header(std::vector<std::string>& cards, HeaderUpgrade how);

// The converter's upgrade (Nineteen) of one survey's 1968 characters in
// place; false when `cards` is not a whole header.
bool upgrade_old_header(std::string& cards);

// The save's: the first 24 lines of the header file at `path` upgraded
// ByYear, each followed by CR LF. Raises as above, and "Cannot open file
// <path>" / "Read error in <path>".
std::string upgraded_header_file(const std::string& path);

}  // namespace mgd77

}  // namespace marvik
