// The two record editors of the trackline plotter ("MGD77T Record Fields"
// and "MGD88T Record Fields"): a stay-on-top tool window showing one plotted
// record field by field, with Accept, Revert, Delete and Un-Delete over the
// editor engine (record_fields.h). One class serves both; `mag88` chooses
// the fields.
#pragma once

#include "programs/trakora/engine/record_fields.h"
#include "programs/trakora/engine/trakora_state.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace marvik::trakora {

class RecordEditorWindow : public QWidget {
public:
    RecordEditorWindow(TrakoraState& state, bool mag88, QWidget* parent = nullptr);

    bool mag88() const { return mag88_; }
    EditorSession& session() { return session_; }
    TdataType param_code() const { return paramCode_; }

    // Shows a record (fill_77T_components / fill_88T_components).
    void show_session(const EditorSession& session);
    // The plotted parameter's label in bold.
    void adjust_param_label_fonts(TdataType code);
    void show_record_state(std::int8_t state);
    // The four buttons as their clicks run them.
    void delete_click();
    void undelete_click();
    void accept_click();
    void revert_click();

    // The fields' texts, and setting one as the user types it.
    EditorFields fields() const;
    void set_field(const std::string& name, const std::string& text);

    QLabel* LabelRecState;
    QPushButton* buttonAccept;
    QPushButton* buttonRevert;
    QPushButton* buttonDeleteRec;
    QPushButton* buttonUnDeleteRec;

    // What the main window does after an action: redraw the map, update
    // its Save item; and when the editor closes: remove the pick mark.
    std::function<void()> redrawMap;
    std::function<void()> changesChanged;
    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void add_field(const char* name, const char* label, const char* units, int maxLength, bool readOnly);
    void set_editable(bool on);
    bool always_read_only(const std::string& name) const;

    TrakoraState& st_;
    bool mag88_;
    EditorSession session_;
    TdataType paramCode_ = dtNONE;
    bool filling_ = false;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QLabel*> labels_;
};

}  // namespace marvik::trakora
