// Dialogs under the probe: `marvik-probe dialog CLASS [--role R]
// [--set VAR=VALUE]... [--do "ACTION WIDGET [ARG]"]... [--help FOLDER]
// [--grab FILE.png]` builds one dialog or tool window offscreen, presets its
// variables, shows it, runs the actions in order and prints what the caller
// would read back.
//
// Registering a dialog: add tools/probe/probe_dialog_<area>.cpp with a static
// RegisterDialog naming the class and a factory that builds the dialog and
// lists its variables in the order they are printed, for instance
//
//     static RegisterDialog latLonBox("TdialogLatLonBox", [](const std::string& role) {
//         auto d = std::make_unique<TdialogLatLonBox>();
//         LatLonBoxState& s = d->state();
//         DialogUnderProbe p;
//         p.vars = {var("latLonBoxMode", s.latLonBoxMode), var("latLonBoxLimits", s.latLonBoxLimits)};
//         p.window = std::move(d);
//         return p;
//     });
//
// var() covers booleans, whole numbers, doubles, text, Tlimits and lists of
// text or whole numbers; var_enum() prints an enumeration by member name;
// anything else gets a DialogVar with its own get and set. Variables are
// printed as name=value in list order after the actions ran.
//
// What the command does:
// - the suite role (suite_settings().userRole) is R, "user" without --role,
//   before the factory runs; --set VAR=VALUE runs the variable's setter;
// - the run has the program's help windows, their tips and pages in FOLDER
//   (none without --help), so Help and F1 open tips as in a program;
// - the window is opened window-modally (QDialog::open) or shown, and made
//   the active window; `open` in DialogUnderProbe replaces that step;
// - actions, each refused (exit 1) when the widget is missing, hidden or
//   disabled; WIDGET is an object name (the window's own name included),
//   or "." for the widget that has the focus (the window when none has):
//     type W TEXT      focus W, select all its text and type TEXT
//     insert W TEXT    focus W and type TEXT at the caret
//     key W KEY        focus W and press KEY ("Return", "Escape", "F1",
//                      "Tab", "Ctrl+A", "x", ... as QKeySequence reads them)
//     click W          a left mouse click in W's middle
//     check W [0|1]    sets a check box or radio button by clicking it
//                      (default 1); nothing happens when it is already so
//     select W [ITEM]  picks ITEM (its text, else its index) in a combo box,
//                      list or radio group; no ITEM clears a list's selection
//     close W          the window's close box
//   In TEXT the two characters \n press Enter (a line break in a memo).
// - every message box is answered with OK (Yes for questions) and printed
//   as "box: TEXT" when it is shown, line breaks written as \n; choosers
//   answer with nothing;
// - then "modalResult=N" (1 OK, 2 Cancel, 6 Yes, 7 No, or the dialog's own
//   code; 0 for a plain window that was closed) or "modalResult=open", and
//   the variables;
// - --grab saves a picture of the window as it is after the actions.
#pragma once

#include "probe.h"

#include "foundation/records.h"

#include <QWidget>

class QApplication;

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace marvik::probe {

// The application object widgets need, offscreen without a display; Qt's
// own chatter is dropped so a refusal's one line stays readable.
std::unique_ptr<QApplication> offscreen_app();

// One variable as the probe prints and presets it. `set` throws ProbeRefused
// for text it cannot take; an empty `set` makes the variable read-only.
struct DialogVar {
    std::string name;
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};

// The window built for one run and what the command needs to drive it.
struct DialogUnderProbe {
    std::unique_ptr<QWidget> window;
    std::vector<DialogVar> vars;
    // Replaces the default showing when set (e.g. a tool window that shows
    // itself through a call of its own).
    std::function<void()> open;
    // Replaces the default modal result when set: "open" or a number.
    std::function<std::string()> modalResult;
    // Anything else the run must keep alive (states, helper windows).
    std::vector<std::shared_ptr<void>> keep;
};

using DialogFactory = std::function<DialogUnderProbe(const std::string& role)>;

struct DialogEntry {
    std::string className;
    DialogFactory make;
};

std::vector<DialogEntry>& dialog_registry();

struct RegisterDialog {
    RegisterDialog(std::string className, DialogFactory make)
    {
        dialog_registry().push_back(DialogEntry{std::move(className), std::move(make)});
    }
};

// ------------------------------------------------------------ value texts

// Booleans print as 0 and 1 and read 0, 1, true or false.
std::string bool_text(bool v);
bool parse_bool_text(const std::string& name, const std::string& text);
// Whole numbers (refused when not a whole number or out of range).
long long parse_whole(const std::string& name, const std::string& text, long long lo, long long hi);
// Doubles print in the shortest text that reads back the same.
std::string double_text(double v);
double parse_double_text(const std::string& name, const std::string& text);
// A Tlimits as style,top,bottom,left,right,zero360 (style by member name;
// a number is read too).
std::string limits_text(const Tlimits& v);
Tlimits parse_limits_text(const std::string& name, const std::string& text);
// Splits at every `sep`; an empty text is an empty list.
std::vector<std::string> split_text(const std::string& text, char sep);
std::string join_text(const std::vector<std::string>& parts, char sep);

// ------------------------------------------------------------ variables

DialogVar var(std::string name, bool& ref);
DialogVar var(std::string name, double& ref);
DialogVar var(std::string name, std::string& ref);
DialogVar var(std::string name, Tlimits& ref);
DialogVar var(std::string name, std::vector<std::string>& ref);  // joined with |
DialogVar var(std::string name, std::vector<int>& ref);          // joined with |

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) DialogVar var(std::string name, T& ref)
{
    T* p = &ref;
    std::string n = name;
    return DialogVar{std::move(name), [p] { return std::to_string(static_cast<long long>(*p)); },
                     [p, n](const std::string& t) {
                         *p = static_cast<T>(parse_whole(n, t, static_cast<long long>(std::numeric_limits<T>::min()),
                                                         static_cast<long long>(std::numeric_limits<T>::max())));
                     }};
}

// An enumeration printed by member name (`names` in member order); --set
// takes a name or the member's number.
template <typename E>
requires std::is_enum_v<E> DialogVar var_enum(std::string name, E& ref, std::vector<std::string> names)
{
    E* p = &ref;
    std::string n = name;
    return DialogVar{std::move(name),
                     [p, names] {
                         auto i = static_cast<std::size_t>(*p);
                         return i < names.size() ? names[i] : std::to_string(i);
                     },
                     [p, names, n](const std::string& t) {
                         for (std::size_t i = 0; i < names.size(); ++i)
                             if (names[i] == t) {
                                 *p = static_cast<E>(i);
                                 return;
                             }
                         *p = static_cast<E>(parse_whole(n, t, 0, static_cast<long long>(names.size()) - 1));
                     }};
}

// A read-only variable.
DialogVar var_get(std::string name, std::function<std::string()> get);

// The member names of TlimitsStyle in order.
const std::vector<std::string>& limits_style_names();

}  // namespace marvik::probe
