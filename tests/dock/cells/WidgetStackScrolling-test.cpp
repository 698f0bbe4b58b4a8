// Scrolling over a widget stack tile on virtual time: which handler takes the scroll, paging through a stack of
// three widgets, the page-turn directions, and the return to the primary widget.

#include "dock/cells/WidgetStackScrolling.h"

#include "../../widgets/framework/TestWidgetProvider.h"
#include "WidgetStackTestModule.h"

#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/PagedScrollState.h"
#include "kit/DockPointerEvent.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetPagingStore.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Handler = WidgetStackScrolling::Handler;

// The fixed id replaces the one from make(), so a widget can be named by its position in the
// stack.
WidgetInstance widget(const QString& typeId, const QString& id) {
    WidgetInstance made = WidgetInstance::make(typeId);
    made.id = id;
    return made;
}

// The sign gives the way: with paging, a negative delta goes to the next widget and a positive one
// to the previous.
ScrollInput wheel(double delta) {
    ScrollInput input;
    input.device = ScrollInput::Device::wheel;
    input.delta = delta;
    return input;
}

// Builds one tile with its own registry, marketplace and scroll router. Events enter through
// scroll() and pointer(), and time passes only through desktop.advance(), so delays and animations
// can be checked at exact moments.
class WidgetStackScrollingTest : public ::testing::Test {
protected:
    WidgetStackScrollingTest() {
        registry.registerModule(module);
        WidgetMarketplace::setShared(&marketplace);
        marketplace.registerProvider(&provider);
    }
    // The view goes while the marketplace is still the shared one; the pointer is then cleared so
    // that it doesn't outlive the fixture.
    ~WidgetStackScrollingTest() override {
        view.reset();
        WidgetMarketplace::setShared(nullptr);
    }

    // The ids are the positions "0", "1" and so on. The stack is kept twice, in the view and in
    // library, so a test can change library and refresh, or check that paging left it alone. A
    // further call replaces the view and ends the earlier reference.
    WidgetStackView& tile(const QStringList& types, std::optional<int> primary = std::nullopt) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("s1");
        for (int i = 0; i < types.size(); ++i)
            stack.widgetInstances.push_back(widget(types[i], QString::number(i)));
        stack.primaryIndex = primary;
        library = stack;
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = stack;
        in.stack = [this] { return library; };
        in.registry = &registry;
        in.scrollRouter = &router;
        // In seconds: the countdown tests see the return after 5 s of virtual time.
        in.settings.autoReturnDelay = 5;
        in.pagingStore = paging;
        in.environment.frameRegistry = frames;
        view = std::make_unique<WidgetStackView>(std::move(in));
        view->setFrame({QPointF(0, 0), view->frame().size()});
        // Logs the call instead of changing a volume: a wheel delta of -2 becomes "wheel -2".
        // Returning true reports the event as taken.
        view->scrolling()->volumeScroll = [this](bool trackpad, double delta) {
            volumeCalls << QStringLiteral("%1 %2").arg(trackpad ? "trackpad" : "wheel").arg(delta);
            return true;
        };
        view->scrolling()->endVolumeScroll = [this] { volumeCalls << QStringLiteral("end"); };
        return *view;
    }
    // What the router does with an event over the tile: true when it was taken.
    bool scroll(const ScrollInput& input) {
        // An ordinary overlay handler uses up the event whatever happens in it; a selective one
        // can decline. With neither installed the result is false.
        if (router.overlayHandler()) {
            router.overlayHandler()(input);
            return true;
        }
        return router.selectiveOverlayHandler() && router.selectiveOverlayHandler()(input);
    }
    // Read from the view's own copy of the stack, since the index in library doesn't follow the
    // paging.
    int active() const { return view->stack().activeIndex; }
    void pointer(DockPointerEvent::Kind kind) {
        DockPointerEvent event;
        event.kind = kind;
        // The centre is used even for a leave, so the kind of the event alone tells the tile
        // whether the pointer is over it.
        event.position = view->bounds().center();
        view->pointerEvent(event);
    }
    // A wheel step after the previous one's cooldown.
    bool step(double delta) {
        desktop.advance(400ms);
        return scroll(wheel(delta));
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockScrollRouter router{desktop.platform().clock()};
    StackTestModule module{QStringLiteral("testModule"), Qt::red};
    BuiltInWidgetRegistry registry;
    WidgetMarketplace marketplace{desktop.platform()};
    TestWidgetProvider provider{QStringLiteral("ticker")};
    WidgetStackConfig library;
    // tile() reads this and frames when it builds the inputs, so a test sets them before the call.
    // A test that points them at a local object must also reset view before that object goes out
    // of scope.
    WidgetPagingStore* paging = nullptr;
    DockFrameRegistry* frames = nullptr;
    std::unique_ptr<WidgetStackView> view;
    QStringList volumeCalls;
};

