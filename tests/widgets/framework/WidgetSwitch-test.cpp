/*
 * Checks how a switch is drawn and how its clickable view behaves. The drawing tests paint a
 * WidgetSwitch, a plain value of state and knob position, into an image and probe single pixels.
 * The view test clicks a WidgetSwitchView, waits for its knob to come to rest, and inspects
 * through drawn() the value it paints. The accent colour and the animation speed come from
 * settings that the tests write as they go.
 */
#include "widgets/framework/WidgetSwitch.h"
#include "widgets/framework/WidgetSwitchView.h"

#include "KitViewPixels.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include "model/CodableColor.h"
#include "model/ProfileKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace quayline {
namespace {

class WidgetSwitchTest : public ::testing::Test {
protected:
    // Paints at 32 by 18, the size that the pixel positions in the tests assume.
    QImage drawn(const WidgetSwitch& view) {
        return test::render(QSize(32, 18), [&](QPainter& painter, const QRectF& rect) {
            view.paint(painter, rect, test::lightPalette());
        });
    }

    test::TemporarySettingsStore settings;
};

TEST_F(WidgetSwitchTest, on_fills_the_track_with_the_accent_and_puts_the_knob_at_the_trailing_end) {
    // The probes follow from a knob 14 points across in a track 18 high. An inset of 2 puts its
    // centre at 32 - 2 - 7 = 23 when on and at 2 + 7 = 9 when off. At x = 6 the knob is well
    // clear, so the bare track shows.
    const QImage on = drawn({true, true, std::nullopt});
    EXPECT_TRUE(test::isMostly(on.pixelColor(6, 9), QColor(0, 0, 255))) << "the desktop's accent";
    EXPECT_TRUE(test::isMostly(on.pixelColor(23, 9), Qt::white)) << "the knob, 14 points across, trailing";

    const QImage off = drawn({false, true, std::nullopt});
    EXPECT_TRUE(test::isMostly(off.pixelColor(9, 9), Qt::white)) << "the knob, leading";
    // int(0.18 * 255) is 45, so an alpha from 39 to 51 passes.
    EXPECT_NEAR(off.pixelColor(26, 9).alpha(), int(0.18 * 255), 6) << "a faint track";

    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{1, 0, 0});
    EXPECT_TRUE(test::isMostly(drawn({true, true, std::nullopt}).pixelColor(6, 9), Qt::red));
    SettingsStore::write(SettingsKeys::customAccentColor(), std::nullopt);
    EXPECT_TRUE(test::isMostly(drawn({true, true, std::nullopt}).pixelColor(6, 9), QColor(0, 0, 255)))
        << "clearing it returns to the desktop's accent";
}

TEST_F(WidgetSwitchTest, a_disabled_switch_is_drawn_at_half_opacity) {
    const int enabled = drawn({true, true, std::nullopt}).pixelColor(6, 9).alpha();
    const int disabled = drawn({true, false, std::nullopt}).pixelColor(6, 9).alpha();
    // The half is an integer division: an alpha of 255 gives 127, and 125 to 129 pass.
    EXPECT_NEAR(disabled, enabled / 2, 2);
}

TEST_F(WidgetSwitchTest, a_click_on_the_capsule_toggles_and_the_knob_slides_on_a_spring) {
    WidgetSwitchView view;
    // The click points below rely on this size. In a capsule 32 by 18 the end has its centre at
    // (9, 9) and a radius of 9; (1, 1) lies about 11.3 away and so outside, while (16, 9) is the
    // middle.
    view.resize(view.sizeHint());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy changes(&view, &WidgetSwitchView::isOnChanged);

    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(view.isOn()) << "the corner outside the capsule takes no click";

    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(16, 9));
    EXPECT_TRUE(view.isOn());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(view.knob().isMoving());
    // An absent position counts as 1 and fails, so the view must state where the knob is during
    // the slide.
    EXPECT_LT(view.drawn().knobPosition.value_or(1), 1) << "the knob slides rather than jumps";
    ASSERT_TRUE(test::waitUntil([&] { return !view.knob().isMoving(); }));
    EXPECT_EQ(view.drawn().knobPosition, 1);
    EXPECT_TRUE(view.isCheckable()) << "assistive tools see a toggle";

    // The view already exists, so the new speed must take effect on its next click, not only on
    // views made later.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(16, 9));
    EXPECT_FALSE(view.isOn());
    EXPECT_FALSE(view.knob().isMoving()) << "at 3.99 or more the knob moves at once";
    EXPECT_EQ(view.drawn().knobPosition, 0);

    view.setEnabled(false);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(16, 9));
    EXPECT_FALSE(view.isOn()) << "a disabled switch takes no clicks";
    EXPECT_FALSE(view.drawn().isEnabled);
}

} // namespace
} // namespace quayline
