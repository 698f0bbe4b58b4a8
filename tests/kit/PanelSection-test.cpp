/*
 * Builds sections, layouts and small panel widgets, mostly around solid red blocks, and checks
 * their sizes, positions and sampled pixels. Settings such as radius, animation speed and accent
 * go into a temporary store, from which the widgets take them. Rendering also shows the widget and
 * runs the event loop, so visibility and geometry are checked after it. A red pixel marks content,
 * the palette's window colour marks bare panel, and a colour that is neither marks a card's fill.
 * Animated changes are read once right after the click and again after waiting for them to end.
 */
#include "PanelRender.h"
#include "kit/BooleanBinding.h"
#include "kit/DrawerContainer.h"
#include "kit/DrawerSelectionCheckmark.h"
#include "kit/PanelDisclosureChevron.h"
#include "kit/PanelLayout.h"
#include "kit/PanelMenuSeparator.h"
#include "kit/PanelSection.h"
#include "kit/PanelSectionDisclosureHeader.h"
#include "kit/PanelSectionHeaderText.h"

#include "model/ProfileKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

using platform::ColorScheme;
namespace K = SettingsKeys;

// A block of solid red that wants `width` × `height`.
class Block : public QWidget {
public:
    // The hint serves as preferred and minimum size alike, so a Qt layout sees no room to shrink
    // the block. The default Fixed policy also keeps it from growing, which lets the tests expect
    // exact sizes.
    Block(int width, int height, QSizePolicy::Policy horizontal = QSizePolicy::Fixed)
        : m_hint(width, height) {
        setSizePolicy(horizontal, QSizePolicy::Fixed);
    }
    // `updateGeometry()` tells the enclosing layout that the hint changed; without it the layout
    // would go on using the old one. The new layout is worked out through a posted event, so
    // callers run the event loop before reading widths.
    void want(int width) {
        m_hint.setWidth(width);
        updateGeometry();
    }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }

private:
    QSize m_hint;
};

// Fills the struct by position, so the order of its fields matters here. Without `menuMaxWidth` a
// `PanelLayout` follows its content; with one it keeps the width it opened with.
PanelSpacingMetrics metrics(double spacing, bool isNativeMenu, std::optional<double> menuMaxWidth = std::nullopt) {
    return {spacing, isNativeMenu, false, menuMaxWidth};
}

// Sends press and release straight to the widget, so their handlers have run by the time this
// returns and no event loop turn is needed. The release names the left button as its cause but
// lists no button as held, as Qt does for a real one.
void click(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class PanelSectionTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the store is in place before the test body
    // writes its first setting.
    test::TemporarySettingsStore store;
};

// A pair of settings and the radii they must give: `cardRadius` for the card, `headerRadius` for
// the wash behind a header under the pointer.
struct RadiusCase {
    const char* name;
    double cornerRadius;
    double spacing;
    double cardRadius;
    double headerRadius;
};

class PanelCornerRadiusTest : public PanelSectionTest, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(PanelCornerRadiusTest, cards_and_header_washes_round_by_the_panel_radius_with_a_floor_of_six) {
    const RadiusCase& row = GetParam();
    SettingsStore::write(K::panelCornerRadius(), row.cornerRadius);
    SettingsStore::write(K::panelSpacing(), row.spacing);
    EXPECT_EQ(DrawerContainer::currentInnerCornerRadius(), row.cardRadius);
    EXPECT_EQ(PanelSectionDisclosureHeader::hoverCornerRadius(), row.headerRadius);

