/*
 * Asks the user things through modal Qt widgets and hands back the answers in the prompt service's
 * own types. For message boxes and choosers a maker function builds the widget unshown, the
 * calling method runs it with exec(), and the result is read before the unique_ptr destroys the
 * widget. A cancelled question comes back as MsgAnswer::Cancel, false, an empty string or an empty
 * list, so callers must test for these before using the answer. The parent is whichever window is
 * active at the moment of the call.
 */
#include "foundation/gui/qt_prompts.h"

#include "foundation/gui/chooser_filter.h"
#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/screen_fit.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace marvik {

// Paths must not go through qs(): on a system with UTF-8 file names the bytes C3 A9 are one
// character here, but qs() would make two of them and the file would not be found. The two
// functions are each other's reverse.
QString qpath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string spath(const QString& path) { return QFile::encodeName(path).toStdString(); }

namespace {

// A box with a short text ("We Be Done!") is narrower than its title bar
// needs, and the window manager cuts the caption to a few letters: the box
// is made as wide as its caption, within the screen.
void widen_for_caption(QMessageBox& box)
{
    // Relies on QMessageBox laying itself out in a grid; with another layout the box simply keeps
    // its own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    int need = caption_fit_width(box);
    // The limit is the usable screen width less the room kept for the window's frame. A box
    // without a screen gets no limit.
    if (const QScreen* screen = box.screen())
        need = std::min(need, screen->availableGeometry().width() - windowDecoration.width());
    // QMessageBox sets its own size from its layout, so a plain resize would not last. An empty
    // spacer in a new bottom row, across all columns, forces the width instead. The layout adds
    // its margins itself, so they come off first: a need of 400 with margins of 11 and 11 gives a
    // spacer of 378.
    const QMargins m = grid->contentsMargins();
    grid->addItem(new QSpacerItem(need - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

// The order matters: the caption must be set before the box is widened to it, and the standard
// buttons must exist before the one for Enter can be looked up among them.
std::unique_ptr<QMessageBox> make_message_box(QWidget* parent, MsgKind kind, const std::string& caption,
                                              const std::string& text, MsgButtons buttons, MsgAnswer enterAnswer)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(qs(caption.empty() ? QApplication::applicationName().toStdString() : caption));
    box->setText(qs(text));
    switch (kind) {
    case MsgKind::Plain: box->setIcon(QMessageBox::NoIcon); break;
    case MsgKind::Information: box->setIcon(QMessageBox::Information); break;
    case MsgKind::Warning: box->setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box->setIcon(QMessageBox::Critical); break;
    case MsgKind::Confirmation: box->setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box->setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The question's own default: Enter answers as the question says, so a
    // question whose Yes changes data is never answered Yes by Enter.
    QMessageBox::StandardButton enter = QMessageBox::NoButton;
    switch (enterAnswer) {
    case MsgAnswer::OK: enter = QMessageBox::Ok; break;
    case MsgAnswer::Yes: enter = QMessageBox::Yes; break;
    case MsgAnswer::No: enter = QMessageBox::No; break;
    case MsgAnswer::Cancel: enter = QMessageBox::Cancel; break;
    }
    // An answer whose button is not in this box, such as Yes for an OK box, finds no button, and
    // the choice of default is left to Qt.
    if (box->button(enter)) box->setDefaultButton(enter);
    widen_for_caption(*box);
    return box;
}

// Call it after exec(): before that no button was clicked and the result is Cancel. An OK box
// closed from its title bar still gives OK, because Qt takes a single button as the escape button.
MsgAnswer answer_of(const QMessageBox& box)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MsgAnswer::OK;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
    }
}

MsgAnswer QtPrompts::message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons)
{
    return message(kind, caption, text, buttons, usual_enter_answer(buttons));
}

MsgAnswer QtPrompts::message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons,
                             MsgAnswer enterAnswer)
{
    // The active window is looked up before the box exists, so the box belongs to the window the
    // user was working in. With none active it has no parent.
    auto box = make_message_box(QApplication::activeWindow(), kind, caption, text, buttons, enterAnswer);
    box->exec();
    return answer_of(*box);
}

void QtPrompts::beep() { QApplication::beep(); }

bool QtPrompts::input_query(const std::string& caption, const std::string& prompt, std::string& value)
{
    bool ok = false;
    QString r = QInputDialog::getText(QApplication::activeWindow(), qs(caption), qs(prompt), QLineEdit::Normal,
                                      qs(value), &ok);
    // On Cancel getText returns an empty string, which must not overwrite the caller's value. An
    // empty text that was accepted does replace it.
    if (ok) value = ss(r);
    return ok;
}

