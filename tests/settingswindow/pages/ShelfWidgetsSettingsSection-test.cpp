/*
 * Checks the section that picks which widget stacks the shelf shows, using a small stack library
 * and the stored list of stack ids. Adds go through the real menu, while deletes and moves call
 * the section with row offsets. Ids the shelf cannot show stay in the store without a row, so row
 * offsets and stored positions differ, and many checks compare both. Animation is checked by the
 * recorded response and, in the last test, frame by frame on virtual time.
 */
#include "settingswindow/pages/ShelfWidgetsSettingsSection.h"

#include "kit/SettingsRelatedLink.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsKit.h"

#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using Ids = std::vector<QString>;

// Passing 0 widgets gives an empty stack, which the shelf neither lists nor offers.
WidgetStackConfig shelfStack(const QString& id, const QString& name, int widgets = 1) {
    WidgetStackConfig stack;
    stack.id = id;
    stack.name = name;
    for (int n = 0; n < widgets; ++n)
        stack.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("clock")));
    return stack;
}

// Seeds the library before any section exists; tests then store ids and call open().
class ShelfWidgetsSectionTest : public testing::Test {
protected:
    ShelfWidgetsSectionTest() {
        // Three of the six can be shown: Alpha, Beta and Gamma. The trash stack, the one whose id
        // starts with "trial-" and the empty one cannot. Beta's name carries blanks and a line
        // break to show that titles are trimmed. The positions matter too, as a later test changes
        // entries 1 and 4.
        profiles.setWidgetStackLibrary({shelfStack("default-trash", "Trash"), shelfStack("a", "Alpha"),
                                        shelfStack("trial-x", "Trial"), shelfStack("empty", "Empty", 0),
                                        shelfStack("b", "  Beta \n"), shelfStack("c", "Gamma")});
    }
    ShelfWidgetsSettingsSection& open() {
        section = std::make_unique<ShelfWidgetsSettingsSection>(&profiles);
        section->resize(700, 700);
        section->show();
        desktop.settle();
        return *section;
    }
    // Builds a new menu on each call, so it reflects the ids stored at that moment. Disabled
    // entries are marked "(off) ", which keeps a notice apart from a stack that can be chosen.
    QStringList menuTitles() {
        QMenu menu;
        section->buildAddMenu(menu);
        QStringList titles;
        for (const QAction* action : menu.actions())
            titles << (action->isEnabled() ? QString() : QStringLiteral("(off) ")) + action->text();
        return titles;
    }
    QStringList rowTitles() const {
        QStringList titles;
        for (int offset = 0; offset < section->list().items().size(); ++offset)
            titles << static_cast<tunewell::SettingsItemRow*>(section->list().rowContent(offset))->title();
        return titles;
    }
    // Matches the exact text shown, so "Beta" and not the untrimmed name. A title that is not in
    // the menu does nothing, and the checks after it then fail.
    void choose(const QString& title) {
        QMenu menu;
        section->buildAddMenu(menu);
        for (QAction* action : menu.actions())
            if (action->text() == title) action->trigger();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Built from the desktop's platform, and the section keeps working with a pointer to it, so
    // the order here is desktop, profiles, section; destruction runs the other way.
    DockProfileManager profiles{desktop.platform()};
    std::unique_ptr<ShelfWidgetsSettingsSection> section;
};

TEST_F(ShelfWidgetsSectionTest, offers_only_stacks_the_shelf_can_show_and_says_when_all_are_added) {
    // All three ids name stacks in the library, but none can be shown, so the list starts out
    // empty.
    SettingsStore::write(Keys::shelfWidgetStackIds(), Ids{"default-trash", "trial-x", "empty"});
    ShelfWidgetsSettingsSection& shown = open();
    EXPECT_TRUE(shown.list().items().isEmpty());
    EXPECT_EQ(menuTitles(), (QStringList{"Alpha", "Beta", "Gamma"}));
    choose(QStringLiteral("Beta"));
    choose(QStringLiteral("Alpha"));
    choose(QStringLiteral("Gamma"));
    EXPECT_EQ(rowTitles(), (QStringList{"Beta", "Alpha", "Gamma"}));
    EXPECT_EQ(menuTitles(), (QStringList{"(off) All stacks added"}));
    // The three ids without a row keep their places in front, and the added ones follow in the
    // order they were chosen, not in the library's order.
    EXPECT_EQ(SettingsStore::read(Keys::shelfWidgetStackIds()),
              (Ids{"default-trash", "trial-x", "empty", "b", "a", "c"}));
    EXPECT_EQ(shown.stacksLink().destination(),
              SettingsRelatedLink::Destination(SettingsRelatedLink::Tab{1, QStringLiteral("widgets.widgetStacks")}));
}

TEST_F(ShelfWidgetsSectionTest, a_gone_stack_survives_adds_and_deletes_of_others_and_goes_with_a_reorder) {
    // "gone" is in no library entry. It gets no row, so the rows at offsets 0, 1 and 2 stand for
    // stored positions 0, 2 and 3.
    SettingsStore::write(Keys::shelfWidgetStackIds(), Ids{"a", "gone", "b", "a"});
    ShelfWidgetsSettingsSection& shown = open();
    // An id stored twice shows twice.
    EXPECT_EQ(rowTitles(), (QStringList{"Alpha", "Beta", "Alpha"}));
    choose(QStringLiteral("Gamma"));
    EXPECT_EQ(SettingsStore::read(Keys::shelfWidgetStackIds()), (Ids{"a", "gone", "b", "a", "c"}));
    // Deleting a stack takes every one of its ids.
    shown.deleteStacks({2});
    // Offset 2 was the second Alpha, so both "a" entries leave, while "gone" is untouched.
    EXPECT_EQ(SettingsStore::read(Keys::shelfWidgetStackIds()), (Ids{"gone", "b", "c"}));
    EXPECT_EQ(rowTitles(), (QStringList{"Beta", "Gamma"}));
    // Moves Gamma in front of Beta. A reorder stores just the ids that have rows, which is where
    // "gone" drops out.
    shown.moveStacks({1}, 0);
    EXPECT_EQ(SettingsStore::read(Keys::shelfWidgetStackIds()), (Ids{"c", "b"}));
}

TEST_F(ShelfWidgetsSectionTest, a_stack_renamed_or_emptied_elsewhere_shows_at_once_and_adds_skip_animation_from_four) {
    SettingsStore::write(Keys::shelfWidgetStackIds(), Ids{"a", "b"});
    ShelfWidgetsSettingsSection& shown = open();
    std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
    // Entry 1 is Alpha and entry 4 is Beta. Without widgets Beta can no longer be shown, so one
    // row is left.
    library[1].name = QStringLiteral("Renamed");
    library[4].widgetInstances.clear();
    profiles.setWidgetStackLibrary(library);
    desktop.settle();
    EXPECT_EQ(rowTitles(), (QStringList{"Renamed"}));
    SettingsStore::write(Keys::globalAnimationSpeed(), 2.0);
    choose(QStringLiteral("Gamma"));
    ASSERT_TRUE(shown.lastListAnimation());
    // The list's response is divided by the speed itself: at speed 2 it is halved. From speed 4
    // there is none.
    EXPECT_DOUBLE_EQ(*shown.lastListAnimation(), ShelfWidgetsSettingsSection::listResponse / 2);
    SettingsStore::write(Keys::globalAnimationSpeed(), 4.0);
    shown.deleteStacks({0});
    EXPECT_FALSE(shown.lastListAnimation());
}

// Rows are named by their stack, not their place: deleting the middle one lets only that row leave, on the
// section's spring, and an added one grows in while the others stay as built.
TEST_F(ShelfWidgetsSectionTest, an_add_or_delete_animates_only_the_row_it_changes) {
    using namespace std::chrono_literals;
    // Puts the kit's animations on the simulated scheduler and clock, so that advance() moves
    // them. It comes before open(), so the section is built with them in place.
    tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
    SettingsStore::write(Keys::shelfWidgetStackIds(), Ids{"a", "b", "c"});
    ShelfWidgetsSettingsSection& shown = open();
    tunewell::SettingsItemList& list = shown.list();
    // The pointer clears itself if the widget is destroyed, so the comparison after the delete
    // proves that Gamma's row was moved up and not rebuilt.
    const QPointer<QWidget> gamma = list.rowContent(2);
    const int builds = list.rowBuilds();
    shown.deleteStacks({1});
    EXPECT_EQ(list.rowBuilds(), builds);
    EXPECT_EQ(list.rowContent(1), gamma.data());
    // Checks partway through: the two remaining rows are at full presence while the deleted one is
    // still leaving.
    desktop.advance(60ms);
    EXPECT_EQ(list.rowPresence(list.items()[0]), 1.0);
    EXPECT_EQ(list.rowPresence(list.items()[1]), 1.0);
    EXPECT_TRUE(list.isAnimatingRows());
    // Stops after 60 frames, 960 ms of virtual time, so an animation that never ends fails the
    // next check and does not hang the test.
    for (int frame = 0; frame < 60 && list.isAnimatingRows(); ++frame)
        desktop.advance(16ms);
    EXPECT_FALSE(list.isAnimatingRows());
    EXPECT_EQ(rowTitles(), (QStringList{"Alpha", "Gamma"}));

    choose(QStringLiteral("Beta"));
    // One more build than before: the new row's.
    EXPECT_EQ(list.rowBuilds(), builds + 1);
    desktop.advance(60ms);
    const double coming = list.rowPresence(list.items()[2]);
    EXPECT_GT(coming, 0.0);
    EXPECT_LT(coming, 1.0);
    EXPECT_EQ(list.rowPresence(list.items()[0]), 1.0);
    EXPECT_EQ(rowTitles(), (QStringList{"Alpha", "Gamma", "Beta"}));
    // The section goes while the kit is still installed. Left to the fixture, it would be
    // destroyed after the uninstall below.
    section.reset();
    tunewell::SettingsKit::uninstall();
}

} // namespace
} // namespace quayline
