/*
 * Checks the strip of buttons and title along one edge of a preview card, from its static layout
 * rules to the pixels it paints. Helpers build a configuration, derive from it what a card would
 * tell the bar of one edge, and show the bar as its own window at a fixed width. Tests then
 * compare slot contents, geometry, opacity and height, or send clicks through the native window. A
 * plain coloured block replaces the real title, so its painted pixels can be counted exactly.
 * Changing a live bar goes through setInputs(), which is how highlighting is simulated.
 */
#include "../../kit/PanelRender.h"
#include "panels/previews/PreviewCardControlBar.h"

#include "kit/PreviewTrafficLightControls.h"
#include "kit/WidgetTextStyle.h"
#include "model/WindowAction.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quayline {
namespace {

using Bar = PreviewCardControlBar;
using Element = PreviewCardControlBar::Element;
using platform::ColorScheme;

// Wider than both elements together, so leading, centre and trailing positions are clearly apart.
constexpr int barWidth = 300;
const QColor titleColour(0x20, 0xb0, 0x40);

// Stands for the card's title row: a fixed block of one colour.
class TitleBlock : public QWidget {
public:
    // The default 60 by 14 block covers 840 pixels, the count that the rendering tests expect when
    // the title is fully visible.
    explicit TitleBlock(int width = 60, int height = 14) { setFixedSize(width, height); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), titleColour); }
};

