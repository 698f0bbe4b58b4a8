/*
 * Paints dock icons of the card style into images on a simulated desktop and reads opacity and
 * colour back from single pixels. The base fixture supplies inputs, surroundings and a renderer,
 * and the derived fixtures add case tables or two displays with keyboard navigation. Time moves
 * only when a test advances the desktop's clock, so a fade can be stopped and inspected at a
 * chosen point. The usual order is to build the icon, change its hover or inputs, advance the
 * clock, then render.
 */
#include "core/ScreenIdentity.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using Kind = DockIconState;

platform::RunningApp someApp() {
    platform::RunningApp app;
    app.pid = 4242;
    app.bundleIdentifier = QStringLiteral("org.example.alpha");
    return app;
}

// An icon of the card style with no picture, so that its centre shows the card alone.
class DockIconCardTest : public ::testing::Test {
protected:
    DockIcon::Inputs inputs(Kind state) const {
        DockIcon::Inputs in;
        in.id = QStringLiteral("app.alpha");
        in.name = QStringLiteral("Alpha");
        in.state = state;
        in.iconSize = 48;
        in.indicatorStyle = RunningAppIndicatorStyle::card;
        // Without a delay a hover takes effect inside handleHover, so the tests wait for the fade
        // alone.
        in.hoverCommitDelay = 0;
        return in;
    }
    DockIcon::Environment environment() const {
        DockIcon::Environment environment;
        // Pure red lets a test tell an accented card from a plain one by the red channel.
        environment.accentColor = QColor(Qt::red);
        return environment;
    }
    // Painted through its node, onto a transparent ground twice its size, centred.
    static QImage render(const DockIcon& icon) {
        // The icon is 48 wide and starts at 24, so its centre falls on pixel (48, 48), the one
        // most tests read. The margin around it shows whatever reaches past the resting edge.
        QImage image(96, 96, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(24, 24);
        // Combined with the translation already set; replacing it would move the icon off the
        // centre pixel.
        painter.setTransform(icon.transform(), true);
        icon.paintTree(painter);
        return image;
    }

    // Declared before the desktop, so the temporary settings are there before it is built and stay
    // until it is gone.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

struct CardCase {
    const char* name;
    Kind state;
    bool runningApp;
    bool hovered;
    bool minimized;
    double alpha; // at the card's centre, 0...1
    // Whether the card has the accent colour; looked at only where the card can be seen.
    bool accent;
};

class DockIconCardStates : public DockIconCardTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(DockIconCardStates, show_the_icon_state_on_its_card) {
    const CardCase& c = GetParam();
    DockIcon::Inputs in = inputs(c.state);
    if (c.runningApp) in.runningApp = someApp();
    in.allMinimized = c.minimized;
    in.dimMinimizedIcons = c.minimized;
    // Set in every case, yet Running still expects its full 0.17: the value counts only together
    // with the dim flag.
    in.minimizedIconDimOpacity = 0.5;
    DockIcon icon(desktop.platform(), in, environment());
    if (c.hovered) icon.handleHover(true);
    desktop.advance(1s); // the hover spring settles
    const QImage image = render(icon);
    // Written for a person to look at; no check depends on the file.
    image.save(QStringLiteral("dock-icon-card-%1.png").arg(QLatin1String(c.name)));
    const QColor centre = image.pixelColor(48, 48);
    // The tolerance is about three of the 255 alpha levels, room for rounding but far less than
    // the gap between 0.17 and 0.23.
    EXPECT_NEAR(centre.alphaF(), c.alpha, 0.012);
    // A fully transparent pixel carries no colour worth comparing.
    if (c.alpha > 0) {
        EXPECT_EQ(centre.red() > 200, c.accent);
    }
}

// An idle icon has no card until it is hovered. A hovered one reaches 0.23 whether or not an app
// runs behind it, while a running icon goes from 0.17 to 0.25. The function at the end names each
// test after its case, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(States, DockIconCardStates,
                         ::testing::Values(CardCase{"IdleItemAtRest", Kind::idle, false, false, false, 0, false},
                                           CardCase{"IdleItemHovered", Kind::idle, false, true, false, 0.23, false},
                                           CardCase{"IdleRunningAppHovered", Kind::idle, true, true, false, 0.23,
                                                    false},
                                           CardCase{"Running", Kind::running, true, false, false, 0.17, false},
                                           CardCase{"RunningHovered", Kind::running, true, true, false, 0.25, false},
                                           CardCase{"Focused", Kind::focused, true, false, false, 0.25, true},
                                           // The minimized card (0.13) on an icon dimmed to half.
                                           CardCase{"Dimmed", Kind::running, true, true, true, 0.065, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockIconCardTest, a_launching_card_pulses_only_its_opacity) {
    DockIcon icon(desktop.platform(), inputs(Kind::launching), environment());
    EXPECT_NEAR(render(icon).pixelColor(48, 48).alphaF(), 0.25, 0.012);
    // The low point of the pulse, where the card keeps a quarter of its 0.25, that is 0.0625.
    desktop.advance(600ms);
    const QImage low = render(icon);
    low.save(QStringLiteral("dock-icon-card-launching-low.png"));
    EXPECT_NEAR(low.pixelColor(48, 48).alphaF(), 0.25 * 0.25, 0.012);
    // The colour is still the accent at the low point, so the pulse has not faded towards another
    // one.
    EXPECT_GT(low.pixelColor(48, 48).red(), 200);

    DockIcon::Inputs running = inputs(Kind::running);
    // Leaving the launching state has to end the pulse itself. Besides the resting 0.17, the test
    // wants no task left behind, which would go on changing the opacity of a running icon.
    icon.setInputs(running);
    desktop.advance(250ms); // back to full over 0.2 s
    EXPECT_NEAR(render(icon).pixelColor(48, 48).alphaF(), 0.17, 0.012);
    EXPECT_FALSE(icon.cardPulse().hasTask());
}

TEST_F(DockIconCardTest, the_picture_rests_a_shade_lighter_than_full_until_hovered) {
    DockIcon::Inputs in = inputs(Kind::running);
    QImage pixels(96, 96, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::white);
    in.icon.image = std::make_shared<const IconImage>(IconImage{pixels, QSizeF(96, 96)});
    DockIcon icon(desktop.platform(), in, environment());
    // The white picture is opaque, so its own opacity of 0.97 shows directly, and the card at 0.17
    // fills part of the remaining 0.03: 0.97 + 0.0051 = 0.9751.
    EXPECT_NEAR(render(icon).pixelColor(48, 48).alphaF(), 0.97 + 0.03 * 0.17, 0.01);
    icon.handleHover(true);
    desktop.advance(1s);
    // Compared exactly, without tolerance: a hovered picture must be fully opaque, with no trace
    // of the resting shade left.
    EXPECT_EQ(render(icon).pixelColor(48, 48).alpha(), 255);
}

// With no picture the card's centre shows the card alone; a picture fades its shade beneath the raster too.
class DockIconHoverFade : public DockIconCardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DockIconHoverFade, draws_the_card_and_picture_beneath_the_raster_and_looks_as_drawn_in_it) {
    const bool picture = GetParam();
    // Must be written before the hover starts, so that the fade runs slowly from its first frame
    // and many frames fall in its middle.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 0.25); // a fade of many frames
    DockIcon::Inputs in = inputs(Kind::running);
    if (picture) {
        QImage pixels(96, 96, QImage::Format_ARGB32_Premultiplied);
        // Clear ground around an ellipse gives the comparison covered pixels, soft edges and
        // places where the card alone shows through.
        pixels.fill(Qt::transparent);
        QPainter drawing(&pixels);
        drawing.setRenderHint(QPainter::Antialiasing);
        drawing.setBrush(QColor(40, 120, 220));
        drawing.setPen(Qt::NoPen);
        drawing.drawEllipse(QRectF(10, 14, 70, 66));
        // Ended before the image is handed on, so that no painter is still active on pixels the
        // icon is going to share.
        drawing.end();
        in.icon.image = std::make_shared<const IconImage>(IconImage{pixels, QSizeF(96, 96)});
    }
    DockIcon icon(desktop.platform(), in, environment());
    // A twin on the reflective shelf keeps the card in its raster: the copy is made from it.
    DockIcon::Environment shelf = environment();
    shelf.reflection = MagnificationLayerReflection{};
    DockIcon twin(desktop.platform(), in, shelf);
    desktop.advance(1s);
    // Rendered once at rest, so that the first drawing of the layer is not counted among the
    // renders of the fade.
    render(icon);
    const quint64 renders = icon.layerRenderCount();

    // Each step of the fade asks the bar for a repaint, though nothing else moves.
    int repaints = 0;
    icon.setUpdateHook([&repaints](const QRectF&) { ++repaints; });
    // Both icons enter at the same moment of the virtual clock, which keeps their progress equal
    // and lets their pixels be compared frame by frame.
    icon.handleHover(true);
    twin.handleHover(true);
    int frames = 0;
    bool sawMiddle = false;
    // Ends once the hover is complete and nothing moves any more. The limit of 240 frames, 3.84 s,
    // keeps a fade that never ends from hanging the test.
    for (; frames < 240 && (icon.hoverProgress() < 1 - 1e-6 || icon.isAnimating()); ++frames) {
        const int repaintsBefore = repaints;
        desktop.advance(16ms);
        const QImage composed = render(icon);
        const double hover = icon.hoverProgress();
        // The two ends of the fade are left out, as the card changes between raster and underlay
        // there; the checks below hold for the stretch between.
        if (hover > 0.2 && hover < 0.8) {
            sawMiddle = true;
            EXPECT_GT(repaints, repaintsBefore) << "no repaint at hover " << hover;
            EXPECT_TRUE(icon.drawsLayerUnderlay());
            EXPECT_FALSE(twin.drawsLayerUnderlay());
            if (!picture) {
                // The resting look fading out under the hovered one fading in, at the card's centre.
                const double over = hover * 0.25;
                EXPECT_NEAR(composed.pixelColor(48, 48).alphaF(), over + (1 - hover) * 0.17 * (1 - over), 0.012)
                    << hover;
            }
            // Above the screen edge, where the twin's copy does not reach, the two show the same pixels.
            // Premultiplied, as they are composed: a faint pixel's colour alone says little.
            const QImage shown = composed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage inRaster = render(twin).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Row 72 is the icon's bottom edge, 24 + 48; below it the twin draws its reflection
            // and the two differ.
            for (int y = 0; y < 72; ++y)
                for (int x = 0; x < 96; ++x) {
                    const QRgb a = shown.pixel(x, y);
                    const QRgb b = inRaster.pixel(x, y);
                    // The colours pass through one opacity more on the way: a level more of rounding.
                    ASSERT_LE(std::abs(qAlpha(a) - qAlpha(b)), 1) << x << "," << y << " at hover " << hover;
                    ASSERT_LE(std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))}),
                              2)
                        << x << "," << y << " at hover " << hover;
                }
        }
    }
    // Without a frame from the middle, the checks inside the loop would have passed by never
    // running.
    ASSERT_TRUE(sawMiddle);
    // The bound on renders says something only if the fade was long: at most two renders over more
    // than 40 frames rules out one for each frame.
    ASSERT_GT(frames, 40);
    // Switching the card out and back: no render for the fade's frames.
    EXPECT_LE(icon.layerRenderCount() - renders, 2u) << "over " << frames << " frames";
    EXPECT_FALSE(icon.drawsLayerUnderlay()) << "at rest the card is back in the raster";
    if (!picture) EXPECT_NEAR(render(icon).pixelColor(48, 48).alphaF(), 0.25, 0.012);
}

