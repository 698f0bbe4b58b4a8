/*
 * Checks a panel's action row from two sides: the sizes, paddings and colours it derives from
 * settings, spacing metrics and options, and how it answers hovering, pressing, dragging and very
 * long titles. Rows are built directly and driven by synthetic mouse events or `setHovered`, and
 * the outcome is read from getters, child labels or rendered pixels. The fixture sets an animation
 * speed at which changes land at once, so a state can be checked right after the event that caused
 * it.
 */
#include "kit/DrawerActionRow.h"

#include "kit/DockPointerModifier.h"
#include "kit/PanelAlert.h"
#include "kit/PanelDestructiveColor.h"
#include "kit/TailTruncatedLabel.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsShownText.h"

#include "PanelRender.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class DrawerActionRowTest : public ::testing::Test {
protected:
    // Runs once `store` has been constructed, so the speed goes into the temporary settings.
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }

    // The two metrics differ in their second field alone, the one for native menus: with it set,
    // symbols are hidden unless kept and the default vertical padding is 5 in place of 8.
    static PanelSpacingMetrics panel() { return {8, false, false, std::nullopt}; }
    static PanelSpacingMetrics menu() { return {8, true, false, std::nullopt}; }

    // The default point lies inside the rows used here, so a press and a release without arguments
    // make a click.
    static void press(QWidget& row, QPoint at = {10, 10}) { QTest::mousePress(&row, Qt::LeftButton, {}, at); }
    static void release(QWidget& row, QPoint at = {10, 10}) { QTest::mouseRelease(&row, Qt::LeftButton, {}, at); }

    test::TemporarySettingsStore store;
};

TEST_F(DrawerActionRowTest, standard_height_follows_text_scale_and_spacing) {
    // Static and worked out anew from the settings at each call, so no row is built. The text
    // scale of 1.5 raises 38 to 41, and the spacing of 4 then lowers that to 33 with the larger
    // text still in force.
    EXPECT_DOUBLE_EQ(DrawerActionRow::standardHeight(), 38);
    SettingsStore::write(SettingsKeys::panelTextScale(), 1.5);
    EXPECT_DOUBLE_EQ(DrawerActionRow::standardHeight(), 41);
    SettingsStore::write(SettingsKeys::panelSpacing(), 4.0);
    EXPECT_DOUBLE_EQ(DrawerActionRow::standardHeight(), 33);
}

struct IconSideCase {
    double iconSize;
    bool native;
    double scale;
    double side;
};

// Needs no settings store, because the size, the kind of menu and the scale are all passed in.
class DrawerActionRowIconSide : public ::testing::TestWithParam<IconSideCase> {};

TEST_P(DrawerActionRowIconSide, caps_icons_in_native_menus) {
    const IconSideCase c = GetParam();
    EXPECT_DOUBLE_EQ(DrawerActionRow::iconSide(c.iconSize, c.native, c.scale), c.side);
}

