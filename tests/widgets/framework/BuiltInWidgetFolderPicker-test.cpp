/*
 * Checks the folder picker with a panel callback in place of a real dialog, so the test decides
 * both the selected folder and the dialog's result. The path lives in a local variable behind a
 * binding, which shows whether a choice was stored.
 */
#include "widgets/framework/BuiltInWidgetFolderPicker.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

TEST(BuiltInWidgetFolderPickerTest, shows_none_or_the_folder_name_and_only_a_confirmed_choice_changes_the_path) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString photos = home.filePath(QStringLiteral("Photos"));
    ASSERT_TRUE(QDir().mkpath(photos));
    QString path;
    // The result the panel gives back: 0 is a rejected dialog, 1 an accepted one.
    int response = 0;
    QString shownTitle;
    // Starts as a mode other than the expected one, so the check below proves the picker set it.
    QFileDialog::FileMode shownMode = QFileDialog::AnyFile;
    BuiltInWidgetFolderPicker picker(QStringLiteral("Folder"),
                                     {[&] { return path; }, [&](const QString& changed) { path = changed; }},
                                     [&](QFileDialog& panel) {
                                         shownTitle = panel.windowTitle();
                                         shownMode = panel.fileMode();
                                         panel.setDirectory(home.path());
                                         // The folder is selected on both runs, so the result
                                         // alone decides whether the path changes.
                                         panel.selectFile(photos);
                                         return response;
                                     });
    EXPECT_EQ(picker.folderLabel()->text(), QStringLiteral("None"));
    EXPECT_EQ(picker.chooseButton()->text(), QStringLiteral("Choose\u2026"));

    picker.chooseButton()->click();
    EXPECT_EQ(shownTitle, QStringLiteral("Choose a folder for this widget"));
    EXPECT_EQ(shownMode, QFileDialog::Directory);
    EXPECT_EQ(path, QString());

    response = 1;
    picker.chooseButton()->click();
    EXPECT_EQ(path, photos);
    EXPECT_EQ(picker.folderLabel()->text(), QStringLiteral("Photos"));

    // A folder gone since keeps its path and its name.
    ASSERT_TRUE(QDir(photos).removeRecursively());
    // The binding still holds the path, and the name comes from that text without needing the
    // folder on disk.
    picker.refresh();
    EXPECT_EQ(picker.folderLabel()->text(), QStringLiteral("Photos"));
}

TEST(BuiltInWidgetFolderPickerTest, names_the_root_by_its_path) {
    EXPECT_EQ(BuiltInWidgetFolderPicker::folderDisplayName(QStringLiteral("/")), QStringLiteral("/"));
    // A trailing slash does not leave the name empty. The root has no last part to show, so its
    // whole path is used.
    EXPECT_EQ(BuiltInWidgetFolderPicker::folderDisplayName(QStringLiteral("/srv/media/")), QStringLiteral("media"));
}

} // namespace
} // namespace quayline
