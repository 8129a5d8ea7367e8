// The record engine of the MGD77T column converter: each line goes through
// the suite's described-layout parser (the 44 MGD77T field kinds); records of
// a layout without a date column are dated from a start date the user gives
// for each file, one day further at each midnight.
#pragma once

#include "foundation/records.h"
#include "programs/columntools/engine/record_engine.h"

namespace marvik::columntools {

class Mgd77tRecordEngine final : public RecordEngine {
public:
    Mgd77tRecordEngine(const ConverterLayout& layout, RunIds& ids, RunHooks& hooks);

    void start_file(const std::string& path, const std::string& headerLine) override;
    std::string line_id_from_file_name(const std::string& path) const override;
    bool needs_start_date() const override { return !layout_.hasDateField; }
    void ask_start_date(const std::string& path) override;
    void use_start_date(const std::string& yyyymmdd) override;
    std::string prepare_line(const std::string& line) const override { return line; }
    bool convert(std::span<const std::string> fields, long lineNumber, std::string& outLine) override;
    std::string current_field_label() const override { return {}; }

    // Converts one line's fields into `rec`; for tests.
    void convert_record(std::span<const std::string> fields, Tm77tRay& rec);

private:
    const ConverterLayout& layout_;
    RunIds& ids_;
    RunHooks& hooks_;
    int date_ = -1;  // YYYYMMDD of records without a date column; -1 none given
    double prevT_ = -1.0;
};

// Whether a start date answer is a real day between 1800 and today.
bool start_date_in_range(int yyyymmdd);

}  // namespace marvik::columntools
