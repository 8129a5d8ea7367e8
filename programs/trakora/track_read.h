// Reading an MGD77T or MAG88T file wholly into the trackline plotter's
// record arrays: the primary file with its parameter flags, value extremes,
// identifier lists and padded bounds, or the reference file drawn beneath it.
// Widget-free: failures go through the prompt service (beep and error box)
// and, for the primary file, into the open change log.
#pragma once

#include "foundation/records.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/textio.h"
#include "programs/trakora/trakora_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::trakora {

// The data lines of a trackline file in order: a first line without a TAB
// refuses the file, title lines and a header (its title line and record, as
// GMT writes it) at the top are passed over, and lines holding nothing but
// blanks are no records (the reader and the save agree on this, so line k is
// record k in both).
class DataLines {
public:
    // Opens the file; raises MyException when it cannot be opened or its
    // first line is not tab-separated (`label` names the data in the message).
    void open(const std::string& path, const std::string& label);
    // The next data line; false at the end.
    bool next(std::string& line);
    bool had_title() const { return title_; }
    // The header's title line and record when the file begins with them.
    const std::vector<std::string>& header() const { return header_; }
    void close() { reader_.close(); }

private:
    LineReader reader_;
    std::string path_;
    std::string pending_;
    bool havePending_ = false;
    bool title_ = false;
    std::vector<std::string> header_;
    DataLineKinds kinds_;
    bool seenRecord_ = false;
};

// The value slot of the reader's extremes for a parameter code; -1 for none.
int value_slot(TdataType code);

// Reads `state.primaryFileName` in `state.primaryFormat`; true on success.
bool read_primary_data(TrakoraState& state);
// Reads `state.referenceFileName` in `state.referenceFormat`; true on success.
bool read_reference_data(TrakoraState& state);

// Pads a freshly grown data extent into the first map view: a point or a
// line becomes a box, a very flat or very tall box is widened, and 5 % of
// the larger span is added round it.
void pad_data_limits(Tlimits& box);

}  // namespace marvik::trakora
