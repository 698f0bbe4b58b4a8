// A long press on a running xterm's icon in a real dock window on a private X server: the preview panel is
// mapped beside the icon with a card for each of the xterm's windows. Hovering the icon opens the panel of
// coloured xterms, whose cards show their pictures, focus and close their windows; with hovering set to peek,
// resting on a card lays the full-size peek over its xterm.

#include "core/ScreenIdentity.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockView.h"
#include "dock/icon/TooltipOverlay.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/WindowMouseTracker.h"
#include "kit/PreviewTrafficLightControls.h"
#include "model/DockProfileManager.h"
#include "paneforge/Paneforge.h"
#include "paneforge/facade/AppWindowState.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "panels/previews/PreviewCardControlBar.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/WindowFullSizePreviewCoordinator.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "panels/previews/WindowThumbnailImage.h"
#include "platform/Platform.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <QRegularExpression>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// The tests drive a real dock window with xdotool and check the outcome against what the X server
// reports. SetUp builds the stack from the bottom up: profiles, window service, panel coordinator,
// expansion controller. startDock() then puts a dock on top, and a test starts its xterms, finds
// their icon through cellFor() and moves the pointer there. Because the dock reacts
// asynchronously, a step polls with waitUntil() for its effect before the next one depends on it.
// TearDown takes the stack apart with the shared pointers cleared before the objects behind them
// go.
class AppIconPreviewsX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before the platform is used.
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
        m_profiles = std::make_unique<DockProfileManager>(*m_platform);
        DockProfileManager::setShared(m_profiles.get());
        // The helper's own ASSERT would merely leave the helper; this wrapper makes its failure
        // end SetUp too.
        ASSERT_NO_FATAL_FAILURE(showQtThePointerInACorner());
        m_keeper = session().startClientWindow(QStringLiteral("xclock"), {});
        ASSERT_NE(m_keeper.window, 0u) << session().errorMessage().toStdString();
        test::startWindowService(*m_platform, m_facade, m_service);
        m_panels = std::make_unique<PanelCoordinator>(*m_platform);
        PanelCoordinator::setShared(m_panels.get());
        DockLiveWindowPreviewPanel::registerWith(*m_panels);
        m_expansion = std::make_unique<DockExpansionController>(m_platform->scheduler());
        // With no pinned items, a running xterm's icon comes from the unpinned ones, which is
        // where cellFor() looks.
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(), {});
    }
    // GoogleTest runs this even when SetUp gave up early, hence the null checks on m_panels and
    // m_facade. The order matters: the panel is hidden while everything still exists, and a shared
    // pointer is set to null before its object is destroyed.
    void TearDown() override {
        if (m_panels) m_panels->hide(false, true);
        WindowFullSizePreviewCoordinator::setShared(nullptr);
        m_peek.reset();
        // The dock in this window was handed raw pointers to the service, the coordinator and the
        // expansion controller, so it goes before the three of them.
        m_window.reset();
        m_expansion.reset();
        PanelCoordinator::setShared(nullptr);
        m_panels.reset();
        m_service.reset();
        if (m_facade) m_facade->stopTracking();
        paneforge::Paneforge::setShared(nullptr);
        DockProfileManager::setShared(nullptr);
        m_facade.reset();
        m_profiles.reset();
        X11PlatformTest::TearDown();
    }

    // The suite's tests share one process, and Qt drops a move to the point where it last saw the pointer: the
    // last test may have left it where this test's icon comes, and xdotool jumps there in one move. A window in the
    // corner shows Qt the pointer somewhere else first.
    void showQtThePointerInACorner() {
        // Latches the first mouse move it sees. Returning false lets the event carry on to the
        // widget.
        struct MoveSeen : QObject {
            bool seen = false;
            bool eventFilter(QObject*, QEvent* event) override {
                seen = seen || event->type() == QEvent::MouseMove;
                return false;
            }
        } moves;
        // Declared after the filter object, so the widget is destroyed first and the filter
        // outlives it.
        QWidget corner(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        // Without tracking, Qt delivers moves to a widget only while a button is held.
        corner.setMouseTracking(true);
        corner.setGeometry(0, 0, 40, 40);
        corner.installEventFilter(&moves);
        corner.show();
        int step = 0;
        // While no move has been seen, a poll shifts the pointer by one pixel: x runs from 10 to
        // 29 and starts again at 10, with y at 20, inside the 40 by 40 window. The wait also ends
        // when xdotool fails, so moves.seen is tested once more to tell the two endings apart.
        ASSERT_TRUE(waitUntil([&] { return moves.seen || !pointAt(QPoint(10 + step++ % 20, 20)); }) && moves.seen)
            << "Qt never saw the pointer in the corner";
    }

    // Builds the dock across the width of the first display and shows it. It has to run before
    // cellFor(), which reads m_container. The returned view belongs to m_window's content and is
    // valid until that window is reset.
    DockView& startDock() {
        // value(0) gives a default DisplayInfo instead of failing when the list of displays is
        // empty.
        const platform::DisplayInfo screen = m_platform->displays().displays().value(0);
        const QRectF frame(0, 0, screen.frame.width(), 204);
        m_window = std::make_unique<FloatingNSWindow>(*m_platform, frame);
        // The layout and the container are both created with the tracker as parent, so they live
        // and die with it. Zero margins let the container fill the tracker.
        auto* tracker = new WindowMouseTracker();
        auto* layout = new QVBoxLayout(tracker);
        layout->setContentsMargins(0, 0, 0, 0);
        DockContainerView::Inputs inputs;
        inputs.screen = screen;
        inputs.screenIdentifier = ScreenIdentity::stableIdentifier(m_platform->displays(), screen);
        inputs.quaylineService = m_service.get();
        inputs.panelCoordinator = m_panels.get();
        inputs.expansionController = m_expansion.get();
        m_container = new DockContainerView(*m_platform, std::move(inputs), tracker);
        layout->addWidget(m_container);
        m_window->setContentView(tracker);
        m_window->setFrame(frame, true);
        m_window->orderFrontRegardless();
        return m_container->dockView();
    }

    // Finds an icon's cell in two steps, because the snapshots are looked up by id and not by pid:
    // the pid leads to an icon id among the unpinned icons, and the id to the cell. The result is
    // empty while the dock has no icon for that pid or no cell for the icon, so callers poll it.
    std::optional<DockView::CellSnapshot> cellFor(pid_t pid) const {
        QString id;
        for (const DockAppState& state : m_container->dockView().resolvedUnpinnedIcons())
            if (state.pid == pid) id = state.id;
        // An empty id means the pid was not found; the check keeps it from matching a cell whose
        // id is empty.
        for (const DockView::CellSnapshot& cell : m_container->dockView().cellSnapshots())
            if (!id.isEmpty() && cell.id == id) return cell;
        return std::nullopt;
    }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // What the X server says of a window: mapped and viewable.
    bool isViewable(WId window) const {
        // Qt can count a window as visible before the server has mapped it, so the server is
        // asked. A failed xwininfo reads as not viewable, and a polling caller simply tries again.
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        return out && out->contains("Map State: IsViewable");
    }

    // Where the server has the window: its absolute top-left corner and size.
    QRect serverGeometry(WId window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        const QString text = QString::fromUtf8(out.value_or(QByteArray()));
        // Picks one number out of xwininfo's text: with the label "Width" and the text "Width:
        // 484" it gives 484. A label that is not found gives -1. The label goes into the pattern
        // unescaped, so it must not hold characters special to regular expressions. The optional
        // minus sign allows for windows that start left of or above the screen.
        const auto number = [&](const char* label) {
            const auto match = QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)")).match(text);
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                     number("Height"));
    }

    bool pointAt(QPoint at) const {
        return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    // The root window's property listing windows, as xprop gives it.
    QList<quint32> rootWindows(const char* property) const {
        const auto out = session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QLatin1String(property)});
        QList<quint32> ids;
        // A line such as "window id # 0x1400007, 0x1600007" gives two ids in that order. A
        // property that is not set, or a failed xprop, leaves the list empty.
        const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
        for (auto it = id.globalMatch(QString::fromLatin1(out.value_or(QByteArray()))); it.hasNext();)
            ids.append(it.next().captured(0).toUInt(nullptr, 16));
        return ids;
    }
    // Gives the preview panel once the coordinator has a visible container and the server shows
    // its window, and null otherwise, also when the content is some other kind of panel. The
    // pointer is borrowed: fetch it again after the panel has been closed and reopened.
    DockLiveWindowPreviewPanel* shownPreviewPanel() const {
        DismissalContainer* panel = m_panels->currentContainer();
        if (!panel || !panel->isVisible() || !isViewable(m_panels->winId())) return nullptr;
        return qobject_cast<DockLiveWindowPreviewPanel*>(panel->content());
    }

    // Constructed with the fixture, so it is in place before SetUp writes the first setting.
    test::TemporarySettingsStore m_store;
    test::XvfbSession::StartedClient m_keeper;
    std::unique_ptr<DockProfileManager> m_profiles;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    std::unique_ptr<PanelCoordinator> m_panels;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<FloatingNSWindow> m_window;
    // Created by the peek test alone; in the others it stays null.
    std::unique_ptr<WindowFullSizePreviewCoordinator> m_peek;
    // Not owned. It is null until startDock() and must not be used once m_window is reset.
    DockContainerView* m_container = nullptr;
};

