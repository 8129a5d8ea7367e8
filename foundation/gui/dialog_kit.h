// What every modal dialog of the suite shares: F1 and the Help button open the
// help tip of the dialog's keyword, Escape and the close box act as Cancel
// (and close the tip), and only one chosen button answers the Enter key.
#pragma once

#include <QDialog>

#include <string>

class QPushButton;
class QRadioButton;

namespace marvik {

// Shows and closes the help tip of the program's help-tip window
// (help_windows.h); without one (tests, tools) both do nothing. A tip that
// cannot be read is reported in an error box.
void dialog_show_help(const std::string& keyword);
void dialog_close_help();
// Opens the HTML help page of `keyword` in the program's help window.
void dialog_show_help_page(const std::string& keyword);

// Checks or unchecks one radio button. Qt will not uncheck the checked
// button of an exclusive group by itself; this lifts that for a moment.
void set_radio_checked(QRadioButton* button, bool on);

// The width a window needs for its caption to show whole in its title bar
// (the text in the title font plus the bar's icon and buttons).
int caption_fit_width(const QWidget& window);

class MarvikDialog : public QDialog {
public:
    explicit MarvikDialog(QWidget* parent = nullptr);
    ~MarvikDialog() override;

    // The keyword F1 and the Help button open; empty: F1 does nothing.
    void setHelpKeyword(const std::string& keyword) { helpKeyword_ = keyword; }
    const std::string& helpKeyword() const { return helpKeyword_; }

    // Cancel, Escape and the close box: the help tip goes too.
    void reject() override;
    // However the dialog ends, its help tip closes with it.
    void done(int result) override;

protected:
    // Widens a dialog narrower than its caption (a caller's long caption
    // on a small chooser), so the title bar does not cut it off.
    void showEvent(QShowEvent* event) override;
    // Called by F1; a dialog whose help is off at times overrides it.
    virtual void helpRequested();
    // Turns autoDefault off on every push button of the dialog and makes
    // `defaultButton` (may be null) the only one that Enter presses; without
    // this Enter in an edit would press whichever button had the focus last.
    void settleButtons(QPushButton* defaultButton);
    // A push button of this dialog named `objectName`.
    QPushButton* makeButton(const char* objectName, const QString& text);

private:
    std::string helpKeyword_;
};

}  // namespace marvik
