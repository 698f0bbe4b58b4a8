/*
 * Checks the page that switches, orders and sizes the sections of the control panel. The first
 * tests call the page's static functions, which turn one section list into another or a stored
 * width into the one shown, without any widget. The fixture tests then work the toggles, the order
 * list and the sliders of a live page. There a write is looked for in the store right after the
 * action, while the page's own look is checked after settle(), since it may follow later.
 */
#include "settingswindow/ControlCenterSettingsPage.h"

#include "model/ControlPanelSectionKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsLabeledContent.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <tuple>

namespace quayline {
namespace {

using Kind = ControlPanelSection::Kind;
using Sections = ControlCenterSettingsPage::Sections;

// The id is the raw value of the kind, as in the entries the page appends itself, so whole
// sections can be compared: Kind::power gives "power".
ControlPanelSection section(Kind kind, bool enabled) {
    return ControlPanelSection{OptionEnumeration<Kind>::rawValue(kind), kind, enabled};
}

// Drops ids and switches, so a comparison covers the order alone.
std::vector<Kind> kindsOf(const Sections& sections) {
    std::vector<Kind> kinds;
    for (const auto& entry : sections) kinds.push_back(entry.kind);
    return kinds;
}

// apps, running, profiles (off), system (off), power, quickActions (off)
Sections partlyOff() {
    // Two of the six can be ordered: apps at index 0 and power at index 4. Running is on but has
    // no place in the order, and the other three are off. The reordering tests rest on these two
    // slots.
    return {section(Kind::apps, true),    section(Kind::running, true), section(Kind::profiles, false),
            section(Kind::system, false), section(Kind::power, true),   section(Kind::quickActions, false)};
}

TEST(ControlCenterSectionsTest, a_list_without_the_kind_counts_as_on_and_switching_appends_it) {
    const Sections onlyApps{section(Kind::apps, false)};
    EXPECT_FALSE(ControlCenterSettingsPage::isSectionEnabled(onlyApps, Kind::apps));
    EXPECT_TRUE(ControlCenterSettingsPage::isSectionEnabled(onlyApps, Kind::power));
    // Power is not in the list, so it is added at the end, even though it is being switched off:
    // absence would count as on. The input is const and the answer is a new list.
    const Sections switched = ControlCenterSettingsPage::withSectionEnabled(onlyApps, Kind::power, false);
    ASSERT_EQ(switched.size(), 2u);
    EXPECT_EQ(switched[1], (ControlPanelSection{QStringLiteral("power"), Kind::power, false}));
    // A kind that is already there is changed in its place, here index 0.
    EXPECT_TRUE(ControlCenterSettingsPage::withSectionEnabled(onlyApps, Kind::apps, true)[0].isEnabled);
}

TEST(ControlCenterSectionsTest, orderable_sections_are_the_enabled_ones_but_running_with_missing_kinds_after) {
    EXPECT_EQ(kindsOf(ControlCenterSettingsPage::orderableSections(partlyOff())),
              (std::vector<Kind>{Kind::apps, Kind::power}));
    // Running is left out and power stays first. The four kinds the list lacks count as on, so
    // they follow it.
    const Sections lacking{section(Kind::power, true), section(Kind::running, true)};
    EXPECT_EQ(kindsOf(ControlCenterSettingsPage::orderableSections(lacking)),
              (std::vector<Kind>{Kind::power, Kind::apps, Kind::profiles, Kind::system, Kind::quickActions}));
}

TEST(ControlCenterSectionsTest, reordering_refills_only_the_enabled_slots_and_drops_what_is_left_over) {
    // The free slots are 0 and 4: power goes into the first, apps into the second, and system
    // finds no slot and is dropped. With an order of power alone, as further down, slot 0 is
    // refilled and slot 4 keeps its own power, so that kind appears twice.
    const Sections reordered = ControlCenterSettingsPage::reorderedSections(
        partlyOff(), {section(Kind::power, true), section(Kind::apps, true), section(Kind::system, true)});
    EXPECT_EQ(kindsOf(reordered), (std::vector<Kind>{Kind::power, Kind::running, Kind::profiles, Kind::system,
                                                     Kind::apps, Kind::quickActions}));
    // Index 3 still holds the original system entry, which is off, and not the enabled one that
    // was passed in.
    EXPECT_FALSE(reordered[3].isEnabled);
    // A shorter order leaves the remaining slots as they were.
    EXPECT_EQ(kindsOf(ControlCenterSettingsPage::reorderedSections(partlyOff(), {section(Kind::power, true)})),
              (std::vector<Kind>{Kind::power, Kind::running, Kind::profiles, Kind::system, Kind::power,
                                 Kind::quickActions}));
}

// An empty stored value means the user never set a width. The style matters to the leading default
// alone; the trailing width is asked for without it.
struct WidthCase {
    std::optional<double> stored;
    ControlPanelPinnedStyle style;
    double leading;
    double trailing;
};

class ControlCenterWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ControlCenterWidthTest, shows_the_stored_width_or_the_panel_default_inside_the_range) {
    const WidthCase& width = GetParam();
    EXPECT_DOUBLE_EQ(ControlCenterSettingsPage::leadingWidthShown(width.stored, width.style), width.leading);
    EXPECT_DOUBLE_EQ(ControlCenterSettingsPage::trailingWidthShown(width.stored), width.trailing);
}

// With nothing stored, leading is 320 for the grid and 300 for the list. The stored 700 comes down
// to 600 leading and 520 trailing, 100 comes up to 150 for both, and 410 lies inside both ranges
// and is shown as it is.
INSTANTIATE_TEST_SUITE_P(Widths, ControlCenterWidthTest,
                         ::testing::Values(WidthCase{std::nullopt, ControlPanelPinnedStyle::grid, 320, 300},
                                           WidthCase{std::nullopt, ControlPanelPinnedStyle::list, 300, 300},
                                           WidthCase{700, ControlPanelPinnedStyle::grid, 600, 520},
                                           WidthCase{100, ControlPanelPinnedStyle::list, 150, 150},
                                           WidthCase{410, ControlPanelPinnedStyle::grid, 410, 410}));

class ControlCenterSettingsPageTest : public ::testing::Test {
protected:
    ControlCenterSettingsPageTest() {
        // The page is given a size and shown so that its rows have real positions, which the drag
        // test maps between widgets.
        page.resize(560, 1200);
        page.show();
    }
    void writeAndSettle(const Sections& sections) {
        SettingsStore::write(SettingsKeys::controlPanelSections(), sections);
        settle();
    }
    // Handling one event may post another, so several rounds are run before the page is looked at.
    void settle() {
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    }
    static Sections stored() { return SettingsStore::read(SettingsKeys::controlPanelSections()); }

