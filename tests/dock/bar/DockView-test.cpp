// The dock bar on a simulated desktop: which cells it shows from the profile and the running apps, where it
// puts them at each edge, and what it paints (kept as an image beside the test).

#include "dock/bar/DockView.h"

#include "core/ScreenIdentity.h"
#include "core/UpdaterState.h"
#include "dock/bar/DockBarSection.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockLengthBudget.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/DragToAppDropReceiver.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/bar/ProfileEditDropReceiver.h"
#include "dock/bar/ScrollableDockIconsRow.h"
#include "dock/bar/UpdateOverlayModifier.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/DockItemCellBuilder.h"
#include "dock/cells/DockProfileButton.h"
#include "dock/cells/DockSeparator.h"
#include "dock/cells/PinnedFolderInlineRow.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/icon/KeyboardFocusableIcon.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "dock/icon/TooltipOverlay.h"
#include "dock/windows/DockFrameStore.h"
#include "model/DockProfileManager.h"
#include "paneforge/Paneforge.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockNodeSearch.h"
#include "../cells/PinnedWidgetStacks.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QString screenId = QStringLiteral("screen-1");

class DockViewTest : public ::testing::Test {
protected:
    DockViewTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        profiles = std::make_unique<DockProfileManager>(desktop.platform());
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
    }
    ~DockViewTest() override {
        view.reset();
        facade->stopTracking();
        desktop.settle();
    }

    // A desktop entry for the app; with a pid, the app runs and has a window.
    platform::RunningApp app(const QString& identifier, const QString& name, pid_t pid = 0) {
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + identifier + QStringLiteral(".desktop");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        file.close();
        platform::RunningApp running{.pid = pid, .bundleIdentifier = identifier, .name = name, .bundlePath = path};
        if (pid) {
            desktop.processTable().addProcess({.pid = pid});
            desktop.addApp(running);
            desktop.addWindow({.ownerPid = pid, .title = name, .frame = {80, 80, 600, 400}, .isOnScreen = true});
        }
        return running;
    }
    DockSettings settingsAt(DockPosition position) {
        DockSettings settings = DockSettings::load();
        settings.dockPosition = position;
        settings.indicatorStyle = RunningAppIndicatorStyle::dot;
        return settings;
    }
    DockView& start(const DockSettings& settings, double rowLength = 1400) {
        facade->startTracking();
        EXPECT_TRUE(desktop.advance(1s));
        view = std::make_unique<DockView>(settings, screenId, rowLength, DockView::Callbacks{});
        view->setServices(
            {.platform = &desktop.platform(), .profileManager = profiles.get(), .paneforge = facade.get()});
        EXPECT_TRUE(desktop.advance(1s));
        return *view;
    }
    void pin(std::vector<DockItem> items) { profiles->replacePinnedItems(profiles->activeProfileId(), items); }
    // The mixed bar: two pinned apps (one running), a folder, a separator, a spacer, a running app, the Trash.
    void mixedBar() {
        app(QStringLiteral("org.example.Files"), QStringLiteral("Files"), 301);
        app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
        app(QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), 302);
        pin({DockItem::app(QStringLiteral("org.example.Files"), QStringLiteral("Files")),
             DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes")),
             DockItem::folder(QDir::homePath(), QStringLiteral("Home")), DockItem::separator(QStringLiteral("s1")),
             DockItem::spacer(QStringLiteral("g1"))});
    }
    static QStringList kinds(const QList<DockView::CellSnapshot>& cells) {
        QStringList out;
        for (const auto& cell : cells)
            out << cell.kind;
        return out;
    }
    static double along(const QRectF& rect, DockPosition position, bool end = false) {
        if (isHorizontal(position)) return end ? rect.right() : rect.left();
        return end ? rect.bottom() : rect.top();
    }
    static double length(const QRectF& rect, DockPosition position) {
        return isHorizontal(position) ? rect.width() : rect.height();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockProfileManager> profiles;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<DockView> view;
};

class DockViewEdgeTest : public DockViewTest, public ::testing::WithParamInterface<DockPosition> {};

// Order, sizes and spacing of the mixed bar at one edge, checked on the laid-out cells; the painted bar is
// saved as dock-bar-<edge>.png in the test's working folder.
TEST_P(DockViewEdgeTest, the_mixed_bar_lays_its_cells_out_in_order_along_its_edge) {
    const DockPosition position = GetParam();
    mixedBar();
    DockView& bar = start(settingsAt(position));
    const DockSettings& s = bar.settings();
    const double e = bar.effectiveIconSize();
    ASSERT_EQ(e, s.iconSize) << "the bar fits at the configured size";

    const QList<DockView::CellSnapshot> cells = bar.cellSnapshots();
    QStringList expected;
    if (s.showSettingsIcon) expected << QStringLiteral("settingsButton");
    if (s.showProfileButton) expected << QStringLiteral("profileButton");
    expected << "app"
             << "app"
             << "folder"
             << "separator"
             << "spacer"
             << "separator"
             << "runningApp"
             << "dockEndTrash";
    ASSERT_EQ(kinds(cells), expected);

    // The middle row: outer padding, then the cells with the icon spacing between them.
    QList<DockView::CellSnapshot> middle;
    for (const auto& cell : cells)
        if (cell.section == QLatin1String("middle")) middle << cell;
    ASSERT_EQ(middle.size(), 8);
    const QRectF row = bar.middleRow().rootFrame();
    EXPECT_DOUBLE_EQ(along(middle.first().frame, position), along(row, position) + s.iconRowOuterPadding);
    EXPECT_DOUBLE_EQ(along(middle.last().frame, position, true), along(row, position, true) - s.iconRowOuterPadding);
    for (int i = 1; i < middle.size(); ++i)
        EXPECT_DOUBLE_EQ(along(middle[i].frame, position) - along(middle[i - 1].frame, position, true), s.iconSpacing)
            << middle[i].kind.toStdString() << " " << i;
    // Icons and the Trash are one icon long, a gap half an icon square, a separator a thin bar with its padding.
    const double separator = DockSeparator::cellSize(position, e).width() * isHorizontal(position) +
                             DockSeparator::cellSize(position, e).height() * !isHorizontal(position);
    const double sizes[] = {e, e, e, separator, 0.5 * e, separator, e, e};
    const QRectF rowFrame = bar.iconRow()->rootFrame();
    for (int i = 0; i < middle.size(); ++i) {
        EXPECT_NEAR(length(middle[i].frame, position), sizes[i], 1e-9) << middle[i].kind.toStdString();
        // Across the dock every cell is centred in the row, which sits inside the bar's padding.
        const QRectF f = middle[i].frame;
        if (isHorizontal(position))
            EXPECT_NEAR(f.center().y(), rowFrame.center().y(), 1e-9) << middle[i].kind.toStdString();
        else
            EXPECT_NEAR(f.center().x(), rowFrame.center().x(), 1e-9) << middle[i].kind.toStdString();
    }
    EXPECT_DOUBLE_EQ(isHorizontal(position) ? rowFrame.top() : rowFrame.left(), DockView::dockPadding);
    EXPECT_TRUE(middle[0].showsIndicator) << "Files runs";
    EXPECT_FALSE(middle[1].showsIndicator) << "Notes does not";
    EXPECT_TRUE(middle[6].showsIndicator) << "the running Terminal";
    EXPECT_FALSE(middle[7].showsIndicator);

    // The whole bar is as long as the budget says: icon units at the fitted size plus the fixed points.
    const DockLengthBudget budget = bar.lengthBudget();
    EXPECT_EQ(budget.iconCount, 4);
    EXPECT_EQ(budget.separatorCount, 2);
    EXPECT_EQ(budget.spacerCount, 1);
    EXPECT_EQ(budget.widgetStackCount, 1);
    // (rounded up to whole points)
    const double budgeted = budget.iconUnits() * e + budget.fixedExtent();
    EXPECT_EQ(length(QRectF(QPointF(), bar.barSize()), position), std::ceil(budgeted - 1e-9));
    EXPECT_NEAR(along(bar.trailingSection() ? bar.trailingSection()->rootFrame() : row, position, true),
                budgeted - DockView::dockPadding, 1e-9);
    // Across: the row (as deep as a running icon with its dot) and the padding on both sides.
    EXPECT_DOUBLE_EQ(
        isHorizontal(position) ? bar.barSize().height() : bar.barSize().width(),
        std::ceil((isHorizontal(position) ? rowFrame.height() : rowFrame.width()) + 2 * DockView::dockPadding));
    EXPECT_GE(isHorizontal(position) ? rowFrame.height() : rowFrame.width(), e);

    // The painted bar: kept for a person to look at, and not blank where the running app's icon is.
    bar.resize(bar.barSize().toSize());
    QImage image(bar.barSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 44, 52));
    {
        QPainter painter(&image);
        bar.paintBar(painter);
    }
    const char* edge = position == DockPosition::bottom ? "bottom" : position == DockPosition::left ? "left" : "right";
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("dock-bar-%1.png").arg(QLatin1String(edge)));
    ASSERT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_NE(image.pixelColor(middle[6].frame.center().toPoint()), QColor(40, 44, 52));
}

