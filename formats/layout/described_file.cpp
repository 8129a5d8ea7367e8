/*
 * Finds the data lines of a described file and cuts them into fields. DescribedLines passes over
 * header and comment lines, and split_fields cuts by column ranges or delimiter. A layout must be
 * settled before split_fields uses it, as the ranges are worked out there.
 */
#include "formats/layout/described_file.h"

#include "foundation/records.h"
#include "foundation/strings.h"

namespace marvik::layout {

void DescribedLayout::settle()
{
    noValue = no_value_rule(options.noValue);
    ranges.clear();
    if (fixed()) ranges = column_ranges(options);
}

bool is_comment(std::string_view line, const LayoutOptions& options)
{
    const std::string& c = options.commentChar;
    // Just the first character of the setting counts; an empty setting means no comments.
    return !c.empty() && !line.empty() && line[0] == c[0];
}

std::string first_data_line(const std::string& path, const LayoutOptions& options)
{
    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file " + path);
    std::string line;
    for (int i = 0; i < options.skipLines; ++i)
        if (!in.next(line)) return {};
    while (in.next(line))
        if (!is_comment(line, options)) return line;
    return {};
}

Delimiter file_delimiter(const std::string& path, const LayoutOptions& options, Delimiter fallback)
{
    const std::string line = first_data_line(path, options);
    // Without a tab, comma or blank there is nothing to sniff, so the caller's fallback stands.
    return line.find_first_of("\t, ") != std::string::npos ? sniff_delimiter(line) : fallback;
}

void split_fields(const std::string& line, const DescribedLayout& layout, std::vector<std::string>& fields)
{
    fields.resize(layout.field_count());
    if (layout.fixed()) {
        split_fixed(line, layout.ranges, fields);
        return;
    }
    split_at(line, layout.delimiter, fields);
    // trim builds a new string, so it runs just for fields with a blank or control character at
    // either end.
    for (std::string& f : fields)
        if (!f.empty() && (static_cast<unsigned char>(f.front()) <= 32 || static_cast<unsigned char>(f.back()) <= 32))
            f = trim(f);
}

DescribedLines::DescribedLines(LineReader& in, const LayoutOptions& options) : in_(&in), options_(&options)
{
    std::string line;
    for (int i = 0; i < options.skipLines && in.next(line); ++i) {}
}

bool DescribedLines::next(std::string& line)
{
    while (in_->next(line)) {
        // Comment lines may stand anywhere; an empty line holds no record.
        if (is_comment(line, *options_) || blanks_.pass_over(line)) continue;
        // Counted before before_record, which may refuse the line, so the record number names the
        // refused one.
        ++records_;
        blanks_.before_record();
        return true;
    }
    return false;
}

}  // namespace marvik::layout
