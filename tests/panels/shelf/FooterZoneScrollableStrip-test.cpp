/*
 * Checks the footer's scrolling strip and its clipped variant: where items stand, when they
 * scroll, how the ends fade and how list changes move them. Each strip is built from a
 * configuration, given items and shown in a plain window, after which the tests read item
 * geometry, scroll position, feather state or the pixels on screen. The fixture sets the animation
 * speed to 4.0 so that layout settles at once, and the test of the spring motion overrides it.
 */
#include "panels/shelf/FooterZoneClippedScrollableStrip.h"
#include "panels/shelf/FooterZoneScrollableStrip.h"

#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Filled with one opaque colour, so any loss of red in a screenshot measures the fade.
class Item : public QWidget {
public:
    explicit Item(QSize size) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Blue has no red in it, so a pixel where the window shows through is easy to tell from an item.
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::blue); }
};

// With these values the strip is 40 + 2 × 4 = 48 across, and the feather is 40 × 1.2 = 48 deep.
FooterZoneScrollConfiguration configuration(DockPosition position, double slack = 0) {
    FooterZoneScrollConfiguration c;
    c.dockPosition = position;
    c.iconSize = 40;
    c.itemSpacing = 2;
    c.contentPadding = 4;
    c.featherScale = 1.2;
    c.showsBackground = false;
    c.fixesCrossAxis = true;
    c.leadingSlackFraction = slack;
    return c;
}

class StripTest : public ::testing::Test {
protected:
    StripTest() { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }

    // The widgets start without a parent and are meant to be passed to setItems. Set `vertical`
    // first, since it decides which side gets `length`.
    std::vector<QWidget*> items(int count, int length = 40) const {
        std::vector<QWidget*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(new Item(vertical ? QSize(40, length) : QSize(length, 40)));
        return made;
    }
    // The strip `length` long along its axis in a window of its own.
    template <class Strip> Strip* open(Strip* strip, int length) {
        // The window becomes the owner, so the tests can create strips with new and leave their
        // deletion to it.
        strip->setParent(&window);
        // The size across the axis is read before the strip is shown, so it must already be fixed
        // by the constructor.
        const QSize size = vertical ? QSize(strip->width(), length) : QSize(length, strip->height());
        strip->setGeometry(QRect(QPoint(0, 0), size));
        window.resize(size);
        window.show();
        // Showing and resizing take effect through events. Without this, callers would read
        // geometry from before the layout.
        QCoreApplication::processEvents();
        return strip;
    }
    QScrollBar* bar(FooterZoneScrollableStrip* strip) const {
        return vertical ? strip->scrollArea()->verticalScrollBar() : strip->scrollArea()->horizontalScrollBar();
    }
    void scrollTo(FooterZoneScrollableStrip* strip, int value) {
        bar(strip)->setValue(value);
        QCoreApplication::processEvents();
    }
    double along(const QRect& rect) const { return vertical ? rect.top() : rect.left(); }
    // QRect's right() and bottom() name the last pixel inside. An item at 4 that is 40 long has
    // right() 43 and ends at 44.
    double alongEnd(const QRect& rect) const { return vertical ? rect.bottom() + 1 : rect.right() + 1; }

    // Declared before the window, so the strips the window owns are destroyed while the settings
    // store still exists.
    test::TemporarySettingsStore store;
    Window window;
    // The helpers read this to choose the axis, so a test for a side dock sets it before calling
    // any of them.
    bool vertical = false;
};

struct SlackCase {
    const char* name;
    DockPosition position;
    double fraction;
    int count;
    // Where the first item starts and the last one ends along the axis, in the strip.
    int firstStart;
    int lastEnd;
};

class StripSlack : public StripTest, public ::testing::WithParamInterface<SlackCase> {};

