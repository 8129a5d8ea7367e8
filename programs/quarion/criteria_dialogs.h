// The dialogs of the Criteria menu and the download options dialog. Each
// keeps its result variables; the checks live in criteria_dialogs_state and
// download.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "foundation/records.h"
#include "programs/quarion/engine/download.h"

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QTableWidget;
class QLabel;

namespace marvik {
class RadioGroup;
}

namespace marvik::quarion {

class TdialogDate : public MarvikDialog {
public:
    explicit TdialogDate(QWidget* parent = nullptr);
    int dialogDateFrom = -1, dialogDateTo = -1;
    void prepare();  // the show handler
    bool try_ok();   // the OK button; false keeps the dialog open
    void set_defaults();
    QLineEdit* edits[6] = {};  // start year, month, day; end year, month, day
};

class TdialogYear : public MarvikDialog {
public:
    explicit TdialogYear(QWidget* parent = nullptr);
    int dialogYearFrom = 1850, dialogYearTo = 0;
    void prepare();
    bool try_ok();
    void set_defaults();
    QLineEdit* editStart = nullptr;
    QLineEdit* editEnd = nullptr;
};

class TdialogSurvids : public MarvikDialog {
public:
    explicit TdialogSurvids(QWidget* parent = nullptr);
    std::vector<std::string> dialogSurvIds;
    void prepare();
    void accept_rows();
    QTableWidget* grid = nullptr;
};

class TdialogSourceProj : public MarvikDialog {
public:
    TdialogSourceProj(const std::vector<std::string>& institutions, const std::vector<std::string>& projects,
                      QWidget* parent = nullptr);
    std::vector<std::string> dialogSources, dialogProjects;
    // The OK button: 1 accepted, 0 stays open, -1 closes as cancelled.
    int try_ok();
    void clear_choice();
    static void keep_all_alone(QListWidget* list);
    QListWidget* listMarine = nullptr;
    QListWidget* listAirborne = nullptr;
};

class TdialogDownloadOptions : public MarvikDialog {
public:
    explicit TdialogDownloadOptions(QWidget* parent = nullptr);
    TdataPlatType downloadPlatform = dptMARINEAIRBORNE;
    DownloadResult result;
    void prepare();
    void format_click();
    bool try_ok();
    RadioGroup* RadioGroupFileStyle = nullptr;
    RadioGroup* RadioGroupFormat = nullptr;
    QLabel* LabelParams = nullptr;
    QListWidget* ListBoxParams = nullptr;

private:
    int shownFormat_ = -1;  // the format whose list the list box shows
};

}  // namespace marvik::quarion
