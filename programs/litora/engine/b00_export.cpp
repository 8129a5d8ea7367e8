// Export from the suite's .b00 coastline files. The point codes are the pen
// codes: a code of 0 starts a segment, other codes continue it and, being
// multiples of the divisors whose resolution they belong to, travel into
// VCT00 files unchanged.
#include "programs/litora/engine/save_coast.h"

#include "formats/coast/b00.h"
#include "foundation/prompts.h"

#include <filesystem>

namespace marvik::litora {

namespace {

// Pens of the previous point: held back (a code-0 point inside the view, the
// possible start of a segment), outside and not written, and outside but
// written as the end of a drawn part.
constexpr int penHeld = 0;
constexpr int penOutside = -1;
constexpr int penDrawnOut = -penAllResolutions;

class B00Exporter : public B00Visitor {
public:
    B00Exporter(const Tlimits& view, CoastTextWriter& writer, const std::string& outpath, TdataFormat format,
                std::int32_t interpdist, Progress* progress, std::uint64_t records)
        : view_(view), writer_(writer), outpath_(outpath), format_(format), interp_(interpdist), progress_(progress),
          records_(records)
    {}

    std::string stage = " Open input coast file";

    void step(Step s) override
    {
        switch (s) {
        case Step::open: stage = " Open input coast file"; break;
        case Step::directory:
            if (!writer_.is_open()) {
                // The input opened; now the output.
                stage = " Open output coast file";
                writer_.open(outpath_);
            }
            stage = " Read input coast file header";
            break;
        case Step::block: stage = " Read input coast file block"; break;
        }
    }

    void begin_segment() override
    {
        // A segment never continues the one before it, even in a file whose
        // segment does not begin with a code-0 point.
        havePrev_ = false;
        prevPen_ = penOutside;
    }

    void point(const B00Point& p) override
    {
        // The points read, of all the file holds: a cancel stops the walk.
        if (++seen_ % 4096 == 0) step_or_cancel(progress_, part_of(seen_, records_));
        stage = " Write output coast file recs";
        int pen = p.code;
        const bool outside = p.lat > view_.top || p.lat < view_.bottom || p.lon < view_.left || p.lon > view_.right;
        if (outside) {
            if (p.code == 0 || prevPen_ < 0) {
                pen = penOutside;
            } else {
                // The drawn part runs to the first point outside. A held
                // segment start goes first, so that this edge never joins
                // whatever was written last.
                if (prevPen_ == penHeld) start_at_prev();
                pen = penDrawnOut;
                write(p, penAllResolutions, interp_);
            }
        } else if (p.code != 0) {
            if (prevPen_ == penHeld || prevPen_ == penOutside) start_at_prev();
            write(p, p.code, interp_);
        }
        prev_ = p;
        havePrev_ = true;
        prevPen_ = pen;
    }

private:
    void start_at_prev()
    {
        if (havePrev_) write(prev_, penStart, -1);
    }

    void write(const B00Point& p, int pen, std::int32_t interp)
    {
        // The first point of a segment starts it, whatever its code.
        if (!havePrev_) pen = penStart;
        writer_.write_coast_rec(format_, p.lat, p.lon, pen, prev_.lat, prev_.lon, interp, 0.0);
    }

    const Tlimits& view_;
    CoastTextWriter& writer_;
    const std::string& outpath_;
    TdataFormat format_;
    std::int32_t interp_;
    Progress* progress_;
    std::uint64_t records_, seen_ = 0;
    B00Point prev_;
    bool havePrev_ = false;
    int prevPen_ = penOutside;
};

}  // namespace

bool save_marvik_coast(const MapState& map, const CoastLayers& layers, CoastTextWriter& writer,
                       const std::string& outpathfile, TdataFormat outformat, SaveOutcome& outcome, Progress* progress)
{
    int divisor = layers.coastResolution;
    if (outformat == dfA00 && divisor != 1) {
        plain_box("VCT00 Format causes all resolutions (all points) to be output");
        divisor = 1;
    }
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(layers.coastFile, ec);
    B00Exporter exporter(map.mapLimits, writer, outpathfile, outformat, writer.export_state().exportInterpDist,
                         progress, ec ? 0 : bytes / b00RecordSize);
    try {
        visit_b00_file(layers.coastFile, divisor, map.mapLimits, exporter);
        exporter.stage = " Write output coast file recs";
        close_text_output(writer, outformat, outcome);
        if (progress) progress->step(1.0);
        return true;
    } catch (const std::exception& e) {
        report_text_export_failure(writer, exporter.stage, e);
        return false;
    }
}

}  // namespace marvik::litora
