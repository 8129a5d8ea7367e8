// The shared foundation's windows under `marvik-probe dialog`: the standard
// dialogs and the two help windows. Besides their variables, the controls a
// caller fills before showing (captions, option lists) are listed by
// control name.
#include "probe_dialog.h"

#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace marvik::probe {

namespace {

// The keyword is reached through the dialog's getter and setter, so no reference to a field is
// taken. Both closures hold the bare pointer and must not be called once the dialog is gone.
DialogVar var_keyword(MarvikDialog* d)
{
    return {"HelpKeyword", [d] { return d->helpKeyword(); }, [d](const std::string& t) { d->setHelpKeyword(t); }};
}

DialogVar var_caption(std::string name, QWidget* w)
{
    return {std::move(name), [w] { return ss(w->windowTitle()); },
            [w](const std::string& t) { w->setWindowTitle(qs(t)); }};
}

// The variable takes its name from the label's object name, read once here, so the label must
// already be named. Renaming the control renames the variable that scripts use.
DialogVar var_label(QLabel* l)
{
    return {ss(l->objectName()), [l] { return ss(l->text()); }, [l](const std::string& t) { l->setText(qs(t)); }};
}

// Paragraphs of a text document joined with |.
std::string lines_of(const QTextDocument& doc)
{
    // Each block is one paragraph, however many lines it wraps to on screen, and next() gives an
    // invalid block after the last. Paragraphs "a", "" and "b" print as a||b. An empty
    // QTextDocument still has one block, so it gives one empty entry.
    std::vector<std::string> lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines.push_back(ss(b.text()));
    return join_text(lines, '|');
}

static RegisterDialog myMsg("TdialogMyMsg", [](const std::string&) {
    auto d = std::make_unique<TdialogMyMsg>();
    MyMsgState& s = d->state();
    DialogUnderProbe p;
    p.vars = {var("myMsgText", s.myMsgText), var("myMsgKind", s.myMsgKind), var_caption("Caption", d.get()),
              var_keyword(d.get())};
    // This has to come after the variable list: var_caption and var_keyword take d.get(), which
    // would be null once the pointer has been moved.
    p.window = std::move(d);
    return p;
});

static RegisterDialog myRadioGroup("TdialogMyRadioGroup", [](const std::string&) {
    auto d = std::make_unique<TdialogMyRadioGroup>();
    RadioGroupState& s = d->state();
    // The group is captured as a plain pointer, since d is moved away before the closures run.
    RadioGroup* g = d->radiogroupOptions;
    DialogUnderProbe p;
    // chosenOptionIndex is the field in the dialog's state, while radiogroupOptions.ItemIndex asks
    // the control itself, so the two can differ.
    p.vars = {var("chosenOptionIndex", s.chosenOptionIndex),
              var("chosenOptionText", s.chosenOptionText),
              var_label(d->labelNote),
              {"radiogroupOptions",
               [g] {
                   std::vector<std::string> items;
                   for (const QString& i : g->items()) items.push_back(ss(i));
                   return join_text(items, '|');
               },
               [g](const std::string& t) {
                   // The text is cut at each |, so Yes|No|Maybe gives three options, and an empty
                   // text hands the group an empty list.
                   QStringList items;
                   for (const std::string& i : split_text(t, '|')) items << qs(i);
                   g->setItems(items);
               }},
              {"radiogroupOptions.ItemIndex", [g] { return std::to_string(g->itemIndex()); },
               [g](const std::string& t) {
                   // The bounds keep the value within int for the cast: -1 to 1048576 (1 << 20) is
                   // accepted. They do not depend on how many options the group has.
                   g->setItemIndex(static_cast<int>(parse_whole("ItemIndex", t, -1, 1 << 20)));
               }},
              var_keyword(d.get())};
    p.window = std::move(d);
    return p;
});

static RegisterDialog myDebug("TformMyDebug", [](const std::string&) {
    auto d = std::make_unique<TformMyDebug>();
    TformMyDebug* w = d.get();
    DialogUnderProbe p;
    p.vars = {{"memoDebug", [w] { return lines_of(*w->memoDebug->document()); },
               [w](const std::string& t) {
                   // Clearing first makes a preset replace the memo's text instead of adding to
                   // it. "a|b" then adds two lines through the window's own add_line.
                   w->memoDebug->clear();
                   for (const std::string& line : split_text(t, '|')) w->add_line(line);
               }},
              var_get("Geometry", [w] {
                  // Printed as x,y,width,height. In Qt the position of a window includes its
                  // frame, while the width and height leave the frame out.
                  return std::to_string(w->x()) + "," + std::to_string(w->y()) + "," + std::to_string(w->width()) +
                         "," + std::to_string(w->height());
              })};
    p.window = std::move(d);
    return p;
});

static RegisterDialog aboutBox("TaboutboxMARVIK", [](const std::string&) {
    auto d = std::make_unique<TaboutboxMARVIK>();
    DialogUnderProbe p;
    // This window is listed without a state object: all five variables read and write its title
    // and labels directly.
    p.vars = {var_caption("Caption", d.get()), var_label(d->labelProgramName), var_label(d->labelVersion),
              var_label(d->LabelAppVersion), var_label(d->labelComments)};
    p.window = std::move(d);
    return p;
});

static RegisterDialog progressOnly("TFormProgressOnly", [](const std::string&) {
    auto d = std::make_unique<TFormProgressOnly>();
    QProgressBar* bar = d->ProgressBarLoading;
    DialogUnderProbe p;
    p.vars = {var_caption("Caption", d.get()),
              {"ProgressBarLoading", [bar] { return std::to_string(bar->value()); },
               [bar](const std::string& t) {
                   // A number outside 0 to 100 is refused with a message. QProgressBar::setValue
                   // would silently ignore one outside the bar's own range, so keep these bounds
                   // in step with the bar's.
                   bar->setValue(static_cast<int>(parse_whole("ProgressBarLoading", t, 0, 100)));
               }}};
    p.window = std::move(d);
    return p;
});

// The help window opens the page of HelpKeyword, or its contents page when
// that is not set.
static RegisterDialog marvikHelp("TFormMarvikHelp", [](const std::string&) {
    auto d = std::make_unique<TFormMarvikHelp>();
    TFormMarvikHelp* w = d.get();
    HelpPagesState& s = w->state();
    // The optional tells a keyword that was not preset from one preset to an empty text, although
    // both print as empty. It is shared because the getter, the setter and the opening step all
    // use it.
    auto keyword = std::make_shared<std::optional<std::string>>();
    DialogUnderProbe p;
    p.vars = {var("helpFolder", s.helpFolder),
              var("currentPage", s.currentPage),
              var("contentsPage", s.contentsPage),
              var("indexPage", s.indexPage),
              var("lastAddress", s.lastAddress),
              {"HelpKeyword", [keyword] { return keyword->value_or(""); },
               [keyword](const std::string& t) { *keyword = t; }}};
    // The choice is made when the window opens, after the presets have run. Testing the keyword
    // while the factory runs would find it unset.
    p.open = [w, keyword] {
        if (*keyword) w->show_help_item(**keyword);
        else
            w->show_help_contents();
    };
    p.keep.push_back(keyword);
    p.window = std::move(d);
    return p;
});

// The tip window shows the tip of tipKeyword from tipFolder; the in-house
// folders are the settings' (set them with --role zqm to see Save Changes).
static RegisterDialog marvikHelpTip("TFormMarvikHelpTip", [](const std::string&) {
    auto d = std::make_unique<TFormMarvikHelpTip>();
    TFormMarvikHelpTip* w = d.get();
    HelpTipState& s = w->state();
    // These are the suite's shared settings, not the window's state, so presetting the two folders
    // below changes them for the rest of the run.
    SuiteSettings& st = suite_settings();
    DialogUnderProbe p;
    // tipPath and tipFileName are read-only and fetched when printed. buttonSaveFile.Visible uses
    // isVisible, which Qt answers with false while the window itself is hidden, so a closed window
    // prints 0 there.
    p.vars = {var("tipFolder", s.tipFolder),
              var("tipKeyword", s.tipKeyword),
              var_get("tipPath", [w] { return w->state().tipPath; }),
              var_get("tipFileName", [w] { return w->state().tipFileName; }),
              var("zqmCommonHelpFolder", st.zqmCommonHelpFolder),
              var("zqmCommonDataManHelpFolder", st.zqmCommonDataManHelpFolder),
              var_get("RichEditHelpTip", [w] { return lines_of(*w->RichEditHelpTip->document()); }),
              var_get("buttonSaveFile.Visible", [w] { return bool_text(w->buttonSaveFile->isVisible()); })};
    p.open = [w] {
        try {
            w->show_help_item(w->state().tipKeyword);
        } catch (const std::exception& e) {
            // A tip that cannot be shown becomes a message box instead of an exception leaving the
            // opening step, so the run can go on to its actions and variables.
            error_box(message_of(e));
        }
    };
    p.window = std::move(d);
    return p;
});

}  // namespace
}  // namespace marvik::probe