    // Declared before the page, so the temporary store is in place when the page is built and
    // outlives it.
    test::TemporarySettingsStore store;
    ControlCenterSettingsPage page;
};

TEST_F(ControlCenterSettingsPageTest, toggles_write_the_section_list_at_once_and_hide_what_depends_on_them) {
    EXPECT_TRUE(page.shows(&page.pinnedStylePicker()));
    EXPECT_TRUE(page.shows(&page.trailingWidthSlider()));
    EXPECT_TRUE(page.shows(&page.orderContent()));

    page.sectionToggle(Kind::running)->click();
    // Read before settle(): the click itself must have written the list. The dependent slider is
    // checked only after the events have run.
    EXPECT_FALSE(ControlCenterSettingsPage::isSectionEnabled(stored(), Kind::running));
    settle();
    EXPECT_FALSE(page.shows(&page.trailingWidthSlider()));

    page.sectionToggle(Kind::apps)->click();
    EXPECT_FALSE(ControlCenterSettingsPage::isSectionEnabled(stored(), Kind::apps));
    settle();
    EXPECT_FALSE(page.shows(&page.pinnedStylePicker()));
    // The other kinds stay in their places.
    EXPECT_EQ(kindsOf(stored()), kindsOf(ControlPanelSection::defaultSections()));
}

TEST_F(ControlCenterSettingsPageTest, the_order_list_offers_enabled_sections_and_writes_a_drag_through_the_store) {
    writeAndSettle(partlyOff());
    EXPECT_FALSE(page.sectionToggle(Kind::profiles)->isChecked());
    // An assertion that stops the test, because rows 0 and 1 are used by index below.
    ASSERT_EQ(page.orderList().items(), (QStringList{"apps", "power"}));
    auto* firstRow = dynamic_cast<tunewell::SettingsItemRow*>(page.orderList().rowContent(0));
    ASSERT_TRUE(firstRow);
    EXPECT_EQ(firstRow->title(), ControlPanelSection::title(Kind::apps));

    // Power dragged above Pinned Apps.
    QWidget* power = page.orderList().rowContent(1)->parentWidget();
    // The mouse events go to the parent of a row's content, so both rows are taken at that level.
    QWidget* apps = page.orderList().rowContent(0)->parentWidget();
    const QPoint start = power->rect().center();
    // A widget receives mouse positions in its own coordinates, even outside its bounds, so the
    // target near the top of the apps row is mapped into the power row.
    const QPoint end = power->mapFromGlobal(apps->mapToGlobal(QPoint(4, 2)));
    for (const auto& [type, at, buttons] :
         {std::tuple{QEvent::MouseButtonPress, start, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseMove, end, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, end, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent event(type, QPointF(at), power->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent returns after the event has been handled, so the store can be read right after
        // the release.
        QCoreApplication::sendEvent(power, &event);
    }
    // Power and apps trade slots 0 and 4; the four sections the list does not offer keep their
    // places.
    EXPECT_EQ(kindsOf(stored()), (std::vector<Kind>{Kind::power, Kind::running, Kind::profiles, Kind::system,
                                                    Kind::apps, Kind::quickActions}));
    settle();
    EXPECT_EQ(page.orderList().items(), (QStringList{"power", "apps"}));

    // One orderable section left: nothing to order.
    page.sectionToggle(Kind::power)->click();
    settle();
    EXPECT_FALSE(page.shows(&page.orderContent()));
}

TEST_F(ControlCenterSettingsPageTest, the_width_sliders_follow_the_pinned_style_and_write_their_keys) {
    // The reference is taken once and used across the change of style, so the page must keep the
    // same slider.
    tunewell::SettingsCGFloatSlider& leading = page.leadingWidthSlider();
    EXPECT_DOUBLE_EQ(leading.value(), 320);
    page.pinnedStylePicker().choose(QStringLiteral("list"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelPinnedStyle()), ControlPanelPinnedStyle::list);
    settle();
    EXPECT_DOUBLE_EQ(leading.value(), 300);
    // The change of style moves the default that is shown, from 320 to 300, and must not store a
    // width.
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::controlPanelLeadingWidth()).has_value());

    leading.slideTo(450);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelLeadingWidth()), 450.0);
    leading.resetButton()->click();
    // Reset writes the default of the current style as a value, here 300 for the list; the key
    // does not become empty again.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelLeadingWidth()), 300.0);

