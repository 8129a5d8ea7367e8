// The file and folder choosers of the prompt service as the user gets them:
// what they start in and select, and a size that shows the folder's listing
// with its columns whole.
#include "foundation/gui/qt_prompts.h"
#include "support/dialog_driver.h"
#include "support/temp_dir.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::TempDir;

// Shows the chooser (not modally) and waits until its folder is listed.
void show_listed(QFileDialog& d)
{
    auto* model = d.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    d.show();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    QApplication::processEvents();
}

// The listing's columns: their widths and the width of the view showing them.
struct Columns {
    std::vector<int> widths;
    int total = 0;
    int view = 0;
};

Columns columns_of(QFileDialog& d)
{
    Columns c;
    auto* tree = d.findChild<QTreeView*>("treeView");
    EXPECT_NE(tree, nullptr);
    if (!tree) return c;
    EXPECT_TRUE(tree->isVisible());
    for (int i = 0; i < tree->header()->count(); ++i) {
        if (tree->header()->isSectionHidden(i)) continue;
        c.widths.push_back(tree->header()->sectionSize(i));
        c.total += c.widths.back();
    }
    c.view = tree->viewport()->width();
    return c;
}

int text_width(QFileDialog& d, const std::string& text)
{
    return d.findChild<QTreeView*>("treeView")->fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

TEST(FileChoosers, OpenAtASizeThatShowsEveryColumnOfTheListingWhole)
{
    TempDir dir;
    const std::string longName = "survey_2026_leg_04_multibeam_soundings_corrected.a93";
    dir.write(longName, "x\r\n");
    dir.write("a.a93", "x\r\n");
    FileChoice c;
    c.caption = "Open Data to Plot";
    c.folder = dir.path().string();
    c.filter = "Data Files (*.a93)|*.a93|All Files (*.*)|*.*";
    auto d = make_file_dialog(nullptr, FileDialogKind::Open, c);
    show_listed(*d);
    test::grab_if_asked(*d, "file_chooser_open");

    EXPECT_EQ(d->windowTitle(), "Open Data to Plot");
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.path().string());
    // Larger than the 624 x 412 Qt starts its own chooser at, inside the screen.
    const QRect screen = d->screen()->availableGeometry();
    EXPECT_GT(d->width(), 624);
    EXPECT_GT(d->height(), 412);
    EXPECT_LE(d->width(), screen.width());
    EXPECT_LE(d->height(), screen.height());
    // Name, size, type and date all show whole in the view, the long name too.
    Columns cols = columns_of(*d);
    EXPECT_EQ(cols.widths.size(), 4u);
    EXPECT_LE(cols.total, cols.view);
    ASSERT_FALSE(cols.widths.empty());
    EXPECT_GE(cols.widths[0], text_width(*d, longName));
}

TEST(FileChoosers, ANameLongerThanTheScreenIsCutNotTheColumnsBesideIt)
{
    TempDir dir;
    const std::string longName = std::string(150, 'n') + ".a93";
    dir.write(longName, "x\r\n");
    FileChoice c;
    c.caption = "Open Data to Plot";
    c.folder = dir.path().string();
    auto d = make_file_dialog(nullptr, FileDialogKind::Open, c);
    show_listed(*d);
    test::grab_if_asked(*d, "file_chooser_long_name");
    EXPECT_LE(d->width(), d->screen()->availableGeometry().width());
    Columns cols = columns_of(*d);
    EXPECT_LE(cols.total, cols.view);
    ASSERT_FALSE(cols.widths.empty());
    EXPECT_LT(cols.widths[0], text_width(*d, longName));
}

TEST(FileChoosers, SaveAndFolderChoosersKeepTheirModesAndStart)
{
    TempDir dir;
    dir.write("old.m77t", "x\r\n");
    FileChoice c;
    c.caption = "Save Corrected Data As";
    c.folder = dir.path().string();
    c.fileName = "old.m77t";
    c.filter = "MGD77T (*.m77t)|*.m77t";
    c.overwritePrompt = false;
    auto s = make_file_dialog(nullptr, FileDialogKind::Save, c);
    EXPECT_EQ(s->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(s->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(s->nameFilters(), QStringList{"MGD77T (*.m77t)"});
    show_listed(*s);
    ASSERT_EQ(s->selectedFiles().size(), 1);
    EXPECT_EQ(s->selectedFiles().first().toStdString(), dir.file("old.m77t"));

    auto m = make_file_dialog(nullptr, FileDialogKind::OpenMany, c);
    EXPECT_EQ(m->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_FALSE(m->testOption(QFileDialog::DontConfirmOverwrite));

    FileChoice f;
    f.caption = "Choose a Folder";
    f.folder = dir.path().string();
    auto folder = make_file_dialog(nullptr, FileDialogKind::Folder, f);
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(folder->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(folder->directory().absolutePath().toStdString(), dir.path().string());
}

}  // namespace
}  // namespace marvik