    // What shows: the darkened card's wash reaches (2, 2) only when its corner is small.
    DrawerContainer card(false, true, nullptr);
    card.resize(120, 60);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QImage image = test::renderPanel(card, scheme, QStringLiteral("card-%1").arg(row.name));
        const QColor window = test::panelPalette(scheme).color(QPalette::Window);
        // With a circular corner of radius 12, the centre of pixel (2, 2) is 9.5 × √2 ≈ 13.4 from
        // the corner's centre, so it lies outside the card and shows the panel. With radius 6 it
        // is 3.5 × √2 ≈ 4.9 away and gets the wash.
        EXPECT_EQ(test::near(image.pixelColor(2, 2), window, 1), row.cardRadius >= 12) << row.name;
        // The middle of the card is the text colour at 16 % over the window colour, which darkens
        // a light panel and lightens a dark one.
        EXPECT_TRUE(test::near(image.pixelColor(60, 30),
                               test::blend(window, test::panelPalette(scheme).color(QPalette::WindowText), 0.16), 3));
    }
}

// The card's radius is the panel's less the spacing less 2, but at least 6: 22 − 8 − 2 = 12, 12 −
// 8 − 2 = 2 raised to 6, and 22 − 3 − 2 = 17. The header stays at 12 in the last row, so it does
// not grow with tighter spacing.
INSTANTIATE_TEST_SUITE_P(, PanelCornerRadiusTest,
                         ::testing::Values(RadiusCase{"defaults", 22, 8, 12, 12}, RadiusCase{"small", 12, 8, 6, 6},
                                           RadiusCase{"tight_spacing", 22, 3, 17, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelSectionTest, a_collapsed_section_shows_its_header_until_a_click_opens_it) {
    SettingsStore::write(K::globalAnimationSpeed(), 4.0); // no animation: the change applies at once
    // Declared before the section that is given its address, so it is destroyed after it.
    BooleanBinding expanded(false);
    auto* rows = new Block(100, 40);
    PanelSection section(metrics(8, false), QStringLiteral("Recent"), false, false, std::nullopt, &expanded, rows);
    section.resize(200, 200);
    test::renderPanel(section, ColorScheme::light);
    auto* header = qobject_cast<PanelSectionDisclosureHeader*>(section.headerRow());
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(section.showsContent());
    EXPECT_FALSE(rows->isVisible());
    // Collapsed, the section asks for the header's height alone: neither the gap nor the card's
    // padding is counted.
    EXPECT_EQ(section.sizeHint().height(), PanelSectionDisclosureHeader::minimumHeight);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(header);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Recent"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Collapsed"));
    // Title and chevron are not elements of their own, so a screen reader meets one button with a
    // name and a value.
    EXPECT_EQ(element->childCount(), 0);

    click(header);
    EXPECT_TRUE(expanded.value());
    EXPECT_TRUE(section.showsContent());
    EXPECT_EQ(header->chevron()->rotation(), 90);
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Expanded"));
    // Opening raised the wanted height, so the section is resized before its pixels are sampled;
    // the width stays at least 200.
    section.resize(section.sizeHint().expandedTo({200, 0}));
    // Header, 4, then the card padded by 8 around the red rows.
    EXPECT_EQ(section.sizeHint().height(), 22 + 4 + 8 + 40 + 8);
    // The card starts at 22 + 4 = 26 and its padding puts the rows at (8, 34).
    EXPECT_EQ(rows->mapTo(&section, QPoint(0, 0)), QPoint(8, 22 + 4 + 8));
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QImage open = test::renderPanel(section, scheme, QStringLiteral("section-expanded"));
        // Pixel (58, 54) is the middle of the 100 × 40 block that starts at (8, 34).
        EXPECT_EQ(open.pixelColor(8 + 50, 22 + 4 + 8 + 20), QColor(Qt::red));
        // The card's idle fill shows in the padding, unlike the panel around it.
        const QColor window = test::panelPalette(scheme).color(QPalette::Window);
        // (4, 46) lies in the card's left padding, while (4, 23) lies in the gap between header
        // and card, which must stay bare.
        EXPECT_NE(open.pixelColor(4, 22 + 4 + 20), window);
        EXPECT_EQ(open.pixelColor(4, 22 + 1), window);
    }

    // The accessibility action closes it again, without animation at any speed.
    SettingsStore::write(K::globalAnimationSpeed(), 1.0);
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(expanded.value());
    // Speed 1 would animate a click, so a value of 0 with no event loop turn in between shows that
    // the action skips the animation.
    EXPECT_EQ(section.revealed(), 0);
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Collapsed"));
}

