/*
 * Covers the value type for a settings tab, the builder that joins lists of tabs, and the relaunch
 * call that goes through the globally installed kit. The relaunch test changes that shared state,
 * so it uninstalls before it starts and again when done.
 */
#include "tunewell/SettingsTab.h"

#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsRelaunch.h"

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// Gives tabs that differ in just the id and title passed in, so each test sets the one field it is
// about.
SettingsTab tab(qint64 id, const QString& title = QStringLiteral("General")) {
    return {.id = id, .title = title, .icon = QStringLiteral("gearshape")};
}

TEST(SettingsTabTest, colour_group_and_action_take_no_part_in_equality_or_hashing) {
    SettingsTab plain = tab(1);
    SettingsTab dressed = tab(1);
    dressed.color = QColor(Qt::blue);
    dressed.group = QStringLiteral("Dock");
    dressed.action = [] {};
    EXPECT_EQ(plain, dressed);
    // Equal values must hash alike, so a field left out of equality has to stay out of the hash as
    // well.
    EXPECT_EQ(qHash(plain), qHash(dressed));

    SettingsTab danger = tab(1);
    danger.isDanger = true;
    EXPECT_NE(plain, danger);
    EXPECT_NE(plain, tab(2));
    EXPECT_NE(plain, tab(1, QStringLiteral("Other")));
}

TEST(SettingsTabTest, the_builder_concatenates_its_pieces_and_a_left_out_piece_adds_nothing) {
    // Set inside the left-out piece, this shows that a false condition skips the callable
    // altogether and does not merely drop its result.
    bool askedForLeftOut = false;
    const QList<SettingsTab> tabs = SettingsTabBuilder()
                                        .add({tab(1), tab(2)})
                                        .addIf(false,
                                               [&] {
                                                   askedForLeftOut = true;
                                                   return QList<SettingsTab>{tab(9)};
                                               })
                                        .add({tab(3)})
                                        .addIf(true, [] { return QList<SettingsTab>{tab(4)}; })
                                        .build();
    EXPECT_EQ(tabs, (QList<SettingsTab>{tab(1), tab(2), tab(3), tab(4)}));
    EXPECT_FALSE(askedForLeftOut);
}

TEST(SettingsRelaunchTest, restarts_through_the_applications_routine_once_and_without_one_does_nothing) {
    SettingsKit::uninstall();
    relaunchAfterQuit(); // nothing to call: the program keeps running

    int relaunches = 0;
    SettingsKit::install({.relaunch = [&] { ++relaunches; }});
    relaunchAfterQuit();
    // The installed routine refers to the local counter, so it is removed before that variable
    // goes out of scope.
    SettingsKit::uninstall();
    EXPECT_EQ(relaunches, 1);
}

} // namespace
} // namespace tunewell