// takes is the expected result of one wheel step of -2. The two lists are the complete logs after
// the hover has ended, so an empty one means that side was never called.
struct RoutingCase {
    QStringList types;
    Handler handler;
    bool takes;
    QStringList volumeCalls;
    QStringList providerCalls;
};

class WidgetStackRoutingTest : public WidgetStackScrollingTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(WidgetStackRoutingTest, the_scroll_goes_to_what_the_stack_shows) {
    const RoutingCase c = GetParam();
    WidgetStackView& t = tile(c.types);
    t.beginHoverScroll();
    // The owner's name goes on after the '#', so just the part with the stack's id is compared.
    EXPECT_TRUE(router.overlayOwner().startsWith(QStringLiteral("widgetStackScroll-s1#")));
    EXPECT_TRUE(router.overlayAcceptsWheelFallback());
    EXPECT_FALSE(router.overlayBlocksScroll());
    EXPECT_EQ(t.scrolling()->installedHandler(), c.handler);
    EXPECT_EQ(scroll(wheel(-2)), c.takes);
    // Ended before the logs are compared, so that they include the closing "end" or "endScroll".
    t.endHoverScroll();
    EXPECT_FALSE(router.hasOverlay());
    EXPECT_EQ(volumeCalls, c.volumeCalls);
    EXPECT_EQ(provider.calls, c.providerCalls);
    EXPECT_EQ(t.deckHint()->pagesOnScroll(), c.handler == Handler::paging);
}

// A single widget with scrolling of its own gets the event. With two widgets paging wins, even
// when nowPlaying comes first. One testModule still gets the paging handler, but there is no page
// to turn to and the event is declined. Test names may hold only letters, digits and underscores,
// so the types are joined with '_'.
INSTANTIATE_TEST_SUITE_P(
    Stacks, WidgetStackRoutingTest,
    ::testing::Values(RoutingCase{{"nowPlaying"}, Handler::volume, true, {"wheel -2", "end"}, {}},
                      RoutingCase{{"ticker"}, Handler::widget, true, {}, {"scroll wheel -2", "endScroll"}},
                      RoutingCase{{"testModule", "testModule", "testModule"}, Handler::paging, true, {"end"}, {}},
                      RoutingCase{{"testModule"}, Handler::paging, false, {"end"}, {}},
                      RoutingCase{{"nowPlaying", "testModule"}, Handler::paging, true, {"end"}, {}}),
    [](const auto& info) { return info.param.types.join(QLatin1Char('_')).toStdString(); });

TEST_F(WidgetStackScrollingTest, a_declining_widget_leaves_the_event_to_the_router) {
    provider.takesScroll = false;
    tile({"ticker"}).beginHoverScroll();
    // This can be false only if the tile has no ordinary overlay handler, which would have used up
    // the event.
    EXPECT_FALSE(scroll(wheel(1)));
}

TEST_F(WidgetStackScrollingTest, wheel_steps_page_up_and_down_between_the_ends_without_writing_the_library) {
    WidgetStackView& t = tile({"testModule", "testModule", "testModule"});
    ASSERT_TRUE(t.deck());
    t.beginHoverScroll();
    std::vector<int> pages;
    // From page 0 three steps down give 1, 2, 2 and three steps up 1, 0, 0. A step at either end
    // is still taken, so it doesn't scroll something else.
    for (double delta : {-1.0, -1.0, -1.0, 1.0, 1.0, 1.0}) {
        EXPECT_TRUE(step(delta));
        pages.push_back(active());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 2, 1, 0, 0}));
    // Left by the turn from 1 to 0; the last step, which stayed at 0, doesn't reset it.
    EXPECT_EQ(t.scrolling()->pageTransitionDirection(), -1);
    EXPECT_EQ(library.activeIndex, 0) << "paging keeps the page out of the stack library";
    EXPECT_EQ(t.deck()->frontIndex(), 0);
}

