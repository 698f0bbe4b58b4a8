/*
 * Renders and clicks the buttons of a panel: the row of window controls and its glyphs, the danger
 * capsule, the wide capsule and the square icon button. Small helpers send pointer events straight
 * to a widget, and the expected colours are mostly blends over the panel's window colour, compared
 * within a tolerance. Fades are either awaited or made instant by writing the animation speed to
 * the settings before the interaction, which is why the fixture holds a temporary store.
 */
#include "PanelRender.h"
#include "kit/CapsuleButton.h"
#include "kit/DangerCapsuleButton.h"
#include "kit/HoverNamePillSource.h"
#include "kit/PanelDestructiveColor.h"
#include "kit/PreviewActionTrafficLightGlyph.h"
#include "kit/PreviewTrafficLightControls.h"
#include "kit/TooltipAnchorCollector.h"
#include "kit/WidgetIconButton.h"

#include "core/SymbolCatalog.h"
#include "model/WindowAction.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

using platform::ColorScheme;
namespace K = SettingsKeys;

void enter(QWidget* widget) {
    // QEnterEvent takes the same point three times: in the widget's, the window's and global
    // coordinates.
    QEnterEvent event(QPointF(1, 1), widget->mapTo(widget->window(), QPointF(1, 1)),
                      widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void mouse(QWidget* widget, QEvent::Type type, QPointF at) {
    // The second button argument is what is still held once the event has happened: the left
    // button after a press, nothing after a release.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget) {
    // Taken in floating point, because QRect::center() rounds down: a 14 pixel button gives 7
    // here, not 6.
    const QPointF centre = QRectF(widget->rect()).center();
    mouse(widget, QEvent::MouseButtonPress, centre);
    mouse(widget, QEvent::MouseButtonRelease, centre);
}

class PanelButtonsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one starts with a store of its own.
    test::TemporarySettingsStore store;
};

struct RowSizeCase {
    const char* name;
    std::vector<PreviewAction> actions;
    bool usePill;
    QSize expected;
};

class TrafficLightRowSizeTest : public PanelButtonsTest, public ::testing::WithParamInterface<RowSizeCase> {};

TEST_P(TrafficLightRowSizeTest, measures_buttons_spacing_and_pill) {
    const RowSizeCase& row = GetParam();
    PreviewTrafficLightControls controls(row.actions, false, row.usePill, 14, false, {});
    controls.adjustSize();
    EXPECT_EQ(controls.size(), row.expected);
    EXPECT_EQ(controls.sizeHint(), row.expected);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // An empty row has no buttons to look up below, and without a pill it has no area to
        // render either.
        if (row.actions.empty()) break;
        const QImage image = test::renderPanel(controls, scheme, QStringLiteral("traffic-lights-%1").arg(row.name));
        // The first disc sits after the pill's padding, the next one 14 + 6 further.
        const int x = row.usePill ? 8 : 0;
        const int y = row.usePill ? 5 : 0;
        EXPECT_EQ(controls.button(row.actions[0])->geometry(), QRect(x, y, 14, 14));
        EXPECT_EQ(controls.button(row.actions[1])->geometry(), QRect(x + 20, y, 14, 14));
        const QColor orb = WindowAction(row.actions[0]).orbColor();
        // The sample is two pixels in from the button's left edge, close to the rim of the disc,
        // and the tolerance is a wide 40. The dimming test samples one pixel further in and allows
        // only 10.
        EXPECT_TRUE(test::near(image.pixelColor(x + 2, y + 7), orb, 40))
            << image.pixelColor(x + 2, y + 7).name().toStdString();
    }
}

const std::vector<PreviewAction> lights{PreviewAction::close, PreviewAction::minimize, PreviewAction::fullscreen};