// Whole-pixel line height as the expectations need it: ascent, descent and leading are summed
// first and rounded up once, so 12.3 + 3.1 + 0 gives 16.
double lineHeight(QFont::Weight weight, WidgetTextStyle style) {
    const QFontMetricsF metrics(widgetFont(style, weight, QGuiApplication::font()));
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

PreviewConfiguration configuration(PreviewElementPosition buttons, PreviewElementPosition title,
                                   PreviewElementVisibility buttonVisibility = PreviewElementVisibility::always) {
    PreviewConfiguration c;
    c.buttonSize = 16;
    c.buttonPosition = buttons;
    c.titlePosition = title;
    c.buttonVisibility = buttonVisibility;
    // The repeated close is deliberate input: the bar must show each action once, which is why the
    // tests expect just close and minimize.
    c.enabledActionOrder = {PreviewAction::close, PreviewAction::minimize, PreviewAction::close};
    c.showTitle = true;
    return c;
}

// A negative id turns the preview into the card of a windowless app.
WindowPreview window(qint64 id = 42) {
    WindowPreview preview;
    preview.id = QStringLiteral("org.example.app-%1").arg(id);
    preview.windowId = id;
    preview.appName = QStringLiteral("Example");
    preview.title = QStringLiteral("Notes");
    return preview;
}

// What the card tells the bar of one edge: only the elements whose position lies on it.
Bar::Inputs inputsFor(const PreviewConfiguration& c, bool topEdge, bool buttonsShown = true,
                      bool buttonsOnHover = false, bool highlighted = false) {
    // Visibility flags that are not set here keep their defaults, so an element whose position is
    // on the other edge stays absent from this bar.
    Bar::Inputs inputs;
    inputs.preview = window();
    inputs.highlighted = highlighted;
    inputs.displayTitle = inputs.preview.title;
    if (Bar::isTop(c.buttonPosition) == topEdge) {
        inputs.buttonsShown = buttonsShown;
        inputs.buttonsOnHover = buttonsOnHover;
    }
    if (Bar::isTop(c.titlePosition) == topEdge) inputs.titleShown = true;
    inputs.buttonAlignment = Bar::alignment(c.buttonPosition);
    inputs.titleAlignment = Bar::alignment(c.titlePosition);
    return inputs;
}

class ControlBarTest : public ::testing::Test {
protected:
    // A bar as its own window, laid out at the card's width.
    std::unique_ptr<Bar> makeBar(const PreviewConfiguration& c, const Bar::Inputs& inputs, Bar::Perform perform = {}) {
        // The bar gets a title element from outside, as it does from a card, and the tests reach
        // that element only through the bar's geometry and opacity.
        auto bar = std::make_unique<Bar>(c, inputs, std::move(perform), new TitleBlock);
        bar->setFixedWidth(barWidth);
        bar->setPalette(test::panelPalette(ColorScheme::light));
        // Moves the pointer away from the window, so that a real cursor over the bar cannot hover
        // a button and change what is drawn.
        QCursor::setPos(-1000, -1000);
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        return bar;
    }

    // The point is in the bar's coordinates, which equal window coordinates because the bar is a
    // top-level window here. It must have been shown already, since windowHandle() is null before
    // a native window exists.
    void clickAt(Bar& bar, QPoint at) {
        // Through the window, so that Qt finds the child under the point as it does for the pointer.
        QTest::mouseClick(bar.windowHandle(), Qt::LeftButton, {}, at);
    }

    test::TemporarySettingsStore store;
};

// The three vectors are the expected contents of the slots, in order from left to right. topEdge
// picks which of the card's two bars is examined, so a configuration split over both edges needs
// two rows.
struct SlotCase {
    const char* name;
    PreviewElementPosition buttons;
    PreviewElementPosition title;
    bool topEdge;
    std::vector<Element> leading;
    std::vector<Element> center;
    std::vector<Element> trailing;
};

void PrintTo(const SlotCase& row, std::ostream* os) {
    *os << row.name;
}

// Combines the bar helpers of the fixture with a table row; WithParamInterface adds the parameter
// without a second Test base.
class ControlBarSlots : public ControlBarTest, public ::testing::WithParamInterface<SlotCase> {};

// Each element lands in its slot: leading at the left edge, trailing at the right, a lone centre group in the
// middle, two elements of one slot 4 apart in the slot's reading order, all centred across the bar.
TEST_P(ControlBarSlots, places_each_element_in_its_slot_in_reading_order) {
    const SlotCase& row = GetParam();
    const PreviewConfiguration c = configuration(row.buttons, row.title);
    const Bar::Inputs inputs = inputsFor(c, row.topEdge);
    // The static rule is checked before a widget exists, so a failure here points at slot
    // assignment and one further down at the layout.
    EXPECT_EQ(Bar::slotContents(c, inputs, PreviewControlSlot::leading), row.leading);
    EXPECT_EQ(Bar::slotContents(c, inputs, PreviewControlSlot::center), row.center);
    EXPECT_EQ(Bar::slotContents(c, inputs, PreviewControlSlot::trailing), row.trailing);

    auto bar = makeBar(c, inputs);
    // Checks every element of one slot and returns the rectangle around them all; the callers then
    // compare its outer edge with the bar's.
    const auto span = [&](const std::vector<Element>& slot) {
        QRect group;
        for (std::size_t i = 0; i < slot.size(); ++i) {
            const QRect r = bar->elementGeometry(slot[i]);
            EXPECT_FALSE(r.isEmpty());
            EXPECT_NEAR(r.center().y(), bar->height() / 2, 1);
            if (i > 0) {
                // QRect::right() is the last pixel inside, hence the + 1. Buttons at 0 to 37 end
                // at 38, and a title starting at 42 leaves the gap of 4.
                EXPECT_EQ(r.left() - (bar->elementGeometry(slot[i - 1]).right() + 1), Bar::spacing);
            }
            group = group.united(r);
        }
        return group;
    };
    if (!row.leading.empty()) {
        EXPECT_EQ(span(row.leading).left(), 0);
    }
    if (!row.trailing.empty()) {
        EXPECT_EQ(span(row.trailing).right() + 1, barWidth);
    }
    if (!row.center.empty()) {
        const QRect centre = span(row.center);
        // The middle is asserted only when the centre group is alone; with a neighbour in a side
        // slot no exact position is demanded.
        if (row.leading.empty() && row.trailing.empty()) {
            EXPECT_NEAR(centre.left() + centre.width() / 2.0, barWidth / 2.0, 1);
        }
    }
    // True when the buttons' edge and the examined bar are both top or both bottom. A bar of the
    // other edge must have no button row at all, not an empty one.
    const bool hasButtons = !Bar::isTop(row.buttons) == !row.topEdge;
    EXPECT_EQ(bar->buttonControls() != nullptr, hasButtons);
    if (hasButtons) {
        EXPECT_EQ(bar->buttonControls()->actions(),
                  (std::vector<PreviewAction>{PreviewAction::close, PreviewAction::minimize}));
    }
}

using P = PreviewElementPosition;
// Expected slot contents for the table. The order inside a vector matters: a shared leading slot
// reads buttons then title, while shared centre and trailing slots read title then buttons.
const std::vector<Element> B{Element::buttons}, T{Element::title}, BT{Element::buttons, Element::title},
    TB{Element::title, Element::buttons}, none{};

INSTANTIATE_TEST_SUITE_P(
    , ControlBarSlots,
    ::testing::Values(SlotCase{"SharedLeadingButtonsFirst", P::topLeading, P::topLeading, true, BT, none, none},
                      SlotCase{"SharedTrailingTitleFirst", P::topTrailing, P::topTrailing, true, none, none, TB},
                      SlotCase{"SharedCentreTitleFirst", P::bottomCenter, P::bottomCenter, false, none, TB, none},
                      SlotCase{"TitleLeftButtonsRight", P::topTrailing, P::topLeading, true, T, none, B},
                      SlotCase{"ButtonsLeftTitleCentre", P::bottomLeading, P::bottomCenter, false, B, T, none},
                      SlotCase{"TitleLeftButtonsCentre", P::topCenter, P::topLeading, true, T, B, none},
                      SlotCase{"TopBarOfSplitEdges", P::bottomTrailing, P::topCenter, true, none, T, none},
                      SlotCase{"BottomBarOfSplitEdges", P::bottomTrailing, P::topCenter, false, none, none, B}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar reserves room for the taller present element: a button plus 10, a regular text line plus 10.
TEST_F(ControlBarTest, is_as_tall_as_its_tallest_present_element) {
    const double line = lineHeight(QFont::Normal, WidgetTextStyle::body);
    for (const double size : {16.0, 24.0}) {
        PreviewConfiguration c = configuration(P::topLeading, P::topLeading);
        c.buttonSize = size;
        // The first two flags concern the buttons, shown or kept for hover, and the last two the
        // title in the same way. Either flag of a pair reserves the room, so a bar does not grow
        // when hovering reveals an element.
        EXPECT_EQ(Bar::controlBarHeight(c, window(), true, false, true, false), std::max(size + 10, line + 10));
        EXPECT_EQ(Bar::controlBarHeight(c, window(), false, true, false, false), size + 10);
        EXPECT_EQ(Bar::controlBarHeight(c, window(), false, false, false, true), line + 10);
        // With nothing present the padding disappears too: the height is 0, not 10.
        EXPECT_EQ(Bar::controlBarHeight(c, window(), false, false, false, false), 0);
    }
    auto bar = makeBar(configuration(P::topLeading, P::bottomLeading),
                       inputsFor(configuration(P::topLeading, P::bottomLeading), true));
    // The title lies on the bottom edge here, so the top bar follows the buttons alone: 16 + 10.
    EXPECT_EQ(bar->height(), 26);
}

// In the switcher the title element is the app header: as tall as its icon (34 with a title line, 22 without)
// or its text, without the title row's padding, and framed to the icon's height however short its text is.
TEST_F(ControlBarTest, reserves_the_switcher_app_header_by_its_icon) {
    PreviewConfiguration c = configuration(P::topTrailing, P::topLeading);
    c.context = PreviewContext::altTabWindowSwitcher;
    c.showsAppHeader = true;
    // The header's text block: a demi-bold name line, a gap of 1 and a regular title line in the
    // smaller style.
    const double block = lineHeight(QFont::DemiBold, WidgetTextStyle::body) + 1 +
                         lineHeight(QFont::Normal, WidgetTextStyle::subheadline);
    WindowPreview untitled = window();
    // An absent title removes the second line, which lowers both the automatic icon size and the
    // text height.
    untitled.title.reset();
    EXPECT_EQ(Bar::switcherHeaderHeight(c, window()), std::max(34.0, block));
    EXPECT_EQ(Bar::switcherHeaderHeight(c, untitled),
              std::max(22.0, lineHeight(QFont::DemiBold, WidgetTextStyle::body)));
    c.appHeaderIconSize = 100;
    // The requested 100 is cut to 64, which then outweighs the single text line.
    EXPECT_EQ(Bar::switcherHeaderHeight(c, untitled), 64);
    // Back to 0, which selects the automatic size for the bar built below.
    c.appHeaderIconSize = 0;

    auto bar = makeBar(c, inputsFor(c, true));
    EXPECT_GE(bar->elementGeometry(Element::title).height(), 34);
    // The buttons still ask for 16 + 10 = 26, the header for its height without extra padding, and
    // the larger of the two is rounded up to whole pixels.
    EXPECT_EQ(bar->height(), int(std::ceil(std::max(26.0, Bar::switcherHeaderHeight(c, window())))));
}

// A windowless app's card can only be quit, whatever the enabled actions are.
TEST_F(ControlBarTest, gives_a_placeholder_only_the_quit_button) {
    PreviewConfiguration c = configuration(P::topLeading, P::topLeading);
    // Quit is left out on purpose, so its appearance shows that the list is replaced for a
    // placeholder and not merely filtered.
    c.enabledActionOrder = {PreviewAction::close, PreviewAction::minimize, PreviewAction::hide};
    Bar::Inputs inputs = inputsFor(c, true);
    inputs.preview = window(-321);
    auto bar = makeBar(c, inputs);
    ASSERT_NE(bar->buttonControls(), nullptr);
    EXPECT_EQ(bar->buttonControls()->actions(), std::vector<PreviewAction>{PreviewAction::quit});
}

// A click on a button runs its action once, on the bar's window.
TEST_F(ControlBarTest, runs_a_clicked_buttons_action_once_on_its_window) {
    const PreviewConfiguration c = configuration(P::topTrailing, P::topLeading);
    std::vector<std::pair<PreviewAction, qint64>> performed;
    auto bar = makeBar(c, inputsFor(c, true), [&](PreviewAction action, const WindowPreview& p) {
        performed.emplace_back(action, p.windowId);
    });
    auto* minimize = bar->buttonControls()->button(PreviewAction::minimize);
    ASSERT_NE(minimize, nullptr);
    clickAt(*bar, minimize->mapTo(bar.get(), minimize->rect().center()));
    ASSERT_TRUE(test::waitUntil([&] { return !performed.empty(); }));
    // Gives a second, wrongly queued delivery the chance to arrive before the exact comparison,
    // which would then see two entries.
    QApplication::processEvents();
    EXPECT_EQ(performed, (std::vector<std::pair<PreviewAction, qint64>>{{PreviewAction::minimize, 42}}));
}

// Buttons shown only on hover keep their place and the bar its height at opacity 0, let clicks through,
// and fade in on the spring when the card is highlighted.
TEST_F(ControlBarTest, keeps_hover_only_buttons_in_place_invisible_and_unclickable) {
    const PreviewConfiguration c = configuration(P::topLeading, P::bottomLeading, PreviewElementVisibility::onHover);
    int performed = 0;
    // The flags say: not shown now, but shown on hover. The bar must reserve the space for that
    // state already.
    auto bar = makeBar(c, inputsFor(c, true, false, true), [&](PreviewAction, const WindowPreview&) { ++performed; });
    EXPECT_EQ(bar->height(), 26);
    EXPECT_EQ(bar->opacity(Element::buttons), 0);
    const QRect buttons = bar->elementGeometry(Element::buttons);
    // Two buttons of 16 with 6 between them are 38 wide, and (26 - 16) / 2 puts them 5 from the
    // top.
    EXPECT_EQ(buttons, QRect(0, 5, 16 * 2 + 6, 16));

    const QImage hidden = test::renderPanel(*bar, ColorScheme::light, QStringLiteral("controlbar-hover-hidden"));
    const QColor window = bar->palette().color(QPalette::Window);
    // Every pixel must equal the window colour with zero tolerance, so even a faint trace of the
    // hidden buttons fails.
    EXPECT_EQ(test::pixelsNear(hidden, window, 0), hidden.width() * hidden.height());

    // The middle of the first button, which is close; the same point is reused after the buttons
    // have appeared.
    const QPoint close = buttons.topLeft() + QPoint(8, 8);
    auto* closeButton = bar->buttonControls()->button(PreviewAction::close);
    // Hit testing must pass the invisible button by; the click that follows confirms that no
    // action runs either.
    EXPECT_FALSE(bar->childAt(close) == closeButton);
    clickAt(*bar, close);
    QApplication::processEvents();
    EXPECT_EQ(performed, 0);

    Bar::Inputs highlighted = inputsFor(c, true, true, true, true);
    bar->setInputs(highlighted);
    // The animation speed is still the default here, so the opacity is polled until the spring has
    // come to rest at exactly 1.
    ASSERT_TRUE(test::waitUntil([&] { return bar->opacity(Element::buttons) == 1; }));
    EXPECT_EQ(bar->elementGeometry(Element::buttons), buttons);
    EXPECT_EQ(bar->height(), 26);
    EXPECT_EQ(bar->childAt(close), closeButton);
    clickAt(*bar, close);
    ASSERT_TRUE(test::waitUntil([&] { return performed == 1; }));

    // At the speed that skips animations, hiding is immediate.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    bar->setInputs(inputsFor(c, true, false, true));
    // Read straight after setInputs() with no wait, so a fade that was merely fast would fail.
    EXPECT_EQ(bar->opacity(Element::buttons), 0);
}

// A hover-only title keeps its slot too, and shows on its own spring.
TEST_F(ControlBarTest, fades_a_hover_only_title_apart_from_the_buttons) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    const PreviewConfiguration c = configuration(P::topLeading, P::topLeading);
    Bar::Inputs inputs = inputsFor(c, true);
    // Only the title is hidden; the buttons stay shown, which proves that the two opacities are
    // independent.
    inputs.titleShown = false;
    inputs.titleOnHover = true;
    auto bar = makeBar(c, inputs);
    const QRect title = bar->elementGeometry(Element::title);
    // The buttons' 38 plus the spacing, the same place as if the title were visible.
    EXPECT_EQ(title.left(), 16 * 2 + 6 + Bar::spacing);
    EXPECT_EQ(bar->opacity(Element::title), 0);
    EXPECT_EQ(bar->opacity(Element::buttons), 1);
    EXPECT_EQ(test::pixelsNear(test::renderPanel(*bar, ColorScheme::light), titleColour, 4), 0);
    inputs.titleShown = true;
    bar->setInputs(inputs);
    EXPECT_EQ(bar->opacity(Element::title), 1);
    EXPECT_EQ(bar->elementGeometry(Element::title), title);
    // All 840 pixels of the block are back, so it is neither clipped nor left partly transparent.
    EXPECT_EQ(test::pixelsNear(test::renderPanel(*bar, ColorScheme::light), titleColour, 4), 60 * 14);
}

// Dimmed-on-hover buttons are drawn at a quarter until the card is highlighted, and still work.
TEST_F(ControlBarTest, dims_buttons_until_the_card_is_highlighted) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    const PreviewConfiguration c =
        configuration(P::topLeading, P::bottomLeading, PreviewElementVisibility::dimmedOnHover);
    auto bar = makeBar(c, inputsFor(c, true));
    ASSERT_NE(bar->buttonControls(), nullptr);
    EXPECT_TRUE(bar->buttonControls()->isDimmed());
    EXPECT_EQ(bar->buttonControls()->opacity(), PreviewTrafficLightControls::dimmedOpacity);
    // The dimming belongs to the button row, not to the bar's fade of the element. Were both
    // applied, the buttons would end up fainter than intended.
    EXPECT_EQ(bar->opacity(Element::buttons), 1);
    // Kept to compare identities: a row replaced during a hover would lose the press or hover
    // state of the button under the pointer.
    auto* before = bar->buttonControls();
    bar->setInputs(inputsFor(c, true, true, false, true));
    EXPECT_EQ(bar->buttonControls(), before); // the same row, not rebuilt
    EXPECT_FALSE(bar->buttonControls()->isDimmed());
    EXPECT_EQ(bar->buttonControls()->opacity(), 1);
}

// Runs the same pixel checks in both colour schemes, since the orbs and the background are
// compared with scheme colours.
class ControlBarLook : public ControlBarTest, public ::testing::WithParamInterface<ColorScheme> {};

// Drawn in either scheme: each button's orb in its action's colour at its place (16 wide, 6 apart, centred
// in the 26-point bar), the title beside them, nothing else on the window's colour.
TEST_P(ControlBarLook, draws_orbs_and_title_at_their_places) {
    const ColorScheme scheme = GetParam();
    const PreviewConfiguration c = configuration(P::topLeading, P::topLeading);
    auto bar = makeBar(c, inputsFor(c, true));
    const QImage image = test::renderPanel(*bar, scheme, QStringLiteral("controlbar"));
    const QColor window = test::panelPalette(scheme).color(QPalette::Window);
    ASSERT_EQ(image.height(), 26);
    // The second button starts at 16 + 6 = 22.
    for (const auto& [action, left] : {std::pair{PreviewAction::close, 0}, std::pair{PreviewAction::minimize, 22}}) {
        // Only a share of the 256 pixels in the button's square has to match, with a wide
        // tolerance, because the orb is round and may carry shading or a symbol.
        const QColor orb = WindowAction(action).orbColor();
        int near = 0;
        for (int y = 5; y < 21; ++y)
            for (int x = left; x < left + 16; ++x)
                near += test::near(image.pixelColor(x, y), orb, 40);
        EXPECT_GT(near, 40) << WindowAction(action).rawValue().toStdString();
        EXPECT_TRUE(test::near(image.pixelColor(left + 8, 2), window, 0));  // above the button
        EXPECT_TRUE(test::near(image.pixelColor(left + 8, 23), window, 0)); // below it
    }
    EXPECT_EQ(test::pixelsNear(image, titleColour, 4), 60 * 14);
    // The block begins at 42, so 72 is its horizontal middle, and 13 is half the bar's height.
    EXPECT_EQ(image.pixelColor(16 * 2 + 6 + Bar::spacing + 30, 13), titleColour);
    EXPECT_TRUE(test::near(image.pixelColor(barWidth - 10, 13), window, 0));
}

// Turns the scheme into a readable suffix, so a failing run says dark or light instead of an
// index.
INSTANTIATE_TEST_SUITE_P(, ControlBarLook, ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) { return info.param == ColorScheme::dark ? "dark" : "light"; });

} // namespace
} // namespace quayline
