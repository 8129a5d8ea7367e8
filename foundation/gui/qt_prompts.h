// The prompt service on Qt widgets: message boxes, the beep, input queries
// and the file and folder choosers. Texts are 8-bit (Latin-1) and paths go
// through the file system's own encoding.
#pragma once

#include "foundation/prompts.h"

#include <QString>

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace marvik {

class QtPrompts final : public PromptService {
public:
    MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override;
    MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgAnswer enterAnswer) override;
    void beep() override;
    bool input_query(const std::string& caption, const std::string& prompt, std::string& value) override;
    std::string choose_open_file(const FileChoice& choice) override;
    std::vector<std::string> choose_open_files(const FileChoice& choice) override;
    std::string choose_save_file(const FileChoice& choice) override;
    std::string choose_folder(const std::string& caption, const std::string& start) override;
};

// The file and folder choosers of the service, made but not shown, so that a
// test can look at one as the user gets it. Qt's own chooser opens at a fixed
// 624 x 412 with its columns cut off; these open as large as the folder's
// listing needs (within the screen), and again fit their columns whenever a
// folder has been read.
enum class FileDialogKind { Open, OpenMany, Save, Folder };
std::unique_ptr<QFileDialog> make_file_dialog(QWidget* parent, FileDialogKind kind, const FileChoice& choice);

// The service's message box, made but not shown, with the button of
// `enterAnswer` as the one Enter presses; and the answer a box that was
// answered gives (Cancel for a box closed without a button).
std::unique_ptr<QMessageBox> make_message_box(QWidget* parent, MsgKind kind, const std::string& caption,
                                              const std::string& text, MsgButtons buttons, MsgAnswer enterAnswer);
MsgAnswer answer_of(const QMessageBox& box);

// Conversions at the widget boundary.
inline QString qs(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
inline std::string ss(const QString& s) { return s.toLatin1().toStdString(); }
QString qpath(const std::string& path);
std::string spath(const QString& path);

}  // namespace marvik
