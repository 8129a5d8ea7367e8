/*
 * Drives one registered dialog from the command line and prints the state it ends in. The command
 * looks the class up in the registry, builds the dialog, sets variables by name, opens the window,
 * performs the actions in order and then prints the modal result and the variables. A variable is
 * a getter and an optional setter around a pointer, using text converters that throw ProbeRefused
 * on bad input. Order matters: the application object precedes the widgets, and the box answerer
 * and the role are in place before the dialog is made.
 */
#include "probe_dialog.h"

#include "foundation/gui/help_windows.h"
#include "foundation/gui/radio_group.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/system.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <charconv>
#include <cstdlib>

namespace marvik::probe {

// The list is built on the first call, so an entry added while static objects of other files are
// being built finds it ready, whatever order those files start in.
std::vector<DialogEntry>& dialog_registry()
{
    static std::vector<DialogEntry> r;
    return r;
}

// ------------------------------------------------------------ value texts

std::string bool_text(bool v) { return v ? "1" : "0"; }

// Accepts just these spellings; "TRUE", "yes" and empty text are refused. The name serves only for
// the message.
bool parse_bool_text(const std::string& name, const std::string& text)
{
    if (text == "1" || text == "true" || text == "True") return true;
    if (text == "0" || text == "false" || text == "False") return false;
    throw ProbeRefused(name + " wants 0 or 1: '" + text + "'");
}

// Both bounds are allowed values. The text is read in 64 bits and checked before a caller narrows
// it, so 2147483648 for a 32-bit field is refused as out of range and does not wrap to a negative
// number.
long long parse_whole(const std::string& name, const std::string& text, long long lo, long long hi)
{
    std::int64_t v = 0;
    if (!parse_int64(text, v)) throw ProbeRefused(name + " is not a whole number: '" + text + "'");
    if (v < lo || v > hi) throw ProbeRefused(name + " is out of range: '" + text + "'");
    return v;
}

std::string double_text(double v)
{
    char buf[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // 0.1 prints as 0.1, whatever the locale. 64 characters hold the longest such text, hence no
    // error check.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

double parse_double_text(const std::string& name, const std::string& text)
{
    double v = 0;
    if (!parse_double(text, v)) throw ProbeRefused(name + " is not a number: '" + text + "'");
    return v;
}

// A name's position is its numeric value, from lsNONE at 0 to lsPLOT at 15, because limits_text
// indexes the list with the style. Reordering the names would change what is printed.
const std::vector<std::string>& limits_style_names()
{
    static const std::vector<std::string> names{"lsNONE",      "lsORIGINAL",  "lsWORLD180180", "lsWORLD0360",
                                                "lsZOOMED",    "lsZOOMEDIN",  "lsHEADER",      "lsSUPERHEADER",
                                                "lsMINIMIZED", "lsMAXIMIZED", "lsNORMAL",      "lsPOLYGON",
                                                "lsSEARCH",    "lsSURVEYS",   "lsWORKING",     "lsPLOT"};
    return names;
}

std::string limits_text(const Tlimits& v)
{
    const auto& names = limits_style_names();
    // A style past the end of the names prints as its number. Style 6 with 10, -10, 20, 40 and
    // zero360 off gives "lsHEADER,10,-10,20,40,0".
    std::string style = v.style < names.size() ? names[v.style] : std::to_string(v.style);
    return style + "," + std::to_string(v.top) + "," + std::to_string(v.bottom) + "," + std::to_string(v.left) + "," +
           std::to_string(v.right) + "," + bool_text(v.zero360);
}

// Reads the form that limits_text writes. The result is built in a local, so a bad field throws
// before the caller's limits are touched.
Tlimits parse_limits_text(const std::string& name, const std::string& text)
{
    std::vector<std::string> p = split_text(text, ',');
    // split_text keeps empty pieces, so a trailing comma counts: "lsNONE,1,2,3,4," passes this
    // test with six parts and is refused later for its empty flag.
    if (p.size() != 6) throw ProbeRefused(name + " wants style,top,bottom,left,right,zero360: '" + text + "'");
    Tlimits v;
    var_enum(name, v.style, limits_style_names()).set(p[0]);
    const long long lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    v.top = static_cast<std::int32_t>(parse_whole(name, p[1], lo, hi));
    v.bottom = static_cast<std::int32_t>(parse_whole(name, p[2], lo, hi));
    v.left = static_cast<std::int32_t>(parse_whole(name, p[3], lo, hi));
    v.right = static_cast<std::int32_t>(parse_whole(name, p[4], lo, hi));
    v.zero360 = parse_bool_text(name, p[5]);
    return v;
}

// Empty text gives no parts, not one empty part, so an empty list survives being printed and set
// again. Otherwise empty pieces are kept: "a||b" gives three parts and "a|" two.
std::vector<std::string> split_text(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// An empty list and a list of one empty string both join to empty text, which split_text reads as
// the empty list.
std::string join_text(const std::vector<std::string>& parts, char sep)
{
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) s += sep;
        s += parts[i];
    }
    return s;
}

// ------------------------------------------------------------ variables

DialogVar var(std::string name, bool& ref)
{
    // The functions keep this pointer, not a copy, so the variable must outlive the DialogVar. The
    // same holds for the other overloads.
    bool* p = &ref;
    // A second copy is needed because the braces are evaluated left to right: name has already
    // been moved away when the setter captures its own.
    std::string n = name;
    return {std::move(name), [p] { return bool_text(*p); },
            [p, n](const std::string& t) { *p = parse_bool_text(n, t); }};
}

DialogVar var(std::string name, double& ref)
{
    double* p = &ref;
    std::string n = name;
    return {std::move(name), [p] { return double_text(*p); },
            [p, n](const std::string& t) { *p = parse_double_text(n, t); }};
}

DialogVar var(std::string name, std::string& ref)
{
    std::string* p = &ref;
    // Any text is accepted unchanged, so the setter needs no name for a refusal.
    return {std::move(name), [p] { return *p; }, [p](const std::string& t) { *p = t; }};
}

DialogVar var(std::string name, Tlimits& ref)
{
    Tlimits* p = &ref;
    std::string n = name;
    return {std::move(name), [p] { return limits_text(*p); },
            [p, n](const std::string& t) { *p = parse_limits_text(n, t); }};
}

DialogVar var(std::string name, std::vector<std::string>& ref)
{
    auto* p = &ref;
    return {std::move(name), [p] { return join_text(*p, '|'); },
            [p](const std::string& t) { *p = split_text(t, '|'); }};
}

DialogVar var(std::string name, std::vector<int>& ref)
{
    auto* p = &ref;
    std::string n = name;
    return {std::move(name),
            [p] {
                std::vector<std::string> parts;
                for (int v : *p) parts.push_back(std::to_string(v));
                return join_text(parts, '|');
            },
            [p, n](const std::string& t) {
                // Parts are collected in a separate list and moved in at the end. If one is
                // refused, as in "3|x", the variable keeps its old content.
                std::vector<int> v;
                for (const std::string& part : split_text(t, '|'))
                    v.push_back(static_cast<int>(
                        parse_whole(n, part, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
                *p = std::move(v);
            }};
}

// The empty setter marks the variable as read-only; run_dialog tests for it and refuses --set.
DialogVar var_get(std::string name, std::function<std::string()> get) { return {std::move(name), std::move(get), {}}; }

// Widgets need an application object; without a display they run offscreen.
// Qt's own chatter (no runtime folder, size hints the offscreen platform
// ignores) would bury the one line a refusal prints, so it is dropped.
std::unique_ptr<QApplication> offscreen_app()
{
    // A platform already chosen in the environment is kept, so the dialog can still be shown on a
    // real display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Installed before the application object is made so that messages from its start are filtered
    // too. Critical and fatal ones still reach standard error.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtFatalMsg || type == QtCriticalMsg) std::cerr << msg.toStdString() << '\n';
    });
    // QApplication keeps a reference to argc and the argv pointers for its whole life, and it
    // outlives this call. Plain locals would dangle, so all three are static.
    static int argc = 1;
    static char name[] = "marvik-probe";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

namespace {

// ------------------------------------------------------------ message boxes

std::string one_line(const std::string& text)
{
    // A CR LF pair counts as one break, and a lone CR or LF as one each: "a", CR LF, "b", CR, "c"
    // becomes a\nb\nc on a single line.
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            s += "\\n";
        } else if (text[i] == '\n') {
            s += "\\n";
        } else {
            s += text[i];
        }
    }
    return s;
}

// Answers every box with its first, accepting button and prints it.
class ProbePrompts final : public PromptService {
public:
    MsgAnswer message(MsgKind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        std::cout << "box: " << one_line(text) << '\n';
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::OK;
    }
    void beep() override {}
    // The caller's text is left untouched and the answer is true, so the proposed value is
    // accepted as it stands.
    bool input_query(const std::string&, const std::string& prompt, std::string&) override
    {
        std::cout << "box: " << one_line(prompt) << '\n';
        return true;
    }
    // The choosers return nothing and, unlike the boxes above, print nothing.
    std::string choose_open_file(const FileChoice&) override { return {}; }
    std::vector<std::string> choose_open_files(const FileChoice&) override { return {}; }
    std::string choose_save_file(const FileChoice&) override { return {}; }
    std::string choose_folder(const std::string&, const std::string&) override { return {}; }
};

// ------------------------------------------------------------ actions

void settle()
{
    // Handling events can post new ones, so one pass may not be enough. The fixed count keeps a
    // window that goes on posting events from holding up the run.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QWidget* find_widget(QWidget& window, const std::string& name)
{
    const QString n = QString::fromStdString(name);
    // findChild searches only below the window, so the window itself is compared first. Its own
    // children win over equally named widgets in other top-level windows. Null means not found,
    // which run_action refuses.
    if (window.objectName() == n) return &window;
    if (auto* w = window.findChild<QWidget*>(n)) return w;
    // Windows the dialog opened beside itself (the help tip, for instance).
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == n) return top;
        if (auto* w = top->findChild<QWidget*>(n)) return w;
    }
    return nullptr;
}

void give_focus(QWidget* w)
{
    // A widget gets the keyboard focus only in the active window, so activation comes first.
    // settle lets the focus events run before any key is sent.
    w->activateWindow();
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::OtherFocusReason);
    settle();
}

// Types `text` into the focus widget, the two characters \n as Enter.
void type_text(QWidget* w, const std::string& text)
{
    // "ab\ncd" types ab, presses Return and types cd. A break at either end sends just the Return,
    // and bytes are taken as Latin-1, one character each.
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find("\\n", start);
        std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!part.empty()) QTest::keyClicks(w, QString::fromLatin1(part.data(), static_cast<int>(part.size())));
        if (nl == std::string::npos) break;
        QTest::keyClick(w, Qt::Key_Return);
        start = nl + 2;
    }
    settle();
}

