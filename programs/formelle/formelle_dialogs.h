// Formelle's two dialogs: the layer options ("ShapeFile Options") and the
// multi-select list used for the metadata attributes. Their OK rules are
// plain functions so they are tested without widgets.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "programs/formelle/engine/formelle_state.h"

#include <string>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace marvik {
class RadioGroup;
}

namespace marvik::formelle {

inline constexpr const char* noLayerWarning = "Stop! Please Choose Data and/or Nav-Coverage Layer!";
inline constexpr const char* noFileTypeWarning =
    "Stop! Please choose Output File Type for Data ShapeFile and/or Nav-coverage ShapeFile Layer!";

// The OK step of the options dialog: the warning that keeps it open, or
// empty after storing the choice in `options` (file type -1 for none).
std::string layer_options_ok(LayerOptions& options, bool data, bool navCov, bool meta, int fileType);

class TdialogShapeFileOptions : public MarvikDialog {
public:
    explicit TdialogShapeFileOptions(QWidget* parent = nullptr);

    // Shows the dialog over `options`; true on OK with the choice stored.
    bool run(LayerOptions& options, bool metaEnabled);

    QGroupBox* groupLayers;
    QCheckBox* chkbxData;
    QCheckBox* chkbxNavCov;
    QCheckBox* chkbxMeta;
    RadioGroup* radiogroupFileType;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buttonOKClick();
    LayerOptions* options_ = nullptr;
};

class TdialogMyListBox : public MarvikDialog {
public:
    explicit TdialogMyListBox(QWidget* parent = nullptr);

    QListWidget* listboxThings;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonBrowse;
    QPushButton* buttonHelp;

private:
    bool okCheck();
};

}  // namespace marvik::formelle