TEST_F(WidgetStackScrollingTest, a_trackpad_gesture_settles_on_its_current_page_when_it_ends) {
    WidgetStackView& t = tile({"testModule", "testModule", "testModule"});
    t.beginHoverScroll();
    ScrollInput move;
    move.device = ScrollInput::Device::fluidGesture;
    move.phase = ScrollPhase::changed;
    move.delta = -30;
    // Four moves of -30 add up to -120, enough for at least one page. The exact page is left open,
    // as the test is about what the end of the gesture does.
    for (int i = 0; i < 4; ++i)
        scroll(move);
    const int during = active();
    EXPECT_GT(during, 0);
    ScrollInput end = move;
    end.phase = ScrollPhase::ended;
    // The end brings no movement of its own, so it must keep the page reached and just close the
    // scroll state.
    end.delta = 0;
    EXPECT_TRUE(scroll(end));
    EXPECT_EQ(active(), during);
    EXPECT_FALSE(t.scrolling()->scrollState().isActive());
}

struct SelectionCase {
    int count;
    int from;
    int to;
    int direction; // expected pageTransitionDirection; the one before when nothing changes
};

class WidgetStackSelectionTest : public WidgetStackScrollingTest,
                                 public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(WidgetStackSelectionTest, a_derived_direction_goes_the_shorter_way_round) {
    const SelectionCase c = GetParam();
    QStringList types;
    for (int i = 0; i < c.count; ++i)
        types << QStringLiteral("testModule");
    WidgetStackView& t = tile(types);
    // An explicit direction counts by its sign, so 7 stands for +1. The 0 in the next call asks
    // for a direction derived from the two indices.
    t.selectWidget(c.from, false, 7, false); // leaves +1 behind
    t.selectWidget(c.to, true, 0, true);
    EXPECT_EQ(active(), c.to);
    EXPECT_EQ(t.scrolling()->pageTransitionDirection(), c.direction);
}

// Of 3, going from 0 to 2 is two steps forward or one back, hence -1. Of 4, going from 1 to 3 is
// two steps either way, and the tie goes forward. Selecting 1 while on 1 changes nothing and keeps
// the +1.
INSTANTIATE_TEST_SUITE_P(Selections, WidgetStackSelectionTest,
                         ::testing::Values(SelectionCase{3, 0, 2, -1}, SelectionCase{3, 0, 1, 1},
                                           SelectionCase{4, 1, 3, 1}, SelectionCase{3, 1, 1, 1}),
                         [](const auto& info) {
                             const SelectionCase& c = info.param;
                             return "of" + std::to_string(c.count) + "_from" + std::to_string(c.from) + "_to" +
                                    std::to_string(c.to);
                         });

TEST_F(WidgetStackScrollingTest, a_stack_returns_to_its_primary_widget_after_the_delay) {
    WidgetStackView& t = tile({"testModule", "testModule", "testModule"}, 1);
    // With no frame registry given, the tile starts on its primary widget at once and doesn't wait
    // for a window to show.
    EXPECT_EQ(active(), 1) << "shown on its primary widget";
    t.beginHoverScroll();
    step(-1);
    EXPECT_EQ(active(), 2);
    EXPECT_TRUE(t.scrolling()->autoReturnTimer().isActive());
    // The countdown starts with the page turn: after 4 s the tile is still on 2, and the fifth
    // second brings it back to 1.
    desktop.advance(4s);
    EXPECT_EQ(active(), 2);
    desktop.advance(1s);
    EXPECT_EQ(active(), 1);
    EXPECT_FALSE(t.scrolling()->autoReturnTimer().isActive());

    // Shows that the paging position followed the automatic return: one step up from 1 gives 0,
    // while counting on from 2 would give 1.
    step(1);
    EXPECT_EQ(active(), 0) << "paging goes on from the widget it returned to";
    step(-1);
    EXPECT_EQ(active(), 1);
    EXPECT_FALSE(t.scrolling()->autoReturnTimer().isActive()) << "paging back to the primary widget cancels it";
}

