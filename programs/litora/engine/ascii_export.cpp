// Export of an imported ASCII coastline. The walk is the map's own drawing
// of the file, so the export holds exactly the lines the map shows: each
// pen move starts a segment (pen code 0), each line continues it (pen 1).
#include "programs/litora/engine/save_coast.h"

#include "foundation/textio.h"
#include "mapwindow/core/coast/ascii_coast.h"

namespace marvik::litora {

namespace {

constexpr int penContinue = 1;

// Turns the drawing of a coastline into point records.
class PenRecordPainter : public CoastPainter {
public:
    PenRecordPainter(CoastTextWriter& writer, TdataFormat format, Progress* progress)
        : writer_(writer), format_(format), interp_(writer.export_state().exportInterpDist), progress_(progress)
    {}

    void set_pen(const CoastPen&) override {}
    void move_to(std::int32_t lat, std::int32_t lon) override
    {
        step();
        writer_.write_coast_rec(format_, lat, lon, penStart, lat, lon, -1, 0.0);
        lat_ = lat;
        lon_ = lon;
    }
    void line_to(std::int32_t lat, std::int32_t lon) override
    {
        step();
        writer_.write_coast_rec(format_, lat, lon, penContinue, lat_, lon_, interp_, 0.0);
        lat_ = lat;
        lon_ = lon;
    }
    void polyline(const std::vector<TlatlonPoint>& points) override
    {
        for (std::size_t i = 0; i < points.size(); ++i)
            i == 0 ? move_to(points[i].lat, points[i].lon) : line_to(points[i].lat, points[i].lon);
    }
    void hatch_polygon(const std::vector<TlatlonPoint>& points) override { polyline(points); }

private:
    // The drawing tells no position in the file: the bar stays until the
    // end, but a cancel stops the walk.
    void step()
    {
        if (++points_ % 4096 == 0) step_or_cancel(progress_, 0.0);
    }

    CoastTextWriter& writer_;
    TdataFormat format_;
    std::int32_t interp_;
    std::int32_t lat_ = 0, lon_ = 0;
    Progress* progress_;
    long points_ = 0;
};

}  // namespace

bool save_ascii_coast(const MapState& map, const CoastLayers& layers, CoastTextWriter& writer,
                      const std::string& outpathfile, TdataFormat outformat, SaveOutcome& outcome, Progress* progress)
{
    std::string stage = " Open input coast file";
    try {
        {
            LineReader probe;
            if (!probe.open(layers.coastFile)) throw MyException("Unable to open " + layers.coastFile);
        }
        stage = " Open output coast file";
        writer.open(outpathfile);
        PenRecordPainter painter(writer, outformat, progress);
        draw_ascii_coast(layers.coastFile, layers.coastAsciiDelim, map.mapLimits, clBlack, painter);
        close_text_output(writer, outformat, outcome);
        if (progress) progress->step(1.0);
        return true;
    } catch (const std::exception& e) {
        report_text_export_failure(writer, stage, e);
        return false;
    }
}

}  // namespace marvik::litora