TEST_F(PanelSectionTest, a_click_at_normal_speed_slides_the_rows_out_and_turns_the_chevron) {
    BooleanBinding expanded(false);
    auto* rows = new Block(100, 40);
    PanelSection section(metrics(8, false), QStringLiteral("Recent"), false, false, std::nullopt, &expanded, rows);
    test::renderPanel(section, ColorScheme::light);
    auto* header = qobject_cast<PanelSectionDisclosureHeader*>(section.headerRow());
    // Nothing runs between the click and the next two checks, so they see the animation at its
    // start: turning, and not yet fully revealed.
    click(header);
    EXPECT_TRUE(header->chevron()->isTurning());
    EXPECT_LT(section.revealed(), 1);
    // Rows and chevron are both waited for, since each has its own timing and either may end last.
    ASSERT_TRUE(test::waitUntil([&] { return section.revealed() == 1 && !header->chevron()->isTurning(); }));
    EXPECT_EQ(header->chevron()->rotation(), 90);
}

// With no title there is no header row to click, so the binding is the only switch. No speed is
// written here, and still `revealed()` goes straight to 0 or 1.
TEST_F(PanelSectionTest, a_binding_without_header_shows_the_rows_only_while_it_is_true) {
    BooleanBinding expanded(false);
    auto* rows = new Block(100, 40);
    PanelSection section(metrics(8, false), std::nullopt, false, false, std::nullopt, &expanded, rows);
    test::renderPanel(section, ColorScheme::light);
    EXPECT_EQ(section.headerRow(), nullptr);
    EXPECT_EQ(section.revealed(), 0);
    expanded.setValue(true); // the caller's own change applies at once
    EXPECT_EQ(section.revealed(), 1);
    EXPECT_TRUE(rows->isVisible());
    expanded.setValue(false);
    EXPECT_EQ(section.revealed(), 0);
}

// The tags in the title must come back as typed, not be read as markup. Without a card the 5-point
// insets have no effect: the rows start at x = 0, just 4 below the header.
TEST_F(PanelSectionTest, a_plain_header_is_the_verbatim_title_and_a_borderless_section_has_no_card) {
    auto* rows = new Block(100, 40);
    PanelSection section(metrics(8, false), QStringLiteral("<b>Mail</b>"), true, true, QMarginsF(5, 5, 5, 5), nullptr,
                         rows);
    section.resize(section.sizeHint());
    const QImage image = test::renderPanel(section, ColorScheme::light);
    auto* header = qobject_cast<PanelSectionHeaderText*>(section.headerRow());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->title(), QStringLiteral("<b>Mail</b>"));
    EXPECT_EQ(section.card(), nullptr);
    EXPECT_EQ(rows->mapTo(&section, QPoint(0, 0)), QPoint(0, header->height() + 4));
    EXPECT_EQ(image.pixelColor(0, header->height() + 4), QColor(Qt::red));
}

// Insets given by the caller and the padding they must lead to. Without any, the padding comes
// from the spacing of 8, halved in a native menu.
struct InsetCase {
    const char* name;
    bool isNativeMenu;
    std::optional<QMarginsF> insets;
    QMargins expected; // left, top, right, bottom
};

class PanelSectionInsetTest : public PanelSectionTest, public ::testing::WithParamInterface<InsetCase> {};

