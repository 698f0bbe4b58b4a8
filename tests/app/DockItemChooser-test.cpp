#include "app/DockItemChooser.h"

#include "core/PlainToolTip.h"
#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace quayline {
namespace {

class ApplicationChooserTest : public testing::Test {
protected:
    ApplicationChooserTest() {
        write(QStringLiteral("org.example.zebra.desktop"), "Name=zebra\nIcon=zebra\n");
        write(QStringLiteral("org.example.Editor.desktop"), "Name=Editor\nIcon=accessories-text-editor\n");
        write(QStringLiteral("org.example.hidden.desktop"), "Name=Hidden\nNoDisplay=true\n");
        write(QStringLiteral("org.example.Atlas.desktop"), "Name=atlas\n");
    }

    void write(const QString& name, const QByteArray& keys) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\n" + keys);
    }

    QTemporaryDir folder;
    platform::DesktopEntries entries{{folder.path()}, {}};
};

TEST_F(ApplicationChooserTest, lists_shown_applications_by_name_and_returns_the_chosen_as_app_items) {
    ApplicationChooserDialog dialog(entries);
    QListWidget& list = dialog.list();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("atlas"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Editor"));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("zebra"));
    EXPECT_EQ(list.item(1)->toolTip(), quayline::plainToolTip(QStringLiteral("org.example.Editor")));
    EXPECT_TRUE(dialog.chosenItems().empty());
    // "atlas" names no icon and the theme has none called "zebra": both show the generic one.
    EXPECT_FALSE(list.item(0)->icon().isNull());
    EXPECT_FALSE(list.item(2)->icon().isNull());

    list.item(2)->setSelected(true);
    list.item(0)->setSelected(true);
    const std::vector<DockItem> chosen = dialog.chosenItems();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], DockItem::app(QStringLiteral("org.example.Atlas"), QStringLiteral("atlas"), std::nullopt,
                                       folder.filePath(QStringLiteral("org.example.Atlas.desktop"))));
    EXPECT_EQ(chosen[1].id(), QStringLiteral("app:org.example.zebra"));
}

// Answers the open panel once it is up: chooses `path`, or cancels when it is empty.
void answerOpenPanel(const QString& path) {
    QTimer::singleShot(0, [path] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<QFileDialog*>(window); panel && panel->isVisible()) {
                if (!path.isEmpty()) panel->selectFile(path);
                QMetaObject::invokeMethod(panel, path.isEmpty() ? "reject" : "accept");
            }
    });
}

TEST(FolderAndFileChooserTest, make_a_folder_or_a_file_item_of_the_choice_and_nothing_when_cancelled) {
    platform::sim::SimDesktop desktop;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Projects")));
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    answerOpenPanel(folder.filePath(QStringLiteral("Projects")));
    const std::optional<DockItem> projects = chooseFolderItem(desktop.platform());
    ASSERT_TRUE(projects);
    EXPECT_EQ(projects->kind, DockItem::Kind::folder);
    EXPECT_EQ(projects->path, folder.filePath(QStringLiteral("Projects")));

    answerOpenPanel(notes.fileName());
    const std::optional<DockItem> file = chooseFileItem(desktop.platform());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, DockItem::Kind::file);
    EXPECT_EQ(file->path, notes.fileName());

    answerOpenPanel(QString());
    EXPECT_FALSE(chooseFolderItem(desktop.platform()));
}

} // namespace
} // namespace quayline