TEST_P(StripSlack, places_the_free_length_by_its_share_until_the_items_overflow) {
    const SlackCase& row = GetParam();
    vertical = row.position == DockPosition::left || row.position == DockPosition::right;
    auto* strip = open(new FooterZoneScrollableStrip(configuration(row.position, row.fraction)), 200);
    strip->setItems(items(row.count));
    QCoreApplication::processEvents();
    const QRect first = strip->items().front()->geometry();
    const QRect last = strip->items().back()->geometry();
    // With 68 points free, a fraction of 0.5 puts 34 before the padding: the first item starts at
    // 38 and the last ends at 38 + 124 = 162. Six items need 6 × 40 + 5 × 2 + 8 = 258, which
    // leaves nothing to share out, so even a fraction of 1 starts them at 4.
    EXPECT_EQ(along(first), row.firstStart);
    EXPECT_EQ(alongEnd(last), row.lastEnd);
    // Four items take 160 + 6 + 8 = 174 of the 200 points, five take 200 + 8 + 8 = 216, so the
    // fifth is the first to overflow.
    EXPECT_EQ(strip->isScrollable(), row.count > 4);
    // Across the axis the strip keeps the icon and its padding.
    EXPECT_EQ(vertical ? strip->width() : strip->height(), 48);
}

