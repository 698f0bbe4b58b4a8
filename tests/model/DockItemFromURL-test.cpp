/*
 * Checks how a local file URL becomes a dock item. A fixture builds a temporary tree of entry
 * files, plain files and folders, and the tests name a path under that root and compare the item
 * made from it. The outcomes show an order of choice: the .desktop suffix decides for an app, then
 * the caller's folder hint counts, and without a hint what is on disk settles folder or file.
 */
#include "model/DockItemFromURL.h"

#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quayline {
namespace {

class DockItemFromURLTest : public testing::Test {
protected:
    DockItemFromURLTest() {
        QDir(root.path()).mkpath(QStringLiteral("applications"));
        QDir(root.path()).mkpath(QStringLiteral("Projects/v1.2"));
        QDir(root.path()).mkpath(QStringLiteral("Odd.desktop"));
        write(QStringLiteral("applications/org.example.Editor.desktop"),
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\nIcon=editor\n");
        write(QStringLiteral("Downloads/tool.desktop"), "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
        write(QStringLiteral("Downloads/Nameless.desktop"), "[Desktop Entry]\nType=Application\nExec=nameless\n");
        write(QStringLiteral("Downloads/broken.desktop"), "not an entry\n");
        write(QStringLiteral("Downloads/notes.txt"), "hello\n");
    }

    // Makes the parent folder first, since the constructor does not create Downloads itself. A
    // failed ASSERT here leaves this helper, not the test that called it.
    void write(const QString& relative, const QByteArray& content) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    DockItem item(const QString& relative, std::optional<bool> hint = std::nullopt) const {
        return dockItemFromURL(entries, QUrl::fromLocalFile(root.filePath(relative)), hint);
    }

    // Declared before entries, whose initialiser calls root.filePath; members are initialised in
    // this order.
    QTemporaryDir root;
    platform::DesktopEntries entries{{root.filePath(QStringLiteral("applications"))}, {}};
};

TEST_F(DockItemFromURLTest, an_installed_entry_becomes_an_app_item_with_its_id_and_name) {
    const QString path = root.filePath(QStringLiteral("applications/org.example.Editor.desktop"));
    const DockItem app = item(QStringLiteral("applications/org.example.Editor.desktop"));
    EXPECT_EQ(app, DockItem::app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), std::nullopt, path));
    EXPECT_EQ(app.id(), QStringLiteral("app:org.example.Editor"));
}

TEST_F(DockItemFromURLTest, a_dropped_entry_outside_the_folders_keeps_its_file_id) {
    const DockItem app = item(QStringLiteral("Downloads/tool.desktop"));
    EXPECT_EQ(app.kind, DockItem::Kind::app);
    EXPECT_EQ(app.bundleIdentifier, QStringLiteral("tool"));
    EXPECT_EQ(app.name, QStringLiteral("Tool"));
}

// Without a Name the file name less its suffix is used. A file that does not parse is still an
// app, but with an empty identifier; its path is kept and so still tells it apart.
TEST_F(DockItemFromURLTest, entries_without_a_name_or_unreadable_are_named_after_the_file) {
    EXPECT_EQ(item(QStringLiteral("Downloads/Nameless.desktop")).name, QStringLiteral("Nameless"));
    const DockItem broken = item(QStringLiteral("Downloads/broken.desktop"));
    EXPECT_EQ(broken.kind, DockItem::Kind::app);
    EXPECT_EQ(broken.bundleIdentifier, QString());
    EXPECT_EQ(broken.name, QStringLiteral("broken"));
    EXPECT_EQ(broken.applicationPath, root.filePath(QStringLiteral("Downloads/broken.desktop")));
}

TEST_F(DockItemFromURLTest, folders_and_files_follow_the_hint_when_given) {
    const QString folder = root.filePath(QStringLiteral("Projects/v1.2"));
    // The whole folder name is kept; cutting at the dot would give v1.
    EXPECT_EQ(item(QStringLiteral("Projects/v1.2")), DockItem::folder(folder, QStringLiteral("v1.2")));
    EXPECT_EQ(item(QStringLiteral("Projects/v1.2"), false).kind, DockItem::Kind::file);
    EXPECT_EQ(item(QStringLiteral("Downloads/notes.txt")).kind, DockItem::Kind::file);
    EXPECT_EQ(item(QStringLiteral("Downloads/notes.txt")).name, QStringLiteral("notes.txt"));
    EXPECT_EQ(item(QStringLiteral("Downloads/notes.txt"), true).kind, DockItem::Kind::folder);
    EXPECT_EQ(item(QStringLiteral("Downloads/missing")).kind, DockItem::Kind::file);
}

// Odd.desktop is a folder and the hint says file, yet the suffix makes it an app; with no entry to
// read, its identifier is empty. Upper.DESKTOP holds a valid entry and still becomes a plain file.
TEST_F(DockItemFromURLTest, the_entry_suffix_wins_over_the_hint_and_is_case_sensitive) {
    const DockItem odd = item(QStringLiteral("Odd.desktop"), false);
    EXPECT_EQ(odd.kind, DockItem::Kind::app);
    EXPECT_EQ(odd.bundleIdentifier, QString());
    EXPECT_EQ(odd.name, QStringLiteral("Odd"));
    write(QStringLiteral("Downloads/Upper.DESKTOP"), "[Desktop Entry]\nType=Application\nName=Up\nExec=up\n");
    EXPECT_EQ(item(QStringLiteral("Downloads/Upper.DESKTOP")).kind, DockItem::Kind::file);
}

} // namespace
} // namespace quayline