TEST_P(PanelSectionInsetTest, pads_the_card_by_the_insets_or_the_spacing) {
    const InsetCase& row = GetParam();
    auto* rows = new Block(100, 40);
    PanelSection section(metrics(8, row.isNativeMenu), std::nullopt, false, false, row.insets, nullptr, rows);
    section.resize(section.sizeHint());
    test::renderPanel(section, ColorScheme::light);
    ASSERT_NE(section.card(), nullptr);
    EXPECT_EQ(rows->geometry().topLeft(), QPoint(row.expected.left(), row.expected.top()));
    // The card is the block plus its padding: 108 × 48 with 4 on each side, and 104 × 46 for the
    // insets 1, 2, 3, 4.
    EXPECT_EQ(section.card()->size(),
              QSize(100 + row.expected.left() + row.expected.right(), 40 + row.expected.top() + row.expected.bottom()));
}

INSTANTIATE_TEST_SUITE_P(, PanelSectionInsetTest,
                         ::testing::Values(InsetCase{"native_menu_halves", true, std::nullopt, {4, 4, 4, 4}},
                                           InsetCase{"cards_full_spacing", false, std::nullopt, {8, 8, 8, 8}},
                                           InsetCase{"given_insets", true, QMarginsF(1, 2, 3, 4), {1, 2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An animation speed and the response expected for chevron and rows, where an empty value means no
// animation.
struct SpeedCase {
    const char* name;
    double speed;
    std::optional<double> chevron;
    std::optional<double> rows;
};

class DisclosureSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(DisclosureSpeedTest, the_chevron_follows_the_speed_and_the_rows_its_square) {
    const SpeedCase& row = GetParam();
    EXPECT_EQ(PanelDisclosureChevron::turnResponse(row.speed), row.chevron);
    EXPECT_EQ(PanelSectionDisclosureHeader::toggleResponse(row.speed), row.rows);
}

// The chevron's response is 0.25 / speed and the rows' 0.25 / speed²: speed 2 gives 0.125 and
// 0.0625, speed 0.5 gives 0.5 and 1. Speed 4 turns both off, and zero or NaN counts as speed 1.
// These values are exact in binary, so they can be compared with plain equality.
INSTANTIATE_TEST_SUITE_P(, DisclosureSpeedTest,
                         ::testing::Values(SpeedCase{"normal", 1, 0.25, 0.25}, SpeedCase{"double", 2, 0.125, 0.0625},
                                           SpeedCase{"half", 0.5, 0.5, 1.0}, SpeedCase{"off", 4, {}, {}},
                                           SpeedCase{"damaged_zero", 0, 0.25, 0.25},
                                           SpeedCase{"damaged_nan", std::nan(""), 0.25, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

class PanelLayoutTest : public PanelSectionTest {};

// The wider block sets the column: 150 + 2 × 10 = 170, which lies between the limits 100 and 400.
// The narrow one is centred at x = 65.
TEST_F(PanelLayoutTest, stacks_children_with_the_spacing_between_and_around_them_centred) {
    auto* wide = new Block(150, 30, QSizePolicy::Preferred);
    auto* narrow = new Block(40, 20);
    PanelLayout layout(metrics(10, false), 100, 400, {wide, narrow});
    layout.resize(layout.sizeHint());
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QImage image = test::renderPanel(layout, scheme, QStringLiteral("layout"));
        EXPECT_EQ(layout.width(), 150 + 2 * 10);
        EXPECT_EQ(layout.height(), 10 + 30 + 10 + 20 + 10);
        EXPECT_EQ(wide->geometry(), QRect(10, 10, 150, 30));
        EXPECT_EQ(narrow->geometry(), QRect((170 - 40) / 2, 10 + 30 + 10, 40, 20));
        // Columns 9 and 10 are the two sides of the left margin's edge, so a shift of one pixel
        // would fail here.
        EXPECT_EQ(image.pixelColor(9, 20), test::panelPalette(scheme).color(QPalette::Window));
        EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(85, 45), test::panelPalette(scheme).color(QPalette::Window)); // the spacing
    }
}

// With 2 × 8 of padding, a content of 100 wants 116 and is raised to 200, 300 gives 316, and 500
// wants 516 and is held at 360.
TEST_F(PanelLayoutTest, without_a_menu_width_the_column_follows_its_content_between_the_limits) {
    auto* rows = new Block(100, 30);
    PanelLayout layout(metrics(8, false), 200, 360, {rows});
    test::renderPanel(layout, ColorScheme::light);
    EXPECT_EQ(layout.width(), 200);
    rows->want(300);
    QApplication::processEvents();
    EXPECT_EQ(layout.width(), 316);
    rows->want(500);
    QApplication::processEvents();
    EXPECT_EQ(layout.width(), 360);
    EXPECT_EQ(layout.openedWidth(), std::nullopt);
}

// 224 + 2 × 8 = 240 is below the menu width of 260, so the column opens at 240. After that neither
// a wider nor a narrower content changes it.
TEST_F(PanelLayoutTest, with_a_menu_width_the_column_keeps_the_width_it_opened_with) {
    auto* rows = new Block(240 - 16, 30);
    PanelLayout layout(metrics(8, false, 260), 200, 1000, {rows});
    test::renderPanel(layout, ColorScheme::light);
    EXPECT_EQ(layout.width(), 240);
    EXPECT_EQ(layout.openedWidth(), 240.0);
    for (const int wanted : {400, 50}) {
        rows->want(wanted);
        QApplication::processEvents();
        EXPECT_EQ(layout.width(), 240) << wanted;
    }
    // A content wider than the menu width at the start is held at it.
    PanelLayout wide(metrics(8, false, 260), 200, 1000, {new Block(400, 30)});
    // 400 + 16 = 416 is cut to the menu width, although the upper limit of 1000 would allow it.
    EXPECT_EQ(wide.sizeHint().width(), 260);
    EXPECT_EQ(wide.openedWidth(), std::nullopt); // measured only once shown
    test::renderPanel(wide, ColorScheme::light);
    EXPECT_EQ(wide.width(), 260);
    EXPECT_EQ(wide.openedWidth(), 260.0);
}

// The mark is not told of either write: rendering it again is enough for the new colour to appear.
// Clearing the setting brings back the palette's highlight colour.
TEST_F(PanelSectionTest, the_checkmark_takes_the_custom_accent_at_its_next_paint) {
    DrawerSelectionCheckmark mark;
    mark.resize(24, 24);
    SettingsStore::write(K::customAccentColor(), CodableColor{0, 1, 0});
    EXPECT_GT(test::pixelsNear(test::renderPanel(mark, ColorScheme::light), Qt::green), 10);
    SettingsStore::write(K::customAccentColor(), std::optional<CodableColor>());
    const QImage system = test::renderPanel(mark, ColorScheme::dark, QStringLiteral("checkmark"));
    EXPECT_EQ(test::pixelsNear(system, Qt::green), 0);
    // Only pixels close to the full colour count, not the blended ones along the mark's smoothed
    // edges, so the test asks for more than 10 and not for an exact number.
    EXPECT_GT(test::pixelsNear(system, test::panelPalette(ColorScheme::dark).color(QPalette::Highlight)), 10);
}

// The line sits in row 4, the middle of 9, and spans columns 10 to 89. The samples at 9, at 90 and
// in the row above must therefore be bare panel.
TEST_F(PanelSectionTest, the_menu_separator_is_a_hairline_inset_ten_from_the_sides) {
    PanelMenuSeparator separator;
    separator.resize(100, separator.sizeHint().height());
    const QImage image = test::renderPanel(separator, ColorScheme::dark);
    const QColor window = test::panelPalette(ColorScheme::dark).color(QPalette::Window);
    EXPECT_EQ(separator.height(), 9);
    EXPECT_NE(image.pixelColor(50, 4), window);
    EXPECT_EQ(image.pixelColor(9, 4), window);
    EXPECT_EQ(image.pixelColor(90, 4), window);
    EXPECT_EQ(image.pixelColor(50, 3), window);
}

} // namespace
} // namespace quayline