// Three buttons of 14 with two gaps of 6 make 54 × 14. The pill adds 8 on the left and right and 5
// above and below, giving 70 × 24, and keeps that padding of 16 × 10 when it holds no buttons.
INSTANTIATE_TEST_SUITE_P(, TrafficLightRowSizeTest,
                         ::testing::Values(RowSizeCase{"bare", lights, false, {54, 14}},
                                           RowSizeCase{"pill", lights, true, {70, 24}},
                                           RowSizeCase{"empty_pill", {}, true, {16, 10}},
                                           RowSizeCase{"empty_bare", {}, false, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelButtonsTest, each_traffic_light_runs_its_own_action_with_its_title_as_help_also_dimmed) {
    // Declared before the preview, so it outlives the controls whose callback writes to it.
    std::vector<PreviewAction> performed;
    QWidget preview;
    auto* controls = new PreviewTrafficLightControls(lights, false, true, 14, false,
                                                     [&](PreviewAction action) { performed.push_back(action); });
    controls->setParent(&preview);
    preview.resize(controls->sizeHint());
    test::renderPanel(preview, ColorScheme::light);
    click(controls->button(PreviewAction::minimize));
    controls->setDimmed(true);
    // Waits for the fade to finish, so the next click reaches the controls at their full dimming
    // and shows that dimming does not disable them.
    ASSERT_TRUE(test::waitUntil([&] { return controls->opacity() == PreviewTrafficLightControls::dimmedOpacity; }));
    click(controls->button(PreviewAction::close));
    EXPECT_EQ(performed, (std::vector<PreviewAction>{PreviewAction::minimize, PreviewAction::close}));
    EXPECT_EQ(controls->button(PreviewAction::close)->toolTip(), QStringLiteral("Close"));

    // Dimmed, the red disc shows at a quarter over the panel.
    const QImage dimmed = test::renderPanel(preview, ColorScheme::light, QStringLiteral("traffic-lights-dimmed"));
    // The expected colour lies a quarter of the way from the window colour to the orb's. The
    // sample is 3 in and 7 down from the first button's corner, which the pill's padding puts at
    // (8, 5).
    const QColor window = test::panelPalette(ColorScheme::light).color(QPalette::Window);
    const QColor quarter = test::blend(window, WindowAction(PreviewAction::close).orbColor(), 0.25);
    EXPECT_TRUE(test::near(dimmed.pixelColor(8 + 3, 5 + 7), quarter, 10))
        << dimmed.pixelColor(8 + 3, 5 + 7).name().toStdString() << " " << quarter.name().toStdString();
    // Checks the way back as well: at opacity 1 the same pixel has the orb's own colour again.
    controls->setDimmed(false);
    ASSERT_TRUE(test::waitUntil([&] { return controls->opacity() == 1; }));
    const QImage undimmed = test::renderPanel(preview, ColorScheme::light);
    EXPECT_TRUE(test::near(undimmed.pixelColor(8 + 3, 5 + 7), WindowAction(PreviewAction::close).orbColor(), 10));
}

// The hover fade of the danger capsule and the dimming of the window controls go by the animation speed.
struct ButtonSpeedCase {
    const char* name;
    double speed;
    bool animates;
};

class PanelButtonsSpeed : public PanelButtonsTest, public ::testing::WithParamInterface<ButtonSpeedCase> {};

TEST_P(PanelButtonsSpeed, fade_at_the_animation_speed_or_change_at_once) {
    // Written before either animation starts, so both run at the speed under test.
    SettingsStore::write(K::globalAnimationSpeed(), GetParam().speed);
    DangerCapsuleButton danger(QStringLiteral("Quit"), std::nullopt, [] {});
    PreviewTrafficLightControls controls(lights, false, false, 14, false, [](PreviewAction) {});
    enter(&danger);
    controls.setDimmed(true);
    // Read straight after the triggers, with no events processed in between: an animated value
    // cannot have arrived yet, while a skipped animation has already set its final value.
    if (GetParam().animates) {
        EXPECT_LT(danger.hoverAmount(), 1);
        EXPECT_GT(controls.opacity(), PreviewTrafficLightControls::dimmedOpacity);
    } else {
        EXPECT_EQ(danger.hoverAmount(), 1);
        EXPECT_EQ(controls.opacity(), PreviewTrafficLightControls::dimmedOpacity);
    }
    // Whatever the speed, both values must arrive in the end, including for the stored 0, which
    // must not leave the fade standing still.
    ASSERT_TRUE(test::waitUntil(
        [&] { return danger.hoverAmount() == 1 && controls.opacity() == PreviewTrafficLightControls::dimmedOpacity; }));
}

// Speed 2 still animates and 3.99 already does not, so skipping starts somewhere between them and
// not only at the maximum of 4. A stored 0 animates as well.
INSTANTIATE_TEST_SUITE_P(Speeds, PanelButtonsSpeed,
                         ::testing::Values(ButtonSpeedCase{"AsDesigned", 1, true}, ButtonSpeedCase{"Twice", 2, true},
                                           ButtonSpeedCase{"DamagedZero", 0, true},
                                           ButtonSpeedCase{"Skipped", 3.99, false},
                                           ButtonSpeedCase{"Maximum", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class TrafficLightGlyphTest : public ::testing::TestWithParam<PreviewAction> {};

// Every action's glyph is its orb (13/18 of the size, widened by 1.0385) with the action's mark on it; the
// monochrome glyph's orb is white, or grey in the dark scheme, under the same mark in both.
TEST_P(TrafficLightGlyphTest, draws_the_orb_and_mark_of_the_action) {
    const PreviewAction action = GetParam();
    const WindowAction presentation(action);
    // Checked separately, because a name absent from the catalogue would otherwise show up only as
    // missing pixels further down.
    EXPECT_TRUE(SymbolCatalog::has(presentation.glyphSymbolName())) << presentation.glyphSymbolName().toStdString();
    // Carries the mark's colour from the first scheme to the second, where the two must be equal.
    std::optional<QColor> monochromeMark;
    for (const bool monochrome : {false, true}) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            QImage image(36, 36, QImage::Format_ARGB32_Premultiplied);
            const QColor window = test::panelPalette(scheme).color(QPalette::Window);
            image.fill(window);
            QPainter painter(&image);
            PreviewActionTrafficLightGlyph glyph{scheme, action, monochrome, 1, 36};
            glyph.paint(painter, {18, 18});
            // Ends painting before the image is read.
            painter.end();
            const PreviewActionTrafficLightGlyph::Colors colors = glyph.colors();
            // Compares two truth values: the disc has the action's orb colour exactly when the
            // glyph is not monochrome.
            EXPECT_EQ(colors.disc == presentation.orbColor(), !monochrome);
            if (monochrome) {
                EXPECT_EQ(colors.disc, scheme == ColorScheme::dark ? QColor::fromRgbF(0.557f, 0.557f, 0.576f, 0.85f)
                                                                   : QColor(Qt::white));
                if (monochromeMark) {
                    EXPECT_EQ(colors.symbol, *monochromeMark);
                }
                monochromeMark = colors.symbol;
            }
            // The orb's body at mid height, left of the mark, is its base colour; its diameter is 27.
            const QColor body = test::blend(window, colors.disc, colors.disc.alphaF());
            // With a diameter of 27 the orb reaches 13.5 from the centre: the sample 10 to the
            // left is inside it, and the one 15 to the left must be untouched window.
            EXPECT_TRUE(test::near(image.pixelColor(18 - 10, 18), body, 10));
            EXPECT_TRUE(test::near(image.pixelColor(18 - 15, 18), window, 0));
            const QColor mark = test::blend(body, colors.symbol, colors.symbol.alphaF());
            // Counts pixels instead of sampling one, since the mark's shape and position differ
            // from action to action.
            EXPECT_GT(test::pixelsNear(image, mark, 24), 6);
            EXPECT_EQ(image.pixelColor(1, 1), window); // round
        }
    }
}

// Covers every case the enumeration lists, so a new action is tested without a change here. Its
// raw value becomes the test's name and therefore has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, TrafficLightGlyphTest, ::testing::ValuesIn(OptionEnumeration<PreviewAction>::allCases()),
                         [](const auto& info) {
                             return OptionEnumeration<PreviewAction>::rawValue(info.param).toStdString();
                         });

TEST(TrafficLightGlyphScaleTest, scales_the_whole_glyph_about_its_centre) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    PreviewActionTrafficLightGlyph{ColorScheme::dark, PreviewAction::minimize, false, 0.5, 36}.paint(painter, {20, 20});
    painter.end();
    const QColor orb = WindowAction(PreviewAction::minimize).orbColor();
    // The two samples enclose the scaled edge: 5 from the centre is inside a radius of 6.75, while
    // 8 would be inside only at full scale.
    EXPECT_TRUE(test::near(image.pixelColor(20 - 5, 20), orb, 30));
    EXPECT_EQ(image.pixelColor(20 - 8, 20), QColor(Qt::black)); // radius 6.75, not 13.5
}

// When both a label and a symbol are given the label wins, so showsSymbol can be false although
// systemImage is set.
struct DangerCase {
    const char* name;
    std::optional<QString> label;
    std::optional<QString> systemImage;
    bool showsLabel;
    bool showsSymbol;
};

class DangerCapsuleTest : public PanelButtonsTest, public ::testing::WithParamInterface<DangerCase> {};

TEST_P(DangerCapsuleTest, shows_the_label_else_the_symbol_else_an_empty_capsule) {
    const DangerCase& row = GetParam();
    DangerCapsuleButton button(row.label, row.systemImage, {});
    button.adjustSize();
    const QImage image = test::renderPanel(button, ColorScheme::light, QStringLiteral("danger-%1").arg(row.name));
    EXPECT_EQ(button.shownSymbol().has_value(), row.showsSymbol);
    // The bare capsule is only its padding, 8 on the left and right and 3 above and below. A
    // symbol adds a square of 10 to that.
    if (!row.showsLabel && !row.showsSymbol) EXPECT_EQ(button.size(), QSize(16, 6));
    if (row.showsSymbol) EXPECT_EQ(button.size(), QSize(16 + 10, 6 + 10));
    if (row.showsLabel) {
        // The width of a label depends on the font, so it is only required to exceed that of the
        // symbol capsule.
        EXPECT_GT(button.width(), 16 + 10);
        // Text in the destructive colour on its 15 % wash.
        EXPECT_GT(test::pixelsNear(image, panelDestructiveColor(ColorScheme::light), 60), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(, DangerCapsuleTest,
                         ::testing::Values(DangerCase{"label_wins", QStringLiteral("Quit"), QStringLiteral("xmark"),
                                                      true, false},
                                           DangerCase{"symbol", std::nullopt, QStringLiteral("xmark"), false, true},
                                           DangerCase{"empty", std::nullopt, std::nullopt, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelButtonsTest, a_hovered_danger_capsule_turns_solid_with_white_text_and_back) {
    // Each scheme gets a new button and a new click count, so nothing carries over from light to
    // dark.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        int clicks = 0;
        DangerCapsuleButton button(QStringLiteral("Force Quit"), std::nullopt, [&] { ++clicks; });
        button.adjustSize();
        const QColor window = test::panelPalette(scheme).color(QPalette::Window);
        const QColor destructive = panelDestructiveColor(scheme);
        const QImage rest = test::renderPanel(button, scheme, QStringLiteral("danger-rest"));
        // The sample at the top middle lies in the padding above the text and away from the
        // rounded ends, so it shows the capsule's fill alone: 15 % of the destructive colour over
        // the window.
        EXPECT_TRUE(test::near(rest.pixelColor(button.width() / 2, 1), test::blend(window, destructive, 0.15), 4))
            << rest.pixelColor(button.width() / 2, 1).name().toStdString();
        // The text, inside the padding, is in the destructive colour until hovered, then white.
        const QRect text = button.rect().adjusted(8, 3, -8, -3);
        EXPECT_EQ(test::pixelsNear(rest.copy(text), Qt::white, 30), 0);
        EXPECT_GT(test::pixelsNear(rest.copy(text), destructive, 60), 5);

        enter(&button);
        ASSERT_TRUE(test::waitUntil([&] { return button.hoverAmount() == 1; }));
        const QImage hovered = test::renderPanel(button, scheme, QStringLiteral("danger-hovered"));
        EXPECT_TRUE(test::near(hovered.pixelColor(button.width() / 2, 1), destructive, 4));
        EXPECT_GT(test::pixelsNear(hovered.copy(text), Qt::white, 30), 5);
        leave(&button);
        ASSERT_TRUE(test::waitUntil([&] { return button.hoverAmount() == 0; }));
        // Clicked after the pointer has left: the action depends on the press and release, not on
        // the hover state.
        click(&button);
        EXPECT_EQ(clicks, 1);
    }
    // The checks above take their expected colour from this same function, so only these two lines
    // pin down its actual values.
    EXPECT_EQ(panelDestructiveColor(ColorScheme::dark), QColor::fromRgbF(1.0f, 0.42f, 0.38f));
    EXPECT_EQ(panelDestructiveColor(ColorScheme::light), QColor::fromRgbF(0.72f, 0.06f, 0.09f));
}

TEST_F(PanelButtonsTest, a_capsule_button_fills_its_row_shrinks_while_pressed_and_runs_once) {
    SettingsStore::write(K::globalAnimationSpeed(), 4.0); // springs off: the scale changes at once
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // Without margins the button gets the whole 300 × 36 of the row, which the geometry and anchor
    // checks rely on.
    layout->setContentsMargins(0, 0, 0, 0);
    int runs = 0;
    auto* button = new CapsuleButton(QStringLiteral("lock.fill"), QStringLiteral("Lock Screen"), [&] { ++runs; });
    layout->addWidget(button);
    auto* collector = new TooltipAnchorCollector(&row);
    row.resize(300, 36);
    const QImage image = test::renderPanel(row, ColorScheme::dark, QStringLiteral("capsule"));
    EXPECT_EQ(button->geometry(), QRect(0, 0, 300, 36));
    const QColor window = test::panelPalette(ColorScheme::dark).color(QPalette::Window);
    // At rest the fill is white at 16 % over the dark window. The sample lies near the top edge,
    // above the label.
    EXPECT_TRUE(test::near(image.pixelColor(150, 2), test::blend(window, Qt::white, 0.16), 3));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Lock Screen"));

    enter(button);
    ASSERT_TRUE(collector->tooltip());
    EXPECT_EQ(collector->tooltip()->name, QStringLiteral("Lock Screen"));
    EXPECT_EQ(collector->tooltip()->anchor, QRectF(0, 0, 300, 36));
    mouse(button, QEvent::MouseButtonPress, {150, 18});
    // Can be read straight after the press only because the springs are off.
    EXPECT_EQ(button->labelScale(), CapsuleButton::pressScale);
    const QImage pressed = test::renderPanel(row, ColorScheme::dark);
    // 0.95 of 300 leaves 7.5 points clear on each side.
    EXPECT_EQ(pressed.pixelColor(5, 18), window);
    // The same pixel in the unpressed image differs from the window, so the check before it really
    // sees the capsule shrink. At 18, half of the height of 36, a rounded end reaches furthest
    // out.
    EXPECT_NE(image.pixelColor(5, 18), window);
    mouse(button, QEvent::MouseButtonRelease, {150, 18});
    EXPECT_EQ(button->labelScale(), 1);
    EXPECT_EQ(runs, 1);
    leave(button);
    EXPECT_FALSE(collector->tooltip());
}

TEST_F(PanelButtonsTest, a_press_released_outside_the_capsule_runs_nothing) {
    int runs = 0;
    CapsuleButton button(QStringLiteral("power"), QStringLiteral("Shut Down"), [&] { ++runs; });
    button.resize(200, 36);
    test::renderPanel(button, ColorScheme::light, QStringLiteral("capsule"));
    mouse(&button, QEvent::MouseButtonPress, {100, 18});
    // The release is 80 down in a button 36 high. It is sent to the same widget because Qt
    // delivers a release to the widget that took the press, wherever the pointer is by then.
    mouse(&button, QEvent::MouseButtonRelease, {100, 80});
    EXPECT_EQ(runs, 0);
}

// The pixel of the area that lies furthest from the window colour: the solid middle of a symbol.
QColor strongest(const QImage& image, const QRect& area, QColor window) {
    QColor best = window;
    // Below any real distance, so the first pixel is always taken; an area without pixels returns
    // the window colour.
    int bestDistance = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three colour channels and ignores alpha. On a tie the
            // pixel found first stays.
            const int d = std::abs(c.red() - window.red()) + std::abs(c.green() - window.green()) +
                          std::abs(c.blue() - window.blue());
            if (d > bestDistance) bestDistance = d, best = c;
        }
    return best;
}

TEST_F(PanelButtonsTest, a_widget_icon_button_is_a_square_of_its_size_with_its_symbol_centred) {
    const std::pair<WidgetIconButton::Size, int> sizes[] = {
        {WidgetIconButton::Size::small, 30}, {WidgetIconButton::Size::medium, 40}, {WidgetIconButton::Size::large, 44}};
    for (const auto& [size, side] : sizes) {
        WidgetIconButton button(QStringLiteral("xmark"), size, false, false, {});
        // Read straight after construction, without a layout or adjustSize(), so the button has to
        // set its own size.
        EXPECT_EQ(button.size(), QSize(side, side));
        EXPECT_LT(WidgetIconButton::symbolSide(size), side);
    }
    EXPECT_LT(WidgetIconButton::symbolSide(WidgetIconButton::Size::small),
              WidgetIconButton::symbolSide(WidgetIconButton::Size::medium));
}

// Background and symbol by state: rest, hovered, active (hovered or not) and disabled.
TEST_F(PanelButtonsTest, a_widget_icon_button_shows_its_state_in_a_rounded_square_and_a_disabled_one_is_faded) {
    SettingsStore::write(K::globalAnimationSpeed(), 4.0); // the press scale changes at once
    const ColorScheme scheme = ColorScheme::light;
    const QPalette palette = test::panelPalette(scheme);
    const QColor window = palette.color(QPalette::Window);
    const QColor primary = palette.color(QPalette::WindowText);
    // The top middle, one pixel down, lies inside the rounded square but above the symbol, so it
    // shows the background alone.
    const auto backgroundOf = [](const QImage& image) { return image.pixelColor(image.width() / 2, 1); };
    const auto symbolOf = [&](const QImage& image) {
        // Leaves out 10 pixels on each side, so of a 40 pixel button the middle 20 × 20 is
        // searched and the square's edges cannot be mistaken for the symbol.
        return strongest(image, QRect(10, 10, image.width() - 20, image.height() - 20), window);
    };

    int clicks = 0;
    WidgetIconButton plain(QStringLiteral("xmark"), WidgetIconButton::Size::medium, false, false, [&] { ++clicks; });
    QImage image = test::renderPanel(plain, scheme, QStringLiteral("widget-icon-rest"));
    EXPECT_TRUE(test::near(backgroundOf(image), window, 2));
    // At rest the symbol has 70 % of the text colour and no background behind it. Hovering brings
    // the symbol to full strength and adds a 10 % background.
    EXPECT_TRUE(test::near(symbolOf(image), test::blend(window, primary, 0.7), 14))
        << symbolOf(image).name().toStdString();
    enter(&plain);
    image = test::renderPanel(plain, scheme, QStringLiteral("widget-icon-hovered"));
    EXPECT_TRUE(test::near(backgroundOf(image), test::blend(window, primary, 0.1), 3))
        << backgroundOf(image).name().toStdString();
    EXPECT_TRUE(test::near(image.pixelColor(0, 0), window, 2)) << "rounded corners";
    EXPECT_TRUE(test::near(symbolOf(image), primary, 14)) << symbolOf(image).name().toStdString();

    mouse(&plain, QEvent::MouseButtonPress, QPointF(20, 20));
    EXPECT_DOUBLE_EQ(plain.contentScale(), WidgetIconButton::pressScale);
    mouse(&plain, QEvent::MouseButtonRelease, QPointF(20, 20));
    EXPECT_DOUBLE_EQ(plain.contentScale(), 1);
    EXPECT_EQ(clicks, 1);

    WidgetIconButton active(QStringLiteral("xmark"), WidgetIconButton::Size::medium, true, false, {});
    image = test::renderPanel(active, scheme);
    // An active button has a background of 15 % without any hover, and the second render must give
    // the same value, not 15 % plus the hover's 10 %.
    EXPECT_TRUE(test::near(backgroundOf(image), test::blend(window, primary, 0.15), 3));
    enter(&active);
    image = test::renderPanel(active, scheme);
    EXPECT_TRUE(test::near(backgroundOf(image), test::blend(window, primary, 0.15), 3)) << "not more when hovered";

    WidgetIconButton disabled(QStringLiteral("xmark"), WidgetIconButton::Size::medium, true, true, [&] { ++clicks; });
    image = test::renderPanel(disabled, scheme);
    // This button is active and disabled at once, and the fade to 0.3 applies to its background
    // too: 0.15 × 0.3 = 0.045 of the text colour.
    EXPECT_TRUE(test::near(backgroundOf(image), test::blend(window, primary, 0.15 * 0.3), 3))
        << backgroundOf(image).name().toStdString();
    click(&disabled);
    // The counter is shared with the first button, whose single click already brought it to 1, so
    // an unchanged value means that the disabled button ran nothing.
    EXPECT_EQ(clicks, 1) << "a disabled button takes no clicks";
}

} // namespace
} // namespace quayline