TEST_F(AppIconPreviewsX11Test,
       a_long_press_on_a_running_xterm_maps_the_preview_panel_beside_it_with_a_card_per_window) {
    DockView& dock = startDock();
    std::vector<test::XvfbSession::StartedClient> xterms;
    for (int i = 0; i < 3; ++i) {
        xterms.push_back(session().startClientWindow(QStringLiteral("xterm"), {}));
        ASSERT_NE(xterms.back().window, 0u) << session().errorMessage().toStdString();
    }
    const pid_t first = xterms.front().pid;
    // The app state reached through the first xterm's pid is expected to count the windows of all
    // three processes. Before the service knows the pid there is no state, which counts as 0.
    const auto windowCount = [&] {
        paneforge::AppWindowState* state = m_facade->appState(first);
        return state ? state->windowCount() : 0;
    };
    ASSERT_TRUE(waitUntil([&] { return cellFor(first).has_value() && windowCount() == 3; }, std::chrono::seconds(20)))
        << windowCount() << " windows";
    // The frame registry knows the icon once the bar has laid it out.
    ASSERT_TRUE(waitUntil([&] { return cellFor(first) && !cellFor(first)->frame.isEmpty(); }));
    // Read after the wait above, since the centre of an empty frame would not lie on the icon. The
    // frame is in the dock view's coordinates, and the next line turns it into a screen position
    // for xdotool.
    const QRectF cell = cellFor(first)->frame;
    const QPoint centre = dock.mapToGlobal(cell.center()).toPoint();

    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // Held past the long-press delay (0.3 s): the panel opens while the button is down.
    const bool opened = waitUntil([&] {
        DismissalContainer* panel = m_panels->currentContainer();
        return panel && panel->isVisible() && isViewable(m_panels->winId());
    });
    // The result of the wait is kept and asserted only after the button is up. An assertion before
    // this line would leave the test with the button still pressed on the server.
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    ASSERT_TRUE(opened) << "no preview panel mapped";

    DismissalContainer* panel = m_panels->currentContainer();
    auto* previews = qobject_cast<DockLiveWindowPreviewPanel*>(panel->content());
    ASSERT_TRUE(previews);
    EXPECT_EQ(previews->cards().size(), 3);
    QList<qint64> shown, started;
    for (const WindowPreviewCard* card : previews->cards())
        shown.append(card->preview().windowId);
    for (const auto& xterm : xterms)
        started.append(qint64(xterm.window));
    // The cards need not come in the order the xterms were started, so both lists are sorted
    // before they are compared.
    std::sort(shown.begin(), shown.end());
    std::sort(started.begin(), started.end());
    EXPECT_EQ(shown, started) << "a card for each xterm window";

    // Beside the icon: above it on a bottom dock, centred on it, as the X server has it.
    const auto geometry = session().run(QStringLiteral("xdotool"),
                                        {QStringLiteral("getwindowgeometry"), QString::number(m_panels->winId())});
    ASSERT_TRUE(geometry);
    const QRect placed = m_panels->frameGeometry();
    const QRect icon(dock.mapToGlobal(cell.topLeft()).toPoint(), cell.size().toSize());
    // With the icon's top at 900, the panel's bottom edge may lie from 860 to 900: it must not run
    // into the icon, nor float more than 40 pixels above it.
    EXPECT_LE(placed.bottom(), icon.top()) << placed.bottom() << " vs " << icon.top();
    EXPECT_GE(placed.bottom(), icon.top() - 40);
    EXPECT_NEAR(placed.center().x(), icon.center().x(), 2);
    // The checks above use Qt's idea of the position; this one makes sure the server has the panel
    // at the same place.
    EXPECT_TRUE(geometry->contains(QStringLiteral("Position: %1,%2").arg(placed.x()).arg(placed.y()).toUtf8()))
        << geometry->constData();
    // The pointer still rests on the icon: the panel is the icon's and stays.
    ASSERT_TRUE(m_panels->currentlyDisplayedID());
    EXPECT_TRUE(m_panels->currentlyDisplayedID()->startsWith(cellFor(first)->id));
    // An id made of the icon's id and this suffix would pass the prefix check above, so it is
    // ruled out separately.
    EXPECT_FALSE(m_panels->currentlyDisplayedID()->endsWith(QStringLiteral("-actions")));
    // The dock counts the panel as open: no name pill over the icon while it shows.
    EXPECT_TRUE(m_expansion->hasOpenPopover());
    EXPECT_TRUE(waitUntil([&] { return !dock.tooltipOverlay()->tooltip(); })) << "the name pill shows over the panel";

    for (const auto& xterm : xterms)
        ::kill(xterm.pid, SIGTERM);
}

