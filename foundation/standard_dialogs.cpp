/*
 * Computes the layout and results of small dialogs as plain values, with no widget calls. The
 * message dialog begins with one starting layout, and each kind is then applied over the layout
 * passed in, so button positions carry over between calls. The option dialog takes its sizes from
 * the note and the item count, and its OK step writes the choice into state the caller owns.
 */
#include "foundation/standard_dialogs.h"

#include <initializer_list>
#include <iterator>

namespace marvik {

MsgButtonLayout msg_buttons_at_start()
{
    MsgButtonLayout l;
    const int lefts[msgButtonCount] = {0, 88, 136, 184, 248, 248, 263};
    for (int b = 0; b < msgButtonCount; ++b) l[b] = {true, lefts[b]};
    return l;
}

MsgButtonLayout msg_buttons_for_kind(std::uint8_t kind, const MsgButtonLayout& current)
{
    struct Move {
        MsgButton button;
        int left;
    };
    struct Kind {
        std::initializer_list<MsgButton> shown;
        std::initializer_list<Move> moved;
    };
    // The row number is the kind, so the row order is fixed. A shown button without a move, such
    // as Help in kind 1, keeps the left it had in `current`.
    static const Kind kinds[] = {
        {{mbOK}, {{mbOK, 136}}},
        {{mbOK, mbCancel, mbHelp}, {{mbOK, 8}, {mbCancel, 136}}},
        {{mbYes, mbNo, mbCancel, mbHelp}, {{mbCancel, 184}}},
        {{mbBrowse, mbCancel}, {{mbBrowse, 8}, {mbCancel, 136}}},
        {{mbOK, mbCancel, mbBrowse}, {{mbOK, 8}, {mbCancel, 136}}},
        {{mbOK, mbCancel, mbSkipMessages}, {{mbOK, 8}, {mbCancel, 136}}},
        {{mbBrowse, mbCancel, mbHelp}, {{mbBrowse, 8}, {mbCancel, 136}}},
    };
    if (kind >= std::size(kinds)) return current;
    MsgButtonLayout l = current;
    for (auto& place : l) place.visible = false;
    for (MsgButton b : kinds[kind].shown) l[b].visible = true;
    for (const Move& m : kinds[kind].moved) l[m.button].left = m.left;
    return l;
}

int msg_button_result(MsgButton b)
{
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbBrowse: return mrBrowse;
    case mbSkipMessages: return mrSkipMessages;
    // Help ends up here, as it has no modal result.
    default: return mrNone;
    }
}

RadioDialogLayout radio_dialog_layout(int noteTop, int noteHeight, int itemCount, int buttonHeight)
{
    RadioDialogLayout l;
    // With noteTop 10, noteHeight 20, 3 items and buttonHeight 25 this gives 42, 84, 138 and 189.
    l.groupTop = noteTop + noteHeight + 12;
    l.groupHeight = 24 * itemCount + 12;
    l.buttonsTop = l.groupTop + l.groupHeight + 12;
    l.clientHeight = noteHeight + l.groupHeight + buttonHeight + 60;
    return l;
}

bool radio_dialog_ok(RadioGroupState& s, int itemIndex, const std::string& itemText)
{
    if (itemIndex < 0) return false;
    s.chosenOptionIndex = itemIndex;
    s.chosenOptionText = itemText;
    return true;
}

WindowBox debug_window_box(int screenWidth, int screenHeight, int aheight, int awidth)
{
    // The parameters take height before width, the box width before height.
    return {screenWidth - awidth, screenHeight - aheight - 50, awidth, aheight};
}

}  // namespace marvik
