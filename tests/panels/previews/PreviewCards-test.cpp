/*
 * Covers the preview card as a whole: the pure sizing and naming rules, the title row, the
 * switcher's app header, and the card widget with its plate, ring, shadow and mouse handling.
 * Cards take their configuration, callbacks and selection from a panel state object that several
 * of them can share, so tests change that state and watch the cards follow. Animations are
 * switched off by a setting before each fixture test, which lets most assertions read the end
 * state directly. Pointer movement is sent as synthetic events, and appearance is checked by
 * sampling pixels from a rendered stage.
 */
#include "kit/DockBackgroundView.h"
#include "kit/PanelPalette.h"
#include "kit/PreviewTrafficLightControls.h"
#include "model/ProfileKeys.h"
#include "panels/previews/PreviewCardControlBar.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCardRules.h"
#include "panels/previews/PreviewCardTitleRow.h"
#include "panels/previews/ProcessStatsInlineText.h"
#include "panels/previews/WindowPreviewCard.h"
#include "panels/previews/WindowSwitcherAppHeader.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include "../../kit/PanelRender.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::ColorScheme;
using test::blend;
using test::near;

// The baseline the tests vary: a title bar at the bottom and no buttons, so size checks involve
// one bar only. The card width of 200 goes with a picture box of 200 by 125, the source of most
// numbers further down.
PreviewConfiguration configuration(PreviewContext context = PreviewContext::dockPreview) {
    PreviewConfiguration c;
    c.context = context;
    c.cardWidth = 200;
    c.selectionOpacity = 0.5;
    c.showTitle = true;
    c.titleVisibility = PreviewElementVisibility::always;
    c.titlePosition = PreviewElementPosition::bottomLeading;
    c.buttonPosition = PreviewElementPosition::topTrailing;
    c.buttonVisibility = PreviewElementVisibility::hidden;
    c.buttonSize = 16;
    c.enabledActionOrder = {PreviewAction::close, PreviewAction::minimize};
    return c;
}

WindowPreview window(qint64 id, QString title = QStringLiteral("Notes"), QString appName = QStringLiteral("Term")) {
    WindowPreview preview;
    preview.id = QStringLiteral("org.example.term-%1").arg(id);
    preview.windowId = id;
    preview.appName = std::move(appName);
    // A null title leaves the optional unset, while an empty one that is not null is stored as it
    // is. The tests use this to tell "no title" from "a title without text".
    if (!title.isNull()) preview.title = std::move(title);
    return preview;
}

class PreviewCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Changes take effect at once: the tests look at the end states.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    }
    // Returned as a shared pointer because the cards and the test both hold the state.
    std::shared_ptr<PreviewCardPanelState> panel(PreviewConfiguration c = configuration()) {
        auto state = std::make_shared<PreviewCardPanelState>(std::move(c));
        // Two windows, because the focus ring does not appear in a panel of one.
        state->setVisibleWindowCount(2);
        // Captures the fixture, so the state must not outlive the test that made it.
        state->onWindowSelected = [this](qint64 id) { selected.push_back(id); };
        return state;
    }
    // Sends the event straight to the widget, so hovering depends neither on the real pointer nor
    // on the widget being shown.
    void moveTo(QWidget& widget, QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
    }
    // Qt sends no Leave of its own for a synthetic move, so tests end a hover with this.
    void leave(QWidget& widget) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }

    test::TemporarySettingsStore store;
    std::vector<qint64> selected;
};

// --- The card's rules ---

struct IconSizeCase {
    const char* name;
    double setting;
    bool titleLine;
    double expected;
};

class HeaderIconSizes : public ::testing::TestWithParam<IconSizeCase> {};