// Allows 24 steps of difference per channel and ignores alpha. For the red 0xcc2222 a red channel
// from 180 to 228 passes, while the green 0x22aa22 is 170 away in that channel and fails.
bool sameColour(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
           std::abs(a.blue() - b.blue()) <= 24;
}

TEST_F(AppIconPreviewsX11Test, hovering_the_xterm_icon_shows_each_xterms_picture_and_its_cards_focus_and_close) {
    SettingsStore::write(SettingsKeys::hoverToActivate(), true);
    // A short delay, in seconds, so that the panel opens soon after the pointer comes to the icon.
    SettingsStore::write(SettingsKeys::hoverActivateDelay(), 0.1);
    SettingsStore::write(SettingsKeys::previewCardWidth(), 200.0);
    // The buttons are set to show without hovering, and close is the sole action in the order, so
    // the test can find that button on the card before the pointer gets there.
    SettingsStore::write(SettingsKeys::previewButtonVisibility(), PreviewElementVisibility::always);
    SettingsStore::write(SettingsKeys::previewEnabledActionOrder(),
                         SettingsKeys::PreviewActionOrder{PreviewAction::close});
    DockView& dock = startDock();
    const QList<QColor> colours{QColor(0xcc, 0x22, 0x22), QColor(0x22, 0xaa, 0x22), QColor(0x22, 0x44, 0xdd)};
    QHash<quint32, QColor> colourOf;
    std::vector<test::XvfbSession::StartedClient> xterms;
    // Text and background get the same colour, so the prompt cannot change the pixel that is
    // sampled from the picture. The window id is returned for the caller to check against 0.
    const auto startXterm = [&](const QColor& colour, const QString& geometry) {
        xterms.push_back(session().startClientWindow(
            QStringLiteral("xterm"), {QStringLiteral("-bg"), colour.name(), QStringLiteral("-fg"), colour.name(),
                                      QStringLiteral("-geometry"), geometry}));
        colourOf.insert(xterms.back().window, colour);
        return xterms.back().window;
    };
    // The windows are staggered: +40+40, +340+100 and +640+160.
    for (qsizetype i = 0; i < colours.size(); ++i)
        ASSERT_NE(startXterm(colours[i], QStringLiteral("40x12+%1+%2").arg(40 + 300 * i).arg(40 + 60 * i)), 0u)
            << session().errorMessage().toStdString();
    // Started like the others and minimized afterwards, so it is a known window of the app that
    // has no mapped picture.
    const quint32 minimized = startXterm(QColor(0xdd, 0xdd, 0x22), QStringLiteral("40x12+500+300"));
    ASSERT_NE(minimized, 0u);
    ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QString::number(minimized)}));
    const pid_t first = xterms.front().pid;
    const auto windowCount = [&] {
        paneforge::AppWindowState* state = m_facade->appState(first);
        return state ? state->windowCount() : 0;
    };
    // The count of 4 includes the minimized xterm, which keeps its place among the app's windows.
    ASSERT_TRUE(waitUntil([&] { return cellFor(first) && !cellFor(first)->frame.isEmpty() && windowCount() == 4; },
                          std::chrono::seconds(20)))
        << windowCount() << " windows";
    // The close check further down looks for a window's absence from this list, which means
    // something only if the window manager fills the list in the first place.
    ASSERT_TRUE(waitUntil([&] { return !rootWindows("_NET_CLIENT_LIST").isEmpty(); }));
    const QPoint icon = dock.mapToGlobal(cellFor(first)->frame.center()).toPoint();

    // The minimized xterm has no pixels to capture: it never enters the capture queue.
    PreviewCaptureScheduler& captures = m_service->previewCaptureScheduler();
    bool minimizedCaptured = false;
    // Looks for the minimized window in the three places a capture would show up: in flight,
    // queued, or with a sink waiting for it. A request may come and go between two looks, so the
    // flag stays set once raised, and the polls below call this on their way.
    const auto watchCaptures = [&] {
        const std::vector<std::uint32_t>& queued = captures.queued();
        minimizedCaptured |= captures.inFlight().contains(minimized) ||
                             std::find(queued.begin(), queued.end(), minimized) != queued.end() ||
                             captures.hasSink(minimized);
    };
    ASSERT_TRUE(pointAt(icon));
    ASSERT_TRUE(waitUntil([&] {
        watchCaptures();
        return shownPreviewPanel() && shownPreviewPanel()->cards().size() == 4;
    })) << "no preview panel of four cards mapped on hover";
    DockLiveWindowPreviewPanel* panel = shownPreviewPanel();

    // Each mapped xterm's card shows its colour on the screen.
    const auto cardCentre = [&](quint32 window) {
        WindowPreviewCard* card = panel->content()->card(window);
        return card ? card->mapToGlobal(card->thumbnailRect().center()).toPoint() : QPoint();
    };
    QString seen;
    const bool coloured = waitUntil(
        [&] {
            watchCaptures();
            // The root window is grabbed, not the card, so the colour has to be really on the
            // screen and not hidden under something else.
            const QImage screen = test::grabRootWindow(session());
            if (screen.isNull()) return false;
            // Emptied for each grab, so a failure message lists the colours of the last one alone.
            seen.clear();
            bool all = true;
            for (const auto& xterm : xterms) {
                if (xterm.window == minimized) continue;
                const QColor shown = screen.pixelColor(cardCentre(xterm.window));
                seen += shown.name() + QStringLiteral(" for ") + colourOf.value(xterm.window).name() + u' ';
                // The loop goes on after a mismatch, so that the message names the colour found
                // for each mapped xterm.
                all = all && sameColour(shown, colourOf.value(xterm.window));
            }
            return all;
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(coloured) << seen.toStdString();
    WindowPreviewCard* minimizedCard = panel->content()->card(minimized);
    ASSERT_TRUE(minimizedCard);
    EXPECT_EQ(minimizedCard->preview().inactiveState, WindowPreviewInactiveState::minimized);
    EXPECT_TRUE(minimizedCard->picture().showsBadge());
    // One more look after the polling has ended, before the flag is judged.
    watchCaptures();
    EXPECT_FALSE(minimizedCaptured) << "a capture was asked for the minimized xterm";

    // A click on the green card focuses its xterm.
    const quint32 green = xterms[1].window;
    // Taken before the click, because the click closes the panel.
    const QString greenId = panel->content()->card(green)->preview().id;
    ASSERT_TRUE(pointAt(cardCentre(green)));
    // The pointer's arrival is awaited before the click, which otherwise might be sent before the
    // panel knows which card is under it.
    ASSERT_TRUE(waitUntil([&] { return panel->content()->cardPanel().hoveredPreviewId() == greenId; }))
        << "the pointer never reached the card";
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    // The list must hold exactly the green window, so both another window and an empty list keep
    // the wait going.
    EXPECT_TRUE(waitUntil([&] { return rootWindows("_NET_ACTIVE_WINDOW") == QList<quint32>{green}; }))
        << "active " << (rootWindows("_NET_ACTIVE_WINDOW").isEmpty() ? 0 : rootWindows("_NET_ACTIVE_WINDOW").first());
    ASSERT_TRUE(waitUntil([&] { return !shownPreviewPanel(); })) << "the choice closes the panel";

    // Opened again, the red card's close button takes its xterm away.
    ASSERT_TRUE(pointAt(QPoint(5, 5)));
    ASSERT_TRUE(waitUntil([&] { return !m_panels->currentlyDisplayedID(); }));
    ASSERT_TRUE(pointAt(icon));
    ASSERT_TRUE(waitUntil([&] { return shownPreviewPanel() && shownPreviewPanel()->cards().size() == 4; }));
    // The earlier pointer belongs to the panel that was closed, so it is replaced, and the red
    // card is looked up in the new one.
    panel = shownPreviewPanel();
    const quint32 red = xterms[0].window;
    WindowPreviewCard* redCard = panel->content()->card(red);
    ASSERT_TRUE(redCard);
    PreviewTrafficLightButton* close = nullptr;
    // The button may sit in the bar at either edge, and a card may lack a bar or its button
    // controls, so both edges are tried with null checks.
    for (PreviewCardEdge edge : {PreviewCardEdge::top, PreviewCardEdge::bottom})
        if (redCard->bar(edge) && redCard->bar(edge)->buttonControls())
            close = redCard->bar(edge)->buttonControls()->button(PreviewAction::close);
    ASSERT_TRUE(close);
    const QString redId = redCard->preview().id;
    // The button lies on the red card, so pointing at it also makes that card the hovered one,
    // which the next line waits for.
    ASSERT_TRUE(pointAt(close->mapToGlobal(close->rect().center())));
    ASSERT_TRUE(waitUntil([&] { return panel->content()->cardPanel().hoveredPreviewId() == redId; }));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return !rootWindows("_NET_CLIENT_LIST").contains(red); }, std::chrono::seconds(10)))
        << "the red xterm is still listed";
    // Closing one card's window must leave the app's other windows alone.
    EXPECT_TRUE(rootWindows("_NET_CLIENT_LIST").contains(green));

    // The red xterm may have ended already; the result of kill is not looked at, so that does no
    // harm here.
    for (const auto& xterm : xterms)
        ::kill(xterm.pid, SIGTERM);
}

