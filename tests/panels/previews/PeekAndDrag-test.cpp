/*
 * Drives the full-size peek and the dragging of preview cards and compact rows on a simulated
 * desktop. The fixture builds the window facade, the service, the panel host and the peek
 * coordinator in that order, and the tests advance simulated time to pass delays and let window
 * moves land. Mouse events go straight to a card or row; the gesture state then marks the host as
 * dragging, and a finished drag moves the real window to the pointer. The closing table checks the
 * peek's frame against scripted window geometry.
 */
#include "panels/previews/WindowFullSizePreviewCoordinator.h"

#include "kit/DrawerActionRow.h"
#include "paneforge/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCompactList.h"
#include "panels/previews/PreviewCompactRow.h"
#include "panels/previews/PreviewPanelPeekAndDrag.h"
#include "panels/previews/WindowFullSizePreviewContent.h"
#include "panels/previews/WindowPreviewCard.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "platform/OverlayLayer.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimWindowServer.h"
#include "services/window/QuaylineService.h"
#include "services/window/WindowDragPreviewPanel.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>
#include <QMouseEvent>
// Mouse clicks go through the window, as the pointer's do, so that the widget holding the press gets the release.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// One 1440 x 900 display (a second one above it in some cases), the panel host, the peek coordinator, and Notes with
// its Draft window at (50, 50), 600 x 400, top-left based, as the window server has it. The peek's frame is read back
// top-left based too.
class PeekAndDragWorld : public ::testing::Test {
protected:
    // Only the settings and the first display are set up here. The rest waits for start(), so that
    // a test can write settings or add a display before the services come up.
    PeekAndDragWorld() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    }
    ~PeekAndDragWorld() override {
        // The peek goes first, as it can have the host's panel dimmed, and the host is hidden
        // before its shared pointer is cleared. Service and facade follow, with the desktop
        // settled before and after the facade is destroyed. The null checks cover a test that
        // failed before start() got that far.
        peek.reset();
        if (host) host->hide(false, true);
        PanelCoordinator::setShared(nullptr);
        host.reset();
        service.reset();
        if (facade) facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
    }
    // Holds ASSERTs, which return only from this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The frame is top-left based and may lie on another display if that
    // was added before.
    void start(QRectF frame = {50, 50, 600, 400}) {
        desktop.addSpace(QStringLiteral("1"), {.id = 7});
        desktop.addApp(
            {.pid = 100, .bundleIdentifier = QStringLiteral("com.example.notes"), .name = QStringLiteral("Notes")});
        window = desktop.addWindow(
            {.ownerPid = 100, .title = QStringLiteral("Draft"), .frame = frame, .isOnScreen = true, .space = 7});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        // The facade is made shared before the service configures it, and the host before the peek
        // coordinator is built.
        paneforge::Paneforge::setShared(facade.get());
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        host = std::make_unique<PanelCoordinator>(desktop.platform());
        PanelCoordinator::setShared(host.get());
        peek = std::make_unique<WindowFullSizePreviewCoordinator>(desktop.platform());
        ASSERT_TRUE(desktop.advance(1s));
        // The id is the bundle identifier, a hyphen and the window number. The peek's active id
        // and the dragged id are later compared with it.
        preview.id = QStringLiteral("com.example.notes-") + QString::number(window);
        preview.windowId = window;
    }
    // The dock's preview panel, as the host shows it.
    void showPreviewPanel() {
        auto* content = new QWidget;
        content->setFixedSize(300, 160);
        PanelCoordinator::ShowRequest request;
        request.id = QStringLiteral("app:com.example.notes");
        request.content = new DismissalContainer(desktop.platform(), {}, content);
        request.anchorRect = {600, 20, 48, 48};
        request.screen = *desktop.platform().displays().mainDisplay();
        // Shown without animation, so the host reports the panel as displayed as soon as show()
        // returns, which the next check relies on.
        request.animated = false;
        host->show(std::move(request));
        ASSERT_TRUE(host->currentlyDisplayedID());
    }
    // Empty both when there is no peek panel and when it exists but is hidden, so one comparison
    // covers visibility and place.
    std::optional<QRect> shownPeek() const {
        FloatingNSWindow* panel = peek->panel();
        if (!panel || !panel->isVisible()) return std::nullopt;
        return panel->geometry();
    }
    // Asks the coordinator's static function directly, without showing a peek, so a test can hand
    // in a captured window it has altered.
    std::optional<QRectF> frameOf(const paneforge::CapturedWindow& captured) const {
        return WindowFullSizePreviewCoordinator::peekFrame(desktop.platform(), captured);
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    std::unique_ptr<PanelCoordinator> host;
    std::unique_ptr<WindowFullSizePreviewCoordinator> peek;
    platform::WindowId window = 0;
    WindowPreview preview;
};