// Three items take 3 × 40 + 2 × 2 + 2 × 4 = 132 of 200 points: 68 free.
INSTANTIATE_TEST_SUITE_P(Strips, StripSlack,
                         ::testing::Values(SlackCase{"leading", DockPosition::bottom, 0, 3, 4, 128},
                                           SlackCase{"centred", DockPosition::bottom, 0.5, 3, 38, 162},
                                           SlackCase{"trailing", DockPosition::bottom, 1, 3, 72, 196},
                                           SlackCase{"overflowing_starts_at_the_leading_end", DockPosition::bottom, 1,
                                                     6, 4, 254},
                                           SlackCase{"centred_in_a_column", DockPosition::left, 0.5, 3, 38, 162},
                                           SlackCase{"trailing_in_a_column", DockPosition::right, 1, 3, 72, 196}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StripTest, content_at_most_half_a_point_longer_than_the_viewport_neither_scrolls_nor_feathers) {
    // Two items of 40.25: 80.5 + 2 + 8 = 90.5 points in 90.
    auto* strip = open(new FooterZoneScrollableStrip(configuration(DockPosition::bottom)), 90);
    strip->setItems(items(2, 41));
    QCoreApplication::processEvents();
    EXPECT_TRUE(strip->isScrollable()); // 92 in 90
    strip->setItems(items(2, 40));
    QCoreApplication::processEvents();
    // Two items of 40 with one gap and both paddings make 80 + 2 + 8 = 90, exactly the viewport.
    EXPECT_DOUBLE_EQ(strip->contentSize().width(), 90);
    EXPECT_FALSE(strip->isScrollable());
    EXPECT_FALSE(strip->featherMask().has_value());
    // The effect stays installed on the viewport and is switched off when nothing overflows, so it
    // can be read here without a null check.
    EXPECT_FALSE(strip->scrollArea()->viewport()->graphicsEffect()->isEnabled());
}

// Between the two thresholds the feather keeps its last state, so a small movement around one
// position cannot make it flicker. That is why 6 is visited twice: once coming from 0 and once
// coming back from 10.
TEST_F(StripTest, the_leading_feather_follows_the_scroll_position_with_hysteresis) {
    auto* strip = open(new FooterZoneScrollableStrip(configuration(DockPosition::bottom)), 150);
    strip->setItems(items(8));
    QCoreApplication::processEvents();
    // Eight items make 8 × 40 + 7 × 2 + 8 = 342 points in 150, which leaves 192 to scroll.
    ASSERT_TRUE(strip->isScrollable());
    // At the start: only the trailing end fades, 40 × 1.2 deep.
    EXPECT_FALSE(strip->leadingFeatherShown());
    EXPECT_TRUE(strip->trailingFeatherShown());
    ASSERT_TRUE(strip->featherMask().has_value());
    EXPECT_DOUBLE_EQ(strip->featherMask()->resolvedTrailingDistance(), 48);
    // An end without a feather has a distance of 0 in a mask that still exists. The mask as a
    // whole is absent only when neither end fades.
    EXPECT_DOUBLE_EQ(strip->featherMask()->resolvedLeadingDistance(), 0);

    scrollTo(strip, 6); // between the thresholds: the start still holds
    EXPECT_FALSE(strip->leadingFeatherShown());
    scrollTo(strip, 10);
    EXPECT_TRUE(strip->leadingFeatherShown());
    EXPECT_DOUBLE_EQ(strip->featherMask()->resolvedLeadingDistance(), 48);
    scrollTo(strip, 6); // between again: the feather stays
    EXPECT_TRUE(strip->leadingFeatherShown());
    scrollTo(strip, 3);
    EXPECT_FALSE(strip->leadingFeatherShown());
    // At the far end nothing lies beyond the trailing edge, so the two feathers have changed
    // places compared with the start.
    scrollTo(strip, bar(strip)->maximum());
    EXPECT_TRUE(strip->leadingFeatherShown());
    EXPECT_FALSE(strip->trailingFeatherShown());
}

TEST_F(StripTest, the_feather_fades_the_items_where_more_lie_and_nothing_is_drawn_behind_them) {
    auto* strip = open(new FooterZoneScrollableStrip(configuration(DockPosition::bottom)), 150);
    strip->setItems(items(8));
    QCoreApplication::processEvents();
    // Reads what is really on screen, so the window has to be shown and its events processed
    // first.
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    // The first item at full strength, the last visible pixels nearly gone; the padding shows the window.
    EXPECT_EQ(shot.pixelColor(10, 24), QColor(Qt::red));
    // Column 149 falls inside the fourth item, which runs from 130 to 170, so a low red value
    // there means the item has faded and not that a gap was hit.
    EXPECT_LT(shot.pixelColor(149, 24).redF(), 0.15);
    EXPECT_EQ(shot.pixelColor(10, 1), QColor(Qt::blue));
    // The content is clipped to the dock's rounded rectangle.
    const double radius = SettingsStore::read(SettingsKeys::dockBackgroundRadius());
    // The corner test below depends on this. At a radius of 2 the point (0.5, 0.5) lies about 2.12
    // from the centre of the corner's arc, just outside it, while a much smaller radius would take
    // the point in.
    ASSERT_GT(radius, 2);
    EXPECT_FALSE(strip->clipShape().contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(strip->clipShape().contains(QPointF(radius, 0.5)));
}

// A reordered or shortened list springs at the animation speed: items move on from where they stood, one that left
// fades out taking no input and is deleted then; at 3.99 or more all of it happens at once.
TEST_F(StripTest, list_changes_spring_the_items_to_their_places_unless_animations_are_off) {
    for (const double speed : {1.0, 4.0}) {
        SCOPED_TRACE(speed);
        // Replaces the 4.0 from the fixture, so the first round animates and the second does not.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), speed);
        auto* strip = open(new FooterZoneScrollableStrip(configuration(DockPosition::bottom, 0)), 300);
        std::vector<QWidget*> three = items(3);
        strip->setItems(three);
        EXPECT_FALSE(strip->itemMotion().isMoving()) << "the first items simply appear";
        // Each item takes its 40 points and a gap of 2, so the third starts at 4 + 84 = 88.
        EXPECT_EQ(three[2]->pos().x(), 4 + 2 * 42);
        // A QPointer turns null when its widget is destroyed, so the deletion can be checked
        // without touching freed memory.
        QPointer<QWidget> gone = three[0];
        // One call drops the first item and swaps the other two, which covers removal and
        // reordering together.
        strip->setItems({three[2], three[1]});
        if (speed < 3.99) {
            EXPECT_TRUE(strip->itemMotion().isMoving());
            EXPECT_EQ(three[2]->pos().x(), 4 + 2 * 42) << "moves from where it stood";
            EXPECT_TRUE(gone);
            EXPECT_TRUE(gone->testAttribute(Qt::WA_TransparentForMouseEvents));
            ASSERT_TRUE(test::waitUntil([&] { return !strip->itemMotion().isMoving(); }));
        }
        // A deferred delete happens only when its event is delivered. Sending it here makes the
        // check below independent of an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(gone);
        EXPECT_EQ(three[2]->pos().x(), 4);
        EXPECT_EQ(three[1]->pos().x(), 4 + 42);
        EXPECT_FALSE(three[2]->graphicsEffect());
        // Removed by hand so that the next round starts in a window without the previous strip.
        delete strip;
    }
}

TEST_F(StripTest, a_strip_with_nothing_to_scroll_hands_the_wheel_on) {
    auto* strip = open(new FooterZoneScrollableStrip(configuration(DockPosition::bottom)), 200);
    strip->setItems(items(2));
    QCoreApplication::processEvents();
    QWheelEvent event(QPointF(20, 20), strip->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // A wheel event that the strip leaves unaccepted goes on to its parents (a sent one is not passed on).
    QApplication::sendEvent(strip->scrollArea()->viewport(), &event);
    EXPECT_FALSE(event.isAccepted());
    // The first delivery left the event unaccepted. Setting the flag again makes the second check
    // show that the scroll area ignores the wheel too.
    event.setAccepted(true);
    QApplication::sendEvent(strip->scrollArea(), &event);
    EXPECT_FALSE(event.isAccepted());
}

struct ClippedCase {
    const char* name;
    DockPosition position;
    // Without a value the strip has no length limit and is expected never to scroll.
    std::optional<int> visibleSlots;
    int count;
    bool scrollable;
};

class ClippedStrip : public StripTest, public ::testing::WithParamInterface<ClippedCase> {};

TEST_P(ClippedStrip, scrolls_by_its_item_count_against_its_visible_slots) {
    const ClippedCase& row = GetParam();
    vertical = row.position == DockPosition::left || row.position == DockPosition::right;
    FooterZoneScrollConfiguration c = configuration(row.position);
    c.iconSize = 48;
    c.visibleSlotCount = row.visibleSlots;
    auto* strip = new FooterZoneClippedScrollableStrip(c);
    strip->setItems(items(row.count, 48));
    // Asked before the strip is shown. Three and four items both expect 156, so the hint follows
    // the number of visible slots and not the number of items.
    const QSize hint = strip->sizeHint();
    if (row.visibleSlots) {
        EXPECT_EQ(vertical ? hint.height() : hint.width(), 156); // 3 × 48 + 2 × 2 + 2 × 4
        EXPECT_EQ(vertical ? strip->maximumHeight() : strip->maximumWidth(), 156);
    } else {
        // QWIDGETSIZE_MAX is Qt's value for a widget without a maximum size.
        EXPECT_EQ(vertical ? strip->maximumHeight() : strip->maximumWidth(), QWIDGETSIZE_MAX);
    }
    EXPECT_EQ(vertical ? strip->width() : strip->height(), 56);
    // Four items need 4 × 48 + 3 × 2 + 8 = 206 points against 156 and scroll. The row without a
    // slot count gets 120 points for 306 of content and still must not scroll, because the
    // decision rests on the counts and not on the length on screen.
    open(strip, row.visibleSlots ? 156 : 120);
    EXPECT_EQ(strip->isScrollable(), row.scrollable);
    EXPECT_EQ(strip->trailingFeatherShown(), row.scrollable);
    EXPECT_FALSE(strip->leadingFeatherShown());
    EXPECT_DOUBLE_EQ(strip->leadingSlack(), 0);
}

INSTANTIATE_TEST_SUITE_P(Strips, ClippedStrip,
                         ::testing::Values(ClippedCase{"three_in_three", DockPosition::bottom, 3, 3, false},
                                           ClippedCase{"four_in_three", DockPosition::bottom, 3, 4, true},
                                           ClippedCase{"four_in_three_in_a_column", DockPosition::right, 3, 4, true},
                                           ClippedCase{"no_slot_count", DockPosition::bottom, std::nullopt, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FooterZoneScrollConfigurationTest, derives_the_clipped_length_and_the_feather_depth) {
    FooterZoneScrollConfiguration c;
    c.iconSize = 48;
    c.itemSpacing = 2;
    c.contentPadding = 4;
    EXPECT_FALSE(c.viewportLength().has_value());
    c.visibleSlotCount = 0;
    // Zero slots count as no limit, not as a viewport that holds only its padding.
    EXPECT_FALSE(c.viewportLength().has_value());
    c.visibleSlotCount = 3;
    EXPECT_DOUBLE_EQ(*c.viewportLength(), 156);
    c.slotExtentOverride = 60;
    // The override replaces the icon size in the sum: 3 × 60 + 2 × 2 + 2 × 4 = 192.
    EXPECT_DOUBLE_EQ(*c.viewportLength(), 192);
    // With no items only the two paddings remain. The gaps must not be counted as minus one, which
    // would give 6.
    EXPECT_DOUBLE_EQ(FooterZoneClippedScrollableStrip::contentLength(c, 0), 8);
    c.iconSize = 40;
    c.featherScale = 1.2;
    // The depth comes from the icon size, 40 × 1.2, although the slot override of 60 is still set.
    EXPECT_DOUBLE_EQ(c.featherDepth(), 48);
    EXPECT_EQ(FooterZoneScrollConfiguration::slackFraction(FooterRunningAppsAlignment::center), 0.5);
}

} // namespace
} // namespace quayline
