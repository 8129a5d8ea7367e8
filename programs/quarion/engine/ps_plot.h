// One-page PostScript track plots of a survey: prolog and pens, title and
// survey line, the projected frame with its graticule, the coastline inside
// the frame, the tracks and the trailer. The text is built in memory; the
// caller writes it to the survey's "_plot.ps" file in one go.
#pragma once

#include "programs/quarion/engine/inventory.h"

#include <functional>
#include <string>

namespace marvik::quarion {

// Chooses the suite coastline file and resolution divisor for a box; false
// when no coastline file is found.
using CoastPicker = std::function<bool(const Tlimits& box, std::string& file, int& divisor)>;

struct PlotState {
    std::string plotProjection;  // "Mercator Projection" or "Cylindrical Equidis"
    float plotTopRad = 0, plotBottomRad = 0, plotLeftRad = 0, plotRightRad = 0;
    float plotYMax = 0, plotYMin = 0;
    float plotScale = 1;
    int plotOffsetX = 0, plotOffsetY = 0;
    int plotWidth = 0, plotHeight = 0;
    bool mercator = true;
};

class SurveyPlotWriter {
public:
    explicit SurveyPlotWriter(CoastPicker coast) : coast_(std::move(coast)) {}

    // Prolog, pens, title, survey line, parameters, frame, graticule, clip
    // and coastline.
    void write_survey_plot_header(TdataPlatType platform, const TtrkSurvData& surv);
    void write_survey_plot_frame(float top, float bottom, float left, float right, float dlat, float frameLat,
                                 float dlon, float frameLon);
    void write_survey_plot_coast(const Tlimits& box);
    // The survey's tracks and the trailer.
    void write_tracks(const TtrkSurvData& surv);
    void write_trailer();

    int plot_lat_to_y(float lat) const;
    int plot_lon_to_x(float lon) const;

    const std::string& text() const { return out_; }
    const PlotState& state() const { return ps_; }

private:
    // The survey's box in degrees, widened where it has no width or height.
    struct Box {
        float top, bottom, left, right;
    };
    static Box plot_box(const Tlimits& limits);
    void write_title(const Box& b);
    void write_survey_line(bool marine, const TtrkSurvData& surv);
    void write_frame(const Box& b);
    void write_frame_path();
    void line(const std::string& s);
    CoastPicker coast_;
    PlotState ps_;
    std::string out_;
};

// Text of a PostScript string literal: backslashes and parentheses escaped,
// so a name holding them cannot break the page.
std::string ps_string(const std::string& s);

}  // namespace marvik::quarion