TEST_F(PeekAndDragWorld, the_peek_shows_only_after_the_pointer_rested_for_the_whole_delay_and_lies_over_the_window) {
    ASSERT_NO_FATAL_FAILURE(start());
    // With a delay of 1.5 s, the first request alone would present at 1.5 s. The second one, at 1
    // s, moves that to 2.5 s: at 2 s the peek is still pending, at 2.6 s it is up.
    peek->show(preview, true, 1.5);
    ASSERT_TRUE(desktop.advance(1s));
    // Each move inside the card asks again and starts the delay over.
    peek->show(preview, true, 1.5);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(shownPeek());
    EXPECT_TRUE(peek->isPending());
    ASSERT_TRUE(desktop.advance(600ms));
    ASSERT_EQ(shownPeek(), QRect(50, 50, 600, 400));
    EXPECT_FALSE(peek->isPending());
    EXPECT_EQ(peek->activePreviewID(), preview.id);

    // Above every other window, below the dock, and the pointer passes through it.
    const platform::WindowId id(peek->panel()->winId());
    EXPECT_EQ(desktop.overlayLayer().stackingRank(id), platform::OverlayLayer::peekRank);
    // The expected value is a region that is set but empty, meaning no point takes input. An unset
    // region would be a different answer, hence the spelled-out optional.
    EXPECT_EQ(desktop.overlayLayer().inputRegion(id), std::optional<QList<QRect>>(QList<QRect>()));
    EXPECT_TRUE(peek->panel()->testAttribute(Qt::WA_TransparentForMouseEvents));

    peek->hide();
    EXPECT_FALSE(peek->panel());
    EXPECT_FALSE(peek->activePreviewID());
    // The coordinator lets go of the panel at once, but the widget is deleted later by a posted
    // event. Delivering that event here makes the window leave the overlay layer before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(desktop.overlayLayer().isPanelWindow(id)) << "a removed peek stays in the stacking order";
}

TEST_F(PeekAndDragWorld, a_request_superseded_before_it_presents_never_shows) {
    ASSERT_NO_FATAL_FAILURE(start());
    const platform::WindowId second = desktop.addWindow({.ownerPid = 100,
                                                         .title = QStringLiteral("Notes"),
                                                         .frame = {700, 80, 300, 200},
                                                         .isOnScreen = true,
                                                         .space = 7});
    ASSERT_TRUE(desktop.advance(1s));
    // A copy of the first preview with another id and window, so the two requests differ just in
    // the window they name.
    WindowPreview other = preview;
    other.id = QStringLiteral("com.example.notes-") + QString::number(second);
    other.windowId = second;

    // Left before the delay: nothing, and the panel host is not touched.
    ASSERT_NO_FATAL_FAILURE(showPreviewPanel());
    peek->show(preview, true, 1.5);
    // One second is short of the 1.5 s delay, and the two seconds after hide() run well past it,
    // so a timer left running would present the peek here.
    ASSERT_TRUE(desktop.advance(1s));
    peek->hide();
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_FALSE(shownPeek());
    // Dimming was asked for, but it belongs to presenting. A request withdrawn earlier must leave
    // the panel at full opacity.
    EXPECT_EQ(host->windowOpacity(), 1.0);

    // Card A, then card B: only B's peek, after B's own delay.
    peek->show(preview, true, 0.5);
    peek->hide();
    peek->show(other, true, 0.5);
    // One second covers both half-second delays. If the request for A had survived, it would have
    // had time to present as well.
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(shownPeek(), QRect(700, 80, 300, 200));

    // A placeholder card hides what shows.
    WindowPreview placeholder = preview;
    // A negative window id marks a card without a window. There is nothing to lay a peek over, so
    // the request acts as a hide and does not leave the last peek standing.
    placeholder.windowId = -100;
    peek->show(placeholder, true, 0);
    EXPECT_FALSE(shownPeek());
    EXPECT_FALSE(peek->activePreviewID());
}

