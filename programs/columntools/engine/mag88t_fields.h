// The record engine of the MAG88T column converter: one run's questions,
// logs, ids and dates around the decoding of each input line
// (formats/layout/mag88t_input.h). Records without a date column are dated from
// the pm- header, the start date asked for, and the midnight roll-over.
#pragma once

#include "formats/layout/mag88t_input.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "programs/columntools/engine/record_engine.h"

#include <span>
#include <string>

namespace marvik::columntools {

// The record engine of one run of the MAG88T converter (see RecordEngine).
class Mag88tRecordEngine final : public RecordEngine {
public:
    Mag88tRecordEngine(const ConverterLayout& layout, RunIds& ids, RunHooks& hooks, bool debugMode);

    void start_file(const std::string& path, const std::string& headerLine) override;
    std::string line_id_from_file_name(const std::string& path) const override;
    bool needs_start_date() const override;
    void ask_start_date(const std::string& path) override;
    void use_start_date(const std::string& yyyymmdd) override;
    std::string prepare_line(const std::string& line) const override;
    bool convert(std::span<const std::string> fields, long lineNumber, std::string& outLine) override;
    std::string current_field_label() const override { return fieldLabel_; }

    // Converts one line's fields into `rec` (cleared first); false when the
    // record is to be skipped. For tests; convert() writes the line.
    bool convert_record(std::span<const std::string> fields, long lineNumber, Tm88tRay& rec);

    // The date state, for tests.
    const std::string& date_text() const { return file_.dateText; }
    bool no_date() const { return noDate_; }

private:
    struct FileState {
        FileSource source = FileSource::None;
        // The date of records without a date column, and the time of the
        // record before, for the midnight roll-over.
        int year = -1, jday = -1;
        std::string dateText;
        double prevT = -1.0;
        int dataRecords = 0;
    };
    bool ok_to_go_on(MsgKind kind, const std::string& text);
    // Logs and asks what decoding a field gave to tell.
    void tell(const Mag88tFieldResult& r);
    void header_date(const std::string& baseName, const std::string& headerLine);
    void roll_date(Tm88tRay& rec);
    void debug_lines(const Tm88tRay& rec);

    const ConverterLayout& layout_;
    RunIds& ids_;
    RunHooks& hooks_;
    bool debugMode_;
    bool layoutHasDate_ = false;
    bool noDate_ = false;  // for the rest of the run once set
    FileState file_;
    Mag88tInputState input_;
    std::string fieldLabel_;
};

}  // namespace marvik::columntools
