// Children of a container moving to new places on one spring: at once where animations are off; otherwise from
// where they stand, new ones growing in and old ones going out, with nothing left moving or attached at rest.

#include "kit/ChildSlotMotion.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Member order matters. Members go in reverse, so `motion` ends while the container's children
// still exist, then `container` deletes the children it has left, and the settings store goes
// last.
class ChildSlotMotionTest : public ::testing::Test {
protected:
    // The container owns the widget; the returned pointer is good until the container goes or a
    // departure callback deletes the child.
    QWidget* child(QPoint at = {0, 0}) {
        auto* widget = new QWidget(&container);
        widget->resize(40, 40);
        widget->move(at);
        widget->show();
        return widget;
    }
    // The callback records the widget and then deletes it, so `done.size()` counts finished
    // departures and a QPointer to the leaver turns null. It holds `done` by reference, so that
    // vector has to outlive the departure.
    static ChildSlotMotion::Departure gone(QWidget* widget, std::vector<QWidget*>& done) {
        return {widget, 0.85, [&done](QWidget* w) {
                    done.push_back(w);
                    delete w;
                }};
    }

    test::TemporarySettingsStore store;
    QWidget container;
    ChildSlotMotion motion{0.3};
};

TEST_F(ChildSlotMotionTest, without_animations_children_take_their_places_and_leavers_go_at_once) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    QWidget* a = child();
    QWidget* b = child();
    motion.place({{a, {0, 0}}, {b, {50, 0}}}, {}, false);
    QWidget* c = child();
    std::vector<QWidget*> done;
    QPointer<QWidget> leaving = b;
    // Animation is asked for here, yet at this speed the whole change has to be finished when the
    // call returns, so the checks below run without waiting.
    motion.place({{c, {0, 0}, 0.85}, {a, {50, 0}}}, {gone(b, done)}, true);
    EXPECT_FALSE(motion.isMoving());
    EXPECT_EQ(a->pos(), QPoint(50, 0));
    EXPECT_EQ(c->pos(), QPoint(0, 0));
    EXPECT_FALSE(c->graphicsEffect());
    EXPECT_FALSE(leaving);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(motion.departingCount(), 0);
}

TEST_F(ChildSlotMotionTest, a_change_moves_from_where_children_stand_and_ends_at_rest_without_effects) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    QWidget* a = child();
    QWidget* b = child();
    motion.place({{a, {0, 0}}, {b, {50, 0}}}, {}, false);
    EXPECT_EQ(b->pos(), QPoint(50, 0)) << "the first placing is not animated";

    QWidget* c = child();
    std::vector<QWidget*> done;
    QPointer<QWidget> leaving = b;
    motion.place({{c, {0, 0}, 0.85}, {a, {100, 0}}}, {gone(b, done)});
    EXPECT_TRUE(motion.isMoving());
    EXPECT_EQ(a->pos(), QPoint(0, 0)) << "starts where it stood";
    EXPECT_EQ(c->pos(), QPoint(0, 0)) << "a new child appears where it lands";
    EXPECT_TRUE(c->graphicsEffect()) << "and fades in";
    EXPECT_DOUBLE_EQ(motion.shownAmount(c), 0);
    EXPECT_EQ(motion.departingCount(), 1);
    EXPECT_TRUE(leaving) << "an old one stays until it has faded out";

    // Seeing `a` strictly between 0 and 100 proves that it passes through places on the way. A
    // jump would go from 0 straight to 100 and this wait would time out.
    ASSERT_TRUE(test::waitUntil([&] { return a->pos().x() > 0 && a->pos().x() < 100; }));
    ASSERT_TRUE(test::waitUntil([&] { return !motion.isMoving(); }));
    EXPECT_EQ(a->pos(), QPoint(100, 0));
    EXPECT_FALSE(c->graphicsEffect());
    EXPECT_FALSE(a->graphicsEffect());
    EXPECT_DOUBLE_EQ(motion.shownAmount(c), 1);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(ChildSlotMotionTest, a_child_with_an_effect_of_its_own_only_moves_and_an_unchanged_call_leaves_the_motion) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    QWidget* a = child();
    // A widget holds one graphics effect, and setting another deletes the first. A fade put on `a`
    // would therefore destroy `own`.
    auto* own = new QGraphicsOpacityEffect(a);
    a->setGraphicsEffect(own);
    motion.place({{a, {0, 0}}}, {}, false);
    QWidget* b = child({20, 0});
    motion.place({{b, {0, 0}}, {a, {60, 0}}});
    ASSERT_TRUE(test::waitUntil([&] { return a->pos().x() > 5; }));
    const QPoint midway = a->pos();
    motion.place({{b, {0, 0}}, {a, {60, 0}}});
    // No events run between reading `midway` and this check, so only the repeated call itself
    // could have moved `a`. Restarting the motion would put it back at 0, short of the 5 it had
    // already passed.
    EXPECT_GE(a->pos().x(), midway.x()) << "not sent back to its start";
    ASSERT_TRUE(test::waitUntil([&] { return !motion.isMoving(); }));
    EXPECT_EQ(a->pos(), QPoint(60, 0));
    EXPECT_EQ(a->graphicsEffect(), own);
}

} // namespace
} // namespace quayline