TEST_F(PeekAndDragWorld, the_panel_fades_to_a_quarter_while_the_peek_shows_unless_dimming_is_off) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showPreviewPanel());
    // The second argument asks for dimming, and a delay of 0 means the peek needs just a short
    // advance to appear.
    peek->show(preview, true, 0);
    ASSERT_TRUE(desktop.advance(100ms));
    ASSERT_TRUE(shownPeek());
    EXPECT_TRUE(peek->didDimSourcePanel());
    // The opacity steps nearest to a quarter are 63/255 = 0.247 and 64/255 = 0.251, both within
    // the tolerance of 0.01.
    EXPECT_NEAR(host->windowOpacity(), 0.25, 0.01); // at speed 4 the fade is immediate (opacity is 8 bits)
    peek->hide();
    // Hiding the peek restores the panel without any further advance of time.
    EXPECT_DOUBLE_EQ(host->windowOpacity(), 1.0);
    EXPECT_FALSE(peek->didDimSourcePanel());

    // The same request without dimming: the peek still shows, and the panel stays as it was.
    peek->show(preview, false, 0);
    ASSERT_TRUE(desktop.advance(100ms));
    ASSERT_TRUE(shownPeek());
    EXPECT_DOUBLE_EQ(host->windowOpacity(), 1.0);
    peek->hide();
}

TEST_F(PeekAndDragWorld, the_picture_is_the_packages_capture_else_the_cards_else_a_clear_area) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The package must hold no picture at first, or the card's image would not be the one under
    // test.
    ASSERT_FALSE(facade->storedWindow(window)->cachedPreview);
    QImage card(60, 40, QImage::Format_RGB32);
    card.fill(Qt::red);
    preview.image = card;
    // Shows the peek again with the current state of preview and returns the picture it ended up
    // with, empty for a clear area.
    const auto shownImage = [&]() -> std::optional<QImage> {
        peek->show(preview, true, 0);
        EXPECT_TRUE(desktop.advance(100ms));
        EXPECT_TRUE(shownPeek());
        // The size comes from the window, not from the picture: the card's image is 60 x 40 and
        // the peek still covers 600 x 400.
        EXPECT_EQ(peek->hostingController()->windowSize(), QSizeF(600, 400));
        return peek->hostingController()->image();
    };
    EXPECT_EQ(shownImage(), card);

    preview.image.reset();
    // No picture anywhere still gives a visible peek, as the helper has just checked; only the
    // image is missing.
    EXPECT_FALSE(shownImage());

    std::optional<QImage> captured;
    facade->capturePreview(window, [&](std::optional<QImage> image) { captured = std::move(image); });
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(captured);
    // The red card image is put back so that both sources exist, and the package's capture has to
    // win.
    preview.image = card;
    EXPECT_EQ(shownImage(), *captured);
}

// A left-button event on the card at a point of its own, with the global point Qt would give it.
void sendMouse(QWidget& card, QEvent::Type type, QPointF at, bool buttonHeld = true) {
    // Built as Qt does it: a move names no button as its cause, and after a release no button is
    // held. With buttonHeld false a move becomes plain hovering.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || !buttonHeld ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, card.mapToGlobal(at), button, held, Qt::NoModifier);
    // Sent to the widget itself, without a hit test, so points far outside the card still reach
    // it, as they do for a widget that holds the press.
    QApplication::sendEvent(&card, &event);
}

