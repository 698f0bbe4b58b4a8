/*
 * Drives the shelf pages section through its own controls and checks what ends up in the settings
 * store, and the other way round. Each test writes a page list first, then opens the section,
 * clicks or sets something and compares the stored list, the visible rows and the order list. The
 * store is the state both sides share: a write made behind the section's back reaches the widgets
 * once the simulated desktop has settled. The merge tests need no widget, since they call the
 * section's static functions straight on the stored list.
 */
#include "settingswindow/pages/ShelfPagesSettingsSection.h"

#include "settingswindow/pages/SettingsListEdits.h"

#include "kit/SymbolPickerButton.h"
#include "model/ShelfKeys.h"
#include "model/ShelfPage.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsLabeledContent.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using Kind = FooterZonePageKind;

// The id is the raw value of the kind, so two pages built here for one kind differ at most in
// their switch. That lets whole lists be compared with what the section stored.
ShelfPage page(Kind kind, bool on) {
    return {OptionEnumeration<Kind>::rawValue(kind), kind, on};
}

// Replaces the whole list, so a page left out is gone from the store and not merely off. The key
// holds an optional list, hence the explicit wrapping.
void storePages(const std::vector<ShelfPage>& pages) {
    SettingsStore::write(Keys::shelfPageList(), std::optional<std::vector<ShelfPage>>(pages));
}

// Holds one section over a temporary store. Tests write their pages before calling open(), so that
// the section is built from them.
class ShelfPagesSectionTest : public testing::Test {
protected:
    // The section is shown and the desktop settled before it is handed out, so checks see the
    // finished state. The reference is good until the next open() or the end of the test, as the
    // fixture owns the section.
    ShelfPagesSettingsSection& open() {
        section = std::make_unique<ShelfPagesSettingsSection>();
        section->resize(700, 900);
        section->show();
        desktop.settle();
        return *section;
    }
    // Asks for visibility relative to the section, so a row counts as hidden when it or a parent
    // below the section was hidden, whatever the state of the window itself.
    bool shows(const QWidget& view) const { return view.isVisibleTo(section.get()); }
    // Reads the titles from the row widgets and not from the list's items, so it checks what is
    // displayed. The cast is unchecked and relies on each row's content being a SettingsItemRow.
    QStringList orderTitles() const {
        QStringList titles;
        for (int offset = 0; offset < section->pageOrderList().items().size(); ++offset)
            titles << static_cast<tunewell::SettingsItemRow*>(section->pageOrderList().rowContent(offset))->title();
        return titles;
    }

    // Members are destroyed in reverse order: the section goes first, while the desktop and the
    // store still exist.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<ShelfPagesSettingsSection> section;
};

TEST_F(ShelfPagesSectionTest, the_last_page_on_cannot_be_switched_off_and_the_order_shows_from_two_pages) {
    storePages({page(Kind::fileTray, true), page(Kind::runningApps, false), page(Kind::widgets, false)});
    ShelfPagesSettingsSection& shown = open();
    // With the tray as the only page on, its switch is locked; the others stay usable, because
    // switching one on is still allowed.
    EXPECT_FALSE(shown.pageToggle(Kind::fileTray).isEnabled());
    EXPECT_TRUE(shown.pageToggle(Kind::runningApps).isEnabled());
    EXPECT_FALSE(shown.pageToggle(Kind::runningApps).isChecked());
    EXPECT_FALSE(shows(shown.pageOrder()));
    EXPECT_FALSE(shows(shown.symbolRow(Kind::runningApps)));
    // Switching it off anyway (as a click that slipped through would) changes nothing.
    const auto before = SettingsStore::read(Keys::shelfPageList());
    // A click on a disabled Qt button does nothing, so neither the stored list nor the checked
    // state may move.
    shown.pageToggle(Kind::fileTray).click();
    EXPECT_EQ(SettingsStore::read(Keys::shelfPageList()), before);
    EXPECT_TRUE(shown.pageToggle(Kind::fileTray).isChecked());

    // Now two pages are on. That one click has to reveal the symbol row and the order list, and to
    // unlock the tray's switch, since the tray is no longer the last page on.
    shown.pageToggle(Kind::runningApps).click();
    EXPECT_TRUE(shows(shown.symbolRow(Kind::runningApps)));
    EXPECT_EQ(shown.symbolButton(Kind::runningApps).symbol(), QStringLiteral("app.dashed"));
    EXPECT_TRUE(shows(shown.pageOrder()));
    EXPECT_TRUE(shown.pageToggle(Kind::fileTray).isEnabled());
    EXPECT_EQ(orderTitles(), (QStringList{"File Tray", "Open Apps"}));
    // The switches keep their fixed order whatever the pages' order.
    storePages({page(Kind::widgets, true), page(Kind::runningApps, true), page(Kind::fileTray, true)});
    desktop.settle();
    EXPECT_EQ(orderTitles(), (QStringList{"Widgets", "Open Apps", "File Tray"}));
    // The stored order is now widgets, open apps, tray, yet the first switch found must still be
    // the tray's, placed above the second.
    const QList<tunewell::SettingsToggle*> toggles = shown.findChildren<tunewell::SettingsToggle*>();
    ASSERT_EQ(toggles.size(), 3);
    EXPECT_LT(toggles[0]->y(), toggles[1]->y());
    EXPECT_EQ(toggles[0], &shown.pageToggle(Kind::fileTray));
}

