// A hover on a bar of sixty icons, as the bar widget sees it: every area it is asked to repaint lies inside the
// hovered cell; an app icon whose entry is still being read.

#include "dock/bar/DockView.h"
#include "dock/icon/DockIcon.h"
#include "model/DesktopEntryIcons.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "support/DockNodeSearch.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Collects the rectangles of every paint the bar gets.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                rects.push_back(rect);
        return false;
    }
    std::vector<QRect> rects;
};

void addBuiltInDisplay(platform::sim::SimDesktop& desktop, double width) {
    platform::DisplayInfo display;
    display.name = QStringLiteral("Built-in");
    display.frame = {0, 0, width, 900};
    display.isMain = true;
    desktop.addDisplay(display);
}

TEST(DockIconRepaintTest, a_hover_on_a_sixty_icon_bar_repaints_only_its_own_cell) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    addBuiltInDisplay(desktop, 5000);
    DockProfileManager profiles(desktop.platform());
    std::vector<DockItem> pinned;
    for (int i = 0; i < 60; ++i)
        pinned.push_back(DockItem::app(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
    DockSettings settings = DockSettings::load();
    settings.indicatorStyle = RunningAppIndicatorStyle::card; // the card lights up with the hover
    settings.enableMagnification = false;                     // which would move the neighbours on purpose
    settings.enableTooltips = false;                          // the name pill is the overlay's own paint
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;

    QWidget area;
    area.resize(4800, 200);
    DockView bar(settings, QStringLiteral("screen-1"), 100000, DockView::Callbacks{}, &area);
    bar.setServices({.platform = &desktop.platform(), .profileManager = &profiles});
    ASSERT_TRUE(desktop.advance(1s));
    bar.setGeometry(QRect(QPoint(0, 50), bar.barSize().toSize()));
    area.show();
    ASSERT_TRUE(desktop.advance(1s));
    std::vector<DockIcon*> icons;
    test::collectNodes<DockIcon>(bar.contentNode(), icons);
    ASSERT_EQ(icons.size(), 60u);
    DockIcon& hovered = *icons[30];
    // The icon's layer: its cell and the margin its dots and badge may reach into.
    const QRect cell = hovered.rootPaintedFrame().toAlignedRect().adjusted(-1, -1, 1, 1);
    ASSERT_LT(cell.width(), hovered.rootFrame().width() + 12);

    PaintRecorder recorder;
    bar.installEventFilter(&recorder);
    const QPointF centre = hovered.rootFrame().center();
    QMouseEvent move(QEvent::MouseMove, centre, bar.mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(hovered.hoverState().isHovered());
    EXPECT_NEAR(hovered.hoverProgress(), 1, 1e-6);

    ASSERT_FALSE(recorder.rects.empty()) << "the hover shows";
    for (const QRect& rect : recorder.rects)
        EXPECT_TRUE(cell.contains(rect)) << "repainted " << rect.x() << "," << rect.y() << " " << rect.width() << "x"
                                         << rect.height() << " outside the cell";
}

// An app's entry is read off the main thread: the bar paints at once with the generic application icon in its place
// (here the entry's reads wait at the gate, as on a mount that stalls), and once a read finds the entry, the
// icons resolve again, one time, and the entry's own picture shows, its card tint taken again from it.
TEST(DockIconRepaintTest, an_app_icon_paints_a_placeholder_until_its_entry_is_read_then_its_own_picture_and_tint) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    addBuiltInDisplay(desktop, 1440);
    desktop.setSettlesThreadPool(false); // the entry's read waits at the gate on purpose
    DesktopEntryIcons::clear();
    DockProfileManager profiles(desktop.platform());
    DockProfileManager::setShared(&profiles);
    const auto unshare = qScopeGuard([] { DockProfileManager::setShared(nullptr); });
    const QString home = desktop.fileLocations().roots().dataHome;
    QImage red(128, 128, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(home + QStringLiteral("/red.png")));
    const QString path = home + QStringLiteral("/Red.desktop");
    {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    std::promise<void> answer;
    DesktopEntryIcons::setReadGate(
        [mount = answer.get_future().share()](const QString&) { mount.wait_for(std::chrono::seconds(20)); });
    bool answered = false;
    const auto openGate = qScopeGuard([&] {
        DesktopEntryIcons::setReadGate({});
        if (!answered) answer.set_value();
        QThreadPool::globalInstance()->waitForDone();
    });
    profiles.replacePinnedItems(profiles.activeProfileId(),
                                {DockItem::app(QStringLiteral("Red"), QStringLiteral("Red"), std::nullopt, path)});
    DockSettings settings = DockSettings::load();
    settings.enableMagnification = false;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showDockEndTrash = false;

    const int version = profiles.customIconVersion();
    DockView bar(settings, QStringLiteral("screen-1"), 1400, DockView::Callbacks{});
    bar.setServices({.platform = &desktop.platform(), .profileManager = &profiles});
    ASSERT_TRUE(desktop.advance(1s));
    bar.resize(bar.barSize().toSize());
    std::vector<DockIcon*> icons;
    test::collectNodes<DockIcon>(bar.contentNode(), icons);
    ASSERT_EQ(icons.size(), 1u);
    const QPoint centre = icons[0]->rootFrame().center().toPoint();
    const auto shownColour = [&] { return bar.grab().toImage().pixelColor(centre); };
    const QColor placeholder = shownColour();
    EXPECT_GT(placeholder.alpha(), 0) << "something shows in the icon's place";
    EXPECT_NE(placeholder, QColor(Qt::red));
    ASSERT_FALSE(profiles.cardTintColors(QStringLiteral("Red"), profiles.activeProfileId()).isEmpty());
    EXPECT_LT(profiles.cardTintColors(QStringLiteral("Red"), profiles.activeProfileId()).first().red(), 200);

    // The mount answers with nothing in the file: still no entry, and nothing to draw anew.
    DesktopEntryIcons::setReadGate({});
    answer.set_value();
    answered = true;
    ASSERT_TRUE(test::waitUntil([&] { return DesktopEntryIcons::isRead(path); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(profiles.customIconVersion(), version);
    EXPECT_EQ(shownColour(), placeholder);

    // Saved as an entry naming the picture, by renaming a new file over it.
    {
        QFile saved(path + QStringLiteral(".new"));
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        saved.write("[Desktop Entry]\nType=Application\nName=Red\nExec=true\nIcon=" + home.toUtf8() + "/red.png\n");
    }
    ASSERT_EQ(
        std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()),
        0);
    ASSERT_TRUE(test::waitUntil([&] { return profiles.customIconVersion() > version; }));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(shownColour().rgb() & RGB_MASK, QColor(Qt::red).rgb() & RGB_MASK);
    // The card tint, first taken from the stand-in, is taken again from the entry's picture.
    const QList<QColor> tint = profiles.cardTintColors(QStringLiteral("Red"), profiles.activeProfileId());
    ASSERT_FALSE(tint.isEmpty());
    EXPECT_GT(tint.first().red(), 200);
    EXPECT_LT(tint.first().green(), 80);
    EXPECT_LT(tint.first().blue(), 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(profiles.customIconVersion(), version + 1) << "the icons resolve again once";
    DesktopEntryIcons::clear();
}

} // namespace
} // namespace quayline
