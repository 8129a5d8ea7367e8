/*
 * Judges by name and first line whether a file holds MGD77 data, and takes the header off its top
 * before records are read. take_top_header looks at the first line without taking it, so it has to
 * run before the first next(). It leaves the stream at the first record and notes how many lines
 * it took, which line_number() adds to the record number.
 */
#include "formats/mgd77/mgd77_file.h"

#include "foundation/fields.h"
#include "formats/mgd77/mgd77_header.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::mgd77 {

bool recognise(std::string_view path, M77Name m77)
{
    if (path.size() < 4) return false;
    const std::string ext = lower_ascii(std::string(path.substr(path.size() - 4)));
    return ext == ".a77" || (m77 == M77Name::Taken && ext == ".m77");
}

std::string first_line_refusal(std::string_view line)
{
    switch (classify_first_line(line)) {
    case FirstLine::AttachedHeader:
        // A header line may be shorter than a record, as a card has 80 columns; a data record must
        // have exactly 120.
        if (line.size() <= recordLength) return {};
        break;
    case FirstLine::Current:
    case FirstLine::OldFormat:
        if (line.size() == recordLength) return {};
        break;
    case FirstLine::Malformed: break;
    }
    return "no MGD77 record of 120 characters or header card at its start";
}

void Reader::open(const std::string& path, RecordTypes types)
{
    path_ = path;
    headerLines_ = 0;
    lines_.open(path, recordLength, "the length of an MGD77 record");
    if (types == RecordTypes::DataOnly) lines_.require_first_char("53", "MGD77 Read: Bad Data Record at ");
}

std::string Reader::take_cards()
{
    std::string cards;
    cards.reserve(mgd77HeaderBytes);
    std::string line;
    for (int i = 1; i <= mgd77CardCount; ++i) {
        if (!lines_.next_raw(line))
            throw MyException("MGD77 Header Error: " + extract_name(path_) + " ends inside its header (card " +
                              std::to_string(i) + ")");
        if (!append_card(cards, line))
            throw MyException("MGD77 Header Error: card " + std::to_string(i) + " of " + extract_name(path_) +
                              " is longer than 80 characters");
    }
    return cards;
}

Reader::TopHeader Reader::take_top_header(std::string& cards)
{
    cards.clear();
    const std::string& first = first_line();
    if (!is_header_card(first)) return TopHeader::None;
    // A first line of 81 characters or more cannot be a card, so the header is taken to be in
    // lines of 120; `cards` then stays empty.
    if (first.size() > static_cast<std::size_t>(mgd77CardWidth)) {
        skip_lines(16);  // 24 cards of 80 characters in 120-character lines
        headerLines_ = 16;
        return TopHeader::Lines120;
    }
    cards = take_cards();
    headerLines_ = mgd77CardCount;
    return TopHeader::Cards;
}

void Reader::skip_lines(int n)
{
    std::string line;
    for (int i = 0; i < n && lines_.next_raw(line); ++i) {}
}

}  // namespace marvik::mgd77