INSTANTIATE_TEST_SUITE_P(Edges, DockViewEdgeTest,
                         ::testing::Values(DockPosition::bottom, DockPosition::left, DockPosition::right),
                         [](const auto& info) {
                             return std::string(info.param == DockPosition::bottom ? "bottom"
                                                : info.param == DockPosition::left ? "left"
                                                                                   : "right");
                         });

// An expanded folder sizes itself from its scans, long after the bar was built: each change of its size lays the
// bar out again once, so its neighbour moves along and the bar's size follows.
TEST_F(DockViewTest, an_expanded_folder_that_grows_or_shrinks_moves_its_neighbours_and_resizes_the_bar) {
    QTemporaryDir root;
    const auto touch = [&](const QString& name) {
        QFile file(root.path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("first"));
    touch(QStringLiteral("second"));
    app(QStringLiteral("org.example.Files"), QStringLiteral("Files"));
    app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
    pin({DockItem::app(QStringLiteral("org.example.Files"), QStringLiteral("Files")),
         DockItem::folder(root.path(), QStringLiteral("Inbox")),
         DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"))});
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.expandFolderContents = true;
    DockView& bar = start(settings);
    const double e = bar.effectiveIconSize();
    QSignalSpy resized(&bar, &DockView::barSizeChanged);

    struct Placed {
        QRectF folder, next;
    };
    const auto placed = [&] {
        const auto cells = bar.cellSnapshots();
        const auto folder = std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.kind == "folder"; });
        EXPECT_NE(folder, cells.end());
        EXPECT_NE(folder + 1, cells.end());
        return Placed{folder->frame, (folder + 1)->frame};
    };
    const auto folderWatchIdle = [&] {
        std::vector<PinnedItemIcon*> pinned;
        test::collectNodes(bar.contentNode(), pinned);
        const auto folder = std::find_if(pinned.begin(), pinned.end(), [](const auto* cell) {
            return cell->inputs().item.kind == DockItem::Kind::folder;
        });
        if (folder == pinned.end()) return false;
        const PinnedFolderWatch& watch = (*folder)->folderWatch();
        return !watch.isScanning() && !watch.isRescanPending();
    };
    // Scans run off the main thread and rescans wait on virtual time: step it until the folder has the length and
    // its watch neither lists nor waits to. A listing still under way (the one as the watch begins, or the one after
    // a change heard while listing) would read the folder as the test changes it, and show it half changed.
    const auto folderBecomes = [&](double length) {
        return test::waitUntil([&] {
            desktop.advance(400ms);
            return std::abs(placed().folder.width() - length) < 1e-6 && folderWatchIdle();
        });
    };
    const auto laidOutInOrder = [&] {
        const Placed now = placed();
        EXPECT_DOUBLE_EQ(now.next.left() - now.folder.right(), bar.settings().iconSpacing);
    };

    // The bar was built before the first scan came back with two entries.
    const double two = 2 * e + PinnedFolderInlineRow::spacing;
    ASSERT_TRUE(folderBecomes(two));
    laidOutInOrder();
    const QSizeF withTwo = bar.barSize();
    resized.clear();

    touch(QStringLiteral("third"));
    const double three = 3 * e + 2 * PinnedFolderInlineRow::spacing;
    ASSERT_TRUE(folderBecomes(three));
    laidOutInOrder();
    EXPECT_DOUBLE_EQ(bar.barSize().width(), withTwo.width() + three - two);
    EXPECT_EQ(resized.count(), 1);

    // Emptied: the folder's own icon again, and the bar one icon shorter than with two entries.
    for (const QString& name : QDir(root.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(root.path() + u'/' + name));
    ASSERT_TRUE(folderBecomes(e));
    laidOutInOrder();
    EXPECT_DOUBLE_EQ(bar.barSize().width(), withTwo.width() - two + e);
    EXPECT_EQ(resized.count(), 2);
}

TEST_F(DockViewTest, a_running_app_comes_and_goes_and_a_pinned_one_lights_its_own_cell) {
    app(QStringLiteral("org.example.Files"), QStringLiteral("Files"));
    // A pinned app that runs throughout, so that the window package never sees its last app go.
    app(QStringLiteral("org.example.Clock"), QStringLiteral("Clock"), 300);
    pin({DockItem::app(QStringLiteral("org.example.Files"), QStringLiteral("Files")),
         DockItem::app(QStringLiteral("org.example.Clock"), QStringLiteral("Clock"))});
    DockView& bar = start(settingsAt(DockPosition::bottom));
    const QSizeF idle = bar.barSize();
    ASSERT_EQ(bar.resolvedPinnedIcons().size(), 2u);
    EXPECT_FALSE(bar.cellSnapshots().isEmpty());

    // An unpinned app starts: the bar grows by a separator and a cell with a lit indicator.
    app(QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), 401);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(bar.resolvedUnpinnedIcons().size(), 1);
    const auto running = bar.cellSnapshots().last(2).first();
    EXPECT_EQ(running.kind, QStringLiteral("runningApp"));
    EXPECT_TRUE(running.showsIndicator);
    EXPECT_GT(bar.barSize().width(), idle.width());

    // It ends: the cell goes and the bar is as it was.
    desktop.workspace().terminateApp(401);
    desktop.processTable().removeProcess(401);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(bar.resolvedUnpinnedIcons().isEmpty());
    EXPECT_EQ(bar.barSize(), idle);

    // The pinned app starts: no second cell, its own cell shows the indicator.
    app(QStringLiteral("org.example.Files"), QStringLiteral("Files"), 402);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(bar.resolvedUnpinnedIcons().isEmpty());
    const auto cells = bar.cellSnapshots();
    const auto files = std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.kind == "app"; });
    ASSERT_NE(files, cells.end());
    EXPECT_TRUE(files->showsIndicator);
    EXPECT_EQ(bar.barSize(), idle);
}