TEST_F(ShelfPagesSectionTest, a_symbol_survives_its_page_switched_off_and_on_and_a_strange_name_shows_the_default) {
    storePages({page(Kind::fileTray, true), page(Kind::runningApps, true), page(Kind::widgets, false)});
    ShelfPagesSettingsSection& shown = open();
    // The symbol lives under a key of its own and not in the page list, which is why switching the
    // page off and on again cannot lose it.
    shown.symbolButton(Kind::runningApps).setSymbol(QStringLiteral("star"));
    EXPECT_EQ(SettingsStore::read(Keys::openAppsShelfSymbol()), QStringLiteral("star"));
    shown.pageToggle(Kind::runningApps).click();
    EXPECT_FALSE(shows(shown.symbolRow(Kind::runningApps)));
    shown.pageToggle(Kind::runningApps).click();
    EXPECT_EQ(shown.symbolButton(Kind::runningApps).symbol(), QStringLiteral("star"));

    // Written past the picker, as a value from elsewhere would be. Reading has to cope with a name
    // that resolves to no symbol.
    SettingsStore::write(Keys::fileTrayShelfSymbol(), QStringLiteral("no.such.symbol.anywhere"));
    desktop.settle();
    // The key keeps the name; the order list shows the page's default symbol.
    EXPECT_EQ(SettingsStore::read(Keys::fileTrayShelfSymbol()), QStringLiteral("no.such.symbol.anywhere"));
    EXPECT_EQ(ShelfPagesSettingsSection::resolvedSymbol(Kind::fileTray), QStringLiteral("tray.and.arrow.down"));
    // Row 0 is the tray, the first page on in the stored list.
    const auto* row = static_cast<tunewell::SettingsItemRow*>(shown.pageOrderList().rowContent(0));
    EXPECT_EQ(static_cast<tunewell::SettingsItemIcon*>(row->icon())->symbolName(),
              QStringLiteral("tray.and.arrow.down"));
}

// Reordering the pages that show never moves a page that is off.
struct MergeCase {
    // Also becomes the test's name suffix, so it has to be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<ShelfPage> stored;
    // Offsets among the pages that are on, not in the stored list. With the tray on, open apps off
    // and widgets on, offset 1 means widgets.
    std::set<int> moved;
    // Counted before the moved rows are taken out, so with two pages on, 2 means behind the last
    // one.
    int destination;
    std::vector<ShelfPage> expected;
};

class ShelfPageMergeTest : public testing::TestWithParam<MergeCase> {
protected:
    test::TemporarySettingsStore store;
};

// Takes the pages on, reorders them, and merges them back into the stored list, where pages that
// are off keep their index.
TEST_P(ShelfPageMergeTest, puts_the_pages_on_in_the_places_pages_on_held) {
    storePages(GetParam().stored);
    // The list's move: the rows at `moved` in front of the one at `destination`.
    const std::vector<ShelfPage> order =
        movedElements(ShelfPagesSettingsSection::enabledPages(), GetParam().moved, GetParam().destination);
    ShelfPagesSettingsSection::mergeEnabledPages(order);
    EXPECT_EQ(SettingsStore::read(Keys::shelfPageList()), std::optional(GetParam().expected));
}

// In the first case the pages on are tray and widgets, held at indexes 0 and 2. Moving offset 1 to
// 0 gives widgets, tray; these fill 0 and 2 in turn, and open apps, which is off, stays at 1. In
// the third case the off page holds index 0, so the swapped pair fills 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Orders, ShelfPageMergeTest,
    testing::Values(MergeCase{"WidgetsAboveTheTrayAroundAnOffPage",
                              {page(Kind::fileTray, true), page(Kind::runningApps, false), page(Kind::widgets, true)},
                              {1},
                              0,
                              {page(Kind::widgets, true), page(Kind::runningApps, false), page(Kind::fileTray, true)}},
                    MergeCase{"LastToTheTop",
                              {page(Kind::fileTray, true), page(Kind::runningApps, true), page(Kind::widgets, true)},
                              {2},
                              0,
                              {page(Kind::widgets, true), page(Kind::fileTray, true), page(Kind::runningApps, true)}},
                    MergeCase{"OffPageFirstStaysFirst",
                              {page(Kind::runningApps, false), page(Kind::fileTray, true), page(Kind::widgets, true)},
                              {0},
                              2,
                              {page(Kind::runningApps, false), page(Kind::widgets, true), page(Kind::fileTray, true)}},
                    MergeCase{"DroppedOnItself",
                              {page(Kind::fileTray, true), page(Kind::runningApps, true), page(Kind::widgets, false)},
                              {0},
                              0,
                              {page(Kind::fileTray, true), page(Kind::runningApps, true), page(Kind::widgets, false)}}),
    [](const auto& info) { return std::string(info.param.name); });

// At speed 2 the response is divided by 2 × 2 = 4. At speed 4 there is no animation at all, but
// the click must still switch the page off. The tray stays on throughout, so the widgets page is
// never the last one and its switch works both times.
TEST_F(ShelfPagesSectionTest, a_page_switch_is_animated_at_the_speed_squared_and_not_at_all_from_four) {
    storePages({page(Kind::fileTray, true), page(Kind::runningApps, false), page(Kind::widgets, false)});
    ShelfPagesSettingsSection& shown = open();
    SettingsStore::write(Keys::globalAnimationSpeed(), 2.0);
    shown.pageToggle(Kind::widgets).click();
    ASSERT_TRUE(shown.lastSwitchAnimation());
    EXPECT_DOUBLE_EQ(*shown.lastSwitchAnimation(), ShelfPagesSettingsSection::switchResponse / 4);
    SettingsStore::write(Keys::globalAnimationSpeed(), 4.0);
    shown.pageToggle(Kind::widgets).click();
    EXPECT_FALSE(shown.lastSwitchAnimation());
    EXPECT_FALSE(ShelfPagesSettingsSection::isPageEnabled(Kind::widgets));
}

} // namespace
} // namespace quayline
