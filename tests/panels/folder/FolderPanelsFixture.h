/*
 * Builds a real temporary folder beside a simulated desktop, for tests that derive from it. SetUp
 * fills the folder before the test body runs; a test then picks an order through sortFolderBy and
 * reads entries through listed. TearDown finishes background work while the folder and desktop
 * still exist.
 */
#pragma once

#include "panels/folder/FolderListing.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline::test {

// A pinned folder of real files: names, sizes, dates and types that each order sorts apart, a subfolder, and a
// hidden file and a link that never show.
class FolderPanelsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Oldest first gives b (10), C (20), a (30); smallest first gives a (100), C (200), b
        // (300); by name with case ignored gives a, b, C.
        write(QStringLiteral("b-notes.txt"), 300, 10);
        write(QStringLiteral("a-photo.png"), 100, 30);
        write(QStringLiteral("C-song.mp3"), 200, 20);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Sub")));
        write(QStringLiteral("Sub/inner.txt"), 5, 5);
        // Creating inner.txt renews the modification time of Sub itself, so the time is set after
        // that write. At 40, Sub is newer than the three visible files.
        setTime(QStringLiteral("Sub"), 40);
        write(QStringLiteral(".secret"), 1, 50);
        ASSERT_EQ(::symlink("b-notes.txt", QFile::encodeName(m_dir.filePath(QStringLiteral("link"))).constData()), 0);
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    }
    void TearDown() override {
        // Pool threads finish first, so whatever they hand to the desktop is there when it
        // settles.
        QThreadPool::globalInstance()->waitForDone();
        desktop.settle();
    }

    void write(const QString& name, int size, int age) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        // Closing flushes the buffered bytes; a flush after setTime would replace the chosen time
        // with the current one.
        file.close();
        setTime(name, age);
    }
    void setTime(const QString& name, int secondsAfter) {
        const timespec when{1'700'000'000 + secondsAfter, 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_dir.filePath(name)).constData(), times, 0), 0);
    }
    QString folder() const { return m_dir.path(); }
    // What the folder cell hands over: the entries newest first (dock items carry no date of their own).
    std::vector<DockItem> listed(const QString& path) {
        return FolderListing::dockItems(desktop.platform().fileSystem(), desktop.platform().desktopEntries(),
                                        QUrl::fromLocalFile(path), FolderSortOrder::dateModified,
                                        FolderSortDirection::descending);
    }
    void sortFolderBy(FolderSortOrder order, bool reversed, bool disabled = false) {
        // The three maps are written with this folder as their single entry.
        SettingsStore::write(SettingsKeys::folderSortOrders(), {{folder(), order}});
        SettingsStore::write(SettingsKeys::folderSortReversed(), {{folder(), reversed}});
        SettingsStore::write(SettingsKeys::folderSortDisabled(), {{folder(), disabled}});
    }

    // Declared before the desktop, so it is destroyed after it.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    QTemporaryDir m_dir;
    int dismissed = 0;
    QStringList opened;
    std::vector<QUrl> revealed;
    std::vector<QUrl> openedFolders;
};

} // namespace quayline::test