namespace {

// Widens the chooser until every column of its detail listing shows whole
// (the longest name in the folder included), within the screen; never makes
// it narrower than the user left it. A name too long for the screen is cut
// rather than the size, type and date beside it.
void fit_columns(QFileDialog& dialog)
{
    // This is the object name inside Qt's own chooser. Without such a tree, or before it has a
    // model, there is nothing to measure.
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    if (!tree || !tree->model()) return;
    QHeaderView* header = tree->header();
    // Column 0 is the name; `others` adds up the visible columns beside it. Say the columns are
    // 450 + 80 + 70 + 120 = 720 in a view of 500: 220 are missing, and a 960 wide dialog with a 16
    // wide scroll bar asks for 1196. If the screen allows 1100, the view grows to 640 and the name
    // column is cut to 640 - 270 = 370.
    int need = 0, others = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        tree->resizeColumnToContents(i);
        need += header->sectionSize(i);
        if (i > 0) others += header->sectionSize(i);
    }
    int view = tree->viewport()->width();
    const int missing = need - view;
    if (missing <= 0) return;
    // The scroll bar's width is added because a vertical bar takes its room from the listing.
    int width = dialog.width() + missing + tree->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() - windowDecoration.width());
    if (width > dialog.width()) {
        view += width - dialog.width();
        dialog.resize(width, dialog.height());
    }
    // The name column gives way alone, but not below the width its own heading needs.
    if (need > view) header->resizeSection(0, std::max(view - others, header->sectionSizeHint(0)));
}

}  // namespace

std::unique_ptr<QFileDialog> make_file_dialog(QWidget* parent, FileDialogKind kind, const FileChoice& c)
{
    auto dialog = std::make_unique<QFileDialog>(parent, qs(c.caption));
    switch (kind) {
    case FileDialogKind::Open: dialog->setFileMode(QFileDialog::ExistingFile); break;
    case FileDialogKind::OpenMany: dialog->setFileMode(QFileDialog::ExistingFiles); break;
    case FileDialogKind::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting unless told not to.
        if (!c.overwritePrompt) dialog->setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (kind != FileDialogKind::Folder)
        dialog->setNameFilters(qs(chooser_filter(c.filter)).split(";;", Qt::SkipEmptyParts));
    // The folder is set before the file, so that a bare file name is looked up in that folder.
    if (!c.folder.empty()) dialog->setDirectory(qpath(c.folder));
    if (!c.fileName.empty()) dialog->selectFile(qpath(c.fileName));
    dialog->setViewMode(QFileDialog::Detail);

    // A size for the listing's four columns and the places beside them, on
    // the screen the chooser opens on.
    QSize size(960, 600);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Nine tenths of the usable screen is the limit: 1000 x 600 gives 900 x 540. The dialog's own
    // minimum, applied next, wins over this limit.
    if (screen) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog->resize(size.expandedTo(dialog->minimumSizeHint()));
    // The folder is read in the background, so the column widths are known only when the model
    // reports it loaded. With the dialog as context object the connection ends with it, and the
    // captured pointer cannot outlive it.
    if (auto* model = dialog->findChild<QFileSystemModel*>()) {
        QFileDialog* d = dialog.get();
        QObject::connect(model, &QFileSystemModel::directoryLoaded, d, [d] { fit_columns(*d); });
    }
    return dialog;
}

namespace {

// Shows the chooser; the chosen paths, none when cancelled.
QStringList run_chooser(FileDialogKind kind, const FileChoice& c)
{
    auto dialog = make_file_dialog(QApplication::activeWindow(), kind, c);
    if (dialog->exec() != QDialog::Accepted) return {};
    return dialog->selectedFiles();
}

std::string first_of(const QStringList& files) { return files.isEmpty() ? std::string() : spath(files.first()); }

}  // namespace

std::string QtPrompts::choose_open_file(const FileChoice& c) { return first_of(run_chooser(FileDialogKind::Open, c)); }

std::vector<std::string> QtPrompts::choose_open_files(const FileChoice& c)
{
    std::vector<std::string> out;
    for (const QString& f : run_chooser(FileDialogKind::OpenMany, c)) out.push_back(spath(f));
    return out;
}

std::string QtPrompts::choose_save_file(const FileChoice& c) { return first_of(run_chooser(FileDialogKind::Save, c)); }

std::string QtPrompts::choose_folder(const std::string& caption, const std::string& start)
{
    // Only caption and folder matter here, since make_file_dialog sets no name filters for a
    // folder chooser.
    FileChoice c;
    c.caption = caption;
    c.folder = start;
    return first_of(run_chooser(FileDialogKind::Folder, c));
}

}  // namespace marvik