// The callbacks on the panel state record choices, movements and ends separately, so a tap and a
// drag can be told apart by which of them fired.
TEST_F(PeekAndDragWorld, a_press_that_travels_under_eight_points_stays_a_tap_and_one_past_them_drags) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto panel = std::make_shared<PreviewCardPanelState>(PreviewConfiguration::current(PreviewContext::dockPreview));
    QList<qint64> chosen;
    QList<QPointF> moves;
    int ended = 0;
    panel->onWindowSelected = [&](qint64 id) { chosen.append(id); };
    panel->onCardDragChanged = [&](const WindowPreview&, QWidget*, QPointF translation) { moves.append(translation); };
    panel->onCardDragEnded = [&](const WindowPreview&) { ++ended; };
    WindowPreviewCard card(preview, panel, 0);
    card.show();
    const QPointF centre = QRectF(card.rect()).center();

    sendMouse(card, QEvent::MouseButtonPress, centre);
    // (5, 5) is about 7.07 points from the press, under the limit of eight. The movement is
    // reported all the same, but the release chooses the window and no drag ends.
    sendMouse(card, QEvent::MouseMove, centre + QPointF(5, 5));
    sendMouse(card, QEvent::MouseButtonRelease, centre + QPointF(5, 5));
    EXPECT_EQ(chosen, QList<qint64>{preview.windowId});
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(moves, QList<QPointF>{QPointF(5, 5)});

    sendMouse(card, QEvent::MouseButtonPress, centre);
    sendMouse(card, QEvent::MouseMove, centre + QPointF(8, 0));
    // The translation is measured from the press, not from the last move, so the reported value is
    // (300, -200) and not (292, -200).
    sendMouse(card, QEvent::MouseMove, centre + QPointF(300, -200)); // far outside the card
    sendMouse(card, QEvent::MouseButtonRelease, centre + QPointF(300, -200));
    EXPECT_EQ(chosen.size(), 1) << "a drag also chose the window";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(moves.last(), QPointF(300, -200));
    sendMouse(card, QEvent::MouseMove, centre + QPointF(20, 0), false); // no button: no gesture
    // One movement from the tap and two from the drag. The hovering move adds none, as no button
    // is held.
    EXPECT_EQ(moves.size(), 3);
}

TEST_F(PeekAndDragWorld, a_card_dragged_out_of_its_panel_fades_moves_its_window_there_and_dismisses_the_panel) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showPreviewPanel());
    auto panel = std::make_shared<PreviewCardPanelState>(PreviewConfiguration::current(PreviewContext::dockPreview));
    int dismissed = 0;
    // Attaches the drag handling to the panel state that the card shares. The card itself only
    // reports its gesture there.
    auto gestures =
        std::make_unique<PreviewPanelPeekAndDrag>(desktop.platform(), *service, panel, [&] { ++dismissed; });
    WindowPreviewCard card(preview, panel, 0);
    card.show();
    const QPointF centre = QRectF(card.rect()).center();
    // The simulated pointer is separate from the positions in the mouse events. The drag code asks
    // the desktop where the pointer is, so it has to be set before the events are sent.
    desktop.input().setPointerPosition({300, 300});
    sendMouse(card, QEvent::MouseButtonPress, centre);
    // Twelve points are past the limit, so this single move already starts the drag: the card is
    // marked and faded, the host is told, and a copy of the card appears.
    sendMouse(card, QEvent::MouseMove, centre + QPointF(12, 0));
    ASSERT_EQ(panel->draggingPreviewId(), preview.id);
    EXPECT_DOUBLE_EQ(card.dragOpacity(), WindowPreviewCard::draggedOpacity); // at speed 4 at once
    EXPECT_TRUE(host->isWindowDragActive());
    WindowDragController* controller = gestures->drag().activeWindowDragController();
    ASSERT_TRUE(controller && controller->dragPanel());
    EXPECT_EQ(controller->dragPanel()->size(), card.size()) << "the copy is the card's picture";
    EXPECT_EQ(desktop.overlayLayer().stackingRank(platform::WindowId(controller->dragPanel()->winId())),
              platform::OverlayLayer::dragPictureRank);

    // Moves the pointer by the same (400, 150) as the next event, so that both accounts of the
    // gesture agree.
    desktop.input().setPointerPosition({700, 450});
    sendMouse(card, QEvent::MouseMove, centre + QPointF(400, 150));
    sendMouse(card, QEvent::MouseButtonRelease, centre + QPointF(400, 150));
    // The release clears the gesture's state and dismisses the panel at once; the window itself is
    // moved afterwards, hence the advance before its frame is read.
    EXPECT_FALSE(panel->draggingPreviewId());
    EXPECT_DOUBLE_EQ(card.dragOpacity(), 1.0);
    EXPECT_FALSE(host->isWindowDragActive());
    EXPECT_EQ(dismissed, 1);
    ASSERT_TRUE(desktop.advance(1s));
    // The window's corner lands on the pointer. Adding the gesture's translation to the old corner
    // would have given (450, 200) instead.
    EXPECT_EQ(desktop.windowServer().window(window)->frame.topLeft(), QPointF(700, 450));
}

