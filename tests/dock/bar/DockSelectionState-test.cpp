/*
 * Drives a fresh selection object in each test through toggles, direct writes and clears, then
 * checks that the selected ids, the cached app and item data and the change signals stay in step.
 */
#include "dock/bar/DockSelectionState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

DockAppState appState(const QString& id) {
    DockAppState state;
    state.id = id;
    state.name = id;
    return state;
}

TEST(DockSelectionState, TogglingTwiceRestoresTheSelection) {
    DockSelectionState selection;
    QSignalSpy changes(&selection, &DockSelectionState::selectedIdsChanged);
    selection.toggleApp(QStringLiteral("mail"), appState(QStringLiteral("mail")));
    selection.toggleApp(QStringLiteral("mail"), appState(QStringLiteral("mail")));
    EXPECT_TRUE(selection.selectedIds().empty());
    EXPECT_TRUE(selection.appStateCache().empty());
    // One signal per toggle: the first adds the id, the second removes it along with its cached
    // state.
    EXPECT_EQ(changes.count(), 2);
}

TEST(DockSelectionState, BulkActionsSeeOnlyTheSelectedApps) {
    DockSelectionState selection;
    selection.toggleApp(QStringLiteral("b-notes"), appState(QStringLiteral("b-notes")));
    selection.toggleItem(QStringLiteral("c-folder"), DockItem::spacer(QStringLiteral("c-folder")));
    selection.toggleApp(QStringLiteral("a-mail"), appState(QStringLiteral("a-mail")));
    const std::vector<DockAppState> states = selection.selectedAppStates();
    // Must stop the test on a wrong size, since the lines below index both entries. The third
    // selected id is an item, so it yields no app state.
    ASSERT_EQ(states.size(), 2u);
    // Toggle order does not carry over: b-notes went in first and a-mail last, yet a-mail comes
    // out first, as sorted ids would.
    EXPECT_EQ(states[0].id, QStringLiteral("a-mail"));
    EXPECT_EQ(states[1].id, QStringLiteral("b-notes"));
    EXPECT_EQ(selection.itemCache().size(), 1u);
}

TEST(DockSelectionState, ClearingNotifiesOnlyAChange) {
    DockSelectionState selection;
    QSignalSpy changes(&selection, &DockSelectionState::selectedIdsChanged);
    selection.clearSelection();
    EXPECT_EQ(changes.count(), 0);
    selection.toggleApp(QStringLiteral("mail"), appState(QStringLiteral("mail")));
    // A direct write keeps the caches; clearing a non-empty selection empties them.
    selection.setSelectedIds({QStringLiteral("other")});
    // The one entry left is mail, although only other is selected now.
    EXPECT_EQ(selection.appStateCache().size(), 1u);
    selection.clearSelection();
    EXPECT_TRUE(selection.appStateCache().empty());
    EXPECT_TRUE(selection.selectedIds().empty());
    QSignalSpy targets(&selection, &DockSelectionState::dragToAppTargetIdChanged);
    selection.setDragToAppTargetId(QStringLiteral("mail"));
    selection.setDragToAppTargetId(QStringLiteral("mail"));
    // Two writes of the same target give one signal, because the second changes nothing.
    EXPECT_EQ(targets.count(), 1);
}

} // namespace
} // namespace quayline
