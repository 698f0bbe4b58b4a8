/*
 * Tests the segmented tab bar alone and then the tabbed page that uses it to switch sub-pages. The
 * bar tests click or hover segment rectangles and check the reported ids, the selection capsule
 * and the blended fill colours. The page tests put a tabbed page into a root view on a simulated
 * desktop and log which sub-pages are built and which changes are reported. Presses and scroll
 * targets are reported to the caller, while its own setSelection() is not.
 */
#include "tunewell/SettingsTabBar.h"

#include "platform/sim/SimDesktop.h"
#include "support/AppearancePalettes.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsView.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// Ids start at 1 and segments at 0, so segment 2 is the item with id 3. Just the middle item has
// an icon.
const QList<SettingsTabBarItem> items = {{1, QStringLiteral("General"), std::nullopt},
                                         {2, QStringLiteral("Appearance"), QStringLiteral("paintbrush")},
                                         {3, QStringLiteral("Advanced"), std::nullopt}};

class SettingsTabBarTest : public ::testing::Test {
protected:
    // Builds, sizes and shows a bar and logs its presses. A second call destroys the earlier bar,
    // so a reference from the first must not be used afterwards; the log is kept and goes on
    // growing.
    SettingsTabBar& bar(qint64 selection, const QList<SettingsTabBarItem>& shown = items) {
        m_bar = std::make_unique<SettingsTabBar>(selection, shown);
        QObject::connect(m_bar.get(), &SettingsTabBar::pressed, [this](qint64 id) { pressed << id; });
        m_bar->resize(m_bar->sizeHint());
        m_bar->show();
        return *m_bar;
    }
    void click(int segment) {
        QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, m_bar->segmentRect(segment).center());
    }

    std::unique_ptr<SettingsTabBar> m_bar;
    QList<qint64> pressed;
};

TEST_F(SettingsTabBarTest, lays_out_padded_segments_and_puts_the_capsule_on_the_selected_one) {
    SettingsTabBar& b = bar(1);
    EXPECT_EQ(b.segmentRect(0).left(), SettingsTabBar::padding);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge where
    // the gap begins.
    EXPECT_EQ(b.segmentRect(1).left(), b.segmentRect(0).right() + 1 + SettingsTabBar::spacing);
    EXPECT_EQ(b.sizeHint().width(), b.segmentRect(2).right() + 1 + SettingsTabBar::padding);
    EXPECT_EQ(b.selectionCapsule(), QRectF(b.segmentRect(0)));

    // The icon stands 4 points before the title: its segment is 14 points wider than the title alone.
    SettingsTabBar plain(1, {{2, QStringLiteral("Appearance"), std::nullopt}});
    SettingsTabBar withIcon(1, {{2, QStringLiteral("Appearance"), QStringLiteral("paintbrush")}});
    // Of the 14 points, 4 are the gap, which leaves 10 for the icon.
    EXPECT_EQ(withIcon.sizeHint().width() - plain.sizeHint().width(), 14);
}

TEST_F(SettingsTabBarTest, a_press_selects_the_segment_and_the_selected_one_again_moves_nothing) {
    SettingsTabBar& b = bar(1);
    click(2);
    EXPECT_EQ(pressed, QList<qint64>{3});
    EXPECT_EQ(b.selection(), 3);
    click(2);
    // A press on the selected segment is still reported; it is the selection that stays where it
    // is.
    EXPECT_EQ(pressed, (QList<qint64>{3, 3}));
    EXPECT_EQ(b.selection(), 3);

    // One item: one selected segment with the capsule.
    SettingsTabBar& single = bar(5, {{5, QStringLiteral("Only"), std::nullopt}});
    EXPECT_EQ(single.selectionCapsule(), QRectF(single.segmentRect(0)));
    click(0);
    // The first two entries come from the bar that was replaced, as both bars write to the same
    // log.
    EXPECT_EQ(pressed, (QList<qint64>{3, 3, 5}));
}