// The dock's panel content, with its own peek and drag.
WindowPreviewPanelContent::Inputs dockContent(QuaylineService& service, const WindowPreview& preview,
                                              int& dismissed) {
    // The configuration is read from the settings at this point, so a test must write its settings
    // before calling this.
    WindowPreviewPanelContent::Inputs in;
    in.quaylineService = &service;
    in.configuration = PreviewConfiguration::current(PreviewContext::dockPreview);
    in.sourcePreviews = QList<WindowPreview>{preview};
    // Holds a reference to the caller's counter, which therefore has to live longer than the
    // content built from these inputs.
    in.onDismiss = [&dismissed] { ++dismissed; };
    return in;
}

TEST_F(PeekAndDragWorld, resting_on_a_dock_panel_card_peeks_only_when_hovering_previews_full_size_until_it_hides) {
    // With no delay on the hover action, a short advance is enough to see whether a peek comes.
    SettingsStore::write(SettingsKeys::previewHoverActionDelay(), 0.0);
    ASSERT_NO_FATAL_FAILURE(start());
    // The panel content reaches the peek through the shared coordinator, not through its inputs.
    WindowFullSizePreviewCoordinator::setShared(peek.get());
    int dismissed = 0;
    for (const PreviewHoverAction action : {PreviewHoverAction::none, PreviewHoverAction::previewFullSize}) {
        // Written before the content is built, since its configuration is taken from the settings
        // at that moment. That is why the content is made anew for each action.
        SettingsStore::write(SettingsKeys::previewHoverAction(), action);
        WindowPreviewPanelContent content(dockContent(*service, preview, dismissed));
        content.show();
        WindowPreviewCard* card = content.card(preview.windowId);
        ASSERT_TRUE(card);
        // A move without a button is what resting the pointer on the card looks like.
        sendMouse(*card, QEvent::MouseMove, QRectF(card->rect()).center(), false);
        ASSERT_TRUE(desktop.advance(100ms));
        EXPECT_EQ(shownPeek().has_value(), action == PreviewHoverAction::previewFullSize);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        EXPECT_FALSE(shownPeek());

        // Hovers a second time and then hides the content without a leave event. The peek has to
        // go with the panel, because the card is not told that the pointer left.
        sendMouse(*card, QEvent::MouseMove, QRectF(card->rect()).center(), false);
        ASSERT_TRUE(desktop.advance(100ms));
        content.hide();
        EXPECT_FALSE(shownPeek()) << "the panel went with the pointer still on the card";
    }
    // Cleared while the coordinator still exists; the fixture destroys it later.
    WindowFullSizePreviewCoordinator::setShared(nullptr);
}

TEST_F(PeekAndDragWorld, a_dock_panel_card_drags_out_and_the_panel_going_away_ends_the_drag) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showPreviewPanel());
    int dismissed = 0;
    WindowPreviewPanelContent content(dockContent(*service, preview, dismissed));
    content.show();
    WindowPreviewCard* card = content.card(preview.windowId);
    ASSERT_TRUE(card);
    const QPointF centre = QRectF(card->rect()).center();
    desktop.input().setPointerPosition({300, 300});
    sendMouse(*card, QEvent::MouseButtonPress, centre);
    // Starts the drag but sends no release, so the gesture is still open when the content hides.
    sendMouse(*card, QEvent::MouseMove, centre + QPointF(12, 0));
    EXPECT_EQ(content.cardPanel().draggingPreviewId(), preview.id);
    EXPECT_TRUE(host->isWindowDragActive());

    // Hiding cancels the drag: the card's mark and the host's flag are cleared, and no dismissal
    // is reported.
    content.hide();
    EXPECT_FALSE(content.cardPanel().draggingPreviewId());
    EXPECT_FALSE(host->isWindowDragActive());
    EXPECT_EQ(dismissed, 0);
    const QRectF before = desktop.windowServer().window(window)->frame;
    // A finished drag moves its window a little later, so the frame is compared after the same
    // second of simulated time.
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(desktop.windowServer().window(window)->frame, before) << "a drag that did not end moves nothing";
}

