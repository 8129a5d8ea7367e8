// The widget dialogs behind Bathyra's BathyraDialogs: the suite's standard
// dialogs, choosers and plot tools, each made once and reused for the run.
#pragma once

#include "programs/bathyra/window/bathyra_dialogs.h"

#include <memory>

class QWidget;

namespace marvik {
class TdialogBathyraOptions;
class TdialogChooseUnits;
class TdialogDataFormat;
class TdialogDataType;
class TdialogDataType88T;
class TdialogBathyraQualControl;
class TdialogWarning;
}  // namespace marvik

namespace marvik::bathyra {

class QtBathyraDialogs : public BathyraDialogs {
public:
    explicit QtBathyraDialogs(QWidget* parent = nullptr);
    ~QtBathyraDialogs() override;
    // The window the dialogs are shown over, once it exists.
    void set_parent(QWidget* parent);

    bool choose_parameter(const ParameterRequest& request, ParameterAnswer& answer) override;
    bool choose_units(const UnitsRequest& request, UnitsAnswer& answer) override;
    bool show_grid_tool(GridToolState& grid) override;
    bool navigation_warning_off() override;
    bool show_navigation_warning() override;
    bool choose_data_format(TdataFormat& chosen) override;
    int choose_option(const std::string& note, const std::vector<std::string>& items,
                      const std::string& helpKeyword) override;
    bool quality_control(QcInForce& settings) override;
    void set_depth_max_default(std::int32_t metres) override;
    void narrow_quality_control_for_role() override;
    bool show_plot_options(TdialogPlotOptions& dialog) override;
    bool program_preferences(Capacities& sizes) override;
    void show_help_page(const std::string& keyword) override;
    void show_about(const AboutTexts& texts) override;

    // The widget dialogs behind the questions, made on first use.
    TdialogWarning& warning_dialog();
    TdialogDataFormat& data_format_dialog();
    TdialogDataType& data_type_dialog();
    TdialogDataType88T& data_type_88t_dialog();
    TdialogChooseUnits& units_dialog();
    TdialogBathyraQualControl& quality_control_dialog();
    TdialogBathyraOptions& preferences_dialog();

private:
    struct Parts;
    std::unique_ptr<Parts> p_;
};

}  // namespace marvik::bathyra
