#include "foundation/gui/qt_prompts.h"

#include "foundation/gui/chooser_filter.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace marvik {

QString qpath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string spath(const QString& path) { return QFile::encodeName(path).toStdString(); }

MsgAnswer QtPrompts::message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(qs(caption.empty() ? QApplication::applicationName().toStdString() : caption));
    box.setText(qs(text));
    switch (kind) {
    case MsgKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::OK;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
    }
}

void QtPrompts::beep() { QApplication::beep(); }

bool QtPrompts::input_query(const std::string& caption, const std::string& prompt, std::string& value)
{
    bool ok = false;
    QString r = QInputDialog::getText(QApplication::activeWindow(), qs(caption), qs(prompt), QLineEdit::Normal,
                                      qs(value), &ok);
    if (ok) value = ss(r);
    return ok;
}

namespace {
QString start_of(const FileChoice& c)
{
    if (c.fileName.empty()) return qpath(c.folder);
    if (c.folder.empty()) return qpath(c.fileName);
    std::string f = c.folder;
    if (f.back() != '/' && f.back() != '\\') f += '/';
    return qpath(f + c.fileName);
}
}  // namespace

std::string QtPrompts::choose_open_file(const FileChoice& c)
{
    return spath(QFileDialog::getOpenFileName(QApplication::activeWindow(), qs(c.caption), start_of(c), qs(chooser_filter(c.filter))));
}

std::vector<std::string> QtPrompts::choose_open_files(const FileChoice& c)
{
    std::vector<std::string> out;
    for (const QString& f :
         QFileDialog::getOpenFileNames(QApplication::activeWindow(), qs(c.caption), start_of(c), qs(chooser_filter(c.filter))))
        out.push_back(spath(f));
    return out;
}

std::string QtPrompts::choose_save_file(const FileChoice& c)
{
    QFileDialog::Options opts;
    if (!c.overwritePrompt) opts |= QFileDialog::DontConfirmOverwrite;
    return spath(QFileDialog::getSaveFileName(QApplication::activeWindow(), qs(c.caption), start_of(c), qs(chooser_filter(c.filter)),
                                              nullptr, opts));
}

std::string QtPrompts::choose_folder(const std::string& caption, const std::string& start)
{
    return spath(QFileDialog::getExistingDirectory(QApplication::activeWindow(), qs(caption), qpath(start)));
}

}  // namespace marvik
