// The survey headers that travel with MGD77 and MGD77T data: where the
// headers of a batch come from (a .h77 file, cards at the start of the data
// file, or a .h77t file), reading them, and the header file written beside
// the output.
#pragma once

#include "foundation/records.h"
#include "foundation/temp_output.h"
#include "programs/convira/engine/convira_state.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace marvik::convira {

class InputFile;

// MGD77 input: cards at the start of the data file (column 1 "1" or "4"),
// else <input>.h77 beside it, else a header file the user locates (Cancel:
// no headers). A header file shorter than one header gives no headers.
// `addLine` takes notes for the run's message list.
void settle_mgd77_header_source(HeaderSource& h, InputFile& in, const std::string& inputPath,
                                const std::string& inFormatName,
                                const std::function<void(const std::string&)>& addLine);
// MGD77T input: <input>.h77t beside it, else the header at the top of the
// data file (`attached`: the file begins with one, as GMT writes it), else
// one the user locates whose name matches the data file's (Cancel: no
// headers).
void settle_m77t_header_source(HeaderSource& h, const std::string& inputPath, const std::string& inFormatName,
                               bool attached);
// Point input to shapefiles: a <input>.h77t beside the input, one per file,
// else (MGD77T input) the header at the top of each data file.
void settle_h77t_beside(HeaderSource& h, const std::string& inputPath, bool attached);

// Every MGD77 file of a batch: a header at its top is passed over, so its
// records are read whatever the output; where the batch's headers are
// attached, 80-character cards are returned (1968 characters). In such a
// batch a file that does not begin as the first one is refused, since
// passing over its first lines would lose records.
std::string take_attached_header(const HeaderSource& h, InputFile& in, const std::string& inputPath);

// A .h77 file held whole: each survey's 24 cards, in file order.
class H77File {
public:
    // False with the reason when the file cannot be read.
    bool open(const std::string& path, std::string& why);
    void close() { headers_.clear(), path_.clear(); }
    bool is_open() const { return !path_.empty(); }
    bool empty() const { return headers_.empty(); }
    // The first header whose card 1 columns 2-9 (trimmed) are `id`, ignoring
    // case; null when none.
    const std::string* find(const std::string& id) const;

private:
    std::string path_;
    std::vector<std::string> headers_;
};

// The .h77 or .h77t file written beside the data output. Each survey's
// header is written once, however often its id comes back.
class HeaderOutput {
public:
    void open(const std::string& path, bool m77t);
    bool is_open() const { return open_; }
    const std::string& path() const { return out_.final_path(); }
    bool written(const std::string& id) const;
    void write_cards(const std::string& id, const std::string& cards);
    void write_fields(const std::string& id, const Th77tRay& fields);
    // Ends this output and hands its file over, to be committed with the
    // data file (commit_files); null when none is open.
    TempOutput* hand_over();
    void discard();

private:
    TempOutput out_;
    bool open_ = false;
    std::set<std::string> ids_;
};

}  // namespace marvik::convira
