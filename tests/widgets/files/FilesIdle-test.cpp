// The file widgets' faces shown with nothing changing wake the main thread not once in ten seconds: the recent files
// read their list and wait for the file to change, the search face is still, and a pinned window face with nothing
// pinned does not tick.

#include "widgets/files/FileSearchWidget.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/PinnedWindowWidget.h"
#include "widgets/files/RecentFilesViews.h"
#include "widgets/files/RecentFilesWidget.h"

#include "RecentBookmarksFixture.h"
#include "platform/sim/SimDesktop.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/TimerScheduler.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QWindow>

namespace quayline {
namespace {

TEST(FilesIdle, shown_faces_with_nothing_changing_cause_no_wake_ups) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // The faces' timelines and ticks on real timers, as in the program.
    const platform::x11::SystemClock clock;
    platform::x11::TimerScheduler scheduler;
    FilesPlatform::install(&desktop.platform());
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    test::RecentBookmarksFixture bookmarks;
    bookmarks.addFile(path, QDateTime::currentDateTime().addSecs(-60));
    const QString xbel = desktop.fileLocations().recentlyUsedBookmarksFile();
    QDir().mkpath(QFileInfo(xbel).absolutePath());
    ASSERT_TRUE(bookmarks.write(xbel));

    QWindow window;
    window.resize(60, 60);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    BuiltInWidgetContext context;
    context.size = {60, 60};
    context.instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    context.services.clock = &clock;
    context.services.scheduler = &scheduler;
    std::vector<std::unique_ptr<BuiltInWidgetFace>> faces;
    faces.push_back(RecentFilesWidget().dockView(context));
    faces.push_back(FileSearchWidget().dockView(context));
    faces.push_back(PinnedWindowWidget().dockView(context));
    for (const std::unique_ptr<BuiltInWidgetFace>& face : faces)
        face->visibility().attach(&window);
    auto& recent = static_cast<RecentFilesLiveDockView&>(*faces.front());
    ASSERT_TRUE(test::waitUntil([&] { return recent.model().items().size() == 1; }));

    ASSERT_TRUE(test::waitForQuietSecond());
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(10));
    EXPECT_EQ(wakeUps.count, 0) << wakeUps.receivers.join(", ").toStdString();
    faces.clear();
    FilesPlatform::install(nullptr);
}

} // namespace
} // namespace quayline