// Keyboard navigation asks the bar about its cells long after it registered: the answers follow the cells.
// The bar takes its platform with its services after it is made: the dim then fades on that platform's clock.
TEST_F(DockViewTest, while_an_update_downloads_the_bar_fades_to_its_dim_on_the_frame_ticker) {
    UpdaterState updater(desktop.platform());
    // However the test ends, the bar goes before the updater it follows, and the shared updater with it.
    struct SharedUpdater {
        SharedUpdater(UpdaterState& state, std::unique_ptr<DockView>& view)
            : view(view) {
            UpdaterState::setShared(&state);
        }
        ~SharedUpdater() {
            view.reset();
            UpdaterState::setShared(nullptr);
        }
        std::unique_ptr<DockView>& view;
    } shared(updater, view);
    DockView& bar = start(settingsAt(DockPosition::bottom));
    updater.setUpdateStatus(UpdateStatus::downloading(0.5));
    EXPECT_TRUE(bar.updateOverlay().isAnimating());
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_GT(bar.contentNode().opacity(), UpdateOverlayModifier::busyOpacity);
    EXPECT_LT(bar.contentNode().opacity(), 1.0);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_NEAR(bar.contentNode().opacity(), UpdateOverlayModifier::busyOpacity, 1e-3);
    EXPECT_FALSE(bar.updateOverlay().isAnimating());
}

TEST_F(DockViewTest, keyboard_navigation_finds_an_app_that_started_after_the_bar_registered) {
    app(QStringLiteral("org.example.Clock"), QStringLiteral("Clock"), 300);
    pin({DockItem::app(QStringLiteral("org.example.Clock"), QStringLiteral("Clock")), DockItem::runningAppsAnchor()});
    KeyboardInputRouter router(desktop.platform());
    DockNavController navigation(desktop.platform(), router);
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    view = std::make_unique<DockView>(settingsAt(DockPosition::bottom), screenId, 1400, DockView::Callbacks{});
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .keyboardNavController = &navigation});
    ASSERT_TRUE(desktop.advance(1s));
    const DockNavController::ScreenNavData* registered = navigation.screenNavData(screenId);
    ASSERT_NE(registered, nullptr);
    ASSERT_TRUE(registered->appKeyToIconIndex);

    app(QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), 401);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(view->resolvedUnpinnedIcons().size(), 1);
    const QString key = view->resolvedUnpinnedIcons().first().key;
    EXPECT_EQ(registered->itemCount, 2);
    EXPECT_EQ(registered->appKeyToIconIndex(key), 1);
    EXPECT_EQ(registered->iconIndexToAppKey(1), key);
    EXPECT_EQ(registered->iconIndexToAppName(1), QStringLiteral("Terminal"));
    view.reset();
    EXPECT_EQ(navigation.screenNavData(screenId), nullptr);
}

TEST_F(DockViewTest, a_short_row_fits_smaller_icons_and_the_taskbar_splits_its_zones) {
    mixedBar();
    DockSettings settings = settingsAt(DockPosition::bottom);
    // Row length for exactly 30-point icons.
    DockView& bar = start(settings, 1400);
    const DockLengthBudget budget = bar.lengthBudget();
    const double row = budget.fixedExtent() + 30.5 * budget.iconUnits();
    bar.setSettings(settings, row);
    EXPECT_EQ(bar.effectiveIconSize(), 30);
    const auto cellsAt30 = bar.cellSnapshots();
    EXPECT_EQ(cellsAt30.at(cellsAt30.size() - 2).frame.width(), 30) << "the running app at the fitted size";

    // A taskbar with zone boundaries: leading entries before the first leading boundary, trailing ones after
    // the trailing boundary, the Trash closing the trailing section; the bar runs the whole row.
    pin({DockItem::app(QStringLiteral("org.example.Files"), QStringLiteral("Files")),
         DockItem::zoneBoundary(DockZoneEdge::leading),
         DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes")),
         DockItem::zoneBoundary(DockZoneEdge::trailing), DockItem::folder(QDir::homePath(), QStringLiteral("Home"))});
    settings.dockStyle = DockStyle::taskbar;
    bar.setSettings(settings, 1400);
    ASSERT_TRUE(desktop.settle());
    QStringList leading, middle, trailing;
    for (const auto& cell : bar.cellSnapshots()) {
        if (cell.section == QLatin1String("leading")) leading << cell.kind;
        if (cell.section == QLatin1String("middle")) middle << cell.kind;
        if (cell.section == QLatin1String("trailing")) trailing << cell.kind;
    }
    QStringList expectedLeading{"app"};
    if (settings.showProfileButton) expectedLeading.prepend(QStringLiteral("profileButton"));
    EXPECT_EQ(leading, expectedLeading);
    EXPECT_EQ(middle, (QStringList{"app", "separator", "runningApp"}));
    EXPECT_EQ(trailing, (QStringList{"folder", "dockEndTrash"}));
    EXPECT_DOUBLE_EQ(bar.barSize().width(), 1400);
    ASSERT_NE(bar.trailingSection(), nullptr);
    EXPECT_DOUBLE_EQ(bar.trailingSection()->rootFrame().right(), 1400 - DockView::dockPadding);
}

// The name pill: hovering an icon through the bar's own pointer input shows the pill above it, drawn by the
// layer over the dock area (the bar widget itself is cut to the bar); it lingers, fades and goes.
TEST_F(DockViewTest, a_hovered_icon_shows_its_name_pill_above_the_bar_until_it_lingers_and_fades) {
    app(QStringLiteral("org.example.Files"), QStringLiteral("Files"));
    app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
    pin({DockItem::app(QStringLiteral("org.example.Files"), QStringLiteral("Files")),
         DockItem::app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"))});
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.enableTooltips = true;
    settings.enableMagnification = false;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    QWidget area;
    area.resize(1440, 300);
    view = std::make_unique<DockView>(settings, screenId, 1400, DockView::Callbacks{}, &area);
    view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get(), .paneforge = facade.get()});
    ASSERT_TRUE(desktop.advance(1s));
    DockView& bar = *view;
    bar.setGeometry(QRect(QPoint(100, 200), bar.barSize().toSize()));
    ASSERT_NE(bar.tooltipOverlay(), nullptr);
    QRectF notes;
    for (const auto& cell : bar.cellSnapshots())
        if (cell.kind == QLatin1String("app")) notes = cell.frame; // the last one: Notes
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_TRUE(bar.tooltipPillRect().isEmpty());

    QMouseEvent move(QEvent::MouseMove, notes.center(), notes.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    ASSERT_TRUE(desktop.advance(1s));
    const TooltipOverlay& overlay = *bar.tooltipOverlay();
    ASSERT_TRUE(overlay.active());
    EXPECT_EQ(overlay.active()->name, QStringLiteral("Notes"));
    EXPECT_TRUE(overlay.isPillVisible());
    const QRectF pill = bar.tooltipPillRect();
    ASSERT_FALSE(pill.isEmpty());
    EXPECT_NEAR(pill.center().x(), notes.center().x(), 1.0);
    EXPECT_LT(pill.bottom(), notes.top()) << "above the icon, outside the bar";
    // The pill's pixels are in the dock area, above the bar.
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    area.render(&image);
    const QPoint inArea = (pill.center() + QPointF(bar.pos())).toPoint();
    EXPECT_GT(qAlpha(image.pixel(inArea)), 0);

    // The pointer leaves: the pill stays for its grace, then fades and is gone.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_TRUE(overlay.isPillVisible());
    desktop.advance(2s);
    EXPECT_FALSE(overlay.active());
    EXPECT_TRUE(bar.tooltipPillRect().isEmpty());
    view.reset(); // before its parent goes
}

// An app that starts or ends resolves the cells again: the overflowing row keeps where it was scrolled to.
TEST_F(DockViewTest, an_app_starting_keeps_the_scroll_offset_of_an_overflowing_row) {
    std::vector<DockItem> items;
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("org.example.App%1").arg(i);
        app(id, id);
        items.push_back(DockItem::app(id, id));
    }
    pin(items);
    app(QStringLiteral("org.example.Clock"), QStringLiteral("Clock"), 300);
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.forceIdealIconSize = true;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    DockView& bar = start(settings, 240);
    ScrollableDockIconsRow* row = bar.iconRow();
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->contentExtent(), row->frame().width() + 60) << "the row overflows";
    row->scrollTo(50);
    ASSERT_DOUBLE_EQ(row->scrollOffset(), 50);

    app(QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), 401);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(bar.resolvedUnpinnedIcons().size(), 2);
    EXPECT_EQ(bar.iconRow(), row);
    EXPECT_DOUBLE_EQ(bar.iconRow()->scrollOffset(), 50);

    // Content that got shorter than the offset keeps it inside the new range.
    pin({items.front()});
    ASSERT_TRUE(desktop.advance(1s));
    const double maxOffset = std::max(0.0, bar.iconRow()->contentExtent() - bar.iconRow()->frame().width());
    EXPECT_LE(bar.iconRow()->scrollOffset(), maxOffset + 1e-9);
}

