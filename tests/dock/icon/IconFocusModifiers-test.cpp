/*
 * Covers how icons react to keyboard navigation, to scrolling out of a row and to being raised.
 * Pure functions such as isVisible, lookFor and springFor are checked with plain values. The other
 * tests build a small node tree, move simulated time forward and paint into a QImage to read
 * single pixels. Layer render counts show whether a repaint reused a kept picture or drew it
 * again. Settings go to a temporary store, which has to exist before a test writes an animation
 * speed or switches magnification off.
 */
#include "dock/bar/DockScrollVisibilityModifier.h"
#include "dock/bar/KeyboardNavScrollProxy.h"
#include "dock/bar/ScrollableDockIconsRow.h"
#include "dock/icon/KeyboardFocusableIcon.h"
#include "dock/icon/RaisedIconModifier.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// A threshold, an icon frame and the visible part of the scroll view, with the expected answer. An
// empty visible stands for an icon outside any scroll view, which counts as visible wherever it
// lies.
struct VisibilityCase {
    const char* name;
    double threshold;
    QRectF frame;
    std::optional<QRectF> visible;
    bool expected;
};

class DockScrollVisibility : public ::testing::TestWithParam<VisibilityCase> {};

// In halfInside the icon runs from 276 to 324 and the row ends at 300, so 24 of 48 points, a share
// of 0.5, pass the threshold of 0.01. A threshold of 1 asks for the whole icon but forgives a
// small rest: with 0.4 points cut off it still counts, with 0.6 it does not.
TEST_P(DockScrollVisibility, counts_the_share_of_the_icon_inside_the_row) {
    const VisibilityCase& c = GetParam();
    EXPECT_EQ(DockScrollVisibilityModifier::isVisible(DockPosition::bottom, c.threshold, c.frame, c.visible),
              c.expected);
}

// An icon of 48 points fits exactly when it starts at 252, which is where the two "lacking" cases
// get their fractions from.
const QRectF row(0, 0, 300, 48);

