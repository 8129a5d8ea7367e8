// The conversion engine: the batch loop over the chosen input files and the
// conversion of one file, with its header source, its data output, the
// header file or metadata table that goes with it, and the run's messages.
// Widget-free: questions go through the prompt service, the choice of
// metadata fields and the message list through EngineUi.
//
// Outputs are written completely before they take their names. A file whose
// conversion fails leaves nothing new behind (what stood under its names
// stays); files finished earlier in the batch stay.
#pragma once

#include "foundation/progress.h"
#include "programs/convira/engine/conv_headers.h"
#include "programs/convira/engine/conv_input.h"
#include "programs/convira/engine/conv_output.h"
#include "programs/convira/engine/conv_shape.h"
#include "programs/convira/engine/convira_state.h"

#include <memory>
#include <string>
#include <vector>

namespace marvik::convira {

// What the engine needs of the window around it.
class EngineUi {
public:
    virtual ~EngineUi() = default;
    // One line at the end of the run's message list.
    virtual void add_line(const std::string& line) = 0;
    // The metadata fields of a shapefile batch: the chosen header keys and
    // their 0-based positions among the 58 header fields; false on Cancel.
    virtual bool choose_meta_fields(std::vector<std::string>& keys, std::vector<int>& indexes) = 0;
    // Progress of the file being converted; false from step() cancels the run.
    virtual Progress& progress() = 0;
    // The busy cursor while a file's records are converted.
    virtual void busy(bool on) { (void)on; }
    // The batch's work is over (done, failed or cancelled): the progress
    // goes before the run's last word is shown.
    virtual void work_ended() {}
};

class Converter {
public:
    Converter(ConvSettings& settings, EngineUi& ui) : s_(settings), ui_(ui) {}

    // Converts every file of inFiles into outFiles; true when all were
    // handled. Failures are listed and shown ("Stop Reformat: ...") and give
    // false; JobCancelled passes through.
    bool reformat_folder(const std::string& inFolder, const std::string& outFolder);
    // One input file; false when its header output had to be given up.
    // Errors raise MyException.
    bool reformat_one_file(const std::string& inPath, const std::string& outPath, int index);

    const HeaderSource& header() const { return header_; }
    int xyz_delimiter() const { return xyzDelimiter_; }
    // Records of the last file: read, written, and left out for want of a value.
    std::int32_t records_read() const { return recordsRead_; }
    std::int32_t records_written() const { return recordsWritten_; }
    std::int32_t records_skipped() const { return recordsSkipped_; }
    // MGD77T input: the lines of the last file with text beyond their last
    // field.
    std::int64_t lines_beyond_last_field() const { return linesBeyond_; }
    const std::string& meta_dbf_path() const { return metaDbfPath_; }
    std::int32_t meta_record_count() const { return meta_.rows(); }

private:
    bool shapefile_output() const { return s_.outFormat == dfSHPT_POINT || s_.outFormat == dfSHPT_POINTZ; }
    void open_output(const std::string& inPath, const std::string& outPath);
    void choose_metadata(const std::string& outPath);
    void convert_records(InputFile& input, const std::string& inPath, const std::string& outPath);
    bool header_output(const std::string& inPath, const std::string& outPath);
    bool mgd77_headers(const std::string& inPath);
    bool m77t_headers(const std::string& inPath);
    void header_fields(const std::string& id, const Th77tRay& fields);
    void commit_outputs();
    void discard_outputs();
    void end_batch(bool ok);

    ConvSettings& s_;
    EngineUi& ui_;
    HeaderSource header_;
    int xyzDelimiter_ = xdNone;
    OutputFile data_;
    ShapeOutput shape_;
    HeaderOutput headerOut_;
    MetaTable meta_;
    H77File h77_;
    std::string attachedHeader_;
    std::string attachedH77t_;  // the header record at the top of the MGD77T file being read
    std::vector<std::string> surveyIds_;
    std::vector<std::string> metaKeys_;
    std::vector<int> metaIndexes_;
    std::string metaDbfPath_;
    std::int32_t recordsRead_ = 0, recordsWritten_ = 0, recordsSkipped_ = 0;
    std::int32_t nanValues_ = 0;  // XYZ values written NaN
    std::int64_t linesBeyond_ = 0;
};

}  // namespace marvik::convira
