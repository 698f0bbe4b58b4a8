/*
 * Drives real XDND drags onto a pinned-folder section in an X11 window and checks what ends up on
 * disk. The fixture sets up a temporary folder, a shared content store and an exposed section; a
 * test then begins a drag, moves it over the section, drops it and compares the files, the
 * targeted flag and the tray. Source and section answer in their own time, so the tests wait for
 * an observable result before they judge the outcome.
 */
#include "panels/shelf/FileTrayPinnedFolderSection.h"

#include "dock/cells/FileTrayState.h"
#include "panels/shelf/FileTrayPinnedFolderContentStore.h"
#include "panels/shelf/FooterZoneSectionShell.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/XdndDrag.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <sys/stat.h>

namespace quayline {
namespace {

// Gives 0 when stat fails, so two unreadable paths compare as the same device.
dev_t deviceOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

class PinnedFolderDropX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // An ASSERT in the base SetUp returns from that function only, so without this check the
        // lines below would go on to use m_platform after a failed start.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_dir.isValid());
        m_pinned = m_dir.filePath(QStringLiteral("Pinned"));
        ASSERT_TRUE(QDir().mkpath(m_pinned));
        m_store = std::make_unique<FileTrayPinnedFolderContentStore>(*m_platform);
        // The store is shared by raw pointer while m_store keeps ownership, so TearDown has to
        // unset it before the store is destroyed.
        FileTrayPinnedFolderContentStore::setShared(m_store.get());
        FileTrayPinnedFolderSection::Inputs inputs;
        inputs.folder = {QStringLiteral("p"), m_pinned, std::nullopt, QStringLiteral("Pinned"), std::nullopt};
        inputs.fileTrayState = &m_tray;
        inputs.iconSize = 40;
        inputs.visibleSlotCount = 4;
        inputs.slotExtent = 44;
        inputs.isTargeted = &m_targeted;
        m_section = std::make_unique<FileTrayPinnedFolderSection>(*m_platform, inputs);
        m_section->setWindowTitle(QStringLiteral("pinned"));
        // The drags aim at local (150, 30), the middle of this 300 by 60 window.
        m_section->setGeometry(500, 300, 300, 60);
        m_section->show();
        ASSERT_TRUE(
            test::waitUntil([&] { return m_section->windowHandle() && m_section->windowHandle()->isExposed(); }));
        ASSERT_TRUE(m_section->contents());
    }
    void TearDown() override {
        // The section goes first, while its store and platform still exist; the shared pointer is
        // cleared before the store behind it dies, and the base class comes last.
        m_section.reset();
        FileTrayPinnedFolderContentStore::setShared(nullptr);
        m_store.reset();
        X11PlatformTest::TearDown();
    }

    // Writes the name as the content, so the file is not empty, and returns the full path; the
    // file is closed when the local QFile goes.
    QString file(const QString& folder, const QString& name) {
        QDir().mkpath(folder);
        QFile made(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(name.toUtf8());
        return made.fileName();
    }

    test::TemporarySettingsStore m_settings;
    QTemporaryDir m_dir;
    QString m_pinned;
    FileTrayState m_tray;
    bool m_targeted = false;
    std::unique_ptr<FileTrayPinnedFolderContentStore> m_store;
    std::unique_ptr<FileTrayPinnedFolderSection> m_section;
};

TEST_F(PinnedFolderDropX11Test, files_dragged_from_another_client_move_into_the_folder) {
    QStringList dragged{file(m_dir.filePath(QStringLiteral("Desktop")), QStringLiteral("one.txt"))};
    // A rename cannot cross file systems, so a second file on another device covers the move that
    // needs a copy. Where /dev/shm is unusable or on the same device, one file is dragged and the
    // count expected below is 1, not 2.
    QTemporaryDir other(QStringLiteral("/dev/shm/quayline-pinned-x11-XXXXXX"));
    if (other.isValid() && deviceOf(other.path()) != deviceOf(m_dir.path()))
        dragged << file(other.path(), QStringLiteral("two.txt"));
    FileTrayPinnedFolderContentsSection& contents = *m_section->contents();
    QSignalSpy handled(&contents, &FileTrayPinnedFolderContentsSection::dropHandled);

    test::XdndDrag drag(session(), dragged);
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    ASSERT_TRUE(drag.moveTo(m_section->mapToGlobal(QPoint(150, 30)))) << drag.errorMessage().toStdString();
    // Let go only once the section has taken the drag in.
    ASSERT_TRUE(test::waitUntil([&] { return m_targeted; }, test::helperStartTimeout));
    EXPECT_TRUE(contents.shell()->inputs().isTargeted);
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    EXPECT_EQ(drag.accepted(), std::optional(true));
    ASSERT_TRUE(test::waitUntil([&] { return !handled.isEmpty(); }, test::helperStartTimeout));
    EXPECT_EQ(handled.first().first().toInt(), dragged.size());
    EXPECT_FALSE(m_targeted);
    for (const QString& path : dragged) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(m_pinned + QLatin1Char('/') + QFileInfo(path).fileName()));
    }
    EXPECT_TRUE(contents.showsConfirmation());
    EXPECT_TRUE(m_tray.storage().storedFiles().isEmpty()) << "nothing is added to the tray";
}

TEST_F(PinnedFolderDropX11Test, a_web_link_is_not_taken) {
    // The spy catches a flag that goes true and back to false, which the final value of m_targeted
    // would hide.
    QSignalSpy targeted(m_section.get(), &FileTrayPinnedFolderSection::targetedChanged);
    test::XdndDrag drag(session(), {QStringLiteral("https://example.org/page")});
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    ASSERT_TRUE(drag.moveTo(m_section->mapToGlobal(QPoint(150, 30)))) << drag.errorMessage().toStdString();
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    // Once the source knows the outcome, the section has seen the whole drag.
    EXPECT_EQ(drag.accepted(), std::optional(false));
    EXPECT_TRUE(targeted.isEmpty());
    EXPECT_FALSE(m_targeted);
    EXPECT_TRUE(QDir(m_pinned).isEmpty());
}

} // namespace
} // namespace quayline