TEST_F(WidgetStackScrollingTest, a_page_turn_moves_cached_faces_and_paints_none_of_them_again) {
    WidgetStackView& t = tile({"testModule", "testModule", "testModule"});
    // Three tiles wide and high, with the painter moved by one tile, so that cards fanned out
    // beyond the tile's edges are painted too and not clipped away.
    QImage frame(t.frame().size().toSize() * 3, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.translate(t.frame().width(), t.frame().height());
        t.paintTree(painter);
    };
    auto renders = [&] {
        std::vector<quint64> counts;
        // A card or face that isn't there counts as 0, which the check after the warm-up rejects.
        for (int i = 0; i < 3; ++i) {
            DockNode* card = t.deck()->cardNode(i);
            auto* face = card ? dynamic_cast<WidgetStackFaceNode*>(card->children().front().get()) : nullptr;
            counts.push_back(face ? face->faceRenderCount() : 0);
        }
        return counts;
    };
    // Time moves on before each paint, so each frame shows a new state of the springs; 60 frames
    // are 960 ms. The name hides the fixture's frames pointer within this test.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            desktop.advance(16ms);
            paint();
        }
    };
    // Warm-up: the fanned-out deck draws every card, and each has come to the front once (a card's spring
    // overshoots the front size the first time, and its face is kept at that density).
    pointer(DockPointerEvent::Kind::enter);
    frames(60);
    // Goes 0, 1, 2, 1, 0, so each widget has been in front. The 60 frames after each step also
    // outlast the wheel's cooldown, so the next step counts.
    for (double delta : {-1.0, -1.0, 1.0, 1.0}) {
        ASSERT_TRUE(scroll(wheel(delta)));
        frames(60);
    }
    ASSERT_EQ(active(), 0);
    const std::vector<quint64> warm = renders();
    for (quint64 count : warm)
        ASSERT_GT(count, 0u);

    // Guards against an empty success: if no frame fell within a turn, the render counts would
    // stay equal without proving anything.
    bool moved = false;
    // Goes 0, 1, 2, 1 and so ends on page 1. The frames are written out here because the deck has
    // to be asked between the time step and the paint.
    for (double delta : {-1.0, -1.0, 1.0}) {
        const int before = active();
        ASSERT_TRUE(scroll(wheel(delta)));
        ASSERT_NE(active(), before);
        for (int i = 0; i < 60; ++i) {
            desktop.advance(16ms);
            moved = moved || t.deck()->isAnimating();
            paint();
        }
    }
    ASSERT_TRUE(moved) << "the frames fall within the turns";
    ASSERT_EQ(active(), 1);
    EXPECT_EQ(renders(), warm) << "frames of the turns compose the cached faces";
    EXPECT_EQ(t.faceNode(), t.deck()->cardNode(1)->children().front().get()) << "the front card draws the face";
}

TEST_F(WidgetStackScrollingTest, the_scroll_handling_ends_with_the_hover_not_at_the_raw_leave) {
    WidgetStackView& t = tile({"testModule", "testModule", "testModule"});
    pointer(DockPointerEvent::Kind::enter);
    ASSERT_TRUE(router.hasOverlay());
    ASSERT_TRUE(scroll(wheel(-1)));
    ASSERT_TRUE(t.scrolling()->scrollState().isActive());

    // A gesture grazing the tile's edge: the pointer is back before the exit delay is over.
    pointer(DockPointerEvent::Kind::leave);
    EXPECT_TRUE(router.hasOverlay());
    // 30 ms is within the exit delay. The overlay is still there 200 ms after the return, so
    // coming back cancelled the exit and didn't just put it off.
    desktop.advance(30ms);
    pointer(DockPointerEvent::Kind::enter);
    desktop.advance(200ms);
    EXPECT_TRUE(router.hasOverlay());
    EXPECT_TRUE(t.scrolling()->scrollState().isActive()) << "the paging gesture goes on";

    pointer(DockPointerEvent::Kind::leave);
    // With the pointer staying away, 100 ms are enough for the delay to run out, and the overlay
    // and the paging gesture end together.
    desktop.advance(100ms);
    EXPECT_FALSE(router.hasOverlay());
    EXPECT_FALSE(t.scrolling()->scrollState().isActive());
}