// Thousands of pinned items: the bar builds the cells of what shows and a dock's length beyond, while the row's
// range counts every item; a scroll builds the cells it brings into view, each in its place.
TEST_F(DockViewTest, a_row_of_thousands_builds_what_shows_and_the_rest_as_a_scroll_reaches_it) {
    constexpr int count = 3000;
    std::vector<DockItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(
            DockItem::url(QStringLiteral("https://example.com/%1").arg(i), QStringLiteral("Link %1").arg(i)));
    pin(items);
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.forceIdealIconSize = true;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showRunningApps = false;
    settings.showDockEndTrash = false;
    DockView& bar = start(settings, 600);
    ASSERT_TRUE(test::waitUntil([&] { return !bar.isResolving(); }));
    ScrollableDockIconsRow* row = bar.iconRow();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(bar.resolvedPinnedIcons().size(), std::size_t(count));
    EXPECT_TRUE(bar.buildsCellsLater());
    EXPECT_LT(bar.rowCellCount(), std::size_t(100)) << "only what shows and a dock's length beyond";
    EXPECT_LE(bar.barSize().width(), 600);

    const QList<DockView::CellSnapshot> first = bar.cellSnapshots();
    ASSERT_GE(first.size(), 2);
    const double pitch = first[1].frame.left() - first[0].frame.left();
    const double cell = first[0].frame.width();
    ASSERT_GT(cell, 0);
    EXPECT_NEAR(row->contentExtent(), count * pitch - (pitch - cell), 1e-6) << "the range counts every item";

    // Halfway along: the cells there are built, in order, where a full row puts them.
    const int middle = count / 2;
    row->scrollTo(middle * pitch);
    ASSERT_DOUBLE_EQ(row->scrollOffset(), middle * pitch);
    ASSERT_TRUE(test::waitUntil([&] { return bar.rowCellCount() > std::size_t(middle + 1); }));
    EXPECT_TRUE(bar.buildsCellsLater());
    EXPECT_LT(bar.rowCellCount(), std::size_t(count));
    EXPECT_NEAR(row->contentExtent(), count * pitch - (pitch - cell), 1e-6);
    const QList<DockView::CellSnapshot> shown = bar.cellSnapshots();
    ASSERT_GT(shown.size(), middle);
    EXPECT_EQ(shown[middle].id, bar.resolvedPinnedIcons()[std::size_t(middle)].id());
    EXPECT_NEAR(shown[middle].frame.left() - shown[0].frame.left(), middle * pitch, 1e-6);
    EXPECT_NEAR(shown[middle].frame.left(), first[0].frame.left(), 1e-6) << "the cell at the offset shows first";

    // At the end every cell is there and the last one ends the range.
    row->scrollTo(row->contentExtent());
    ASSERT_TRUE(test::waitUntil([&] { return !bar.buildsCellsLater(); }));
    EXPECT_EQ(bar.rowCellCount(), std::size_t(count));
    const QList<DockView::CellSnapshot> all = bar.cellSnapshots();
    ASSERT_EQ(all.size(), count);
    EXPECT_EQ(all.back().id, bar.resolvedPinnedIcons().back().id());
    EXPECT_NEAR(all.back().frame.right() - all.front().frame.left(), row->contentExtent(), 1e-6);

    // A new resolution starts over from what shows.
    row->scrollTo(0);
    items.pop_back();
    pin(items);
    ASSERT_TRUE(test::waitUntil([&] { return !bar.isResolving(); }));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_LT(bar.rowCellCount(), std::size_t(100));
    EXPECT_NEAR(bar.iconRow()->contentExtent(), (count - 1) * pitch - (pitch - cell), 1e-6);
}

// Keyboard focus that jumps far along a long row lands on its cell: the row builds it (and those before it, not the
// rest) and scrolls it into view, shown focused.
TEST_F(DockViewTest, a_keyboard_jump_far_along_a_long_row_builds_its_cell_and_scrolls_it_into_view) {
    constexpr int count = 2000;
    constexpr int middle = 1200;
    app(QStringLiteral("org.example.Alpha"), QStringLiteral("Alpha"), 301);
    app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 302);
    app(QStringLiteral("org.example.Zeta"), QStringLiteral("Zeta"), 303);
    std::vector<DockItem> items;
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            items.push_back(DockItem::app(QStringLiteral("org.example.Alpha"), QStringLiteral("Alpha")));
        else if (i == middle)
            items.push_back(DockItem::app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail")));
        else if (i == count - 1)
            items.push_back(DockItem::app(QStringLiteral("org.example.Zeta"), QStringLiteral("Zeta")));
        else
            items.push_back(
                DockItem::url(QStringLiteral("https://example.com/%1").arg(i), QStringLiteral("Link %1").arg(i)));
    }
    pin(items);
    SettingsStore::write(SettingsKeys::enableLetterNav(), true);
    desktop.input().setPointerPosition({700, 300});
    KeyboardInputRouter router(desktop.platform());
    DockNavController navigation(desktop.platform(), router);
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.forceIdealIconSize = true;
    settings.showSettingsIcon = false;
    settings.showProfileButton = false;
    settings.showRunningApps = false;
    settings.showDockEndTrash = false;
    const QString screen = ScreenIdentity::stableIdentifier(
        desktop.platform().displays(), ScreenIdentity::screenUnderMouse(desktop.platform().displays()));
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    view = std::make_unique<DockView>(settings, screen, 600, DockView::Callbacks{});
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .keyboardNavController = &navigation,
                       .panelScreen = ScreenIdentity::screenUnderMouse(desktop.platform().displays())});
    const auto dropView = qScopeGuard([&] { view.reset(); }); // before the controller it registered with
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(test::waitUntil([&] { return !view->isResolving(); }));
    DockView& bar = *view;
    ScrollableDockIconsRow* row = bar.iconRow();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(bar.buildsCellsLater());
    const QList<DockView::CellSnapshot> first = bar.cellSnapshots();
    ASSERT_GE(first.size(), 2);
    const double pitch = first[1].frame.left() - first[0].frame.left();
    const double shownStart = first[0].frame.left();
    const double shownEnd = shownStart + row->frame().width();
    const std::size_t builtAtStart = bar.rowCellCount();

    const auto expectShownFocused = [&](int index, const QString& name) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(navigation.focusIndex(), index);
        ASSERT_TRUE(desktop.advance(1s)); // the eased scroll
        const QString id = bar.navigableIcons()[std::size_t(index)].id();
        KeyboardFocusableIcon* cell = nullptr;
        for (const auto& child : row->content().children())
            if (child->identifier() == id) cell = dynamic_cast<KeyboardFocusableIcon*>(child.get());
        ASSERT_NE(cell, nullptr) << "the focused cell is built";
        EXPECT_EQ(cell->look(), KeyboardFocusableIcon::lookFor(true, true, cell->inputs().isPreviewable));
        QRectF frame;
        for (const DockView::CellSnapshot& snapshot : bar.cellSnapshots())
            if (snapshot.id == id) frame = snapshot.frame;
        EXPECT_GE(frame.left(), shownStart - 1e-6);
        EXPECT_LE(frame.right(), shownEnd + 1e-6);
    };
    navigation.startLetterNavigation();
    navigation.letterNavigate(u'M');
    expectShownFocused(middle, QStringLiteral("a letter far ahead"));
    // Built up to the cell and the usual margin past what shows (an eased scroll may overshoot), not the whole row.
    EXPECT_TRUE(bar.buildsCellsLater());
    EXPECT_LE(double(bar.rowCellCount()), middle + 1 + 3 * (shownEnd - shownStart) / pitch);
    EXPECT_GT(bar.rowCellCount(), builtAtStart);
    navigation.letterNavigate(u'Z');
    expectShownFocused(count - 1, QStringLiteral("the last item"));
    navigation.letterNavigate(u'A');
    expectShownFocused(0, QStringLiteral("back to the first"));
}

