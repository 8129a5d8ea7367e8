/*
 * Recognises data files by extension, judges single lines as records, and streams a file's records
 * through Reader. Reader::open consumes any header and title line at the top and holds back a
 * first data line it had to read to find out. Reader::next hands out that held line before reading
 * on, collects the lines it passes over, and notes where the TABs stand so that a later split need
 * not search for them again.
 */
#include "formats/mgd77t/m77t_file.h"

#include "formats/common/record_stream.h"
#include "foundation/strings.h"
#include "formats/mgd77t/m77t_values.h"

#include <cerrno>
#include <cstring>

namespace marvik::mgd77t {

bool recognise(std::string_view path, Form& form)
{
    // Without this check a shorter path would make size() - 5 wrap around and substr throw. When
    // the result is false, form keeps its old value.
    if (path.size() < 5) return false;
    const std::string ext = lower_ascii(std::string(path.substr(path.size() - 5)));
    if (ext == ".m77t") form = Form::Mgd77t;
    else if (ext == ".m88t")
        form = Form::Mag88t;
    else
        return false;
    return true;
}

std::string_view extra_fields(std::string_view line, int columns)
{
    // Past the TAB that closes the last column; every data line passes
    // here, so it is one plain pass that allocates nothing.
    const char* p = line.data();
    const char* const end = p + line.size();
    int tabs = 0;
    for (; p != end; ++p)
        if (*p == '\t' && ++tabs == columns) break;
    // The loop stops on the closing TAB, or at the end when the line holds fewer than `columns`
    // TABs. With columns 2, "a", "b" and "c" joined by TABs give "c".
    if (p == end) return {};
    const std::string_view rest(p + 1, static_cast<std::size_t>(end - p - 1));
    return formats::is_blank(rest) ? std::string_view() : rest;
}

std::string first_line_refusal(std::string_view line, Form form)
{
    if (is_title_line(line)) return {};
    const std::string why = record_refusal(line, form);
    if (why.empty()) return {};
    const std::string none = std::string("no title line or ") + (form == Form::Mgd77t ? "MGD77T" : "MAG88T") +
                             " record at its start";
    // The reason is added only for a line with a TAB; without one it would just say again that
    // there are no fields.
    return line.find('\t') == std::string_view::npos ? none : none + " (" + why + ")";
}

std::string record_refusal(std::string_view line, Form form)
{
    if (line.find('\t') == std::string_view::npos) return "no TAB-separated fields";
    const int columns = column_count(form);
    std::array<std::string, mgd77tColumnCount> fields;
    // The array has room for the wider format; the span narrows it to the columns of this one.
    const std::span<std::string> f(fields.data(), static_cast<std::size_t>(columns));
    split_tab_line(std::string(line), f, FieldText::Trimmed);
    const bool marine = form == Form::Mgd77t;
    if (f[0].empty()) return "no survey id";
    try {
        std::int32_t lat = 0, lon = 0;
        // Positions are compared in millionths of a degree, so 90000000 is 90 degrees. Longitudes
        // may run to 360 either way, which admits both the -180..180 and the 0..360 convention. A
        // false from micro_degrees counts as out of range, an exception as no position at all.
        if (!micro_degrees(f[marine ? int(m77tLAT) : int(m88tLAT)], lat) ||
            !micro_degrees(f[marine ? int(m77tLON) : int(m88tLON)], lon) || lat < -90000000 || lat > 90000000 ||
            lon < -360000000 || lon > 360000000)
            return "a position out of range";
    } catch (const std::exception&) {
        return "no LAT and LON";
    }
    return {};
}

std::string with_text_beyond(std::string rebuilt, std::string_view original, int columns)
{
    const std::string_view beyond = extra_fields(original, columns);
    if (beyond.empty()) return rebuilt;
    // A rebuilt line may end before its last column. Padding it first makes the TAB added next the
    // one extra_fields counts up to, so the text is found again when the line is read back.
    std::string out = pad_record_line(rebuilt, columns);
    out += '\t';
    out += beyond;
    return out;
}

bool Reader::open(const std::string& path, Form form, Titles titles)
{
    // Everything is reset before the file is opened, so a Reader can be used for one file after
    // another and a failed open leaves nothing of the previous file behind.
    close();
    path_ = path;
    form_ = form;
    titles_ = titles;
    kinds_ = DataLineKinds{};
    header_.clear();
    headerEnds_.clear();
    titleLine_.clear();
    titleEnd_ = lineEnd_ = pendingEnd_ = LineEnd::None;
    passed_.clear();
    havePending_ = tabFirst_ = emptyFile_ = title_ = headerTitle_ = seenRecord_ = false;
    blanks_.reset();
    record_ = 0;
    lineNo_ = 0;
    tabCount_ = 0;
    beyond_ = false;
    linesBeyond_ = 0;
    if (!lines_.open(path)) return false;
    std::string first;
    if (!next_line(first)) {
        emptyFile_ = true;
        return true;
    }
    tabFirst_ = first.find('\t') != std::string::npos;
    // Keeps one line read ahead, with its line end. Nothing more is read until next() takes it, so
    // lines_.line_number() is still that line's number then.
    auto hold = [&](std::string& line) {
        pending_ = std::move(line);
        pendingEnd_ = lines_.line_end();
        havePending_ = true;
    };
    // Tested before is_title_line, which accepts a header's title line too and would take it for
    // the data's own.
    if (is_header_title_line(first)) {
        // A header at the top, as GMT writes it: its title line and record.
        header_.push_back(first);
        headerEnds_.push_back(lines_.line_end());
        if (next_line(first)) {
            header_.push_back(first);
            headerEnds_.push_back(lines_.line_end());
        }
        title_ = true;
        // The data's title line, when one follows; any other line is the
        // first data line.
        if (next_line(first)) {
            if (is_title_line(first) && !is_header_title_line(first)) {
                headerTitle_ = true;
                titleLine_ = std::move(first);
                titleEnd_ = lines_.line_end();
            } else {
                hold(first);
            }
        }
    } else if (is_title_line(first)) {
        title_ = true;
        titleLine_ = std::move(first);
        titleEnd_ = lines_.line_end();
    } else {
        hold(first);
    }
    return true;
}

bool Reader::next_line(std::string& line)
{
    if (lines_.next(line)) return true;
    // A false from lines_.next() means either the end of the file or a failure; only the failure
    // is raised, as EIO when errno holds no reason.
    if (lines_.failed()) throw MyException("Read error in " + path_ + ": " + std::strerror(errno ? errno : EIO));
    return false;
}

bool Reader::next()
{
    passed_.clear();
    for (;;) {
        if (havePending_) {
            havePending_ = false;
            line_.swap(pending_);
            lineEnd_ = pendingEnd_;
        } else if (!next_line(line_)) {
            return false;
        } else {
            lineEnd_ = lines_.line_end();
        }
        auto pass = [&] {
            passed_.push_back(PassedLine{line_, lineEnd_});
            return true;
        };
        if (blanks_.pass_over(line_) && pass()) continue;
        // pass() is always true, so a line that meets the condition is stored and skipped in one
        // step. With Titles::AtTop the test ends at the first record, and a later title line is
        // handed out as a record.
        if ((!seenRecord_ || titles_ == Titles::Anywhere) && kinds_.no_record(line_) && pass()) continue;
        seenRecord_ = true;
        // The number moves on before blanks_.before_record(), so that an exception raised there
        // finds record_number() already at the refused record.
        ++record_;
        lineNo_ = lines_.line_number();
        blanks_.before_record();
        // One pass finds the TABs of the columns, for the split, and judges
        // the text after the last one, as extra_fields does.
        const std::size_t columns = static_cast<std::size_t>(column_count(form_));
        const char* const data = line_.data();
        const std::size_t n = line_.size();
        std::size_t count = 0, i = 0;
        for (; i < n; ++i)
            if (data[i] == '\t') {
                // The break below keeps count within the format's columns, and so within tabs_.
                // The positions belong to line_ as it stands and hold until the next call.
                tabs_[count++] = static_cast<std::uint32_t>(i);
                if (count == columns) break;
            }
        tabCount_ = count;
        beyond_ = i < n && !formats::is_blank(std::string_view(data + i + 1, n - i - 1));
        if (beyond_) ++linesBeyond_;
        return true;
    }
}

}  // namespace marvik::mgd77t
