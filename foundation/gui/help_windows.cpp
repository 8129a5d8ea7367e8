/*
 * Shows help pages in a browser window and help tips in a rich-text window, normally one of each
 * per program. Each constructor registers its window as the one in use, and the lookup functions
 * create the program's own window on first demand, copying in the settings that waited in
 * OfferedHelp. The offer must therefore come before the settings, and the release before the
 * application object goes. A page request becomes a file path for the browser. A tip is loaded
 * from its file, given a trailer, and attached to the active modal dialog if there is one; saving
 * takes the trailer off, writes the file and loads it again.
 */
#include "foundation/gui/help_windows.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/rtf_text.h"
#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "foundation/textio.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <memory>

namespace marvik {

namespace {

// A QPointer turns null by itself when its window is deleted, so the destructor has nothing to
// clear. A window created later replaces an earlier one here.
QPointer<TFormMarvikHelp>& current_help()
{
    static QPointer<TFormMarvikHelp> p;
    return p;
}

QPointer<TFormMarvikHelpTip>& current_tip()
{
    static QPointer<TFormMarvikHelpTip> p;
    return p;
}

// The program's two windows, offered at start and made when first wanted:
// until then the settings given to them wait here.
struct OfferedHelp {
    bool offered = false;
    // Both settings are copied once, when their window is made. After that the window's own state
    // counts and changes made here no longer reach it.
    HelpPagesState pages;
    HelpTipState tip;
    std::unique_ptr<TFormMarvikHelp> helpWindow;
    std::unique_ptr<TFormMarvikHelpTip> tipWindow;
};

OfferedHelp& offered_help()
{
    static OfferedHelp o;
    return o;
}

// The style picture of a button, set by TFormMarvikHelp::set_pictures.
constexpr char pictureProperty[] = "marvikPicture";

QToolButton* picture_button(QWidget* parent, const char* name, const char* text, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(text));
    // Only the number of the picture is stored; set_pictures turns it into an icon when the window
    // is shown.
    b->setProperty(pictureProperty, static_cast<int>(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(64, 48);
    return b;
}

// The index in the result equals the block number in the document, which lets the save step turn
// trailer positions back into blocks.
std::vector<std::string> paragraphs_of(const QTextDocument& doc)
{
    std::vector<std::string> p;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) p.push_back(ss(b.text()));
    return p;
}

// Removes `count` whole paragraphs from `first` on, keeping the others and
// their formats.
void remove_paragraphs(QTextDocument& doc, std::size_t first, std::size_t count)
{
    // With a count of 0 the last paragraph computed below would lie before `first`, or wrap around
    // when `first` is 0.
    if (count == 0) return;
    QTextBlock a = doc.findBlockByNumber(static_cast<int>(first));
    QTextBlock b = doc.findBlockByNumber(static_cast<int>(first + count - 1));
    QTextCursor c(&doc);
    // A block's length includes its paragraph separator, so length - 1 is the end of its text. For
    // "ab", "cd", "ef", removing paragraph 1 selects positions 2 to 5, the separator after "ab"
    // plus "cd", and leaves "ab", "ef".
    if (first > 0) {
        QTextBlock before = a.previous();
        c.setPosition(before.position() + before.length() - 1);
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    } else {
        // No separator precedes the first paragraph, so the one after the removed range goes
        // instead: removing paragraph 0 of "ab", "cd" selects 0 to 3. If nothing follows, the text
        // is emptied and one blank paragraph remains.
        c.setPosition(0);
        QTextBlock after = b.next();
        c.setPosition(after.isValid() ? after.position() : b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
}

}  // namespace

// Creates no window and resets the waiting settings to their defaults, so set_program_help has to
// come afterwards.
void offer_program_help_windows()
{
    OfferedHelp& o = offered_help();
    o.offered = true;
    o.pages = HelpPagesState();
    o.tip = HelpTipState();
}

// Widgets must be deleted while the QApplication still exists, so this has to run before the
// application object is destroyed. With the offer withdrawn, the lookups make no new windows.
void release_program_help_windows()
{
    OfferedHelp& o = offered_help();
    o.offered = false;
    o.tipWindow.reset();
    o.helpWindow.reset();
}

TFormMarvikHelp* program_help_window()
{
    OfferedHelp& o = offered_help();
    // The new window's constructor registers itself in current_help(), which is why the return
    // below finds it.
    if (!current_help() && o.offered && !o.helpWindow) {
        o.helpWindow = std::make_unique<TFormMarvikHelp>();
        o.helpWindow->state() = o.pages;
    }
    return current_help();
}

TFormMarvikHelpTip* program_help_tip()
{
    OfferedHelp& o = offered_help();
    if (!current_tip() && o.offered && !o.tipWindow) {
        o.tipWindow = std::make_unique<TFormMarvikHelpTip>();
        o.tipWindow->state() = o.tip;
    }
    return current_tip();
}

TFormMarvikHelpTip* program_help_tip_if_made() { return current_tip(); }

// The pointer leads to the waiting settings before the window is made and to the window's state
// afterwards. Ask again for each change instead of keeping it, since a pointer taken earlier would
// miss the window.
HelpPagesState* program_help_pages()
{
    if (TFormMarvikHelp* help = current_help()) return &help->state();
    OfferedHelp& o = offered_help();
    return o.offered && !o.helpWindow ? &o.pages : nullptr;
}

HelpTipState* program_help_tip_state()
{
    if (TFormMarvikHelpTip* tip = current_tip()) return &tip->state();
    OfferedHelp& o = offered_help();
    return o.offered && !o.tipWindow ? &o.tip : nullptr;
}

// Page paths are made by plain joining, so the folder must end in a delimiter: "help/" gives
// "help/index.htm" for the index. The tip folder is set with or without an abbreviation.
void set_program_help(const std::string& helpFolder, const std::string& abbrev)
{
    if (HelpPagesState* s = program_help_pages()) {
        if (abbrev.empty()) {
            s->helpFolder = helpFolder;
            s->contentsPage = helpFolder + s->currentPage;
            s->indexPage = helpFolder + "index.htm";
        } else {
            set_program_help_pages(*s, helpFolder, abbrev);
        }
    }
    if (HelpTipState* t = program_help_tip_state()) t->tipFolder = helpFolder;
}

// ------------------------------------------------------------ help window

TFormMarvikHelp::TFormMarvikHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("FormMarvikHelp");
    setWindowTitle("MARVIK Help");
    buttonContents = picture_button(this, "buttonContents", "Contents", QStyle::SP_DirHomeIcon);
    buttonIndex = picture_button(this, "buttonIndex", "Index", QStyle::SP_FileDialogContentsView);
    buttonBack = picture_button(this, "buttonBack", "Back", QStyle::SP_ArrowBack);
    buttonForward = picture_button(this, "buttonForward", "Forward", QStyle::SP_ArrowForward);
    buttonExit = picture_button(this, "buttonExit", "Exit", QStyle::SP_DialogCloseButton);
    int left = 8;
    for (QToolButton* b : {buttonContents, buttonIndex, buttonBack, buttonForward, buttonExit}) {
        // Buttons are 64 wide and placed 72 apart, leaving gaps of 8: their left edges are 8, 80,
        // 152, 224 and 296.
        b->move(left, 8);
        left += 72;
        connect(b, &QToolButton::clicked, this, [this, b] { navigate_ButtonClick(b); });
    }
    browserHelp = new QTextBrowser(this);
    browserHelp->setObjectName("browserHelp");
    browserHelp->setOpenExternalLinks(true);
    resize(640, 560);
    current_help() = this;
}

TFormMarvikHelp::~TFormMarvikHelp() = default;

void TFormMarvikHelp::set_pictures()
{
    // A button that already has its picture is passed over, so showing the window again does not
    // load it anew.
    for (QToolButton* b : {buttonContents, buttonIndex, buttonBack, buttonForward, buttonExit})
        if (b->icon().isNull())
            b->setIcon(
                style()->standardIcon(static_cast<QStyle::StandardPixmap>(b->property(pictureProperty).toInt())));
}

void TFormMarvikHelp::showEvent(QShowEvent* event)
{
    set_pictures();
    QWidget::showEvent(event);
}

void TFormMarvikHelp::resizeEvent(QResizeEvent* event)
{
    // The top 64 pixels hold the button row, 48 high with 8 above and below. At 640 by 560 the
    // browser gets 624 by 488, with a margin of 8 at the sides and bottom.
    browserHelp->setGeometry(8, 64, width() - 16, height() - 72);
    QWidget::resizeEvent(event);
}

// The window comes up even when the page is not found; it then still shows whatever page it had
// before.
void TFormMarvikHelp::show_help_item(const std::string& helpkeyword)
{
    navigate(help_item_page(state_, helpkeyword));
    bringUp();
}

void TFormMarvikHelp::show_help_contents()
{
    navigate(state_.contentsPage);
    bringUp();
}

void TFormMarvikHelp::show_help_index()
{
    navigate(state_.indexPage);
    bringUp();
}

void TFormMarvikHelp::navigate_ButtonClick(QToolButton* sender)
{
    if (sender == buttonContents) {
        navigate(state_.contentsPage);
    } else if (sender == buttonIndex) {
        navigate(state_.indexPage);
    } else if (sender == buttonBack) {
        if (browserHelp->isBackwardAvailable()) browserHelp->backward();
        else
            beep();
    } else if (sender == buttonForward) {
        if (browserHelp->isForwardAvailable()) browserHelp->forward();
        else
            beep();
    } else if (sender == buttonExit) {
        hide();
    }
}

void TFormMarvikHelp::navigate(const std::string& path)
{
    QFileInfo page(qpath(path));
    if (!page.isFile()) {
        beep();
        return;
    }
    // The path is made absolute because a relative URL would be resolved against the page now
    // shown.
    browserHelp->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    state_.lastAddress = path;
}

void TFormMarvikHelp::bringUp()
{
    // The first time beside the program's window, so that the page and the
    // window it tells of can be seen together; then where the user put it.
    if (const QWidget* main = program_window(this)) show_tool_window(this, main);
    show();
    raise();
    activateWindow();
}

// ------------------------------------------------------------ help tip

TFormMarvikHelpTip::TFormMarvikHelpTip(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("FormMarvikHelpTip");
    setWindowTitle("MARVIK Help Tip");
    RichEditHelpTip = new QTextEdit(this);
    RichEditHelpTip->setObjectName("RichEditHelpTip");
    RichEditHelpTip->setAcceptRichText(true);
    RichEditHelpTip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    buttonSaveFile = new QPushButton("Save Changes", this);
    buttonSaveFile->setObjectName("buttonSaveFile");
    buttonSaveFile->setAutoDefault(false);
    buttonSaveFile->hide();

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttonSaveFile);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(RichEditHelpTip, 1);
    layout->addLayout(row);