TEST_F(PeekAndDragWorld, a_compact_row_drags_its_window_out_like_a_card_and_a_click_chooses_it) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(showPreviewPanel());
    int dismissed = 0;
    WindowPreviewPanelContent::Inputs in = dockContent(*service, preview, dismissed);
    // With the threshold at one, a single preview is already enough to bring up the compact list
    // in place of cards.
    in.configuration.compactThreshold = 1;
    QList<qint64> chosen;
    in.onWindowSelected = [&](qint64 id) { chosen.append(id); };
    WindowPreviewPanelContent content(in);
    content.show();
    // The click below goes through the real window, which has to be exposed to receive it. The
    // events sent directly to a widget do not need this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    ASSERT_TRUE(content.compactList());
    PreviewCompactRow* row = content.compactList()->rowForWindow(preview.windowId);
    // The row and the widget inside it are both needed: the click lands on the inner content,
    // while the drag events further down go to the row.
    ASSERT_TRUE(row && row->content());
    // Through the window, as the pointer does: the row holds the press, so the release is its own.
    QTest::mouseClick(row->content(), Qt::LeftButton, {}, row->content()->rect().center());
    EXPECT_EQ(chosen, QList<qint64>{preview.windowId});

    const QPointF centre = QRectF(row->rect()).center();
    desktop.input().setPointerPosition({300, 300});
    sendMouse(*row, QEvent::MouseButtonPress, centre);
    // Five points leave the gesture undecided; the twelve of the next move, measured from the same
    // press, turn it into a drag.
    sendMouse(*row, QEvent::MouseMove, centre + QPointF(5, 0));
    EXPECT_FALSE(content.cardPanel().draggingPreviewId()) << "under eight points";
    sendMouse(*row, QEvent::MouseMove, centre + QPointF(12, 0));
    ASSERT_EQ(content.cardPanel().draggingPreviewId(), preview.id);
    EXPECT_DOUBLE_EQ(row->dragOpacity(), PreviewCompactRow::draggedOpacity); // at speed 4 at once
    // The faded row is drawn through an effect during the drag and must return to plain drawing
    // once it rests, which the last check confirms.
    EXPECT_TRUE(row->isDrawnThroughEffect());
    EXPECT_TRUE(host->isWindowDragActive());

    desktop.input().setPointerPosition({700, 450});
    sendMouse(*row, QEvent::MouseMove, centre + QPointF(400, 150));
    sendMouse(*row, QEvent::MouseButtonRelease, centre + QPointF(400, 150));
    EXPECT_EQ(chosen.size(), 1) << "a drag chooses nothing";
    EXPECT_FALSE(content.cardPanel().draggingPreviewId());
    EXPECT_FALSE(host->isWindowDragActive());
    EXPECT_EQ(dismissed, 1);
    ASSERT_TRUE(desktop.advance(1s));
    // Same landing rule as for a card: the corner goes to the pointer at (700, 450).
    EXPECT_EQ(desktop.windowServer().window(window)->frame.topLeft(), QPointF(700, 450));
    EXPECT_FALSE(row->isDrawnThroughEffect()) << "back at rest";
}