INSTANTIATE_TEST_SUITE_P(
    Cases, DockScrollVisibility,
    ::testing::Values(VisibilityCase{"halfInside", 0.01, {276, 0, 48, 48}, row, true},
                      VisibilityCase{"touchingTheEnd", 0.01, {300, 0, 48, 48}, row, false},
                      VisibilityCase{"lacking0_4", 1, {252.4, 0, 48, 48}, row, true},
                      VisibilityCase{"lacking0_6", 1, {252.6, 0, 48, 48}, row, false},
                      VisibilityCase{"zeroLength", 0.01, {100, 0, 0, 48}, row, false},
                      VisibilityCase{"outsideAnyScrollView", 0.01, {900, 0, 48, 48}, std::nullopt, true},
                      // Only the dock's axis counts: a frame above the row is still inside along it.
                      VisibilityCase{"acrossTheAxis", 0.01, {100, -200, 48, 48}, row, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockScrollVisibilityModifierTest, reports_the_first_value_and_then_only_changes) {
    std::vector<bool> reports;
    // On a left dock the axis is vertical, so the y values decide. Positions 10 and 40 are inside
    // the 300-point column, 400 and 500 outside, 20 inside again: five calls, three reports.
    DockScrollVisibilityModifier modifier(DockPosition::left, 0.01, [&](bool v) { reports.push_back(v); });
    const QRectF column(0, 0, 48, 300);
    modifier.geometryChanged({0, 10, 48, 48}, column);
    modifier.geometryChanged({0, 40, 48, 48}, column);
    modifier.geometryChanged({0, 400, 48, 48}, column);
    modifier.geometryChanged({0, 500, 48, 48}, column);
    modifier.geometryChanged({0, 20, 48, 48}, column);
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
}

// The three numbers of the expected look are opacity, saturation and z value, in that order.
struct LookCase {
    bool navigatedHere;
    bool focused;
    bool previewable;
    KeyboardFocusableIcon::Look look;
};

class KeyboardFocusLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(KeyboardFocusLook, dims_the_icons_that_are_not_focused_and_greys_those_without_previews) {
    const LookCase& c = GetParam();
    EXPECT_EQ(KeyboardFocusableIcon::lookFor(c.navigatedHere, c.focused, c.previewable), c.look);
}

// The focused icon keeps full opacity and rises to z 10 even when it has no preview and turns
// grey. Without focus the opacity drops to 0.7, or to 0.3 for an icon without previews. When
// navigation is not on this dock, previewability has no effect.
INSTANTIATE_TEST_SUITE_P(Situations, KeyboardFocusLook,
                         ::testing::Values(LookCase{true, true, true, {1, 1, 10}},
                                           LookCase{true, true, false, {1, 0, 10}},
                                           LookCase{true, false, true, {0.7, 1, 0}},
                                           LookCase{true, false, false, {0.3, 0, 0}},
                                           LookCase{false, false, false, {1, 1, 0}}));

// A 48-point opaque square.
class Square final : public DockNode {
public:
    explicit Square(QColor colour)
        : m_colour(colour) {
        setFrame(QRectF(0, 0, 48, 48));
    }
    void paint(QPainter& painter) const override { painter.fillRect(bounds(), m_colour); }

private:
    QColor m_colour;
};

// Twenty focusable icons in a 300-point scrolling bottom row.
class IconFocusTest : public ::testing::Test {
protected:
    IconFocusTest() {
        // With magnification off the slots keep their plain layout, one icon every 48 + 12 = 60
        // points, which the scroll offsets and pixel positions in the tests are calculated from.
        SettingsStore::write(SettingsKeys::enableMagnification(), false);
        root.setFrame(QRectF(0, 0, 400, 120));
        ScrollableDockIconsRow::Inputs inputs;
        inputs.spacing = 12;
        inputs.allowsScroll = true;
        row = &root.emplaceChild<ScrollableDockIconsRow>(desktop.platform(), inputs);
        for (int i = 0; i < 20; ++i) {
            KeyboardFocusableIcon::Inputs focus;
            focus.iconId = QStringLiteral("app-%1").arg(i);
            focus.index = i;
            // Even icons can be previewed and odd ones cannot, so icon 15 is grey when focused and
            // icon 1 is the grey one in the painting test.
            focus.isPreviewable = i % 2 == 0;
            auto icon = std::make_unique<KeyboardFocusableIcon>(focus, std::make_unique<Square>(QColor(220, 30, 30)));
            icon->setFrame(QRectF(0, 0, 48, 48));
            icon->layoutContent();
            // The row's content takes ownership; the vector keeps plain pointers that stay valid
            // as long as root does.
            icons.push_back(&static_cast<KeyboardFocusableIcon&>(row->content().addChild(std::move(icon))));
        }
        row->place(QRectF(50, 40, 300, 48));
    }

    // Sends the same state to all icons, and each compares the focused index with its own. An
    // empty focus means that no icon is focused.
    void navigate(std::optional<int> focus, bool thisScreen) {
        for (KeyboardFocusableIcon* icon : icons)
            icon->navigationChanged({true, focus, thisScreen}, true);
    }

    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    DockNode root;
    ScrollableDockIconsRow* row = nullptr;
    std::vector<KeyboardFocusableIcon*> icons;
};

TEST_F(IconFocusTest, a_newly_focused_icon_is_scrolled_to_the_middle_of_the_row) {
    ASSERT_EQ(keyboardNavScrollProxy(*icons[15]), row);
    navigate(15, true);
    EXPECT_EQ(icons[15]->look(), (KeyboardFocusableIcon::Look{1, 0.0, 10}));
    EXPECT_DOUBLE_EQ(icons[15]->zValue(), 10);
    EXPECT_DOUBLE_EQ(icons[14]->opacity(), 0.7);
    // It eases there on a spring.
    ASSERT_TRUE(desktop.advance(50ms));
    EXPECT_GT(row->scrollOffset(), 0);
    // The target is 774: icon 15 starts at 15 * 60 = 900, its middle is at 924, and half the row's
    // 300 points is taken off. After 50 ms the row is on its way but not there yet.
    EXPECT_LT(row->scrollOffset(), 15 * 60 + 24 - 150);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_NEAR(row->scrollOffset(), 15 * 60 + 24 - 150, 1e-6);
    // Near the end the row stops at its trailing end.
    navigate(19, true);
    ASSERT_TRUE(desktop.advance(1s));
    // Centring icon 19 would need 1140 + 24 - 150 = 1014. The content is 20 * 48 + 19 * 12 = 1188
    // points long, so the offset ends at 1188 - 300 = 888.
    EXPECT_NEAR(row->scrollOffset(), 888, 1e-6);
}

TEST_F(IconFocusTest, navigation_on_another_display_leaves_this_dock_alone) {
    navigate(3, false);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_DOUBLE_EQ(row->scrollOffset(), 0);
    for (KeyboardFocusableIcon* icon : icons) {
        EXPECT_DOUBLE_EQ(icon->opacity(), 1);
        // The odd icons matter here: they have no previews, yet they keep their colour while
        // navigation runs on another display.
        EXPECT_DOUBLE_EQ(icon->look().saturation, 1);
    }
}

TEST_F(IconFocusTest, an_icon_without_previews_is_drawn_grey_while_navigation_runs) {
    // Written before navigating, so the new look applies at once and the pixels can be read
    // without advancing time.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    navigate(0, true); // icon 1 cannot be previewed, icon 2 can
    QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        root.paintTree(painter);
    }
    // The row starts at x 50 and y 40, so the icon middles are at x 74, 134 and 194 and at y 64.
    // Focusing icon 0 cannot scroll the row back past its start, so these positions hold.
    const QColor focused = image.pixelColor(50 + 24, 64);
    const QColor grey = image.pixelColor(50 + 60 + 24, 64);
    const QColor dimmed = image.pixelColor(50 + 120 + 24, 64);
    EXPECT_EQ(focused, QColor(220, 30, 30));
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    // The weighted grey of (220, 30, 30) is 65.78 + 17.61 + 3.42 = 86.81. At opacity 0.3 over
    // black that leaves about 26, and the 2 allows for rounding.
    EXPECT_NEAR(grey.red(), 0.3 * (0.299 * 220 + 0.587 * 30 + 0.114 * 30), 2);
    EXPECT_NEAR(dimmed.red(), 0.7 * 220, 2);
    EXPECT_GT(dimmed.red(), dimmed.green());

    // The grey picture is kept: a repaint composes it, a change of the content draws it again.
    const auto paint = [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        root.paintTree(painter);
    };
    const quint64 renders = icons[1]->layerRenderCount();
    paint();
    EXPECT_EQ(icons[1]->layerRenderCount(), renders);
    icons[1]->content()->update();
    paint();
    EXPECT_EQ(icons[1]->layerRenderCount(), renders + 1);
    EXPECT_EQ(image.pixelColor(50 + 60 + 24, 64), grey);
    // Once navigation ends the icon is drawn in colour again.
    navigate(std::nullopt, false);
    paint();
    EXPECT_EQ(image.pixelColor(50 + 60 + 24, 64), QColor(220, 30, 30));
}

// An icon whose content is a layer (as every dock icon is) greys the layer's kept raster: magnifying the icon while it
// is grey composes the same grey copy and draws nothing again.
TEST(KeyboardFocusGreyLayer, a_grey_layer_moves_and_magnifies_without_being_drawn_again) {
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    DockNode root;
    root.setFrame(QRectF(0, 0, 200, 120));
    auto square = std::make_unique<Square>(QColor(220, 30, 30));
    square->setCachesLayer(true);
    // Taken before the pointer is moved into the icon, so that the test can still reach the
    // content and its render count.
    Square& content = *square;
    KeyboardFocusableIcon::Inputs focus;
    focus.iconId = QStringLiteral("app");
    focus.index = 0;
    focus.isPreviewable = false;
    auto& icon = root.emplaceChild<KeyboardFocusableIcon>(focus, std::move(square));
    icon.setFrame(QRectF(40, 40, 48, 48));
    icon.layoutContent();
    // Navigation runs here without a focused icon, so this one gets the look of an unfocused icon
    // without previews: opacity 0.3 and no saturation.
    icon.navigationChanged({true, std::nullopt, true}, false);
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        root.paintTree(painter);
    };
    paint();
    const QColor grey = image.pixelColor(64, 64);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_NEAR(grey.red(), 0.3 * (0.299 * 220 + 0.587 * 30 + 0.114 * 30), 2);
    EXPECT_FALSE(icon.cachesLayer()) << "the grey is the content's";
    const quint64 renders = content.layerRenderCount();
    // Scales by 1.5 about (24, 48), the middle of the bottom edge. The square then covers x -12 to
    // 60 in the icon, so the pixel read at 94, which is 54 inside the icon, lies past the 48-point
    // slot but still on the picture.
    content.setTransform(QTransform::fromTranslate(-24, -48) * QTransform::fromScale(1.5, 1.5) *
                         QTransform::fromTranslate(24, 48));
    paint();
    EXPECT_EQ(content.layerRenderCount(), renders);
    EXPECT_EQ(image.pixelColor(64 + 30, 64), grey) << "magnified past its slot, still grey";
    icon.navigationChanged({false, std::nullopt, true}, false);
    paint();
    EXPECT_EQ(image.pixelColor(64, 64), QColor(220, 30, 30));
    // The colour comes back without a new drawing, so the kept raster itself was never greyed.
    EXPECT_EQ(content.layerRenderCount(), renders);
}

