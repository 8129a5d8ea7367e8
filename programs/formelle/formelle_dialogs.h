// Formelle's two dialogs: the layer options ("ShapeFile Options") and the
// multi-select list used for the metadata attributes. The options dialog's
// OK rule is the engine's (layer_options.h).
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "programs/formelle/engine/formelle_state.h"
#include "programs/formelle/engine/layer_options.h"

#include <string>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace marvik {
class RadioGroup;
}

namespace marvik::formelle {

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