TEST_F(PeekAndDragWorld, a_windowless_apps_compact_row_is_not_dragged) {
    ASSERT_NO_FATAL_FAILURE(start());
    int dismissed = 0;
    // A preview that stands for the app itself. The window id is -100, so the id built from it has
    // two hyphens in a row.
    WindowPreview placeholder;
    placeholder.id = QStringLiteral("com.example.notes--100");
    placeholder.windowId = -100;
    placeholder.appName = QStringLiteral("Notes");
    WindowPreviewPanelContent::Inputs in = dockContent(*service, placeholder, dismissed);
    in.configuration.compactThreshold = 1;
    WindowPreviewPanelContent content(in);
    content.show();
    PreviewCompactRow* row = content.compactList()->rowForWindow(-100);
    ASSERT_TRUE(row);
    const QPointF centre = QRectF(row->rect()).center();
    sendMouse(*row, QEvent::MouseButtonPress, centre);
    // Forty points would start a drag on a row with a window. Here nothing is marked, the host is
    // not told, and the release dismisses nothing.
    sendMouse(*row, QEvent::MouseMove, centre + QPointF(40, 0));
    sendMouse(*row, QEvent::MouseButtonRelease, centre + QPointF(40, 0));
    EXPECT_FALSE(content.cardPanel().draggingPreviewId());
    EXPECT_FALSE(host->isWindowDragActive());
    EXPECT_EQ(dismissed, 0);
}

// Where the peek goes for a window whose Accessibility geometry and decorations are scripted.
struct PeekFrameCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    QRectF windowFrame;                // top-left based
    std::optional<QSizeF> axSize;      // overrides the window's own
    std::optional<QPointF> axPosition; // overrides the window's own
    QMarginsF extents;                 // the window manager's decorations
    bool emptyBounds = false;          // the package knows no bounds either
    // Left empty when no peek can be placed at all.
    std::optional<QRectF> expected;    // top-left based
};

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PeekFrameTable : public PeekAndDragWorld, public ::testing::WithParamInterface<PeekFrameCase> {};

TEST_P(PeekFrameTable, lands_on_the_windows_own_area) {
    const PeekFrameCase& row = GetParam();
    // A second display above the first, for windows placed there.
    desktop.addDisplay({.name = QStringLiteral("Above"), .frame = {0, 900, 1280, 800}, .displayID = 2});
    ASSERT_NO_FATAL_FAILURE(start(row.windowFrame));
    if (row.axSize) desktop.accessibility().overrideWindowAttribute(window, QStringLiteral("AXSize"), *row.axSize);
    if (row.axPosition)
        desktop.accessibility().overrideWindowAttribute(window, QStringLiteral("AXPosition"), *row.axPosition);
    desktop.windowServer().setFrameExtents(window, row.extents);
    std::optional<paneforge::CapturedWindow> captured = facade->storedWindow(window);
    ASSERT_TRUE(captured);
    // Clears the bounds in this copy only, leaving the facade's stored window as it is.
    if (row.emptyBounds) captured->bounds = QRectF();
    const std::optional<QRectF> frame = frameOf(*captured);
    if (!row.expected) {
        EXPECT_FALSE(frame);
        return;
    }
    ASSERT_TRUE(frame);
    // Back to top-left based, as the display's flip places the peek window.
    EXPECT_EQ(QRectF(frame->x(), 900 - frame->y() - frame->height(), frame->width(), frame->height()), *row.expected);
}

// Margins run left, top, right, bottom, so {1, 20, 1, 1} turns (50, 50, 600, 400) into x 51, y 70,
// width 600 - 2 = 598 and height 400 - 21 = 379. A zero Accessibility size discards the
// Accessibility position as well: the peek goes to the bounds at (50, 50), not to (999, 999). With
// neither a size nor bounds there is no frame.
INSTANTIATE_TEST_SUITE_P(
    Frames, PeekFrameTable,
    ::testing::Values(
        PeekFrameCase{"plain", {50, 50, 600, 400}, {}, {}, {}, false, QRectF(50, 50, 600, 400)},
        PeekFrameCase{
            "decorations_left_out", {50, 50, 600, 400}, {}, {}, {1, 20, 1, 1}, false, QRectF(51, 70, 598, 379)},
        PeekFrameCase{
            "on_a_screen_above_the_first", {100, -700, 400, 300}, {}, {}, {}, false, QRectF(100, -700, 400, 300)},
        PeekFrameCase{"zero_accessibility_size_uses_the_bounds",
                      {50, 50, 600, 400},
                      QSizeF(0, 0),
                      QPointF(999, 999),
                      {},
                      false,
                      QRectF(50, 50, 600, 400)},
        PeekFrameCase{"nothing_without_size_or_bounds", {50, 50, 600, 400}, QSizeF(0, 0), {}, {}, true, std::nullopt}),
    [](const ::testing::TestParamInfo<PeekFrameCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
