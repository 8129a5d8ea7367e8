/*
 * Loads a survey header file into memory and indexes its lines by survey id, so that lookups need
 * no second reading. open() fills lines_ and first_ together, and line_of() answers from them
 * until the next open(). The other functions keep no state: some turn typed texts into the form a
 * header field takes or refuse them with MyException, the rest put the title line above finished
 * lines and write the file.
 */
#include "formats/mgd77t/header_file.h"

#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

namespace marvik {

bool recognise_header_file(std::string_view path, TdataPlatType& platform)
{
    if (path.size() <= 5) return false;  // an extension alone names no file
    const bool marine = ends_with_text(path, ".h77t");
    if (!marine && !ends_with_text(path, ".h88t")) return false;
    platform = marine ? dptMARINE : dptAIRBORNE;
    return true;
}

bool HeaderFile::open(const std::string& path)
{
    lines_.clear();
    first_.clear();
    readFailed_ = false;
    LineReader in;
    if (!in.open(path)) return false;
    std::string line;
    while (in.next(line)) {
        // lines_.size() is the index this line is about to get, so the entry must be made before
        // the push_back. try_emplace keeps the first line of a repeated id. Title lines are stored
        // but not indexed, which keeps the indices in step.
        if (!is_title_line(line)) first_.try_emplace(upper_ascii(get_nth_tab_field(line, 1, true)), lines_.size());
        lines_.push_back(line);
    }
    // next() returns false both at the end and on a read error. What was read so far is dropped,
    // or a survey further down would look unlisted.
    if (in.failed()) {
        readFailed_ = true;
        lines_.clear();
        first_.clear();
        return false;
    }
    return true;
}

const std::string* HeaderFile::line_of(const std::string& id) const
{
    const auto at = first_.find(upper_ascii(id));
    // The pointer leads into lines_ and is good only until the next open() or the end of this
    // object.
    return at == first_.end() ? nullptr : &lines_[at->second];
}

std::string header_file_text(TdataPlatType platform, const std::vector<std::string>& lines)
{
    const std::string title = platform == dptAIRBORNE ? h88t_title_line() : h77t_title_line();
    return title + CRLF + join_crlf(lines);
}

bool write_header_file(const std::string& path, TdataPlatType platform, const std::vector<std::string>& lines,
                       std::string& why)
{
    return write_file_replacing(path, header_file_text(platform, lines), &why);
}

// ---------------------------------------------------------- field texts

std::string h77t_date_field(const std::string& date) { return date == "99999999" ? std::string() : date; }

std::string h77t_params_field(const std::string& typed)
{
    if (typed == "     ") return {};
    std::string out = typed;
    // "1 3 5" becomes "10305".
    replace_char(out, ' ', '0');
    return out;
}

std::string h77t_bound_field(const std::string& typed, bool latitude)
{
    if (typed.empty()) return {};
    double d = 0;
    if (!parse_double(typed, d)) throw MyException("'" + typed + "' is not a valid floating point value");
    // The widths hold "-90.00" and "-180.00"; 12.504 is written as "12.5".
    return tidy_number_str(format_fixed(d, latitude ? 6 : 7, 2), true, true);
}

std::string h77t_code_field(const std::string& typed) { return typed.size() == 1 ? "0" + typed : typed; }

std::string h77t_count_field(const std::string& typed)
{
    if (typed.empty()) return {};
    std::int32_t n = 0;
    if (!parse_int(typed, n)) throw MyException("'" + typed + "' is not a valid integer value");
    return std::to_string(n);
}

std::string h77t_ten_degree_ids_field(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

std::string h77t_add_doc_field(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "|" : "") + lines[i];
    return out;
}

std::string h88t_params_field(std::string typed)
{
    // After this the loop below can index all ten columns.
    typed.resize(10, ' ');
    if (typed.find_first_not_of(' ') == std::string::npos) throw MyException("STOP! Empty PARAMS_CO field!");
    static const char codes[] = "TRXYZDHIEO";
    // Each letter has its own column: "T X" passes, but "TX" is refused because the second column
    // takes only R or a blank.
    for (std::size_t i = 0; i < 10; ++i)
        if (typed[i] != ' ' && typed[i] != codes[i]) throw MyException("STOP! Errors PARAMS_CO field characters!");
    return typed;
}

void check_h88t_date_creat(const std::string& created)
{
    std::string d = created;
    for (char& c : d)
        if (c == ' ') c = '0';
    std::int32_t y = 0, m = 0, day = 0;
    // The length test must come first, as substr would throw on a shorter text. "2019 5 7" is read
    // as 20190507 and passes; a blank month reads as 00 and fails.
    const bool ok = d.size() == 8 && parse_int(d.substr(0, 4), y) && parse_int(d.substr(4, 2), m) &&
                    parse_int(d.substr(6, 2), day) && y >= 1800 && y <= current_year() && m >= 1 && m <= 12 &&
                    day >= 1 && day <= 31;
    if (!ok) throw MyException("Bad DATE_CREAT, muat be YYYYMMDD");
}

std::string h88t_add_doc_field(const std::vector<std::string>& lines)
{
    std::string doc;
    for (const std::string& line : lines) doc += trim(line) + " ";
    return trim(doc);
}

}  // namespace marvik