// With selectAll the next key replaces the old content, without it the keys go in at the cursor;
// this is the whole difference between "type" and "insert". The editor classes have no common base
// offering selectAll, so each has its own cast.
QWidget* text_target(QWidget* w, bool selectAll)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (selectAll) e->selectAll();
        return e;
    }
    if (auto* e = qobject_cast<QTextEdit*>(w)) {
        if (selectAll) e->selectAll();
        return e;
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        if (selectAll) e->selectAll();
        return e;
    }
    if (auto* e = qobject_cast<QAbstractSpinBox*>(w)) {
        if (selectAll) e->selectAll();
        return e;
    }
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
        if (selectAll) c->lineEdit()->selectAll();
        return c;
    }
    throw ProbeRefused("cannot type into " + w->objectName().toStdString());
}

void select_item(QWidget* w, const std::string& item)
{
    const QString text = QString::fromLatin1(item.data(), static_cast<int>(item.size()));
    // The item's text is tried first and a position from 0 only after that. With the items "10"
    // and "20", "20" finds the second by text and "0" the first by position.
    auto index_of = [&](const QStringList& items) {
        int i = static_cast<int>(items.indexOf(text));
        if (i < 0 && !item.empty()) {
            std::int32_t n = -1;
            if (parse_int(item, n) && n >= 0 && n < items.size()) i = n;
        }
        if (i < 0) throw ProbeRefused("no item '" + item + "' in " + w->objectName().toStdString());
        return i;
    };
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        give_focus(c);
        int i = index_of(items);
        c->setCurrentIndex(i);
        // setCurrentIndex does not send activated, which Qt reserves for a choice made by the
        // user. Without this line, code connected to that signal would not run.
        emit c->activated(i);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        give_focus(l);
        // An empty argument clears the selection in a list, while in the other two kinds it must
        // match an item with empty text.
        if (item.empty()) {
            l->clearSelection();
        } else {
            QStringList items;
            for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
            int i = index_of(items);
            // The Select flag adds the item without clearing the others, so several select actions
            // build up a multiple selection. The click signal is sent by hand because
            // setCurrentItem does not send it.
            l->setCurrentItem(l->item(i), QItemSelectionModel::Select);
            emit l->itemClicked(l->item(i));
        }
    } else if (auto* g = dynamic_cast<RadioGroup*>(w)) {
        int i = index_of(g->items());
        // The click lands near the left edge, on the round mark. A radio button reacts only on its
        // mark and label, so the centre of a wide one could miss.
        QTest::mouseClick(g->button(i), Qt::LeftButton, Qt::NoModifier, QPoint(6, g->button(i)->height() / 2));
    } else {
        throw ProbeRefused("cannot select in " + w->objectName().toStdString());
    }
    settle();
}