    // Shown clamped; stored as it is until the user moves the slider.
    SettingsStore::write(SettingsKeys::controlPanelTrailingWidth(), 700.0);
    settle();
    EXPECT_EQ(page.trailingWidthSlider().valueText(), QStringLiteral("520 pt"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelTrailingWidth()), 700.0);
    page.trailingWidthSlider().slideTo(200);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelTrailingWidth()), 200.0);
}

TEST_F(ControlCenterSettingsPageTest, each_setting_is_a_search_target_with_its_badge) {
    for (const char* id : {"controlCenter.overview", "controlCenter.section.apps", "controlCenter.section.quickActions",
                           "controlCenter.pinnedStyle", "controlCenter.layout", "controlCenter.leadingWidth",
                           "controlCenter.trailingWidth", "controlCenter.drawerApps"}) {
        const QString entry = QString::fromLatin1(id);
        // Counting catches a mark set on two widgets as well as a missing one. The search mark and
        // the badge must sit on the same widget to count.
        int marked = 0;
        for (QWidget* view : page.findChildren<QWidget*>())
            if (tunewell::settingsSearchTargetOf(view) == entry && tunewell::settingsNewBadgeOf(view) == entry) ++marked;
        EXPECT_EQ(marked, 1) << id;
    }
    EXPECT_TRUE(page.scrollablePage().scrollToSearchTarget(QStringLiteral("controlCenter.leadingWidth")));
}

} // namespace
} // namespace quayline
