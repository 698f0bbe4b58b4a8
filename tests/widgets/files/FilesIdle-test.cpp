// The file widgets' faces shown with nothing changing wake the main thread not once in ten seconds: the recent files
// read their list and wait for the file to change, the search face is still, a pinned window face with nothing
// pinned does not tick, the screenshots and photos faces wait on their folders, and the wallpaper face has read the
// picture and waits for its minute. The faces that show ages redraw on each whole minute, so the ten seconds lie
// between two.

#include "widgets/files/FileSearchWidget.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/PinnedWindowWidget.h"
#include "widgets/files/RecentFilesViews.h"
#include "widgets/files/RecentFilesWidget.h"
#include "widgets/files/RecentPhotosViews.h"
#include "widgets/files/RecentPhotosWidget.h"
#include "widgets/files/ScreenshotsViews.h"
#include "widgets/files/ScreenshotsWidget.h"
#include "widgets/files/WallpaperViews.h"
#include "widgets/files/WallpaperWidget.h"

#include "RecentBookmarksFixture.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopPicture.h"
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
    QDir().mkpath(files.filePath("Pictures/Screenshots"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(files.filePath("Pictures/Screenshots/Screenshot 1.png"), "PNG"));
    FilesPlatform::setUserFolders(platform::UserFolders{files.filePath("Pictures"), files.filePath("Desktop")});
    auto desktopPicture = std::make_shared<platform::sim::SimDesktopPicture>();
    desktopPicture->setCurrent(files.filePath("Pictures/Screenshots/Screenshot 1.png"));
    FilesPlatform::installDesktopPicture(desktopPicture);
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
    faces.push_back(ScreenshotsWidget().dockView(context));
    faces.push_back(RecentPhotosWidget().dockView(context));
    context.options.stored[QStringLiteral("folder")] =
        WidgetOptionValue::fromString(files.filePath("Pictures/Screenshots"));
    faces.push_back(WallpaperWidget().dockView(context));
    for (const std::unique_ptr<BuiltInWidgetFace>& face : faces)
        face->visibility().attach(&window);
    auto& recent = static_cast<RecentFilesLiveDockView&>(*faces.front());
    ASSERT_TRUE(test::waitUntil([&] { return recent.model().items().size() == 1; }));
    auto& screenshots = static_cast<ScreenshotsLiveDockView&>(*faces[3]);
    auto& photos = static_cast<RecentPhotosLiveDockView&>(*faces[4]);
    auto& wallpaper = static_cast<WallpaperLiveDockView&>(*faces[5]);
    ASSERT_TRUE(test::waitUntil([&] {
        return !screenshots.model().thumbnails().isEmpty() && !photos.model().photos().empty() &&
               !photos.model().photos().front().image.isNull() && !wallpaper.model().currentThumbnail().isNull();
    }));

    // The recent files, screenshots and wallpaper faces redraw on the clock's whole minutes ("2 min ago" becomes
    // "3 min ago"), which is change: the ten seconds lie between two of them, clear of the few seconds a coarse
    // timer of a minute may fire early or late.
    constexpr qint64 minute = 60'000;
    constexpr qint64 margin = 4'000;
    const auto intoMinute = [] { return QDateTime::currentMSecsSinceEpoch() % minute; };
    const auto roomFor = [&](qint64 span) { return intoMinute() >= margin && intoMinute() + span <= minute - margin; };
    bool placed = false;
    for (int attempt = 0; attempt < 3 && !placed; ++attempt) {
        if (!roomFor(11'000)) {
            const qint64 into = intoMinute();
            test::mainThreadWakeUpsOver(std::chrono::milliseconds(into < margin ? margin - into : minute - into + margin));
        }
        placed = test::waitForQuietSecond() && roomFor(10'000);
    }
    ASSERT_TRUE(placed) << "no quiet second with ten seconds before the next minute";
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(10));
    EXPECT_EQ(wakeUps.count, 0) << wakeUps.receivers.join(", ").toStdString();
    faces.clear();
    FilesPlatform::install(nullptr);
}

} // namespace
} // namespace quayline