void run_action(QWidget& window, const std::string& action)
{
    // ACTION WIDGET [ARG]: ARG is the rest of the text, blanks included.
    std::size_t a = action.find(' ');
    // "type edName two words" splits into the verb type, the name edName and the argument "two
    // words". Only the first two blanks separate, so a doubled blank after the verb leaves the
    // name empty and is refused.
    std::string verb = action.substr(0, a);
    std::string rest = a == std::string::npos ? std::string() : action.substr(a + 1);
    std::size_t b = rest.find(' ');
    std::string name = rest.substr(0, b);
    std::string arg = b == std::string::npos ? std::string() : rest.substr(b + 1);
    if (verb.empty() || name.empty()) throw ProbeRefused("--do wants \"ACTION WIDGET [ARG]\": '" + action + "'");

    // "." is whatever has the focus, as a user's key press finds it.
    QWidget* w = name == "." ? (QApplication::focusWidget() ? QApplication::focusWidget() : &window)
                             : find_widget(window, name);
    // Events sent straight to a widget could reach what a user cannot, so hidden and disabled
    // widgets are refused before any action.
    if (!w) throw ProbeRefused("no widget " + name);
    if (!w->isVisible()) throw ProbeRefused("widget " + name + " is hidden");
    if (!w->isEnabled()) throw ProbeRefused("widget " + name + " is disabled");

    if (verb == "type" || verb == "insert") {
        give_focus(w);
        type_text(text_target(w, verb == "type"), arg);
    } else if (verb == "key") {
        QKeySequence seq = QKeySequence::fromString(QString::fromStdString(arg), QKeySequence::PortableText);
        // Only the first key of a sequence is used: "Ctrl+S" becomes S with the Ctrl modifier.
        if (arg.empty() || seq.isEmpty() || seq[0].key() == Qt::Key_unknown)
            throw ProbeRefused("unknown key '" + arg + "'");
        give_focus(w);
        QTest::keyClick(w, seq[0].key(), seq[0].keyboardModifiers());
        settle();
    } else if (verb == "click") {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        settle();
    } else if (verb == "check") {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || !button->isCheckable()) throw ProbeRefused(name + " is not a check box or radio button");
        // No argument means checked. The click is sent only if the state differs, so repeating the
        // action does not toggle the button back, and a real click also fires the button's click
        // signals.
        bool want = arg.empty() ? true : parse_bool_text("check", arg);
        if (button->isChecked() != want)
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        settle();
    } else if (verb == "select") {
        select_item(w, arg);
    } else if (verb == "close") {
        // Closes the window the widget belongs to, so naming any widget inside it will do.
        w->window()->close();
        settle();
    } else {
        throw ProbeRefused("unknown action '" + verb + "'");
    }
}