INSTANTIATE_TEST_SUITE_P(Icons, DockIconHoverFade, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithPicture" : "CardAlone"; });

TEST_F(DockIconCardTest, a_content_crossfade_during_the_hover_fade_starts_from_the_card_as_it_was_shown) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 0.25); // a hover fade of many frames
    // The content's effects play on the magnification wrapper.
    MagnificationCoordinator coordinator(desktop.platform());
    DockIcon::Inputs in = inputs(Kind::running);
    // The coordinator is declared before the icon that holds its address, so it outlives the icon.
    in.magnificationCoordinator = &coordinator;
    in.iconContentID = QStringLiteral("picture-a");
    DockIcon icon(desktop.platform(), in, environment());
    desktop.advance(1s);
    render(icon);
    icon.handleHover(true);
    // Stops the hover part of the way, where the card is neither at its resting 0.17 nor at its
    // hovered 0.25. At hover 0.4 it has about 0.1 + 0.6 * 0.17 * 0.9 = 0.192.
    for (int frames = 0; frames < 120 && icon.hoverProgress() < 0.4; ++frames) {
        desktop.advance(16ms);
        render(icon);
    }
    ASSERT_TRUE(icon.drawsLayerUnderlay()) << "the card fades beneath the raster";
    const double shown = render(icon).pixelColor(48, 48).alphaF();
    ASSERT_GT(shown, 0.17);

    // Only the content's identity changes; there is no picture before or after, so any change of
    // opacity at the centre comes from the card.
    in.iconContentID = QStringLiteral("picture-b");
    icon.setInputs(in);
    ASSERT_TRUE(icon.isLayerFading());
    EXPECT_NEAR(render(icon).pixelColor(48, 48).alphaF(), shown, 0.012) << "the card does not start from nothing";
    // The card only grows on through the fade, as the hover goes on.
    double last = shown;
    for (int frames = 0; frames < 120 && icon.isLayerFading(); ++frames) {
        desktop.advance(16ms);
        const double alpha = render(icon).pixelColor(48, 48).alphaF();
        // Each frame is compared with the one before, since a crossfade that began from an empty
        // layer would show as a dip.
        EXPECT_GE(alpha, last - 0.012) << "frame " << frames;
        last = alpha;
    }
    // Tells a fade that finished from a loop that merely reached its 120 frames.
    EXPECT_FALSE(icon.isLayerFading());
    desktop.advance(2s);
    EXPECT_NEAR(render(icon).pixelColor(48, 48).alphaF(), 0.25, 0.012);
}