// At scale 1 a native menu cuts 22 down to 18 and leaves 14 alone; at scale 2 the limit has grown
// enough for 22 to pass. Outside native menus the size comes back as given, even 40 at scale 0.5.
INSTANTIATE_TEST_SUITE_P(Sides, DrawerActionRowIconSide,
                         ::testing::Values(IconSideCase{22, true, 1, 18}, IconSideCase{22, true, 2, 22},
                                           IconSideCase{22, false, 1, 22}, IconSideCase{40, false, 0.5, 40},
                                           IconSideCase{14, true, 1, 14}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DrawerActionRowTest, symbols_hide_in_native_menus_unless_kept_and_a_reserved_column_aligns_titles) {
    DrawerActionRow panelRow(QStringLiteral("Open"), QStringLiteral("doc"), panel(), {}, {});
    EXPECT_EQ(panelRow.iconKind(), DrawerActionRow::IconKind::sfSymbol);
    DrawerActionRow nativeRow(QStringLiteral("Open"), QStringLiteral("doc"), menu(), {}, {});
    EXPECT_EQ(nativeRow.iconKind(), DrawerActionRow::IconKind::none);
    EXPECT_EQ(nativeRow.iconColumnWidth(), 0);
    DrawerActionRow kept(QStringLiteral("Back"), QStringLiteral("chevron.left"), menu(), {},
                         {.keepsSymbolInMenus = true});
    EXPECT_TRUE(kept.showsSymbol());
    EXPECT_EQ(kept.iconColumnWidth(), 18);

    PanelSpacingMetrics reserving = menu();
    // Keeps the 18-wide column even for a row without a symbol. Otherwise the title of `without`
    // would start further left than the one beside a symbol.
    reserving.reservesIconColumn = true;
    DrawerActionRow withIcon(QStringLiteral("A"), QStringLiteral("doc"), reserving, {}, {.keepsSymbolInMenus = true});
    DrawerActionRow without(QStringLiteral("B"), std::nullopt, reserving, {}, {});
    withIcon.resize(200, 30);
    without.resize(200, 30);
    // Rendered before positions are read, because a label gets its x from the layout and not from
    // construction.
    test::renderPanel(withIcon, platform::ColorScheme::light);
    test::renderPanel(without, platform::ColorScheme::light);
    EXPECT_EQ(without.iconColumnWidth(), 18);
    // Takes the first label found as the title, so a label placed ahead of it in the row would
    // break this and the other tests that use `front()`.
    const auto titleX = [](DrawerActionRow& row) { return row.findChildren<QLabel*>().front()->x(); };
    EXPECT_EQ(titleX(withIcon), titleX(without));
}

TEST_F(DrawerActionRowTest, an_empty_subtitle_adds_no_line) {
    DrawerActionRow empty(QStringLiteral("Title"), std::nullopt, panel(), {}, {.subtitle = QString()});
    DrawerActionRow plain(QStringLiteral("Title"), std::nullopt, panel(), {}, {});
    DrawerActionRow two(QStringLiteral("Title"), std::nullopt, panel(), {}, {.subtitle = QStringLiteral("Detail")});
    EXPECT_FALSE(empty.showsSubtitle());
    EXPECT_EQ(empty.sizeHint().height(), plain.sizeHint().height());
    EXPECT_TRUE(two.showsSubtitle());
    EXPECT_GT(two.sizeHint().height(), plain.sizeHint().height());
}

// A profile's name in the dock's panels may be megabytes long: what is laid out and painted is a bounded prefix,
// and readers still get the whole name.
TEST_F(DrawerActionRowTest, a_name_of_megabytes_is_laid_out_from_a_bounded_prefix) {
    const QString name(5'000'000, QLatin1Char('n'));
    DrawerActionRow row(name, std::nullopt, panel(), {}, {});
    row.resize(300, 40);
    row.show();
    // The limit is far above what a bounded prefix needs and far below the whole name: even at one
    // pixel a character, five million characters would ask for 5,000,000.
    EXPECT_LT(row.sizeHint().width(), 100'000);
    for (const QLabel* label : row.findChildren<QLabel*>())
        EXPECT_LE(label->text().size(), tunewell::shownTextLength + 1);
    EXPECT_EQ(row.accessibleName(), name);

    TailTruncatedLabel summary(name);
    EXPECT_LE(summary.text().size(), tunewell::shownTextLength + 1);
    summary.resize(200, 20);
    // Checked again after the resize, since a new width is an occasion to cut the text anew from
    // the full name.
    EXPECT_LE(summary.text().size(), tunewell::shownTextLength + 1);
    EXPECT_EQ(summary.fullText(), name);

    qsizetype alertLength = 0;
    // The callback measures the finished alert and answers 0, which `confirm` has to report as not
    // confirmed.
    EXPECT_FALSE(PanelAlert::confirm(QStringLiteral("Remove ") + name, name, QStringLiteral("Remove"),
                                     QStringLiteral("Cancel"), [&](QMessageBox& alert) {
                                         alertLength = alert.text().size() + alert.informativeText().size();
                                         return 0;
                                     }));
    // The length starts at 0, so a positive one proves that the callback ran and that the limit
    // below is not met by an alert nobody measured.
    EXPECT_GT(alertLength, 0);
    // Two texts are added up, the message and the informative one, each allowed the prefix and one
    // more character.
    EXPECT_LE(alertLength, 2 * (tunewell::shownTextLength + 1));
}

TEST_F(DrawerActionRowTest, padding_comes_from_the_spacing_metrics) {
    EXPECT_DOUBLE_EQ(DrawerActionRow::defaultVerticalPadding(panel()), 8);
    EXPECT_DOUBLE_EQ(DrawerActionRow::defaultVerticalPadding(menu()), 5);
    DrawerActionRow row(QStringLiteral("Title"), std::nullopt, panel(), {}, {});
    const QMargins margins = row.layout()->contentsMargins();
    EXPECT_EQ(margins.left(), 10);
    EXPECT_EQ(margins.top(), 8);
    // A padding given in the options replaces the one from the metrics, which would be 8 here.
    DrawerActionRow explicitPadding(QStringLiteral("Title"), std::nullopt, panel(), {}, {.verticalPadding = 2});
    EXPECT_EQ(explicitPadding.layout()->contentsMargins().top(), 2);
}

TEST_F(DrawerActionRowTest, destructive_wins_over_tint_and_icon_tint_colours_only_the_symbol) {
    const QColor tint(10, 200, 30);
    const QColor iconTint(200, 10, 30);
    DrawerActionRow destructive(QStringLiteral("Quit"), QStringLiteral("power"), panel(), {},
                                {.isDestructive = true, .tint = tint});
    // The destructive colour depends on the colour scheme, which the row takes from its palette,
    // so the palette has to be set before the colour is read.
    destructive.setPalette(test::panelPalette(platform::ColorScheme::dark));
    EXPECT_EQ(destructive.foregroundColor(), panelDestructiveColor(platform::ColorScheme::dark));
    DrawerActionRow tinted(QStringLiteral("Go"), QStringLiteral("play"), panel(), {},
                           {.tint = tint, .iconTint = iconTint});
    EXPECT_EQ(tinted.foregroundColor(), tint);
    EXPECT_EQ(tinted.symbolColor(), iconTint);
    // The label's own palette is checked too, so that the tint is known to reach the title and
    // `iconTint` is known to stay off it.
    EXPECT_EQ(tinted.findChildren<QLabel*>().front()->palette().color(QPalette::WindowText), tint);
    // With neither a tint nor the destructive flag, the colour of the panel's text style is used.
    DrawerActionRow styled(QStringLiteral("Go"), std::nullopt, panel(), {},
                           {.panelTextStyle = PanelTextStyle{1, CodableColor{0, 0, 1}}});
    EXPECT_EQ(styled.foregroundColor(), QColor::fromRgbF(0, 0, 1));
}

TEST_F(DrawerActionRowTest, a_press_shrinks_and_shows_the_focused_card_and_a_click_runs_the_action) {
    int runs = 0;
    DrawerActionRow row(QStringLiteral("Open"), QStringLiteral("doc"), panel(), [&] { ++runs; }, {});
    row.resize(220, 38);
    test::renderPanel(row, platform::ColorScheme::light);
    EXPECT_EQ(row.cardOpacity(), 0);
    row.setHovered(true);
    // Hovering alone brings the card to full opacity; the press that follows adds the smaller
    // scale.
    EXPECT_EQ(row.cardOpacity(), 1);
    press(row);
    EXPECT_TRUE(row.isPressed());
    EXPECT_DOUBLE_EQ(row.targetScale(), DrawerActionRow::pressScale);
    EXPECT_DOUBLE_EQ(row.currentScale(), DrawerActionRow::pressScale); // no animation at this speed
    release(row);
    EXPECT_FALSE(row.isPressed());
    EXPECT_DOUBLE_EQ(row.currentScale(), 1);
    EXPECT_EQ(runs, 1);
    // A release outside the row is no click.
    press(row);
    // The row is 220 wide, so x = 300 lies beyond its right edge. The count stays at 1 from the
    // click before.
    release(row, {300, 10});
    EXPECT_EQ(runs, 1);
}

TEST_F(DrawerActionRowTest, moving_ten_points_off_the_press_ends_the_feedback) {
    DrawerActionRow row(QStringLiteral("Open"), std::nullopt, panel(), {}, {});
    row.resize(220, 38);
    press(row, {10, 10});
    // The distance counts from the press at x = 10: 18 is 8 away and keeps the feedback, 25 is 15
    // away and ends it. Both events carry the left button as held, so they are moves during a
    // press.
    QMouseEvent near(QEvent::MouseMove, QPointF(18, 10), QPointF(18, 10), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&row, &near);
    EXPECT_TRUE(row.isPressed());
    QMouseEvent far(QEvent::MouseMove, QPointF(25, 10), QPointF(25, 10), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&row, &far);
    EXPECT_FALSE(row.isPressed());
}

TEST_F(DrawerActionRowTest, a_drag_row_never_shrinks_and_hands_its_url_to_the_drag_source) {
    // Notes the kind of each event and returns false, so the row still handles the event and runs
    // its action on release.
    struct Recorder final : DockPointerModifier {
        std::vector<DockPointerEvent::Kind>* kinds;
        bool pointerEvent(const DockPointerEvent& event) override {
            kinds->push_back(event.kind);
            return false;
        }
    };
    // Declared ahead of the row, because its recorder writes here through a plain pointer for as
    // long as the row handles events.
    std::vector<DockPointerEvent::Kind> kinds;
    QUrl handed;
    DrawerActionRow::setURLDragFactory([&](const QUrl& url, std::function<void()>, QWidget*) {
        handed = url;
        auto recorder = std::make_unique<Recorder>();
        recorder->kinds = &kinds;
        return recorder;
    });
    int runs = 0;
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"));
    DrawerActionRow row(QStringLiteral("report.pdf"), QStringLiteral("doc"), panel(), [&] { ++runs; },
                        {.dragURL = url});
    // The factory belongs to the class, not to a row, and its lambda refers to locals of this
    // test. It is cleared once the row has its recorder, or rows built in later tests would call
    // it with those locals gone.
    DrawerActionRow::setURLDragFactory({});
    row.resize(220, 38);
    EXPECT_TRUE(row.isDragSource());
    EXPECT_EQ(handed, url);
    press(row);
    EXPECT_FALSE(row.isPressed());
    EXPECT_DOUBLE_EQ(row.currentScale(), 1);
    release(row);
    // Being a drag source does not cost the row its click: a press and release on one spot still
    // run the action once.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(kinds, (std::vector{DockPointerEvent::Kind::press, DockPointerEvent::Kind::release}));
}

TEST_F(DrawerActionRowTest, revealed_trailing_content_shows_and_takes_clicks_only_while_hovered) {
    auto* button = new QWidget;
    button->setFixedSize(40, 20);
    DrawerActionRow row(QStringLiteral("A long window title that needs room"), std::nullopt, panel(), {},
                        {.trailing = button, .revealsTrailingOnHover = true});
    row.resize(260, 38);
    test::renderPanel(row, platform::ColorScheme::light);
    QLabel* title = row.findChildren<QLabel*>().front();
    // Measured before hovering, to show later that the button is laid over the title and takes no
    // width from it.
    const int titleWidth = title->width();
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(row.revealedTrailingWidth(), 0);
    row.setHovered(true);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(row.revealedTrailingWidth(), 40);
    // Laid over the row: the title keeps its width and fades before the button.
    EXPECT_EQ(title->width(), titleWidth);
    // `QRect::right()` is the last column inside the rectangle, hence the extra 1. With the 10 of
    // right margin, a row 260 wide puts the button's last column at 249.
    EXPECT_EQ(button->geometry().right(), row.width() - 10 - 1);
    row.setHovered(false);
    EXPECT_TRUE(button->isHidden());
}

TEST_F(DrawerActionRowTest, hovered_and_pressed_rows_draw_their_card) {
    DrawerActionRow row(QStringLiteral("Open"), QStringLiteral("doc"), panel(), {}, {});
    row.resize(200, 38);
    const QImage resting = test::renderPanel(row, platform::ColorScheme::dark);
    row.setHovered(true);
    const QImage hovered = test::renderPanel(row, platform::ColorScheme::dark, QStringLiteral("drawer-action-row"));
    // The point (100, 2) lies in the 8 pixels of padding above the title, so the difference there
    // comes from the card and not from text or symbol.
    EXPECT_NE(resting.pixelColor(100, 2), hovered.pixelColor(100, 2));
}

} // namespace
} // namespace quayline