TEST_F(SettingsTabBarTest, a_selection_no_item_has_draws_no_capsule) {
    // No item has the id 9. The bar accepts it and shows an empty capsule instead of falling back
    // to the first segment.
    SettingsTabBar& b = bar(9);
    EXPECT_TRUE(b.selectionCapsule().isEmpty());
    b.setSelection(2);
    EXPECT_EQ(b.selectionCapsule(), QRectF(b.segmentRect(1))) << "nothing to glide from: there at once";
}

TEST_F(SettingsTabBarTest, hovering_tracks_the_segment_under_the_pointer) {
    SettingsTabBar& b = bar(1);
    QTest::mouseMove(&b, b.segmentRect(1).center());
    EXPECT_EQ(b.hoveredSegment(), 1);
    QTest::mouseMove(&b, QPoint(1, 1)); // the padding, outside every capsule
    EXPECT_EQ(b.hoveredSegment(), std::nullopt);
}

// The opacities of the bar's fill and of the hovered segment's fill that are expected in one
// appearance.
struct FillCase {
    const char* name;
    bool dark;
    double barOpacity;
    double hoverOpacity;
};
class SettingsTabBarFillTest : public ::testing::TestWithParam<FillCase> {};

// The primary colour over the window colour at `opacity`, as the pixel shows it.
QColor blended(const QPalette& palette, double opacity) {
    const QColor over = palette.color(QPalette::WindowText);
    const QColor under = palette.color(QPalette::Window);
    // Mixes one channel by weight and rounds it: black over white at 0.09 gives 0 * 0.09 + 255 *
    // 0.91 = 232.05, so 232.
    const auto mix = [&](int a, int b) { return int(std::lround(a * opacity + b * (1 - opacity))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}
// Allows 2 steps in each channel, since the painter may round a blend differently from the formula
// above.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

TEST_P(SettingsTabBarFillTest, fills_the_bar_and_the_hovered_segment_by_appearance) {
    const QPalette palette = quayline::test::appearancePalette(GetParam().dark ? quayline::test::Appearance::dark
                                                                               : quayline::test::Appearance::light);
    QWidget host;
    // The bar inherits this palette from its host, and the host paints the window colour behind
    // it. Both are needed, because the expected colours are blends over a known background.
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    auto* b = new SettingsTabBar(1, items, &host);
    b->resize(b->sizeHint());
    host.resize(b->size());
    host.show();
    // A spot inside the bar's capsule but in no segment's: the gap between segments 2 and 3, mid-height.
    const QPoint gap(b->segmentRect(2).left() - 1, b->height() / 2);
    QImage image = host.grab().toImage();
    EXPECT_TRUE(near(image.pixelColor(gap), blended(palette, GetParam().barOpacity)))
        << image.pixelColor(gap).name().toStdString();

    QTest::mouseMove(b, QPoint(1, 1)); // the pointer may already be where the last case left it
    QTest::mouseMove(b, b->segmentRect(2).center());
    ASSERT_EQ(b->hoveredSegment(), 2);
    // Two pixels below the top edge at mid-width: inside the capsule, away from its rounded ends
    // and above the title.
    const QPoint inHover(b->segmentRect(2).center().x(), b->segmentRect(2).top() + 2);
    image = host.grab().toImage();
    // The hover capsule lies over the bar's own fill.
    const double combined = 1 - (1 - GetParam().barOpacity) * (1 - GetParam().hoverOpacity);
    // Two layers of one colour add up to less than the sum of their opacities: in the dark case 1
    // - 0.955 * 0.86 = 0.1787, not 0.185.
    EXPECT_TRUE(near(image.pixelColor(inHover), blended(palette, combined)))
        << image.pixelColor(inHover).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsTabBarFillTest,
                         ::testing::Values(FillCase{"Dark", true, 0.045, 0.14}, FillCase{"Light", false, 0.025, 0.09}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tabbed page inside a root view on the virtual clock, whose sub-pages log when they are built.
class SettingsTabbedPageTest : public ::testing::Test {
protected:
    // Installs the simulated scheduler and clock first, so they are in place when the root view is
    // made. The page itself comes from the builder passed to that view, and the pointer to it
    // stays null until the view calls the builder.
    SettingsTabbedPageTest() {
        SettingsKit::install({.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
        root = std::make_unique<SettingsView>(
            1, QList<SettingsTab>{{.id = 1, .title = QStringLiteral("Dock"), .icon = QStringLiteral("dock.rectangle")}},
            QSizeF(900, 600), 20, 220, nullptr, [this](qint64) {
                // Maps scroll targets to sub-pages: "magnify" is on sub-page 2 and "size" on
                // sub-page 1, the one selected at the start.
                tabbed = new SettingsTabbedPage(1, items, {{QStringLiteral("magnify"), 2}, {QStringLiteral("size"), 1}},
                                                [this](qint64 sub) {
                                                    built << sub;
                                                    return new QLabel(QString::number(sub));
                                                });
                QObject::connect(tabbed, &SettingsTabbedPage::selectionChanged, [this](qint64 sub) { changed << sub; });
                return tabbed;
            });
    }
    // The view goes first, while the kit with its scheduler and clock is still installed; the
    // desktop that owns them is destroyed after this body.
    ~SettingsTabbedPageTest() override {
        root.reset();
        SettingsKit::uninstall();
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<SettingsView> root;
    SettingsTabbedPage* tabbed = nullptr;
    QList<qint64> built;
    QList<qint64> changed;
};

TEST_F(SettingsTabbedPageTest, a_press_on_the_bar_switches_the_sub_page_and_tells_the_caller) {
    root->show();
    // Showing the root builds the selected sub-page alone; the others wait until they are chosen.
    EXPECT_EQ(built, QList<qint64>{1});
    QTest::mouseClick(tabbed->tabBar(), Qt::LeftButton, {}, tabbed->tabBar()->segmentRect(2).center());
    EXPECT_EQ(tabbed->selection(), 3);
    EXPECT_EQ(built, (QList<qint64>{1, 3}));
    EXPECT_EQ(changed, QList<qint64>{3});
    // The sub-page shown again: nothing is rebuilt.
    QTest::mouseClick(tabbed->tabBar(), Qt::LeftButton, {}, tabbed->tabBar()->segmentRect(2).center());
    EXPECT_EQ(built, (QList<qint64>{1, 3}));

    // The caller's own change is silent; one no item has still builds its sub-page.
    tabbed->setSelection(7);
    EXPECT_EQ(built, (QList<qint64>{1, 3, 7}));
    EXPECT_EQ(changed, QList<qint64>{3});
    EXPECT_TRUE(tabbed->tabBar()->selectionCapsule().isEmpty());
}

TEST_F(SettingsTabbedPageTest, a_scroll_target_on_another_sub_page_switches_to_it_and_others_leave_it_alone) {
    root->show();
    root->navigate(1, QStringLiteral("size")); // on the sub-page shown
    root->navigate(1, QStringLiteral("elsewhere"));
    // "size" is already on the sub-page shown and "elsewhere" is not in the map, so neither causes
    // a switch or a build.
    EXPECT_EQ(built, QList<qint64>{1});
    root->navigate(1, QStringLiteral("magnify"));
    EXPECT_EQ(tabbed->selection(), 2);
    // Unlike setSelection(), a switch caused by a scroll target is reported, so the caller's own
    // value can follow.
    EXPECT_EQ(changed, QList<qint64>{2});
}

TEST_F(SettingsTabbedPageTest, a_page_first_shown_with_its_target_set_opens_the_right_sub_page) {
    // The hit chose a setting on this page before it came on screen.
    root->navigate(1, QStringLiteral("magnify"));
    // Here the target is set before the page is shown, and the page must still end on sub-page 2
    // instead of its initial 1, with one report.
    root->show();
    EXPECT_EQ(tabbed->selection(), 2);
    EXPECT_EQ(changed, QList<qint64>{2});
}

} // namespace
} // namespace tunewell