// Keyboard navigation running on the first of two displays.
class DockIconKeyboardFocusTest : public DockIconCardTest {
protected:
    void SetUp() override {
        platform::DisplayInfo left;
        left.name = QStringLiteral("Left");
        left.frame = {0, 0, 1440, 900};
        left.isMain = true;
        platform::DisplayInfo right;
        right.name = QStringLiteral("Right");
        right.frame = {1440, 0, 1440, 900};
        desktop.addDisplay(left).addDisplay(right);
        // Written before any test starts letter navigation, which the tests then expect to become
        // active.
        SettingsStore::write(SettingsKeys::enableLetterNav(), true);
        const platform::Displays& displays = desktop.platform().displays();
        // Asked for rather than assumed, so the tests do not depend on which display the simulated
        // pointer is on; the other one is then found by its name.
        active = ScreenIdentity::screenUnderMouse(displays);
        for (const platform::DisplayInfo& display : displays.displays())
            if (display.name != active.name) other = display;
        // Three items are registered under the active display alone, so navigation has something
        // to focus there and nothing on the other display.
        DockNavController::ScreenNavData data;
        data.itemCount = 3;
        navigation.registerScreenNavData(ScreenIdentity::stableIdentifier(displays, active), QUuid::createUuid(), data);
    }

    // Gives the icon its place in the keyboard order; an empty index leaves it out, though it
    // still knows the controller.
    DockIcon::Inputs focusable(std::optional<qint64> index) {
        DockIcon::Inputs in = inputs(Kind::running);
        in.navController = &navigation;
        in.keyboardIndex = index;
        return in;
    }
    DockIcon::Environment on(const platform::DisplayInfo& screen) {
        // The base class is named because the local variable hides the method of the same name.
        DockIcon::Environment environment = DockIconCardTest::environment();
        environment.panelScreen = screen;
        return environment;
    }

