// A hover on a bar of sixty icons, as the bar widget sees it: every area it is asked to repaint lies inside the
// hovered cell.

#include "dock/bar/DockView.h"
#include "dock/icon/DockIcon.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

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

void collectIcons(DockNode& node, std::vector<DockIcon*>& icons) {
    if (auto* icon = dynamic_cast<DockIcon*>(&node)) icons.push_back(icon);
    for (const auto& child : node.children())
        collectIcons(*child, icons);
}

TEST(DockIconRepaintTest, a_hover_on_a_sixty_icon_bar_repaints_only_its_own_cell) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::DisplayInfo display;
    display.name = QStringLiteral("Built-in");
    display.frame = {0, 0, 5000, 900};
    display.isMain = true;
    desktop.addDisplay(display);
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
    collectIcons(bar.contentNode(), icons);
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

} // namespace
} // namespace quayline