TEST_F(WidgetStackScrollingTest, a_page_turned_by_another_tile_of_the_stack_starts_the_countdown_here) {
    WidgetPagingStore shared;
    paging = &shared;
    tile({"testModule", "testModule", "testModule"}, 0);
    ASSERT_EQ(active(), 0);
    // No time passes before the checks, so the tile has to follow the store's change within this
    // call.
    shared.setActiveIndex(2, QStringLiteral("s1")); // the same stack in the shelf footer
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(view->deck()->frontIndex(), 2);
    EXPECT_TRUE(view->scrolling()->autoReturnTimer().isActive());
    desktop.advance(5s);
    EXPECT_EQ(active(), 0);
    // The return is written to the shared store as well, so other tiles of the stack can follow
    // it.
    EXPECT_EQ(shared.activeIndex(QStringLiteral("s1")), 0);
    EXPECT_FALSE(view->scrolling()->autoReturnTimer().isActive());

    // Turned back to the primary widget elsewhere: no countdown.
    shared.setActiveIndex(1, QStringLiteral("s1"));
    // The turn to 1 leaves the primary widget and the turn to 0 comes back to it, which must stop
    // a countdown begun in between.
    shared.setActiveIndex(0, QStringLiteral("s1"));
    EXPECT_FALSE(view->scrolling()->autoReturnTimer().isActive());
    // The view uses the local store, which ends with this body while the fixture's members live
    // on.
    view.reset();
}

TEST_F(WidgetStackScrollingTest, a_tile_returns_to_its_primary_widget_each_time_its_dock_window_shows) {
    QWidget window;
    // Hides the fixture's widget registry of the same name; tile() still uses that one.
    DockFrameRegistry registry(desktop.platform());
    registry.setWindow(&window);
    frames = &registry;
    WidgetStackView& t = tile({"testModule", "testModule", "testModule"}, 1);
    EXPECT_EQ(active(), 0) << "not on screen yet";
    window.show();
    EXPECT_EQ(active(), 1);
    // Time stands still in this test, so the 5 s countdown can't run out. The later return from 2
    // to 1 must come from the window showing.
    t.selectWidget(2, false, 0, true);
    window.hide();
    EXPECT_EQ(active(), 2);
    window.show();
    EXPECT_EQ(active(), 1);
    view.reset();
}

TEST_F(WidgetStackScrollingTest, a_deck_rebuilt_under_the_pointer_stays_fanned_out) {
    WidgetStackView& t = tile({"testModule", "testModule", "testModule"});
    pointer(DockPointerEvent::Kind::enter);
    desktop.advance(1s);
    ASSERT_TRUE(t.deck()->isRevealed());
    // The tile's stack callback returns library, so refresh() finds four widgets where the deck
    // was built for three.
    library.widgetInstances.push_back(widget(QStringLiteral("testModule"), QStringLiteral("3")));
    t.refresh(); // another widget: the deck is built anew
    // No new enter event is sent, so the new deck has to learn from the tile that the pointer is
    // already over it.
    desktop.advance(1s);
    EXPECT_TRUE(t.deck()->isRevealed());
}

TEST_F(WidgetStackScrollingTest, a_changed_span_slides_the_slot_to_its_new_length_on_a_damped_spring) {
    WidgetStackView& t = tile({"testModule"});
    const double one = MagnificationContainer::slotLength(1, 48);
    const double two = MagnificationContainer::slotLength(2, 48);
    ASSERT_DOUBLE_EQ(t.frame().width(), one);
    // A copy of the current inputs with one field changed, so the span is the sole reason for the
    // slot to move.
    WidgetStackView::Inputs in = t.inputs();
    in.layoutSlotSpan = 2;
    t.setInputs(in);
    desktop.advance(100ms);
    // Strictly between the two lengths after 100 ms: the slot has started to move but hasn't
    // jumped.
    EXPECT_GT(t.frame().width(), one);
    EXPECT_LT(t.frame().width(), two);
    // Records the largest width over a further 960 ms, since a look at the end alone would miss an
    // overshoot that had settled by then.
    double widest = 0;
    for (int i = 0; i < 60; ++i) {
        desktop.advance(16ms);
        widest = std::max(widest, t.frame().width());
    }
    EXPECT_DOUBLE_EQ(t.frame().width(), two);
    EXPECT_LE(widest, two + 1e-9) << "critically damped: no overshoot";
    EXPECT_DOUBLE_EQ(t.frame().height(), 48);

    // Without animations the new length comes at once.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    in.layoutSlotSpan = 1;
    t.setInputs(in);
    // Checked without advancing time, so the width must have changed within setInputs() itself.
    EXPECT_DOUBLE_EQ(t.frame().width(), one);
}

} // namespace
} // namespace quayline