    // The controller is built with a reference to this router, so the router has to be declared
    // first.
    KeyboardInputRouter router{desktop.platform()};
    DockNavController navigation{desktop.platform(), router};
    platform::DisplayInfo active;
    platform::DisplayInfo other;
};

TEST_F(DockIconKeyboardFocusTest, lifts_and_labels_the_focused_icon_on_the_navigated_screen_only) {
    // The first two icons differ in their screen only, the first and third in their index only, so
    // each refusal below has a single cause.
    DockIcon here(desktop.platform(), focusable(0), on(active));
    DockIcon there(desktop.platform(), focusable(0), on(other));
    DockIcon unnumbered(desktop.platform(), focusable(std::nullopt), on(active));
    // Taken before navigation starts, for comparison with the lifted icon.
    const QImage atRest = render(here);
    navigation.startLetterNavigation();
    desktop.advance(1s);
    ASSERT_TRUE(navigation.isActive());
    ASSERT_EQ(navigation.focusIndex(), 0);

    EXPECT_DOUBLE_EQ(here.keyboardRaise(), 1);
    // Asserted first, as the next checks read through the optional request.
    ASSERT_TRUE(here.tooltipRequest());
    EXPECT_FALSE(here.tooltipRequest()->isFocused) << "the pill is bold for the front app, not for the keyboard";
    EXPECT_FALSE(here.tooltipRequest()->isMagnified);
    const QImage lifted = render(here);
    lifted.save(QStringLiteral("dock-icon-card-keyboard-focused.png"));
    // The lifted card reaches past its resting edge.
    EXPECT_EQ(atRest.pixelColor(22, 48).alpha(), 0);
    // Column 22 is two pixels left of the resting edge at 24: empty before, covered once the icon
    // is raised.
    EXPECT_GT(lifted.pixelColor(22, 48).alpha(), 0);

    EXPECT_DOUBLE_EQ(there.keyboardRaise(), 0) << "the other display's dock keeps its icon down";
    EXPECT_FALSE(there.tooltipRequest());
    EXPECT_DOUBLE_EQ(unnumbered.keyboardRaise(), 0) << "an icon without a keyboard index is never focused";
    EXPECT_FALSE(unnumbered.tooltipRequest());
}

} // namespace
