// The widget dialogs behind Trakora's TrakoraDialogs: the suite's choosers,
// plot tools and marker dialogs and the program's quality-control dialog.
#pragma once

#include "programs/trakora/trakora_dialogs.h"

#include <QPointer>

class QWidget;

namespace marvik::trakora {

class QtTrakoraDialogs : public TrakoraDialogs {
public:
    // A null parent is allowed, and dialogs then open as windows of their own until set_parent is
    // called.
    explicit QtTrakoraDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }

    // Here and in choose_units the output arguments are written only when the answer is true; the
    // state arguments of the other methods go straight to their dialogs.
    bool choose_parameter(bool mag88, const TparamFlags& flags, const std::string& note,
                          ParameterChoice& choice) override;
    bool show_plot_options(TdialogPlotOptions& dialog) override;
    bool choose_units(TdataUnits& units, std::string& text) override;
    bool quality_control(QcDialogState& state) override;
    AddMarkersAnswer add_markers(HighlightState& state, std::int32_t editorRecord) override;
    bool edit_markers(MarkerListState& list) override;
    void show_help_page(const std::string& keyword) override;
    void show_about(const std::string& caption, const std::string& program, const std::string& version,
                    const std::string& application) override;

private:
    // QPointer turns null when the widget is destroyed, so a later dialog gets no parent instead
    // of a dangling one.
    QPointer<QWidget> parent_;
};

}  // namespace marvik::trakora