    // Loading a tip fires this as well, so loadTip has to reset the modified state when it is
    // done.
    connect(RichEditHelpTip, &QTextEdit::textChanged, this,
            [this] { SetModified(RichEditHelpTip->document()->isModified()); });
    connect(buttonSaveFile, &QPushButton::clicked, this, [this] {
        // A failed save arrives as an exception, which must not travel out through Qt's signal
        // delivery, so it ends here in an error box.
        try {
            buttonSaveFileClick();
        } catch (const std::exception& e) {
            error_box(message_of(e));
        }
    });
    resize(440, 320);
    current_tip() = this;
}

TFormMarvikHelpTip::~TFormMarvikHelpTip() = default;

void TFormMarvikHelpTip::show_help_item(const std::string& helpkeyword)
{
    // Has to run before loadTip, which reads the path from state_. If loading throws, bringUp is
    // not reached.
    const std::string name = select_help_tip(state_, helpkeyword);
    loadTip(name + ".rtf");
    bringUp();
}

void TFormMarvikHelpTip::loadTip(const std::string& bracketName)
{
    // Cleared first, so a failed load does not leave the previous tip's trailer name behind.
    trailerName_.clear();
    // Line by line, so that a tip without line ends is refused at the
    // reader's limit; neither form of tip gives line ends a meaning of their own.
    std::vector<std::string> lines;
    if (!read_lines(state_.tipPath, lines)) {
        // Saved at once, because later calls may overwrite errno. If it is 0, the message falls
        // back to the text for ENOENT.
        const int err = errno;
        RichEditHelpTip->clear();
        throw MyException("Cannot open file \"" + state_.tipPath + "\". " + std::strerror(err ? err : ENOENT));
    }
    const std::string bytes = join_crlf(lines);
    QTextDocument* doc = RichEditHelpTip->document();
    try {
        load_rich_text(*doc, bytes);
    } catch (const MyException& e) {
        RichEditHelpTip->clear();
        throw MyException("Cannot read help tip \"" + state_.tipPath + "\". " + e.what());
    }
    // The reader's sake: a gap and the file name under the tip.
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    // An empty document already has one blank paragraph, which takes the first trailer line. A
    // two-line trailer thus makes 5 paragraphs of a tip with 3, but only 2 of an empty one.
    bool first = doc->isEmpty();
    for (const std::string& line : help_tip_trailer(bracketName)) {
        if (!first) c.insertBlock();
        first = false;
        c.insertText(qs(line));
    }
    trailerName_ = bracketName;
    // Adding the trailer marked the document as modified. Resetting that flag does not emit
    // textChanged, so the button needs its own call.
    doc->setModified(false);
    SetModified(false);
}

void TFormMarvikHelpTip::bringUp()
{
    // A modal dialog blocks every window that is not its own; the tip
    // becomes one of its windows so that it can be read and scrolled.
    QWidget* modal = QApplication::activeModalWidget();
    // The tip cannot become its own parent.
    if (modal == this) modal = nullptr;
    if (modal != parentWidget()) {
        // Changing the parent hides the window and can lose its position, so the position is noted
        // and put back, but only if the window had been placed before. With no modal dialog the
        // parent becomes null and the tip is independent again.
        const QPoint at = pos();
        const bool placed = testAttribute(Qt::WA_Moved);
        setParent(modal, Qt::Window);
        if (placed) move(at);
    }
    show();
    raise();
    activateWindow();
    // Puts the cursor at the start so that the tip opens at its top, not at the trailer.
    QTextCursor c(RichEditHelpTip->document());
    c.movePosition(QTextCursor::Start);
    RichEditHelpTip->setTextCursor(c);
}

void TFormMarvikHelpTip::kill_helptip()
{
    // Hiding comes first; release_from shows the window again if it finds it visible.
    hide();
    release_from(parentWidget());
}

// Qt deletes child widgets along with their parent, so the tip must be detached before its dialog
// is destroyed. Does nothing when `owner` is null or not the tip's parent.
void TFormMarvikHelpTip::release_from(QWidget* owner)
{
    if (!owner || parentWidget() != owner) return;
    const QPoint at = pos();
    // Noted before setParent, which hides the window.
    const bool shown = isVisible();
    setParent(nullptr, Qt::Window);
    move(at);
    if (shown) show();
}

void TFormMarvikHelpTip::SetModified(bool ismodified)
{
    // For other roles the button stays hidden, as the constructor left it.
    if (suite_settings().userRole != inHouseRole) return;
    buttonSaveFile->setVisible(ismodified);
}

void TFormMarvikHelpTip::buttonSaveFileClick()
{
    QTextDocument* doc = RichEditHelpTip->document();
    // Only the trailer this window appended goes; whatever the user typed,
    // before or after it, stays.
    const TrailerSpan t = find_help_tip_trailer(paragraphs_of(*doc), trailerName_);
    if (t.found) {
        QTextCursor c(doc);
        const int at = doc->findBlockByNumber(static_cast<int>(t.bracketLine)).position() +
                       static_cast<int>(t.bracketAt);
        c.setPosition(at);
        c.setPosition(at + static_cast<int>(t.bracketLength), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        // The file name went first, while the block numbers still held. With firstBlank 4 and
        // bracketLine 6, paragraphs 4 and 5 go, and 6 as well if it held only the trailer;
        // otherwise it stays with the user's text.
        remove_paragraphs(*doc, t.firstBlank, t.bracketLine - t.firstBlank + (t.lineIsTrailer ? 1 : 0));
        // If the write below fails, the text stays in the editor without its trailer, so the name
        // must not stay either.
        trailerName_.clear();
    }

    const std::string bytes = rtf_write(*doc);
    std::string error;
    // Throws before the shared copy is written or the tip reloaded, so the edited text remains in
    // the editor.
    if (!write_file_replacing(state_.tipPath, bytes, &error)) throw MyException(error);

    const SuiteSettings& st = suite_settings();
    const std::string copy = help_tip_common_copy(state_.tipFileName, st.zqmCommonHelpFolder,
                                                  st.zqmCommonDataManHelpFolder);
    // An empty path means there is no shared copy to write. The box appears only once a copy has
    // been written.
    if (!copy.empty() && write_file_replacing(copy, bytes)) info_box("Help Tip File Saved to ZQM common help folder!");

    // Reading the saved file back restores the trailer, clears the modified flag and hides the
    // button.
    loadTip(state_.tipFileName);
    bringUp();
}

}  // namespace marvik