// A long list is resolved over several turns of the event loop and shows once whole; a change that comes meanwhile
// starts it again, so what shows is always one whole list, never a mix, and the last one wins.
TEST_F(DockViewTest, a_long_list_resolves_over_several_turns_and_a_change_meanwhile_supersedes_it) {
    const auto links = [](const QString& tag, int count) {
        std::vector<DockItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(DockItem::url(QStringLiteral("https://%1.example.com/%2").arg(tag).arg(i),
                                          QStringLiteral("%1 %2").arg(tag).arg(i)));
        return items;
    };
    const auto ids = [](const std::vector<DockIconModel>& cells) {
        QStringList out;
        for (const DockIconModel& cell : cells)
            if (cell.kind == DockIconModel::Kind::url) out << cell.id();
        return out;
    };
    const auto expected = [&](const std::vector<DockItem>& items) {
        QStringList out;
        for (const DockItem& item : items)
            out << item.id();
        return out;
    };
    constexpr int count = int(DockView::resolvedAtOnce) * 3;
    const std::vector<DockItem> first = links(QStringLiteral("first"), count);
    const std::vector<DockItem> second = links(QStringLiteral("second"), count);
    const std::vector<DockItem> third = links(QStringLiteral("third"), count + 1);
    pin(first);
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.forceIdealIconSize = true;
    DockView& bar = start(settings, 600);
    ASSERT_TRUE(test::waitUntil([&] { return !bar.isResolving(); }));
    ASSERT_EQ(ids(bar.resolvedPinnedIcons()), expected(first));

    QList<QStringList> shown;
    QObject::connect(&bar, &DockView::cellsChanged, &bar, [&] {
        const QStringList now = ids(bar.resolvedPinnedIcons());
        if (shown.isEmpty() || shown.back() != now) shown << now;
    });
    pin(second);
    // Whoever changed the profile has the main thread back at once; the cells stay the last list's meanwhile.
    EXPECT_TRUE(bar.isResolving());
    EXPECT_EQ(ids(bar.resolvedPinnedIcons()), expected(first));
    EXPECT_EQ(bar.dockConfig().pinnedItems, first) << "the configuration goes with the cells it shows";
    QCoreApplication::processEvents(); // a slice of the second list
    pin(third);
    ASSERT_TRUE(test::waitUntil([&] { return !bar.isResolving(); }));
    EXPECT_EQ(ids(bar.resolvedPinnedIcons()), expected(third));
    EXPECT_EQ(bar.dockConfig().pinnedItems, third);
    for (const QStringList& list : shown)
        EXPECT_TRUE(list == expected(first) || list == expected(second) || list == expected(third))
            << "a mix of " << list.size() << " showed";

    // A short list is resolved at once.
    pin(links(QStringLiteral("short"), 3));
    EXPECT_FALSE(bar.isResolving());
    EXPECT_EQ(ids(bar.resolvedPinnedIcons()).size(), 3);
}

// A rebuild while the button is held waits for the release: the press keeps its cell and its tap lands.
TEST_F(DockViewTest, cells_resolved_again_while_a_button_is_held_keep_the_press) {
    app(QStringLiteral("org.example.Files"), QStringLiteral("Files"));
    app(QStringLiteral("org.example.Clock"), QStringLiteral("Clock"), 300);
    pin({DockItem::app(QStringLiteral("org.example.Files"), QStringLiteral("Files"))});
    DockView& bar = start(settingsAt(DockPosition::bottom));
    QRectF files;
    for (const auto& cell : bar.cellSnapshots())
        if (cell.kind == QLatin1String("app")) files = cell.frame;
    ASSERT_FALSE(files.isEmpty());
    const int launchesBefore = desktop.workspace().launchRequests().size();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, files.center(), files.center(), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    // An app starts while the button is down.
    app(QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), 401);
    ASSERT_TRUE(desktop.advance(200ms));
    ASSERT_EQ(bar.resolvedUnpinnedIcons().size(), 2);
    const auto countRunning = [&] {
        const auto cells = bar.cellSnapshots();
        return std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c.kind == "runningApp"; });
    };
    EXPECT_EQ(countRunning(), 1) << "the cells wait for the release";
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_GT(desktop.workspace().launchRequests().size(), launchesBefore) << "the tap on Files launched it";
    // The deferred rebuild ran on the release: the new app's cell shows.
    EXPECT_EQ(countRunning(), 2);
}

