/*
 * Drives the drag-to-app receiver with a real X11 drag: a second client offers files, moves them
 * over the bar and drops them. SetUp writes a recording shell script, a desktop entry that runs it
 * and two files, then shows the bar and puts the receiver on it. The receiver asks a hit-test
 * closure which app lies under the pointer, and its reports of target changes collect in a list of
 * ids. Each test begins the drag, moves, waits for the expected report and then drops, since the
 * messages travel between clients and take time. What the app was given is read back from the file
 * the script leaves behind.
 */
#include "dock/bar/DragToAppDropReceiver.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "platform/Geometry.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/XdndDrag.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

namespace quayline {
namespace {

// A bar whose left half is the icon of an app (a desktop entry whose program writes the files it was given to
// a file) and whose right half is a gap, with the drag-to-app receiver over all of it.
class DragToAppDropX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the rest would run on a platform that never came up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_dir.isValid());
        const QString script = m_dir.filePath(QStringLiteral("record.sh"));
        QFile program(script);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // Writes one argument per line to a temporary name and renames it when complete. The test
        // waits for the final name to exist, so it cannot read a half-written list. Only %1 is a
        // place marker for arg(); the %s of printf passes through untouched.
        program.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                          .arg(openedList())
                          .toUtf8());
        program.close();
        // The entry starts the script by its path, so it needs the execute bit.
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_entry = m_dir.filePath(QStringLiteral("org.example.Viewer.desktop"));
        QFile entry(m_entry);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Viewer\nExec=%1 %F\n").arg(script).toUtf8());
        entry.close();
        // The name with a space shows that a path stays one argument on its way to the program;
        // split at the space, it would come out as two lines.
        for (const char* name : {"one.txt", "two words.txt"}) {
            QFile file(m_dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            m_files << file.fileName();
        }

        m_bar = std::make_unique<QWidget>();
        m_bar->setWindowTitle(QStringLiteral("bar"));
        m_bar->setGeometry(400, 500, 600, 58);
        m_bar->show();
        // Waits until the window is on the screen, because the tests aim the drag by mapping bar
        // positions to global ones.
        ASSERT_TRUE(test::waitUntil([&] { return m_bar->windowHandle() && m_bar->windowHandle()->isExposed(); }));
        m_magnification = std::make_unique<MagnificationCoordinator>(*m_platform);

        DockAppState viewer;
        viewer.id = QStringLiteral("viewer");
        viewer.bundleIdentifier = QStringLiteral("org.example.Viewer");
        platform::RunningApp running;
        running.pid = 4242;
        running.bundleIdentifier = viewer.bundleIdentifier;
        running.bundlePath = m_entry;
        viewer.runningApp = running;
        DragToAppDropReceiver::Inputs inputs;
        // Takes the tile by value, as the local one is gone once SetUp returns, while the receiver
        // keeps asking during the drag.
        inputs.targetAtScreenPoint = [this, viewer](const QPointF& screenPoint) -> std::optional<DockAppState> {
            // Qt gives the icon's rectangle from the top left, 300 of the bar's 600 wide. The
            // point asked about counts from the bottom left of the primary screen, so the
            // rectangle is converted before the comparison.
            const QRectF icon(QPointF(m_bar->mapToGlobal(QPoint(0, 0))), QSizeF(300, 58));
            const double height = paneforge::ScreenCoordinates::primaryScreenHeight(m_platform->displays());
            if (platform::toBottomLeftOrigin(icon, height).contains(screenPoint)) return viewer;
            return std::nullopt;
        };
        inputs.onTargetChanged = [this](const std::optional<DockAppState>& target) {
            m_targets << (target ? target->id : QStringLiteral("none"));
        };
        inputs.magnificationCoordinator = m_magnification.get();
        inputs.externalDropBehavior = [] { return DockExternalDropBehavior::dragToApp; };
        m_receiver = std::make_unique<DragToAppDropReceiver>(
            *m_platform, m_bar.get(), [this] { return std::optional(QRectF(m_bar->rect())); }, std::move(inputs));
    }

    void TearDown() override {
        // The receiver goes first: it was given plain pointers to the bar and to the coordinator.
        m_receiver.reset();
        m_magnification.reset();
        m_bar.reset();
        X11PlatformTest::TearDown();
    }

    QString openedList() const { return m_dir.filePath(QStringLiteral("opened.txt")); }

    QTemporaryDir m_dir;
    QString m_entry;
    QStringList m_files;
    // Each report is appended, with "none" for no app, so a test can ask both what was ever seen
    // and what came last.
    QStringList m_targets;
    std::unique_ptr<QWidget> m_bar;
    std::unique_ptr<MagnificationCoordinator> m_magnification;
    std::unique_ptr<DragToAppDropReceiver> m_receiver;
};

TEST_F(DragToAppDropX11Test, files_dragged_from_another_client_onto_an_app_icon_open_with_that_app) {
    test::XdndDrag drag(session(), m_files);
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    // Into the bar over the gap first: the refused start must not lose the rest of the drag.
    ASSERT_TRUE(drag.moveTo(m_bar->mapToGlobal(QPoint(450, 29)))) << drag.errorMessage().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return m_targets.contains(QStringLiteral("none")); }));
    ASSERT_TRUE(drag.moveTo(m_bar->mapToGlobal(QPoint(150, 29)))) << drag.errorMessage().toStdString();
    // The drop must wait for this report; sent earlier, it could arrive while the gap is still the
    // last known target.
    ASSERT_TRUE(test::waitUntil([&] { return m_targets.contains(QStringLiteral("viewer")); }));
    EXPECT_EQ(m_magnification->fileDragTargetCount(), 1);
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    EXPECT_EQ(drag.accepted(), std::optional(true));

    QFile opened(openedList());
    // The program starts in a process of its own after the drop was answered, hence the separate,
    // helper-start timeout.
    ASSERT_TRUE(test::waitUntil([&] { return opened.exists(); }, test::helperStartTimeout));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // The order counts too: the lines must match the offered files one for one.
    EXPECT_EQ(QString::fromUtf8(opened.readAll()).split(u'\n', Qt::SkipEmptyParts), m_files);
    EXPECT_EQ(m_targets.last(), QStringLiteral("none"));
    EXPECT_EQ(m_magnification->fileDragTargetCount(), 0);
}

TEST_F(DragToAppDropX11Test, files_dropped_on_the_gap_beside_the_icon_are_refused) {
    test::XdndDrag drag(session(), m_files);
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    ASSERT_TRUE(drag.moveTo(m_bar->mapToGlobal(QPoint(450, 29)))) << drag.errorMessage().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return m_targets.contains(QStringLiteral("none")); }));
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    // The optional tells a drop answered with a refusal from one with no answer at all.
    EXPECT_EQ(drag.accepted(), std::optional(false));
    EXPECT_FALSE(m_targets.contains(QStringLiteral("viewer")));
    EXPECT_FALSE(QFile::exists(openedList()));
    // The refused drag leaves the bar.
    EXPECT_TRUE(test::waitUntil([&] { return m_magnification->fileDragTargetCount() == 0; }));
}

} // namespace
} // namespace quayline
