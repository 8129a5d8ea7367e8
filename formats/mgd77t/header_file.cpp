#include "formats/mgd77t/header_file.h"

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
        if (!is_title_line(line)) first_.try_emplace(upper_ascii(get_nth_tab_field(line, 1, true)), lines_.size());
        lines_.push_back(line);
    }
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
    return at == first_.end() ? nullptr : &lines_[at->second];
}

bool write_header_file(const std::string& path, TdataPlatType platform, const std::vector<std::string>& lines,
                       std::string& why)
{
    const std::string title = platform == dptAIRBORNE ? h88t_title_line() : h77t_title_line();
    return write_file_replacing(path, title + CRLF + join_crlf(lines), &why);
}

}  // namespace marvik