TEST_F(AppIconPreviewsX11Test,
       with_hovering_set_to_peek_resting_on_a_card_of_the_dock_panel_maps_the_peek_over_its_xterm) {
    SettingsStore::write(SettingsKeys::hoverToActivate(), true);
    SettingsStore::write(SettingsKeys::hoverActivateDelay(), 0.1);
    // Resting on a card now asks for the full-size peek. The delay below counts in seconds from
    // the hover.
    SettingsStore::write(SettingsKeys::previewHoverAction(), PreviewHoverAction::previewFullSize);
    SettingsStore::write(SettingsKeys::previewHoverActionDelay(), 0.2);
    m_peek = std::make_unique<WindowFullSizePreviewCoordinator>(*m_platform);
    // The shared pointer does not own the coordinator; m_peek does, and TearDown clears the one
    // before resetting the other.
    WindowFullSizePreviewCoordinator::setShared(m_peek.get());
    DockView& dock = startDock();
    const auto xterm = session().startClientWindow(QStringLiteral("xterm"),
                                                   {QStringLiteral("-geometry"), QStringLiteral("60x20+200+300")});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    // Waits for the icon to be laid out and for the service to count exactly the one window, since
    // the panel is expected to have one card.
    ASSERT_TRUE(waitUntil(
        [&] {
            paneforge::AppWindowState* state = m_facade->appState(xterm.pid);
            return cellFor(xterm.pid) && !cellFor(xterm.pid)->frame.isEmpty() && state && state->windowCount() == 1;
        },
        std::chrono::seconds(20)));
    ASSERT_TRUE(pointAt(dock.mapToGlobal(cellFor(xterm.pid)->frame.center()).toPoint()));
    ASSERT_TRUE(waitUntil([&] { return shownPreviewPanel() && shownPreviewPanel()->cards().size() == 1; }))
        << "no preview panel mapped on hover";
    DockLiveWindowPreviewPanel* panel = shownPreviewPanel();
    WindowPreviewCard* card = panel->content()->card(xterm.window);
    ASSERT_TRUE(card);
    const QString id = card->preview().id;
    ASSERT_TRUE(pointAt(card->mapToGlobal(card->rect().center())));
    // Checked apart from the peek, so that a failure tells whether the pointer missed the card or
    // the peek did not come. The pointer is not moved again after this.
    ASSERT_TRUE(waitUntil([&] { return panel->content()->cardPanel().hoveredPreviewId() == id; }))
        << "the pointer never reached the card";
    // panel() can be null while there is no peek, so it is tested before its window id is taken.
    ASSERT_TRUE(waitUntil([&] { return m_peek->panel() && isViewable(m_peek->panel()->winId()); }))
        << "no peek after resting on the card";
    // Both rectangles come from xwininfo, so they are in the same root coordinates, and position
    // and size must agree to the pixel.
    EXPECT_EQ(serverGeometry(m_peek->panel()->winId()), serverGeometry(xterm.window))
        << "the peek lies over the xterm's own area";
    ::kill(xterm.pid, SIGTERM);
}

} // namespace
} // namespace quayline