// Used when the dialog supplies no modalResult of its own. A visible window gives "open"; a closed
// QDialog gives its result, with Rejected, 0 in Qt, printed as 2 and Accepted as 1; any other
// closed window gives "0".
std::string default_result(QWidget& window)
{
    if (window.isVisible()) return "open";
    if (auto* d = qobject_cast<QDialog*>(&window))
        return std::to_string(d->result() == QDialog::Rejected ? 2 : d->result());
    return "0";
}

const char* const usage =
    "dialog CLASS [--role R] [--set VAR=VALUE]... [--do \"ACTION WIDGET [ARG]\"]... [--help FOLDER] "
    "[--grab FILE.png]";

int run_dialog(const Args& args)
{
    need(args, 1, usage);
    std::string role = "user", grab, helpFolder;
    std::vector<std::string> sets, actions;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (i + 1 >= args.size()) throw ProbeRefused(opt + " wants a value");
        // Steps over the value, so each round takes a pair. --set and --do add up in the order
        // given; for the other options the last one wins.
        const std::string& value = args[++i];
        if (opt == "--role") role = value;
        else if (opt == "--set")
            sets.push_back(value);
        else if (opt == "--do")
            actions.push_back(value);
        else if (opt == "--grab")
            grab = value;
        else if (opt == "--help")
            helpFolder = with_trailing_delim(value);
        else
            throw ProbeRefused("unknown option " + opt + "; usage: marvik-probe " + usage);
    }
    const DialogEntry* entry = nullptr;
    for (const DialogEntry& e : dialog_registry())
        if (e.className == args[0]) entry = &e;
    if (!entry) {
        std::string known;
        for (const DialogEntry& e : dialog_registry()) known += " " + e.className;
        throw ProbeRefused("unknown dialog class " + args[0] + "; known:" + known);
    }

    // Qt needs the application object before the first widget. Being declared first, it is also
    // destroyed last, after the help windows and the dialog.
    auto app = offscreen_app();
    ProbePrompts boxes;
    set_prompts(&boxes);
    // Takes the answerer out again even when a refusal throws. Declared after boxes, it runs
    // before boxes is destroyed, so the global pointer does not outlive its object.
    struct Restore {
        ~Restore() { set_prompts(nullptr); }
    } restore;
    suite_settings().userRole = role;

    // The program's help windows, so that Help and F1 work as in a program.
    TFormMarvikHelp help;
    TFormMarvikHelpTip tip;
    set_program_help_pages(help.state(), helpFolder, "index");
    tip.state().tipFolder = helpFolder;

    DialogUnderProbe d = entry->make(role);
    for (const std::string& s : sets) {
        // Splits at the first equals sign, so the value may contain more: "a=b=c" sets a to "b=c".
        std::size_t eq = s.find('=');
        if (eq == std::string::npos) throw ProbeRefused("--set wants VAR=VALUE: '" + s + "'");
        std::string name = s.substr(0, eq);
        DialogVar* v = nullptr;
        for (DialogVar& dv : d.vars)
            if (dv.name == name) v = &dv;
        if (!v) throw ProbeRefused("no variable " + name + " in " + entry->className);
        if (!v->set) throw ProbeRefused("variable " + name + " is read-only");
        v->set(s.substr(eq + 1));
    }

    QWidget& window = *d.window;
    // An entry's own way of opening comes first. QDialog::open returns at once, where exec would
    // wait in its own event loop and the actions below would not get their turn.
    if (d.open) {
        d.open();
    } else if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->open();
    } else {
        window.show();
    }
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    settle();

    // A refused action throws, so neither the picture nor the result lines follow it, though boxes
    // already printed remain.
    for (const std::string& a : actions) run_action(window, a);
    settle();
    // The picture shows the window after the last action and is saved before the results are
    // printed.
    if (!grab.empty() && !window.grab().save(QString::fromLocal8Bit(grab.c_str()), "PNG"))
        throw ProbeRefused("Unable to write " + grab);

    out("modalResult", d.modalResult ? d.modalResult() : default_result(window));
    for (const DialogVar& v : d.vars) out(v.name, one_line(v.get()));
    return 0;
}

}  // namespace

static Register dialogCommand("dialog", usage, run_dialog);

}  // namespace marvik::probe
