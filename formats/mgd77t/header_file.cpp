#include "formats/mgd77t/header_file.h"

#include "foundation/strings.h"
#include "foundation/textio.h"

namespace marvik {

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

}  // namespace marvik
