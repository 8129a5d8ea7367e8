// The two help windows every program has: the HTML help window (contents,
// index, back, forward, exit over a browser) and the help-tip window, a
// rich-text view of the tip <tip folder><keyword>.rtf that every dialog's
// Help button and F1 open (through dialog_show_help, dialog_kit.h). The
// in-house role may edit a tip and save it, into the shared help folders
// too.
//
// A program offers one of each at start (offer_program_help_windows) and
// keeps them for the run; each is made when first wanted, so that no start
// waits for a text browser nobody has asked for yet. The last created serve
// dialog_show_help and dialog_show_help_page.
//
// While a modal dialog is open every other window is blocked, so the tip is
// made a window of its own parented to the modal dialog when it is shown
// from one, and given back its independence when it is closed.
#pragma once

#include "foundation/help_pages.h"

#include <QWidget>

#include <string>

class QPushButton;
class QTextBrowser;
class QTextEdit;
class QToolButton;

namespace marvik {

class TFormMarvikHelp : public QWidget {
public:
    explicit TFormMarvikHelp(QWidget* parent = nullptr);
    ~TFormMarvikHelp() override;

    HelpPagesState& state() { return state_; }

    // Opens help folder + keyword ("index" when empty) + ".htm".
    void show_help_item(const std::string& helpkeyword);
    void show_help_contents();
    void show_help_index();

    QToolButton* buttonContents;
    QToolButton* buttonIndex;
    QToolButton* buttonBack;
    QToolButton* buttonForward;
    QToolButton* buttonExit;
    QTextBrowser* browserHelp;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The buttons' pictures come from the style when the window is first
    // shown: taking them loads the image readers, which every program's
    // start would otherwise wait for.
    void set_pictures();
    void navigate_ButtonClick(QToolButton* sender);
    // Shows `path` in the browser; a page that is not there only beeps.
    void navigate(const std::string& path);
    void bringUp();

    HelpPagesState state_;
};

class TFormMarvikHelpTip : public QWidget {
public:
    explicit TFormMarvikHelpTip(QWidget* parent = nullptr);
    ~TFormMarvikHelpTip() override;

    HelpTipState& state() { return state_; }

    // Loads and shows the tip; raises MyException when the tip cannot be
    // read (the editor is then empty and the window not brought up).
    void show_help_item(const std::string& helpkeyword);
    // Hides the tip (called by every dialog on OK, Cancel and close).
    void kill_helptip();
    // Shows "Save Changes" while the tip is modified, for the in-house role
    // only.
    void SetModified(bool ismodified);
    // Saves the tip; raises MyException when the tip file cannot be written.
    void buttonSaveFileClick();

    // Releases the tip from `owner` when it is parented to it (a dialog
    // going away must not take the tip with it).
    void release_from(QWidget* owner);

    QTextEdit* RichEditHelpTip;
    QPushButton* buttonSaveFile;

private:
    void loadTip(const std::string& bracketName);
    void bringUp();

    HelpTipState state_;
    std::string trailerName_;  // the file name in the trailer now shown
};

// The program's two windows are made when first asked for below (until
// release_program_help_windows, which deletes them); the settings given
// before wait for them.
void offer_program_help_windows();
void release_program_help_windows();

// The windows in use (the last created that still exists; the program's,
// made now, when none was and it offered them), or null.
TFormMarvikHelp* program_help_window();
TFormMarvikHelpTip* program_help_tip();
// The tip window in use, never made for the asking (hiding a tip that was
// never shown needs none).
TFormMarvikHelpTip* program_help_tip_if_made();
// The settings of the windows in use, or of the program's windows not made
// yet; null when there is neither.
HelpPagesState* program_help_pages();
HelpTipState* program_help_tip_state();

// Points the windows in use at the program's help folder: the tips are read
// there, and with an abbreviation ("bq") the pages "cont_bq.htm" (contents)
// and "index_bq.htm" (index) too.
void set_program_help(const std::string& helpFolder, const std::string& abbrev);

}  // namespace marvik
