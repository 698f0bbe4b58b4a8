// An app group's "Remove from Dock" and "Ungroup" while their confirmation is up: a second click in its loop, in
// this panel or another for the same group, and the panel closed meanwhile.
#include "panels/action/AppGroupActionsPanel.h"

#include "kit/DrawerActionRow.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <memory>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Puts one pinned group of two apps in the active profile and runs the group panel's "Remove from
// Dock" and "Ungroup" rows, with the confirmation replaced by a callback. What the test does
// inside that callback happens while the first question is still open. The panels' callbacks count
// into the fixture and change its profile manager, which is installed as the shared one before a
// panel is built and taken back before it is destroyed. The panels are locals of the test, so they
// go before the fixture their callbacks point to.
DockItem groupOfTwo() {
    return DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"),
                              {DockItem::app(QStringLiteral("org.example.a"), QStringLiteral("A")),
                               DockItem::app(QStringLiteral("org.example.b"), QStringLiteral("B"))});
}

struct GroupActionCase {
    const char* name;
    const char* row;
    friend void PrintTo(const GroupActionCase& row, std::ostream* out) { *out << row.name; }
};

class AppGroupConfirmation : public ::testing::TestWithParam<GroupActionCase> {
protected:
    AppGroupConfirmation() {
        DockProfileManager::setShared(&profiles);
        profiles.replacePinnedItems(profiles.activeProfileId(), {groupOfTwo()});
    }
    ~AppGroupConfirmation() override { DockProfileManager::setShared(nullptr); }

    std::unique_ptr<AppGroupActionsPanel> panel(AppGroupActionsPanel::AlertRunner run) {
        AppGroupActionsPanel::Inputs in;
        in.item = groupOfTwo();
        in.groupItems = in.item.items;
        in.profileId = profiles.activeProfileId();
        in.onRemove = [this] {
            ++removals;
            profiles.replacePinnedItems(profiles.activeProfileId(), {});
        };
        in.onDismiss = [this] { ++dismissals; };
        in.runAlert = std::move(run);
        return std::make_unique<AppGroupActionsPanel>(desktop.platform(), std::move(in));
    }
    static void click(const AppGroupActionsPanel& shown, const char* title) {
        for (DrawerActionRow* row : shown.rows())
            if (row->title() == QString::fromUtf8(title)) {
                row->trigger();
                // Leaves at once, because the trigger can run the callback in which the test
                // destroys this very panel: neither `shown` nor `row` may be read after it.
                return;
            }
        ADD_FAILURE() << "no row " << title;
    }
    std::size_t pinnedCount() const {
        return profiles.profile(profiles.activeProfileId())->configuration.pinnedItems.size();
    }

    // Declared before the manager, which is built from its platform; destruction runs in reverse,
    // so the manager goes first.
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    DockProfileManager profiles{desktop.platform()};
    int removals = 0;
    int dismissals = 0;
};

TEST_P(AppGroupConfirmation, one_per_group_and_an_answer_after_the_panel_closed_touches_nothing_of_it) {
    const char* row = GetParam().row;
    int asked = 0;
    // Both are declared ahead of the callbacks, since the first callback captures them by
    // reference and uses them only once both are filled.
    std::unique_ptr<AppGroupActionsPanel> first;
    std::unique_ptr<AppGroupActionsPanel> second;
    first = panel([&](QMessageBox& alert) {
        if (++asked == 1) {
            // Inside the first confirmation's loop: both panels asked again, then the first one closed.
            click(*first, row);
            click(*second, row);
            first.reset();
        }
        // From here the callback uses only its argument: the panel that asked is already gone.
        alert.buttons().first()->click();
        return 0;
    });
    second = panel([&](QMessageBox& alert) {
        ++asked;
        alert.buttons().first()->click();
        return 0;
    });
    click(*first, row);
    // A nested confirmation from either click would have raised this to 2 or more.
    EXPECT_EQ(asked, 1) << "one confirmation for the group at a time";
    EXPECT_EQ(dismissals, 0) << "the closed panel is not dismissed";
    const std::size_t afterFirst = pinnedCount();
    // The profile starts with 1 pinned item. Removing leaves 0, so comparing with 1 suits both
    // actions without naming a count for each.
    EXPECT_NE(afterFirst, 1u) << "the answer took effect";

    // Once answered it may be asked again; acting on a group that is gone changes nothing more.
    const int removalsBefore = removals;
    click(*second, row);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(pinnedCount(), afterFirst);
    // The second removal may call `onRemove` once more, which empties an already empty list.
    EXPECT_LE(removals, removalsBefore + 1);
    EXPECT_EQ(dismissals, 1);
}

INSTANTIATE_TEST_SUITE_P(Actions, AppGroupConfirmation,
                         ::testing::Values(GroupActionCase{"Remove", "Remove from Dock"},
                                           GroupActionCase{"Ungroup", "Ungroup"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