// The settings pill sits in a reserve before the row: its length plus the icon spacing when a leading section
// follows (the profile button), plus the widget gap when none does; without the pill there is no reserve.
// The settings pill's name pill goes through the same overlay as the icons', after the controls' entry delay.
TEST_F(DockViewTest, hovering_the_settings_pill_shows_the_settings_name_pill_above_it) {
    mixedBar();
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.enableTooltips = true;
    settings.enableMagnification = false;
    settings.showSettingsIcon = true;
    DockView& bar = start(settings);
    ASSERT_NE(bar.tooltipOverlay(), nullptr);
    const QRectF pillFrame = bar.cellSnapshots().first().frame;
    ASSERT_EQ(bar.cellSnapshots().first().kind, QStringLiteral("settingsButton"));
    QMouseEvent move(QEvent::MouseMove, pillFrame.center(), pillFrame.center(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    ASSERT_TRUE(desktop.advance(1s));
    const TooltipOverlay& overlay = *bar.tooltipOverlay();
    ASSERT_TRUE(overlay.active());
    EXPECT_EQ(overlay.active()->name, QStringLiteral("Settings"));
    // Over the pill, kept inside the screen at the bar's leading end.
    const QRectF namePill = bar.tooltipPillRect();
    EXPECT_LE(namePill.left(), pillFrame.center().x());
    EXPECT_GE(namePill.right(), pillFrame.center().x());
    EXPECT_LT(namePill.bottom(), pillFrame.top());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    desktop.advance(3s);
    EXPECT_FALSE(overlay.active());
}

// The bar's wheel input reaches the profile button's pager through the dock's scroll router, and only while the
// button is hovered; elsewhere the wheel stays the dock's own.
TEST_F(DockViewTest, the_wheel_over_the_profile_button_switches_this_displays_profile) {
    mixedBar();
    const QString work = profiles->createProfile(QStringLiteral("Work"), {}).id;
    const QString home = profiles->createProfile(QStringLiteral("Home"), {}).id;
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.enableMagnification = false;
    settings.showProfileButton = true;
    settings.profileButtonMode = ProfileButtonMode::inline_;
    settings.showProfileButtonIndicator = true;
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    DockScrollRouter scrollRouter(desktop.platform().clock());
    DockFrameStore frames;
    view = std::make_unique<DockView>(settings, screenId, 1400, DockView::Callbacks{});
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .scrollRouter = &scrollRouter,
                       .dockFrameStore = &frames});
    ASSERT_TRUE(desktop.advance(1s));
    DockView& bar = *view;
    QRectF button;
    for (const auto& cell : bar.cellSnapshots())
        if (cell.kind == QLatin1String("profileButton")) button = cell.frame;
    ASSERT_FALSE(button.isEmpty());
    // One notch of a sideways wheel: on a bottom dock the profiles page along the dock. The paging ends at a
    // pause of the wheel.
    const auto turn = [&](QPointF at) {
        QWheelEvent event(at, at, QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&bar, &event);
    };
    const auto wheel = [&](QPointF at) {
        turn(at);
        desktop.advance(500ms);
    };
    const auto shown = [&] {
        return profiles->profileForDisplay(screenId, SettingsStore::read(SettingsKeys::displayProfileMapping())).id;
    };
    const QString first = shown();
    wheel(button.center());
    EXPECT_EQ(shown(), first) << "not hovered yet";

    QMouseEvent move(QEvent::MouseMove, button.center(), button.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    desktop.advance(100ms);
    DockProfileButton* hovered = test::findNode<DockProfileButton>(bar.contentNode());
    ASSERT_TRUE(hovered);
    ASSERT_TRUE(hovered->isHovered());
    EXPECT_EQ(hovered->control().indicator()->inputs().dockFrameStore.data(), &frames) << "the strip sizes to the bar";
    wheel(button.center());
    EXPECT_EQ(shown(), work);

    // The bar built again for the new profile keeps the hovered button and hands it the profile: a gesture begun
    // before the build runs on and commits through it.
    settings.displayProfileMapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    QSignalSpy hover(&hovered->hoverState(), &DockIconHoverState::isHoveredChanged);
    turn(button.center());
    bar.setSettings(settings, 1400);
    ASSERT_EQ(test::findNode<DockProfileButton>(bar.contentNode()), hovered);
    EXPECT_TRUE(hovered->control().pager().isActive()) << "the running gesture survived the build";
    ASSERT_TRUE(hovered->inputs().activeProfile);
    EXPECT_EQ(hovered->inputs().activeProfile->id, work);
    desktop.advance(500ms);
    EXPECT_EQ(shown(), home);
    EXPECT_TRUE(hovered->isHovered());
    EXPECT_EQ(hover.count(), 0) << "its hover did not start again";
    view.reset(); // before the router
}

// A busy loop merges the pointer's queued moves, even across a wheel turn between them: the turn still pages the
// stack it happened over, not the one the bar last saw the pointer on.
TEST_F(DockViewTest, a_wheel_turn_pages_the_stack_under_it_while_the_hover_still_names_the_one_left) {
    const auto stackOf = [](const QString& id) {
        WidgetStackConfig stack;
        stack.id = id;
        stack.widgetInstances = {WidgetInstance::make(QStringLiteral("clock")),
                                 WidgetInstance::make(QStringLiteral("battery"))};
        return stack;
    };
    test::pinWidgetStacks(*profiles, {stackOf(QStringLiteral("left")), stackOf(QStringLiteral("right"))});
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.enableMagnification = false;
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    DockScrollRouter scrollRouter(desktop.platform().clock());
    view = std::make_unique<DockView>(settings, screenId, 1400, DockView::Callbacks{});
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .scrollRouter = &scrollRouter});
    ASSERT_TRUE(desktop.advance(1s));
    DockView& bar = *view;
    std::vector<WidgetStackView*> tiles;
    test::collectNodes(bar.contentNode(), tiles);
    const auto tile = [&](const QString& id) -> WidgetStackView* {
        for (WidgetStackView* t : tiles)
            if (t->stack().id == id) return t;
        return nullptr;
    };
    WidgetStackView* left = tile(QStringLiteral("left"));
    WidgetStackView* right = tile(QStringLiteral("right"));
    ASSERT_TRUE(left && right);

    const QPointF onLeft = left->rootFrame().center();
    QMouseEvent move(QEvent::MouseMove, onLeft, onLeft, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    ASSERT_TRUE(desktop.advance(100ms));
    // The turn over the right stack, its move onto it merged away.
    const QPointF onRight = right->rootFrame().center();
    QWheelEvent turn(onRight, onRight, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QCoreApplication::sendEvent(&bar, &turn);
    ASSERT_TRUE(desktop.advance(1s)); // the paging ends at a pause of the wheel
    EXPECT_EQ(right->stack().activeIndex, 1);
    EXPECT_EQ(left->stack().activeIndex, 0);
    view.reset(); // before the router
}

TEST_F(DockViewTest, the_controls_pill_reserves_room_before_the_row) {
    mixedBar();
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.showSettingsIcon = true;
    settings.showProfileButton = true;
    settings.compactProfileButton = false;
    settings.iconSpacing = 4;
    settings.widgetGap = 9;
    DockView& bar = start(settings);
    const double e = bar.effectiveIconSize();
    ASSERT_NE(bar.leadingSection(), nullptr);
    EXPECT_EQ(bar.cellSnapshots().first().kind, QStringLiteral("settingsButton"));
    EXPECT_DOUBLE_EQ(bar.cellSnapshots().first().frame.width(), e);
    EXPECT_DOUBLE_EQ(bar.leadingSection()->rootFrame().left(), DockView::dockPadding + e + 4);

    settings.showProfileButton = false;
    bar.setSettings(settings, 1400);
    EXPECT_EQ(bar.leadingSection(), nullptr);
    EXPECT_DOUBLE_EQ(bar.middleRow().rootFrame().left(), DockView::dockPadding + e + 9);

    settings.showSettingsIcon = false;
    bar.setSettings(settings, 1400);
    EXPECT_DOUBLE_EQ(bar.middleRow().rootFrame().left(), DockView::dockPadding);
    EXPECT_NE(bar.cellSnapshots().first().kind, QStringLiteral("settingsButton"));
}

// Files dragged from another application onto a pinned app's icon open with that app: the bar lays the drag-to-app
// receiver over its icon row for the two drag-to-app behaviours, and the profile-edit one for insertion.
TEST_F(DockViewTest, files_dragged_onto_a_pinned_app_open_with_it_when_the_bar_drops_to_apps) {
    const platform::RunningApp notes = app(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
    static_cast<platform::sim::SimFileViewer&>(desktop.platform().fileViewer())
        .installApplication({notes.bundleIdentifier, notes.bundlePath, notes.name});
    pin({DockItem::app(QStringLiteral("org.example.Files"), QStringLiteral("Files")),
         DockItem::app(notes.bundleIdentifier, notes.name)});
    QWidget window;
    window.setGeometry(0, 0, 1440, 200);
    window.show();
    DockFrameRegistry registry(desktop.platform());
    registry.setWindow(&window);
    DockSelectionState selection;
    DockSettings settings = settingsAt(DockPosition::bottom);
    settings.externalDropBehavior = DockExternalDropBehavior::dragToApp;
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    view = std::make_unique<DockView>(settings, screenId, 1400, DockView::Callbacks{}, &window);
    const auto beforeWindow = qScopeGuard([&] { view.reset(); });
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .dockSelectionState = &selection,
                       .frameRegistry = &registry});
    view->resize(view->barSize().toSize());
    view->show();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_NE(view->dragToAppDropReceiver(), nullptr);
    EXPECT_EQ(view->profileEditDropReceiver(), nullptr);

    QRectF notesFrame;
    for (const DockView::CellSnapshot& cell : view->cellSnapshots())
        if (cell.kind == u"app" && cell.id.contains(QStringLiteral("Notes"))) notesFrame = cell.frame;
    ASSERT_FALSE(notesFrame.isEmpty());
    QMimeData mime;
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"));
    mime.setUrls({file});
    const QPoint at = notesFrame.center().toPoint();
    desktop.input().setPointerPosition(view->mapToGlobal(QPointF(at)));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    QCoreApplication::sendEvent(view.get(), &move);
    EXPECT_TRUE(move.isAccepted());
    ASSERT_TRUE(selection.dragToAppTargetId());
    EXPECT_TRUE(selection.dragToAppTargetId()->contains(QStringLiteral("Notes")));
    // The cells dim the target alone.
    ASSERT_TRUE(desktop.advance(200ms));
    std::vector<AppStateIconView*> cells;
    test::collectNodes(view->middleRow(), cells);
    ASSERT_EQ(cells.size(), 2u);
    for (const AppStateIconView* cell : cells)
        EXPECT_EQ(cell->opacity(), cell->inputs().state.id == *selection.dragToAppTargetId() ? 0.5 : 1.0)
            << cell->inputs().state.id.toStdString();
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(view.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(selection.dragToAppTargetId());
    ASSERT_TRUE(desktop.advance(200ms));
    for (const AppStateIconView* cell : cells)
        EXPECT_EQ(cell->opacity(), 1.0);
    const auto& calls = static_cast<platform::sim::SimFileViewer&>(desktop.platform().fileViewer()).calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().request, platform::sim::SimFileViewer::Request::openWithApplication);
    EXPECT_EQ(calls.back().urls, QList<QUrl>{file});
    EXPECT_EQ(calls.back().applicationIdentifier, notes.bundleIdentifier);

    settings.externalDropBehavior = DockExternalDropBehavior::injectIntoDock;
    view->setSettings(settings, 1400);
    EXPECT_EQ(view->dragToAppDropReceiver(), nullptr);
    EXPECT_NE(view->profileEditDropReceiver(), nullptr);
    settings.externalDropBehavior = DockExternalDropBehavior::fileTray;
    view->setSettings(settings, 1400);
    EXPECT_EQ(view->profileEditDropReceiver(), nullptr);
}

