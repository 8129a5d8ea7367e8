// Decoding the records of a track data file (MGD77, MGD77T, MAG88T, and
// files of a user-described layout) one at a time, streamed through a fixed
// block, into what the checks and the plot take of a record.
// The opening read with its quality control and every redraw go through this
// one decoder, so a record means the same thing to the checks, the map and
// the edit log. HYD93 and XYZ files are read through their codecs'
// streams (formats/hyd93, formats/xyz) by both.
#pragma once

#include "formats/mgd77t/m77t_file.h"
#include "foundation/records.h"
#include "foundation/textio.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/layout/described_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::bathyra {

// One decoded record with what the checks and the plot need of it.
struct DecodedRecord {
    std::int32_t numread = 0;
    std::int32_t lat = 0, lon = 0;
    std::int32_t value = 0;
    std::int32_t type_ccode = 711;
    // Whether the file holds the plotted value: `value` alone cannot say,
    // a real value may be the number that marks none.
    bool hasValue = true;
    std::int32_t qualCode = 0;  // MGD77T / MAG88T quality code of the plotted parameter (9 when empty)
    std::string survid;
    // Identifier parameters: the record's texts (line and point ids only
    // for line ids; DecodeSetup::identTexts says whether they are made).
    std::string lineid, pointid, date, time;
    // MGD77-family values for the checks (absent = no value in the file).
    std::optional<std::int32_t> ttimeDepthM, corrDepthM, mag1, mag2, grav;
    // Speed-check inputs.
    std::string zoneText;
    std::int32_t year = 9999, month = 99, day = 99;
    bool timePresent = false;
    std::int32_t hour = 0, minute = 0;
    float seconds = 0.0f;
    bool dateTimeMalformed = false;  // a date or time text that is no number
    char navQual = '9';

    // Back to a fresh record, keeping the texts' storage for the next one.
    void reset();
};

struct DecodeSetup {
    TdataFormat format = dfNONE;
    std::string path;
    TdataType dataType = dtNONE;
    std::int32_t valueScale = 100;
    std::int32_t noValue = -999999;
    // MGD77T / MAG88T: 1-based column of the plotted parameter's quality code; 0 none.
    int qualCodeColumn = 0;
    // Files of a described layout: the layout (not owned).
    const layout::LayoutOptions* layout = nullptr;
    // Identifier parameters: each record's texts (line and point id, date
    // and time) are made for what shows or logs them; without them only
    // the identifier plotted is taken.
    bool identTexts = true;
};

// True for the formats the decoder reads.
bool decodable_format(TdataFormat f);

class RecordDecoder {
public:
    static constexpr int blockRecords = 5000;

    // Opens the file; raises MyException when it cannot be opened or the
    // format is not one the decoder reads.
    explicit RecordDecoder(DecodeSetup setup);
    ~RecordDecoder();
    RecordDecoder(const RecordDecoder&) = delete;
    RecordDecoder& operator=(const RecordDecoder&) = delete;

    // The next record (reset first); false at the end of the file. Raises
    // MyException for a damaged record, naming the reason.
    bool next(DecodedRecord& f);
    void close();

    // Records decoded so far, the failing one included.
    std::int32_t record_number() const
    {
        if (mgdFile_.is_open()) return std::max(recordNo_, mgdFile_.record_number());
        return recordNo_;
    }
    // How far through the file, 0..1.
    double fraction() const;
    // An MGD77 file whose first record is of the old layout.
    bool mgd77_old_format() const { return oldFormat_; }

private:
    // Whether a record's identifier texts are made: always for line ids,
    // the line id being the identifier plotted; for survey ids (their date
    // and time, which is all they show) when asked.
    bool ident_texts() const
    {
        return setup_.dataType == dtLINEID_PTID || (setup_.dataType == dtSURVID && setup_.identTexts);
    }
    bool next_m77t(DecodedRecord& f);
    bool next_mgd77(DecodedRecord& f);
    void decode_mgd77_line(const std::string& line, DecodedRecord& f);
    void decode_m77t(DecodedRecord& f, bool wrapLon);
    void decode_m88t(DecodedRecord& f);
    void decode_layout_line(const std::string& line, DecodedRecord& f);
    void prepare_layout();

    DecodeSetup setup_;
    LineReader lines_;
    std::string line_;
    Tm77tRay m77_;  // a described layout's fields, as MGD77T columns
    // The current line's columns, views of the line or of m77_.
    std::array<std::string_view, mgd77tColumnCount> m77v_;
    std::array<std::string_view, mag88tColumnCount> m88v_;
    std::vector<std::string> layoutFields_;
    layout::DescribedLayout layout_;
    std::optional<layout::DescribedLines> layoutLines_;
    std::string layoutName_;
    mgd77::Reader mgdFile_;
    mgd77::Values mgdValues_;
    bool firstLineChecked_ = false;
    mgd77t::Reader m77t_;
    bool oldFormat_ = false;
    std::int32_t recordNo_ = 0;
};

// The identification texts of a track record: line id, point id, date and
// time joined by "|" for line and point ids, else date and time joined by " | ".
std::string record_texts(const DecodedRecord& f, TdataType dataType);
void record_texts(const DecodedRecord& f, TdataType dataType, std::string& out);  // in place
// The parts of an identification text as record_texts joins them, or as the
// user types them in the record editor: split at each "|" and trimmed, so
// line id, point id, date and time (and MAG88T's altitude) in that order;
// one part for a text without a bar.
std::vector<std::string> ident_parts(const std::string& text);

}  // namespace marvik::bathyra
