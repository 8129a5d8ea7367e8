// The suite's small standard windows without their widgets: the message
// dialog's variables and button table, the option dialog's variables, sizing
// and OK step, and the debug window's place on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace marvik {

// Modal results as the callers compare them. Browse and Skip Messages have
// codes of their own, far from the standard ones.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};
inline constexpr std::uint16_t mrBrowse = 6682;
inline constexpr std::uint16_t mrSkipMessages = 8375;

// ------------------------------------------------------------ message dialog

struct MyMsgState {
    std::string myMsgText;
    std::uint8_t myMsgKind = 0;  // 0..6, the button set
};

// The seven buttons in their left-to-right order on the form.
enum MsgButton { mbYes, mbNo, mbOK, mbCancel, mbBrowse, mbSkipMessages, mbHelp, msgButtonCount };

struct MsgButtonPlace {
    bool visible = false;
    int left = 0;
};
using MsgButtonLayout = std::array<MsgButtonPlace, msgButtonCount>;

inline constexpr int msgButtonTop = 88;
// Where the buttons stand on a new form: Yes 0, No 88, OK 136, Cancel 184,
// Browse and Skip Messages 248, Help 263, all visible.
MsgButtonLayout msg_buttons_at_start();
// The buttons after showing kind `kind` over `current`: the kind's set
// visible, the others hidden, the places the kind names moved. Any kind
// above 6 leaves `current` as it is.
MsgButtonLayout msg_buttons_for_kind(std::uint8_t kind, const MsgButtonLayout& current);
// The modal result of each button.
int msg_button_result(MsgButton b);

// ------------------------------------------------------------ option dialog

struct RadioGroupState {
    int chosenOptionIndex = -1;
    std::string chosenOptionText;
};

struct RadioDialogLayout {
    int groupTop = 0;
    int groupHeight = 0;
    int buttonsTop = 0;
    int clientHeight = 0;
};
// The group 12 pixels below the note, 24 pixels per item plus 12 high, the
// buttons 12 pixels below the group, and a client height of note + group +
// button heights + 60.
RadioDialogLayout radio_dialog_layout(int noteTop, int noteHeight, int itemCount, int buttonHeight);

// OK: with an item chosen (index >= 0) stores it and returns true; with none
// returns false and changes nothing (the dialog warns and stays open).
bool radio_dialog_ok(RadioGroupState& s, int itemIndex, const std::string& itemText);
inline constexpr const char* chooseOptionWarning = "Stop! Choose an Option!";

// ------------------------------------------------------------ debug window

struct WindowBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowBox&) const = default;
};
// At the right edge of the screen, its bottom 50 pixels above the screen's.
WindowBox debug_window_box(int screenWidth, int screenHeight, int aheight, int awidth);

}  // namespace marvik