// Drag to app: a point inside a pinned app's and a running app's grown frames targets the pinned one; inside two
// running apps' frames, the later one; a pinned app without a bundle identifier never.
TEST_F(DockViewTest, a_file_drag_targets_pinned_apps_first_then_the_latest_running_one) {
    QWidget window;
    window.setGeometry(0, 0, 1440, 200);
    window.show();
    DockFrameRegistry registry(desktop.platform());
    registry.setWindow(&window);
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    view = std::make_unique<DockView>(settingsAt(DockPosition::bottom), screenId, 1400, DockView::Callbacks{});
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .frameRegistry = &registry});
    const auto state = [](const QString& id, const QString& bundle) {
        DockAppState s;
        s.id = id;
        s.key = id;
        s.bundleIdentifier = bundle;
        return s;
    };
    DockResolvedIcons icons;
    icons.resolvedPinnedIcons = {DockIconModel::fromApp(state(QStringLiteral("nameless"), QString())),
                                 DockIconModel::fromApp(state(QStringLiteral("mail"), QStringLiteral("org.mail")))};
    icons.resolvedUnpinnedIcons = {state(QStringLiteral("r1"), QStringLiteral("org.r1")),
                                   state(QStringLiteral("r2"), QStringLiteral("org.r2"))};
    view->applyResolution(icons, false);
    // Frames in window coordinates after the bar registered its own; they overlap where the tests point.
    const QRectF shared(100, 100, 48, 48);
    registry.setFrame(DockItemCellBuilder::pinnedAppFrameKey(QStringLiteral("nameless"), 0), QRectF(300, 100, 48, 48));
    registry.setFrame(DockItemCellBuilder::pinnedAppFrameKey(QStringLiteral("mail"), 1), shared);
    registry.setFrame(DockItemCellBuilder::runningAppFrameKey(QStringLiteral("r1")), shared.translated(30, 0));
    registry.setFrame(DockItemCellBuilder::runningAppFrameKey(QStringLiteral("r2")), shared.translated(60, 0));
    const auto at = [&](const QString& key, double dx) {
        const QRectF frame = *registry.screenFrame(key);
        return QPointF(frame.left() + dx, frame.center().y());
    };
    const QString mailKey = DockItemCellBuilder::pinnedAppFrameKey(QStringLiteral("mail"), 1);
    EXPECT_EQ(view->dragToAppTarget(at(mailKey, 40)).value_or(DockAppState{}).id, QStringLiteral("mail"))
        << "inside mail and r1";
    EXPECT_EQ(view->dragToAppTarget(at(mailKey, 70)).value_or(DockAppState{}).id, QStringLiteral("r2"))
        << "inside r1 and r2";
    EXPECT_FALSE(view->dragToAppTarget(at(DockItemCellBuilder::pinnedAppFrameKey(QStringLiteral("nameless"), 0), 20)));
    // Half the spacing around a frame still counts.
    EXPECT_EQ(view->dragToAppTarget(at(mailKey, -view->settings().iconSpacing / 2 + 0.5)).value_or(DockAppState{}).id,
              QStringLiteral("mail"));
}

// Keyboard order: running apps stand where the anchor stands, or last; hidden running apps are left out; gaps,
// separators, stacks and boundaries are never navigable.
TEST_F(DockViewTest, keyboard_order_puts_the_running_apps_at_their_anchor) {
    DockView& bar = start(settingsAt(DockPosition::bottom));
    const auto appCell = [](const QString& id) {
        DockAppState state;
        state.id = id;
        state.key = id;
        return state;
    };
    DockIconModel folder;
    folder.kind = DockIconModel::Kind::folder;
    folder.item = DockItem::folder(QStringLiteral("/tmp"), QStringLiteral("tmp"));
    DockIconModel gap;
    gap.kind = DockIconModel::Kind::spacer;
    gap.rawId = QStringLiteral("g");
    DockIconModel anchor;
    anchor.kind = DockIconModel::Kind::runningAppsAnchor;
    DockResolvedIcons icons;
    icons.resolvedPinnedIcons = {DockIconModel::fromApp(appCell(QStringLiteral("a"))), anchor, gap, folder};
    icons.resolvedUnpinnedIcons = {appCell(QStringLiteral("r1")), appCell(QStringLiteral("r2"))};
    bar.applyResolution(icons, false);
    const auto ids = [&] {
        QStringList out;
        for (const DockIconModel& cell : bar.navigableIcons())
            out << cell.id();
        return out;
    };
    // The keyboard's lookups by index, which the bar answers from places it keeps between changes.
    const auto idsByIndex = [&] {
        QStringList out;
        for (int index = 0; index < bar.navigableIconCount(); ++index)
            out << bar.navigableIconAt(index)->id();
        EXPECT_FALSE(bar.navigableIconAt(bar.navigableIconCount()));
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"a", "r1", "r2", folder.id()}));
    EXPECT_EQ(idsByIndex(), ids());

    icons.resolvedPinnedIcons.erase(icons.resolvedPinnedIcons.begin() + 1);
    bar.applyResolution(icons, false);
    EXPECT_EQ(ids(), (QStringList{"a", folder.id(), "r1", "r2"})) << "no anchor: the running apps come last";
    EXPECT_EQ(idsByIndex(), ids());

    DockSettings hidden = bar.settings();
    hidden.showRunningApps = false;
    bar.setSettings(hidden, bar.availableRowLength()); // (resolves from the profile again)
    EXPECT_EQ(idsByIndex(), ids());
    bar.applyResolution(icons, false);
    EXPECT_EQ(ids(), (QStringList{"a", folder.id()}));
    EXPECT_EQ(idsByIndex(), ids());
}