TEST(RaisedIconModifierTest, rises_on_the_stiffer_spring_and_settles_on_the_softer_one) {
    const auto up = RaisedIconModifier::springFor(true, 1);
    const auto down = RaisedIconModifier::springFor(false, 1);
    ASSERT_TRUE(up && down);
    EXPECT_NEAR(up->response, 0.281, 1e-3);
    EXPECT_NEAR(up->dampingFraction, 0.559, 1e-3);
    EXPECT_NEAR(down->response, 0.314, 1e-3);
    EXPECT_NEAR(down->dampingFraction, 0.75, 1e-3);
    // Speed divides the response, so at double speed the spring takes half as long.
    EXPECT_NEAR(RaisedIconModifier::springFor(true, 2)->response, 0.281 / 2, 1e-3);
    // Just below the top speed there is already no spring, and the caller has to jump to the end
    // value.
    EXPECT_FALSE(RaisedIconModifier::springFor(true, 3.99));
}

TEST(RaisedIconModifierTest, scales_the_icon_about_its_middle_and_casts_a_shadow_below_it) {
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    DockNode root;
    root.setFrame(QRectF(0, 0, 120, 120));
    auto& raised = root.emplaceChild<RaisedIconModifier>(desktop.platform(), std::make_unique<Square>(Qt::white));
    raised.setFrame(QRectF(36, 36, 48, 48));
    raised.layoutContent();
    EXPECT_DOUBLE_EQ(raised.raiseProgress(), 0);

    raised.setRaised(true);
    EXPECT_TRUE(raised.isAnimating());
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_NEAR(raised.raiseProgress(), 1, 1e-3);
    // Raised, the icon is 48 * 1.15 = 55.2 points wide around the unchanged middle at 60, so it
    // reaches from 32.4 to 87.6.
    EXPECT_NEAR(raised.rootFrame().width(), 48 * 1.15, 1e-2);
    EXPECT_NEAR(raised.rootFrame().center().x(), 60, 1e-6);

    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground the alpha below the icon comes from the shadow alone, so it can be
    // compared directly.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        root.paintTree(painter);
    }
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::white));
    // Below the icon (scaled to 33…87) the shadow shows, darker near the icon than further down.
    const int near = qAlpha(image.pixel(60, 90));
    const int far = qAlpha(image.pixel(60, 105));
    EXPECT_GT(near, 0);
    EXPECT_GT(near, far);
    EXPECT_EQ(qRed(image.pixel(60, 90)), 0);
    // Settled, the lifted icon and its shadow are kept as one picture: a repaint composes it, a change of the
    // content draws it again.
    const auto paint = [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        root.paintTree(painter);
    };
    const quint64 renders = raised.layerRenderCount();
    paint();
    EXPECT_EQ(raised.layerRenderCount(), renders);
    raised.content()->update();
    paint();
    EXPECT_EQ(raised.layerRenderCount(), renders + 1);
    // The same alpha after the redraw shows that the shadow is drawn afresh and not laid over the
    // earlier one.
    EXPECT_EQ(qAlpha(image.pixel(60, 90)), near);

    // Nothing animates at the highest speed.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    // Lowering at this speed takes effect within the call, so the progress is 0 without advancing
    // the desktop.
    raised.setRaised(false);
    EXPECT_FALSE(raised.isAnimating());
    EXPECT_DOUBLE_EQ(raised.raiseProgress(), 0);

    // An icon that comes on screen raised is drawn raised at once.
    RaisedIconModifier shown(desktop.platform(), std::make_unique<Square>(Qt::white), true);
    EXPECT_FALSE(shown.isAnimating());
    EXPECT_DOUBLE_EQ(shown.raiseProgress(), 1);
}

} // namespace
} // namespace quayline
