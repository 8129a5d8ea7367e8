// The three views of one survey's metadata: the MGD77T header proper, the
// marine inventory extras, and the airborne MAG88T line. Combo boxes hold
// code lists read from small text files; a value not in its list is shown
// in red (or noted, for the airborne project id).
#pragma once

#include "foundation/records.h"
#include "programs/quarion/engine/header_forms.h"

#include <QWidget>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace marvik {
class RadioGroup;
}

namespace marvik::quarion {

// Base of the three views: named edits and combos, found by control name.
class HeaderView : public QWidget {
public:
    explicit HeaderView(QWidget* parent);
    QLineEdit* edit(const std::string& name) const;
    QComboBox* combo(const std::string& name) const;
    std::string survey_id() const { return surveyId_; }
    // A control's text by name: an edit's, a combo's or a memo's.
    std::string control_text(const std::string& name) const;
    // Closing a view minimises it.
    void closeEvent(QCloseEvent* e) override;

protected:
    // The view's fields sit in a scroll area, so that a view larger than a
    // small screen shows all of them; the layout goes on the body returned.
    QWidget* scrolled_body();
    // The size that shows the body whole, at least the design size.
    QSize content_size(QSize design) const;
    QLineEdit* add_edit(const std::string& name, int maxLength, bool readOnly = false);
    QComboBox* add_combo(const std::string& name, bool editable, int maxLength = 0);
    QPlainTextEdit* add_memo(const std::string& name);
    // Shows each text in its control: an edit's text, a combo's edit text
    // (red where the list does not hold it).
    void show_texts(const std::vector<ShownText>& texts);
    void load_list(QComboBox* combo, const std::string& folder, const std::string& file, const std::string& errorText,
                   const std::string& folderInMessage);
    // Each control named (an edit or a combo) gets its tooltip.
    void set_tips(const std::vector<ControlTip>& tips);
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QComboBox*> combos_;
    std::map<std::string, QPlainTextEdit*> memos_;
    std::string surveyId_;

private:
    QWidget* body_ = nullptr;
};

// Black or red font of a combo.
bool combo_is_red(const QComboBox* combo);

class TchildMGD77T : public HeaderView {
public:
    TchildMGD77T(const std::string& codeFolder, QWidget* parent = nullptr);
    bool get_h77tsray_data(const Th77tsRay& f);
    // Writes the controls back into the header fields; `ndx` names the
    // 1-based field being written (for the caller's error message). Raises
    // MyException for a coordinate or count that is not a number.
    bool put_h77tsray_data(Th77tsRay& f, int& ndx);
    void FormShow();
    QPlainTextEdit* Memo10degIds = nullptr;
    QPlainTextEdit* MemoAddDoc = nullptr;

private:
    void lay_out_rows();
    void set_up_code_combos(const std::string& codeFolder);
};

class TchildMGD77TX : public HeaderView {
public:
    TchildMGD77TX(const std::string& codeFolder, QWidget* parent = nullptr);
    bool get_h77tsray_data(const Th77tsRay& f);
    // Writes the extras back; the side-scan and refraction counts, which
    // the view shows in one pair of boxes, keep their stored values.
    bool put_h77tsray_data(Th77tsRay& f, int& ndx);
    void FormShow();
    RadioGroup* RadioGroupPubNonPub = nullptr;
};

class TformH88TS : public HeaderView {
public:
    TformH88TS(const std::string& appDataFolder, QWidget* parent = nullptr);
    bool get_h77ts_data(const Th88tsRay& f);
    bool get_data(const Th88tRay& h, const Th88txRay& x);
    // Checks and writes the view back; the first failure raises MyException
    // with its message.
    bool put_data(Th88tRay& h, Th88txRay& x);
    void FormShow();
    QPlainTextEdit* MemoADD_DOC = nullptr;
    RadioGroup* RadioGroupPubNonPub = nullptr;
};

}  // namespace marvik::quarion