// Drop activity outlives a drag leaving the row by 0.2 s; a shelf the drag found closed closes again 0.5 s later.
TEST_F(DockViewTest, a_drag_leaving_the_row_releases_the_bar_after_a_moment_and_closes_the_shelf_it_found_closed) {
    DockExpansionController shelf(desktop.platform().scheduler());
    QList<bool> reported;
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    view = std::make_unique<DockView>(settingsAt(DockPosition::bottom), screenId, 1400,
                                      DockView::Callbacks{.setDockDropActive = [&](bool on) { reported << on; }});
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .expansionController = &shelf});
    view->setDropTargeted(true);
    EXPECT_EQ(reported, QList<bool>{true});
    shelf.setState(DockExpansionController::ExpansionState::superExpanded); // the drag opened it
    view->setDropTargeted(false);
    ASSERT_TRUE(desktop.advance(150ms));
    EXPECT_TRUE(view->isDockDropActive()) << "still within the grace";
    view->setDropTargeted(true); // and back before it ran out
    ASSERT_TRUE(desktop.advance(300ms));
    EXPECT_EQ(reported, QList<bool>{true});
    view->setDropTargeted(false);
    ASSERT_TRUE(desktop.advance(250ms));
    EXPECT_EQ(reported, (QList<bool>{true, false}));
    EXPECT_EQ(shelf.state(), DockExpansionController::ExpansionState::superExpanded);
    ASSERT_TRUE(desktop.advance(600ms));
    EXPECT_EQ(shelf.state(), DockExpansionController::ExpansionState::expanded) << "closed again";
}

// A drag that reached the dock's edge strip with the shelf closed opened it there, before any zone of the bar or the
// shelf had it: the shelf still closes once the drag has left them; one that found the shelf open leaves it open.
TEST_F(DockViewTest, a_shelf_a_drag_opened_at_the_edge_closes_after_the_drag_has_left_its_zones) {
    using ExpansionState = DockExpansionController::ExpansionState;
    DockExpansionController shelf(desktop.platform().scheduler());
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    view = std::make_unique<DockView>(settingsAt(DockPosition::bottom), screenId, 1400, DockView::Callbacks{});
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .expansionController = &shelf});
    for (const ExpansionState before : {ExpansionState::expanded, ExpansionState::superExpanded}) {
        shelf.setState(before);
        view->dragReachedDockEdge();
        shelf.setState(ExpansionState::superExpanded); // the strip opens it
        view->setDropTargeted(true);                   // then a zone takes the drag
        view->setDropTargeted(false);
        ASSERT_TRUE(desktop.advance(800ms));
        EXPECT_EQ(shelf.state(), before);
    }
}

// The active magnification viewport along the dock, from the row (V), its content (C) and the profile button (L).
struct ViewportCase {
    const char* name;
    QRectF v, c, l;
    bool floatingFitted;
    QRectF expected;
};

class DockViewportTest : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(DockViewportTest, clips_the_row_to_its_content_and_past_the_leading_controls) {
    const ViewportCase& c = GetParam();
    EXPECT_EQ(DockView::clippedMagnificationViewport(c.v, c.c, c.l, c.floatingFitted, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockViewportTest,
    ::testing::Values(
        ViewportCase{"emptyRow", {}, {10, 0, 50, 60}, {}, true, {}},
        ViewportCase{"contentNarrowerThanTheRow", {0, 5, 400, 60}, {100, 0, 200, 80}, {}, true, {100, 5, 200, 60}},
        ViewportCase{
            "profileButtonOverTheStart", {0, 5, 400, 60}, {100, 0, 200, 80}, {90, 5, 30, 60}, true, {120, 5, 180, 60}},
        ViewportCase{"taskbarWithoutControls", {0, 5, 400, 60}, {100, 0, 200, 80}, {}, false, {}},
        ViewportCase{"taskbarAfterTheControls", {0, 5, 400, 60}, {}, {0, 5, 40, 60}, false, {40, 5, 360, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

// The budget's counting and fitting rules on small hand-built bars.
struct BudgetCase {
    const char* name;
    std::vector<DockIconModel> pinned;
    bool settingsControl, profileButton, compact;
    std::optional<WidgetStackConfig::SlotSize> endTrash;
    double units, fixed; // with spacing 4, gap 4, outer padding 0
};

DockIconModel iconCell() {
    DockIconModel cell;
    cell.kind = DockIconModel::Kind::folder;
    return cell;
}
DockIconModel stackCell(const QString& id, WidgetStackConfig::SlotSize size, bool visible = true) {
    DockIconModel cell;
    cell.kind = DockIconModel::Kind::widgetStack;
    cell.widgetStack.id = id;
    cell.widgetStack.slotSize = size;
    if (visible) cell.widgetStack.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("clock")));
    return cell;
}

class DockLengthBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(DockLengthBudgetTest, counts_units_and_fixed_points) {
    const BudgetCase& c = GetParam();
    DockSettings settings;
    settings.iconSize = 48;
    settings.iconSpacing = 4;
    settings.widgetGap = 4;
    settings.showWidgets = true;
    settings.showSettingsIcon = c.settingsControl;
    settings.showProfileButton = c.profileButton;
    settings.compactProfileButton = c.compact;
    DockLengthBudget::Contents contents;
    contents.pinned = &c.pinned;
    if (c.endTrash) contents.dockEndTrashStack = stackCell(QStringLiteral("default-trash"), *c.endTrash).widgetStack;
    const DockLengthBudget budget = DockLengthBudget::make(settings, contents);
    EXPECT_DOUBLE_EQ(budget.iconUnits(), c.units);
    EXPECT_DOUBLE_EQ(budget.fixedExtent(), c.fixed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockLengthBudgetTest,
    ::testing::Values(BudgetCase{"empty", {}, false, false, false, std::nullopt, 0, 10},
                      BudgetCase{"compactSettingsOnly", {}, true, false, true, std::nullopt, 0.55, 10},
                      BudgetCase{"bothControlsOneIcon", {iconCell()}, true, true, false, std::nullopt, 3, 4 + 4 + 10},
                      BudgetCase{"doubleStack",
                                 {iconCell(), stackCell(QStringLiteral("s"), WidgetStackConfig::SlotSize::double_)},
                                 false,
                                 false,
                                 false,
                                 std::nullopt,
                                 3,
                                 4 + 4 + 10},
                      BudgetCase{
                          "tripleEndTrash", {}, false, false, false, WidgetStackConfig::SlotSize::triple, 3, 8 + 10},
                      BudgetCase{"pinnedTrashAndHiddenStackCountNothing",
                                 {stackCell(QStringLiteral("default-trash"), WidgetStackConfig::SlotSize::single),
                                  stackCell(QStringLiteral("s"), WidgetStackConfig::SlotSize::single, false)},
                                 false,
                                 false,
                                 false,
                                 std::nullopt,
                                 0,
                                 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockLengthBudgetFit, fits_whole_points_between_one_and_the_icon_size) {
    DockSettings settings;
    settings.iconSize = 48;
    DockLengthBudget budget;
    budget.iconCount = 10;
    budget.rowPadding = 10;
    EXPECT_EQ(DockLengthBudget::effectiveIconSize(settings, budget, 1000), 48);
    EXPECT_EQ(DockLengthBudget::effectiveIconSize(settings, budget, 10 + 10 * 33.9), 33);
    EXPECT_EQ(DockLengthBudget::effectiveIconSize(settings, budget, 12), 1) << "never below one point";
    EXPECT_EQ(DockLengthBudget::effectiveIconSize(settings, budget, std::numeric_limits<double>::infinity()), 48);
    EXPECT_EQ(DockLengthBudget::effectiveIconSize(settings, DockLengthBudget{}, 12), 48) << "no units";
    settings.forceIdealIconSize = true;
    EXPECT_EQ(DockLengthBudget::effectiveIconSize(settings, budget, 12), 48);
}

} // namespace
} // namespace quayline