TEST_P(HeaderIconSizes, clamps_the_setting_or_follows_the_title_line) {
    const IconSizeCase& c = GetParam();
    PreviewConfiguration config = configuration(PreviewContext::altTabWindowSwitcher);
    config.showsAppHeader = true;
    config.appHeaderIconSize = c.setting;
    // A null string leaves the title unset, which takes the title line away.
    const WindowPreview preview = window(1, c.titleLine ? QStringLiteral("Notes") : QString());
    EXPECT_EQ(PreviewCardRules::headerIconSize(preview, config), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderIconSizes,
                         ::testing::Values(IconSizeCase{"BelowMinimum", 10, true, 16},
                                           IconSizeCase{"AboveMaximum", 100, true, 64},
                                           IconSizeCase{"InRange", 40, false, 40},
                                           IconSizeCase{"AutomaticWithTitleLine", 0, true, 34},
                                           IconSizeCase{"AutomaticWithoutTitleLine", 0, false, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewCardRules, an_empty_title_falls_back_to_the_app_name_except_under_the_switcher_header) {
    const WindowPreview untitled = window(1, QStringLiteral(""));
    EXPECT_EQ(PreviewCardRules::displayTitle(untitled, configuration()), QStringLiteral("Term"));
    // The context alone does not change the fallback. Only with the app header on, which already
    // names the app, does the title vanish instead of repeating that name.
    PreviewConfiguration switcher = configuration(PreviewContext::altTabWindowSwitcher);
    EXPECT_EQ(PreviewCardRules::displayTitle(untitled, switcher), QStringLiteral("Term")) << "header off";
    switcher.showsAppHeader = true;
    EXPECT_EQ(PreviewCardRules::displayTitle(untitled, switcher), std::nullopt);
    EXPECT_FALSE(PreviewCardRules::headerHasTitleLine(untitled, switcher));
    // With neither title nor app name there is nothing to fall back on, and the result is nullopt.
    EXPECT_EQ(PreviewCardRules::displayTitle(window(1, QString(), QString()), configuration()), std::nullopt);
}

TEST(PreviewCardRules, corner_radii_follow_the_panel_radius_and_stop_at_eight) {
    // From 22 the card loses 4 and the thumbnail 10. From 6 the same steps would give 2 and -4, so
    // both are held at 8.
    EXPECT_EQ(PreviewCardRules::cardCornerRadius(22), 18);
    EXPECT_EQ(PreviewCardRules::thumbnailCornerRadius(22), 12);
    EXPECT_EQ(PreviewCardRules::cardCornerRadius(6), 8);
    EXPECT_EQ(PreviewCardRules::thumbnailCornerRadius(6), 8);
}

TEST(PreviewCardRules, dynamic_sizing_fits_the_pictures_ratio_into_the_card_box) {
    PreviewConfiguration config = configuration();
    WindowPreview wide = window(1);
    wide.image = QImage(1600, 900, QImage::Format_RGB32);
    WindowPreview tall = window(2);
    tall.image = QImage(900, 1600, QImage::Format_RGB32);
    // With dynamic sizing off the picture's shape is ignored and the full box is used.
    EXPECT_EQ(PreviewCardRules::cardImageSize(wide, config), QSizeF(200, 125)) << "off";
    config.dynamicImageSizing = true;
    // The box is 200 by 125. A 16:9 picture is bound by width: 200 * 9 / 16 = 112.5. The upright
    // one is bound by height: 125 * 900 / 1600 = 70.3125. Neither dimension leaves the box.
    EXPECT_EQ(PreviewCardRules::cardImageSize(wide, config), QSizeF(200, 112.5));
    EXPECT_EQ(PreviewCardRules::cardImageSize(tall, config), QSizeF(70.3125, 125));
}

TEST(PreviewCardRules, a_placeholder_carries_only_quit_and_others_the_first_five_distinct_actions) {
    PreviewConfiguration config = configuration();
    // Seven entries, six of them distinct. The second close must not use up one of the five
    // places, and fullscreen, the sixth distinct action, falls off the end.
    config.enabledActionOrder = {PreviewAction::close,     PreviewAction::close, PreviewAction::minimize,
                                 PreviewAction::hide,      PreviewAction::quit,  PreviewAction::maximize,
                                 PreviewAction::fullscreen};
    EXPECT_EQ(PreviewCardRules::cardButtonActions(window(-42), config), std::vector{PreviewAction::quit});
    EXPECT_EQ(PreviewCardRules::cardButtonActions(window(7), config),
              (std::vector{PreviewAction::close, PreviewAction::minimize, PreviewAction::hide, PreviewAction::quit,
                           PreviewAction::maximize}));
}

// --- Title row and switcher header ---

TEST_F(PreviewCardsTest, the_title_row_pads_a_pill_by_eight_and_keeps_no_gap_without_a_profile_icon) {
    PreviewCardTitleRow row;
    row.setTitle(QStringLiteral("Notes"));
    const int bare = row.sizeHint().width();
    // A widget without a layout keeps its old size, so the row is resized to its hint after each
    // change before its rectangles are read.
    row.resize(row.sizeHint());
    EXPECT_EQ(row.profileIconRect(), QRectF());
    EXPECT_EQ(row.titleRect().left(), 0);
    EXPECT_EQ(row.sizeHint().height(), int(std::ceil(row.titleRect().height() + 10))) << "5 above and below";

    row.setPillStyle(true);
    // Eight on each side, and only horizontally.
    EXPECT_EQ(row.sizeHint().width(), bare + 16);
    row.resize(row.sizeHint());
    EXPECT_EQ(row.titleRect().left(), 8);

    QImage profile(32, 32, QImage::Format_RGB32);
    profile.fill(Qt::red);
    row.setBrowserProfileIcon(profile);
    row.resize(row.sizeHint());
    // The icon is 16 by 16 whatever the size of the image it was given, and is centred in the
    // row's height.
    EXPECT_EQ(row.profileIconRect(), QRectF(8, (row.height() - 16) / 2.0, 16, 16));
    // Padding 8, icon 16, gap 4: the title starts at 28. Without an icon the gap is dropped as
    // well, as the earlier check at 0 shows.
    EXPECT_EQ(row.titleRect().left(), 8 + 16 + 4);
}

// The row's values are products of two opacities, as the test explains. The header's title line
// has its own column because it stays at full strength at rest where the row is dimmed.
struct TitleFadeCase {
    const char* name;
    PreviewElementVisibility visibility;
    double rowAtRest;
    double rowHighlighted;
    double headerLineAtRest;
};

class TitleFades : public PreviewCardsTest, public ::testing::WithParamInterface<TitleFadeCase> {};

TEST_P(TitleFades, the_row_and_the_header_title_line_show_by_the_title_visibility) {
    const TitleFadeCase& c = GetParam();
    PreviewConfiguration dock = configuration();
    dock.titleVisibility = c.visibility;
    auto state = panel(dock);
    // Built with index 0, which is what lets setKeyboardSelectedIndex(0) highlight it later.
    WindowPreviewCard card(window(1), state, 0);
    PreviewCardControlBar* bar = card.bar(PreviewCardEdge::bottom);
    ASSERT_TRUE(bar);
    auto* row = qobject_cast<PreviewCardTitleRow*>(bar->titleElement());
    ASSERT_TRUE(row);
    // The bar hides the row, the row dims itself: the two never both fade it.
    const auto drawnAt = [&] { return bar->opacity(PreviewCardControlBar::Element::title) * row->opacity(); };
    const QSize rest = card.size();
    EXPECT_EQ(drawnAt(), c.rowAtRest);
    // The row itself is either full or dimmed and never 0; reaching 0 is left to the bar, which
    // also turns off the clicks.
    EXPECT_TRUE(row->opacity() == 1 || row->opacity() == PreviewCardTitleRow::dimmedOpacity);
    // The mouse attribute sits on the row's parent, so it must be set exactly when the title is
    // invisible at rest.
    EXPECT_EQ(row->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents), c.rowAtRest == 0)
        << "an invisible row takes no clicks";
    state->setKeyboardSelectedIndex(0);
    EXPECT_EQ(drawnAt(), c.rowHighlighted);
    // A card that grew on hover would push its neighbours about under the pointer.
    EXPECT_EQ(card.size(), rest) << "hover-only titles keep their place";

    PreviewConfiguration switcher = configuration(PreviewContext::altTabWindowSwitcher);
    switcher.showsAppHeader = true;
    switcher.titleVisibility = c.visibility;
    WindowSwitcherAppHeader header(WindowSwitcherAppHeader::Arrangement::wholeHeader, std::nullopt);
    const WindowPreview preview = window(1);
    // The last argument is the highlight; the header is told it directly instead of reading a
    // panel state.
    header.setInputs(preview, PreviewCardRules::displayTitle(preview, switcher), switcher, false);
    EXPECT_EQ(header.titleLineOpacity(), c.headerLineAtRest);
    header.setInputs(preview, PreviewCardRules::displayTitle(preview, switcher), switcher, true);
    EXPECT_EQ(header.titleLineOpacity(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleFades,
                         ::testing::Values(TitleFadeCase{"Always", PreviewElementVisibility::always, 1, 1, 1},
                                           TitleFadeCase{"DimmedOnHover", PreviewElementVisibility::dimmedOnHover, 0.45,
                                                         1, 1},
                                           TitleFadeCase{"OnHover", PreviewElementVisibility::onHover, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewCardsTest, the_switcher_header_names_a_nameless_app_and_drops_the_title_line_without_a_title) {
    PreviewConfiguration switcher = configuration(PreviewContext::altTabWindowSwitcher);
    switcher.showsAppHeader = true;
    WindowSwitcherAppHeader header(WindowSwitcherAppHeader::Arrangement::wholeHeader, std::nullopt);
    const WindowPreview nameless = window(1, QString(), QString());
    header.setInputs(nameless, PreviewCardRules::displayTitle(nameless, switcher), switcher, false);
    // The fallback name used when the preview has no app name at all.
    EXPECT_EQ(header.appName(), QStringLiteral("Application"));
    EXPECT_FALSE(header.hasTitleLine());
    // No title line, so the automatic icon size drops to 22. It is reported even though no icon is
    // drawn.
    EXPECT_EQ(header.iconSize(), 22);
    EXPECT_EQ(header.iconRect(), QRectF()) << "no icon presentation, no icon";
    EXPECT_EQ(header.processStats()->shownText(), std::nullopt) << "the switcher samples no figures";

    const WindowPreview titled = window(2, QStringLiteral("Inbox"), QStringLiteral("Mail"));
    // The same header is given new inputs, so the name, the title line and the icon size must all
    // be recomputed.
    header.setInputs(titled, PreviewCardRules::displayTitle(titled, switcher), switcher, false);
    EXPECT_EQ(header.appName(), QStringLiteral("Mail"));
    EXPECT_EQ(header.titleLine(), QStringLiteral("Inbox"));
    EXPECT_EQ(header.iconSize(), 34);
    EXPECT_GE(header.minimumHeight(), 34);

    // A size passed to the constructor wins over the automatic 34 that this titled preview would
    // otherwise get.
    WindowSwitcherAppHeader given(WindowSwitcherAppHeader::Arrangement::textStackOnly, 48.0);
    given.setInputs(titled, PreviewCardRules::displayTitle(titled, switcher), switcher, false);
    EXPECT_EQ(given.iconSize(), 48) << "the bar's own size";
}

// --- The card frame ---

class CardLooks : public PreviewCardsTest, public ::testing::WithParamInterface<ColorScheme> {
protected:
    // The card on a plain background, with room around it for the shadows.
    struct Stage {
        QWidget back;
        // Owned by back as its child and deleted with it, hence the plain pointer.
        WindowPreviewCard* card;
    };
    // Wide enough for a corner of the stage to stay free of any shadow, which one check relies on.
    static constexpr int margin = 40;

    std::unique_ptr<Stage> stage(WindowPreview preview, std::shared_ptr<PreviewCardPanelState> state) {
        // Kept on the heap because a QWidget cannot be copied or moved, so a Stage cannot be
        // returned with its widget inside.
        auto s = std::make_unique<Stage>();
        s->card = new WindowPreviewCard(std::move(preview), std::move(state), 0, &s->back);
        s->card->move(margin, margin);
        s->back.resize(s->card->width() + 2 * margin, s->card->height() + 2 * margin);
        return s;
    }
    // The expected plate colour at rest: the translucent material laid over the window colour with
    // the material's own alpha.
    QColor plateColour(const QPalette& palette) const {
        const QColor material = DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, GetParam());
        return blend(palette.color(QPalette::Window), material, material.alphaF());
    }
};

TEST_P(CardLooks, the_plate_lights_up_rings_the_focused_window_and_casts_a_deeper_shadow_when_highlighted) {
    const ColorScheme scheme = GetParam();
    const QPalette palette = test::panelPalette(scheme);
    const QColor accent = palette.color(QPalette::Highlight);
    auto state = panel();
    WindowPreview focused = window(1);
    focused.isFocused = true;
    focused.image = QImage(400, 250, QImage::Format_RGB32);
    focused.image->fill(QColor(0x20, 0xa0, 0x40));
    auto s = stage(focused, state);
    WindowPreviewCard& card = *s->card;
    EXPECT_EQ(card.cornerRadius(), 18);
    EXPECT_EQ(card.thumbnailCornerRadius(), 12);
    EXPECT_EQ(card.width(), 212) << "the picture's width and 6 on each side";
    EXPECT_EQ(card.thumbnailRect().topLeft(), QPointF(6, 6));
    EXPECT_EQ(card.thumbnailRect().size(), QSizeF(200, 125));
    const int barHeight = card.bar(PreviewCardEdge::bottom)->height();
    // From the top: padding 6, picture 125, gap 4, title bar, padding 6. The bar's height is read
    // from the widget because it depends on the font.
    EXPECT_EQ(card.height(), 6 + 125 + 4 + barHeight + 6);

    const QImage rest = test::renderPanel(s->back, scheme, QStringLiteral("card-rest"));
    // The ring covers the plate's outer 2.5 points; the plate shows beside the short title.
    const QPoint ring(margin + 1, margin + 60);
    // At x 190 of 212 the point lies well to the right of the short leading title, so it shows the
    // plate and no text.
    const QPoint plate(margin + 190, margin + card.bar(PreviewCardEdge::bottom)->geometry().center().y());
    const QColor plain = plateColour(palette);
    EXPECT_TRUE(near(rest.pixelColor(ring), accent, 8)) << rest.pixelColor(ring).name().toStdString();
    EXPECT_TRUE(near(rest.pixelColor(margin + 100, margin + 60), QColor(0x20, 0xa0, 0x40))) << "the picture";
    EXPECT_TRUE(near(rest.pixelColor(plate), plain, 4))
        << rest.pixelColor(plate).name().toStdString() << " for " << plain.name().toStdString();
    const QColor background = palette.color(QPalette::Window);
    // Halfway across the card and 4 below its lower edge, outside the plate, where only a shadow
    // can darken the background.
    const QColor restShadow = rest.pixelColor(margin + 106, margin + card.height() + 4);
    EXPECT_LT(restShadow.lightness(), background.lightness()) << "a shadow below the card";
    EXPECT_TRUE(near(rest.pixelColor(2, 2), background, 2)) << "nothing far from the card";

    // Highlights through the keyboard selection, so no pointer event is involved.
    state->setKeyboardSelectedIndex(0);
    ASSERT_TRUE(card.isHighlighted());
    EXPECT_DOUBLE_EQ(card.scale(), 1.015);
    const QImage lit = test::renderPanel(s->back, scheme, QStringLiteral("card-highlighted"));
    // The accent is laid over the resting plate at the configured selection opacity of 0.5.
    EXPECT_TRUE(near(lit.pixelColor(plate), blend(plain, accent, 0.5), 4))
        << lit.pixelColor(plate).name().toStdString();
    const QColor litShadow = lit.pixelColor(margin + 106, margin + card.height() + 4);
    // Compared with the resting value and not with a fixed colour, so the check holds in both
    // schemes.
    EXPECT_LT(litShadow.lightness(), restShadow.lightness()) << "deeper while highlighted";
}

TEST_P(CardLooks, a_single_window_never_shows_the_ring_and_a_custom_accent_colours_fill_and_ring) {
    const ColorScheme scheme = GetParam();
    const QPalette palette = test::panelPalette(scheme);
    // Written before the state and the card exist, so they see the custom accent from the start.
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{1, 0, 0});
    auto state = panel();
    WindowPreview focused = window(1);
    focused.isFocused = true;
    auto s = stage(focused, state);
    const QPoint ring(margin + 1, margin + 60);
    const QPoint plate(margin + 190, margin + s->card->bar(PreviewCardEdge::bottom)->geometry().center().y());
    EXPECT_TRUE(s->card->showsFocusRing());
    const QImage two = test::renderPanel(s->back, scheme);
    EXPECT_TRUE(near(two.pixelColor(ring), QColor(255, 0, 0), 8)) << two.pixelColor(ring).name().toStdString();
    state->setKeyboardSelectedIndex(0);
    const QImage lit = test::renderPanel(s->back, scheme);
    EXPECT_TRUE(near(lit.pixelColor(plate), blend(plateColour(palette), QColor(255, 0, 0), 0.5), 4))
        << lit.pixelColor(plate).name().toStdString();

    // The selection is cleared first, since a highlighted plate would tint the pixel that is
    // compared below.
    state->setKeyboardSelectedIndex(std::nullopt);
    state->setVisibleWindowCount(1);
    EXPECT_FALSE(s->card->showsFocusRing());
    const QImage one = test::renderPanel(s->back, scheme);
    // Only the hairline's faint primary over the plate.
    const QColor edge = one.pixelColor(ring);
    EXPECT_TRUE(near(edge, blend(plateColour(palette), palette.color(QPalette::WindowText), 0.1), 8))
        << edge.name().toStdString();
}

// Both look tests run once for each scheme, with the scheme as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Schemes, CardLooks, ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) { return info.param == ColorScheme::dark ? "Dark" : "Light"; });

// Works on a shown card without a parent and sends the clicks to the card widget itself.
TEST_F(PreviewCardsTest, a_click_on_the_plate_chooses_the_window_and_the_rounded_corner_takes_none) {
    auto state = panel();
    int peeksHidden = 0;
    std::vector<qint64> middle;
    state->onPeekHidden = [&] { ++peeksHidden; };
    state->onMiddleClick = [&](const WindowPreview& p) { middle.push_back(p.windowId); };
    WindowPreviewCard card(window(7), state, 0);
    card.show();
    // With a corner radius of 18 the arc's centre is at (18, 18). The point (1, 1) is about 24
    // away from it, so it is inside the widget's rectangle but outside the plate.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(selected.empty()) << "outside the rounded plate";
    // On the title row, which lies over the plate.
    QTest::mouseClick(&card, Qt::LeftButton, {}, card.bar(PreviewCardEdge::bottom)->geometry().center());
    EXPECT_EQ(selected, std::vector<qint64>{7});
    // Choosing a window also ends the peek, exactly once; the rejected corner click must not have
    // done so.
    EXPECT_EQ(peeksHidden, 1);
    QTest::mouseClick(&card, Qt::MiddleButton, {}, card.rect().center());
    EXPECT_EQ(middle, std::vector<qint64>{7});
    EXPECT_EQ(selected.size(), 1u) << "a middle click chooses nothing";
}

// In a panel that drags nothing (Reride, the switcher) a press that travels is still a click.
TEST_F(PreviewCardsTest, a_press_that_travels_chooses_the_window_where_nothing_drags) {
    auto state = panel();
    WindowPreviewCard card(window(7), state, 0);
    card.show();
    const QPoint start = card.rect().center();
    QTest::mousePress(&card, Qt::LeftButton, {}, start);
    // A move event carries no button of its own but lists the left one as held, which is what
    // marks it as a drag. Its 20 pixels exceed Qt's usual drag distance of 10.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(20, 0), card.mapToGlobal(start + QPoint(20, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&card, &move);
    QTest::mouseRelease(&card, Qt::LeftButton, {}, start + QPoint(20, 0));
    // The panel state has no drag handler, so the travel must not swallow the click.
    EXPECT_EQ(selected, std::vector<qint64>{7});
}

// The card's buttons sit in the slot their position names, and a click on one goes to the panel's card action,
// once, without choosing the window.
TEST_F(PreviewCardsTest, shows_its_buttons_in_their_slot_and_hands_a_click_to_the_card_action_once) {
    PreviewConfiguration config = configuration();
    config.buttonVisibility = PreviewElementVisibility::always;
    auto state = panel(config);
    std::vector<std::pair<PreviewAction, qint64>> performed;
    state->onCardAction = [&](PreviewAction action, const WindowPreview& p) {
        performed.emplace_back(action, p.windowId);
    };
    WindowPreviewCard card(window(9), state, 0);
    card.show();
    // The click goes through the native window, so the card has to be exposed before it is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    PreviewCardControlBar* top = card.bar(PreviewCardEdge::top);
    ASSERT_TRUE(top && top->buttonControls());
    EXPECT_EQ(top->buttonControls()->actions(),
              (std::vector<PreviewAction>{PreviewAction::close, PreviewAction::minimize}));
    // right() is the last pixel inside the rectangle, so + 1 gives the edge that must meet the
    // bar's width.
    EXPECT_EQ(top->elementGeometry(PreviewCardControlBar::Element::buttons).right() + 1, top->width()) << "trailing";
    EXPECT_EQ(card.bar(PreviewCardEdge::bottom)->buttonControls(), nullptr);

    auto* minimize = top->buttonControls()->button(PreviewAction::minimize);
    ASSERT_NE(minimize, nullptr);
    // Passing through the window lets Qt choose the child under the point. A click sent to the
    // card directly would skip the button.
    QTest::mouseClick(card.windowHandle(), Qt::LeftButton, {}, minimize->mapTo(&card, minimize->rect().center()));
    ASSERT_TRUE(test::waitUntil([&] { return !performed.empty(); }));
    // Leaves room for a duplicate delivery to show up before the exact comparison.
    QApplication::processEvents();
    EXPECT_EQ(performed, (std::vector<std::pair<PreviewAction, qint64>>{{PreviewAction::minimize, 9}}));
    EXPECT_TRUE(selected.empty()) << "a button is not the plate";
}

TEST_F(PreviewCardsTest, hover_highlights_on_the_dock_but_not_in_the_switcher_nor_under_keyboard_navigation) {
    for (PreviewContext context : {PreviewContext::dockPreview, PreviewContext::altTabWindowSwitcher}) {
        // A fresh state for each context, so no hover carries over from the first round to the
        // second.
        auto state = panel(configuration(context));
        std::vector<qint64> hovered;
        state->onWindowHovered = [&](qint64 id) { hovered.push_back(id); };
        WindowPreviewCard first(window(1), state, 0);
        WindowPreviewCard second(window(2), state, 1);
        moveTo(first, first.rect().center());
        moveTo(first, first.rect().center() + QPoint(1, 0));
        EXPECT_EQ(state->hoveredPreviewId(), first.preview().id);
        EXPECT_EQ(state->keyHoveredPreviewId()->value, first.preview().id);
        EXPECT_EQ(hovered, (std::vector<qint64>{1, 1})) << "on every movement";
        // The hover is recorded in both contexts, but only the dock turns it into a highlight.
        EXPECT_EQ(first.isHighlighted(), context == PreviewContext::dockPreview);
        EXPECT_FALSE(second.isHighlighted());

        // A late Leave from one card can arrive after another has been entered, so a card may
        // clear only its own hover.
        leave(second);
        EXPECT_EQ(state->hoveredPreviewId(), first.preview().id) << "another card's hover is left alone";
        leave(first);
        EXPECT_EQ(state->hoveredPreviewId(), std::nullopt);
        EXPECT_EQ(state->keyHoveredPreviewId()->value, std::nullopt);
        EXPECT_FALSE(first.isHighlighted());
    }

    bool navigating = true;
    auto state = panel();
    // The state asks this function instead of storing a value. Changing the captured flag is
    // therefore not enough, and navigationChanged() has to announce it.
    state->navigationActive = [&] { return navigating; };
    state->setKeyboardSelectedIndex(1);
    WindowPreviewCard first(window(1), state, 0);
    WindowPreviewCard second(window(2), state, 1);
    // The movement is still remembered during navigation, which is why the first card lights up
    // later without another move.
    moveTo(first, first.rect().center());
    EXPECT_FALSE(first.isHighlighted()) << "the keyboard's selection alone";
    EXPECT_TRUE(second.isHighlighted());
    navigating = false;
    state->navigationChanged();
    EXPECT_TRUE(first.isHighlighted());
}

TEST_F(PreviewCardsTest, the_highlight_springs_in_only_with_animations_on) {
    // Replaces the value written by SetUp(), which would skip the spring and make the second half
    // meaningless.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    PreviewConfiguration still = configuration();
    auto stillPanel = panel(still);
    WindowPreviewCard instant(window(1), stillPanel, 0);
    stillPanel->setKeyboardSelectedIndex(0);
    EXPECT_EQ(instant.highlightProgress(), 1) << "animationsEnabled off: at once";

    PreviewConfiguration animated = configuration();
    animated.animationsEnabled = true;
    auto animatedPanel = panel(animated);
    WindowPreviewCard card(window(1), animatedPanel, 0);
    animatedPanel->setKeyboardSelectedIndex(0);
    // The logical state flips at once while the drawn progress lags behind, and the scale reaches
    // 1.015 only when the progress reaches 1.
    EXPECT_TRUE(card.isHighlighted());
    EXPECT_LT(card.highlightProgress(), 1);
    EXPECT_TRUE(test::waitUntil([&] { return card.highlightProgress() == 1; }));
    EXPECT_DOUBLE_EQ(card.scale(), 1.015);
}

TEST_F(PreviewCardsTest, resting_on_a_dock_card_asks_for_the_peek_when_hovering_shows_full_size) {
    PreviewConfiguration config = configuration();
    // Set explicitly, because the peek request depends on the configured hover action.
    config.hoverAction = PreviewHoverAction::previewFullSize;
    auto state = panel(config);
    int requested = 0;
    int hidden = 0;
    state->onPeekRequested = [&](const WindowPreview&, QWidget*) { ++requested; };
    state->onPeekHidden = [&] { ++hidden; };
    WindowPreviewCard card(window(1), state, 0);
    moveTo(card, card.rect().center());
    // Counted directly after the first movement, with no wait in between.
    EXPECT_EQ(requested, 1);
    leave(card);
    EXPECT_EQ(hidden, 1);
}

TEST_F(PreviewCardsTest, only_a_window_card_without_a_picture_asks_for_a_capture_when_it_appears) {
    auto state = panel();
    std::vector<qint64> asked;
    state->onCardAppeared = [&](qint64 id) { asked.push_back(id); };
    // Three cards, of which one qualifies: the second has a picture already, and the third is a
    // placeholder with a negative id and no window to capture.
    WindowPreview pictured = window(2);
    pictured.image = QImage(10, 10, QImage::Format_RGB32);
    QWidget strip;
    // The strip owns the cards and shows them together with itself, as a panel does.
    new WindowPreviewCard(window(1), state, 0, &strip);
    new WindowPreviewCard(pictured, state, 1, &strip);
    new WindowPreviewCard(window(-300), state, 2, &strip);
    strip.show();
    EXPECT_EQ(asked, std::vector<qint64>{1});
}

TEST_F(PreviewCardsTest, embedded_controls_lie_inside_the_picture_eight_points_from_its_sides) {
    PreviewConfiguration config = configuration();
    config.embedControls = true;
    config.titlePosition = PreviewElementPosition::bottomCenter;
    config.buttonPosition = PreviewElementPosition::topTrailing;
    config.buttonVisibility = PreviewElementVisibility::always;
    WindowPreviewCard card(window(1), panel(config), 0);
    card.show();
    // 200 + 12 by 125 + 12: the bars add no height because they lie over the picture.
    EXPECT_EQ(card.size(), QSize(212, 137)) << "the picture alone sets the size";
    PreviewCardControlBar* top = card.bar(PreviewCardEdge::top);
    PreviewCardControlBar* bottom = card.bar(PreviewCardEdge::bottom);
    ASSERT_TRUE(top && bottom);
    // Left is 6 + 8 = 14, top 6 + 4 = 10, and the width is 200 - 16 = 184.
    EXPECT_EQ(top->geometry(), QRect(14, 10, 184, 26)) << "buttons: 16 + 10 tall, 4 below the picture's top";
    EXPECT_EQ(bottom->geometry().left(), 14);
    EXPECT_EQ(bottom->geometry().right() + 1, 212 - 14);
    // The lower bar ends 4 above the picture's bottom edge, at 127, mirroring the upper one.
    EXPECT_EQ(bottom->geometry().bottom() + 1, 6 + 125 - 4);
    const auto title = [&] { return bottom->elementGeometry(PreviewCardControlBar::Element::title); };
    // The title gets its geometry when the bar lays itself out, which may come after show(), so
    // the test waits for a rectangle that is not empty.
    ASSERT_TRUE(test::waitUntil([&] { return !title().isEmpty(); }));
    EXPECT_NEAR(title().center().x(), bottom->width() / 2, 1) << "centred";
}

} // namespace
} // namespace quayline
