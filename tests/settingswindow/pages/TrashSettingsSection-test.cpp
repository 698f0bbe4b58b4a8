/*
 * Checks the trash section from both ends: its switches and link against the settings store, and
 * its trash widget against the stack library kept by the profile manager. Flags written to the
 * store show up in the section after the desktop settles. The widget is read and written through
 * trashWidget(), whose getter falls back to a built-in trash widget and whose setter stores the
 * stack.
 */
#include "settingswindow/pages/TrashSettingsSection.h"

#include "kit/SettingsRelatedLink.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsToggle.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

class TrashSectionTest : public testing::Test {
protected:
    // Call it after preparing the store and the library, so the section starts from them. The
    // fixture owns the result.
    TrashSettingsSection& open() {
        section = std::make_unique<TrashSettingsSection>(&desktop.fileLocations(), &profiles);
        section->show();
        desktop.settle();
        return *section;
    }
    // Looks in the library itself and not through the section, so it tells a stack that is really
    // stored from the built-in one the section falls back to.
    std::optional<WidgetStackConfig> storedTrashStack() const {
        for (const WidgetStackConfig& stack : profiles.widgetStackLibrary())
            if (stack.id == QLatin1String("default-trash")) return stack;
        return std::nullopt;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Uses the desktop's platform, and the section points to both, hence this order of members.
    DockProfileManager profiles{desktop.platform()};
    std::unique_ptr<TrashSettingsSection> section;
};

TEST_F(TrashSectionTest, the_link_follows_show_trash_and_leads_to_its_switch) {
    TrashSettingsSection& shown = open();
    EXPECT_EQ(shown.showTrashLink().title(), QStringLiteral("Trash is shown at the end of the dock. Want to hide it?"));
    EXPECT_TRUE(shown.showTrashLink().isVisibleTo(&shown));
    // Written to the store and not through the section, so the new title shows that the link
    // follows the key.
    SettingsStore::write(Keys::showDockEndTrash(), false);
    desktop.settle();
    // Asked for anew after the change, so the check does not depend on the link being the same
    // widget as before.
    SettingsRelatedLink& link = shown.showTrashLink();
    EXPECT_EQ(link.title(), QStringLiteral("Trash is hidden. Show it at the end of the dock"));
    EXPECT_TRUE(link.isVisibleTo(&shown));
    EXPECT_EQ(link.destination(),
              SettingsRelatedLink::Destination(SettingsRelatedLink::Tab{0, QStringLiteral("dock.showDockEndTrash")}));
    // Counts the visible links, so showing both wordings at once would fail even though each of
    // them is right.
    const auto links = shown.findChildren<SettingsRelatedLink*>();
    EXPECT_EQ(std::count_if(links.begin(), links.end(), [&](const auto* l) { return l->isVisibleTo(&shown); }), 1);
}

// Pairs a switch with the key it must write, as a pointer to the section's accessor and a pointer
// to the key's function; each test calls both.
struct TrashSwitchCase {
    const char* name;
    tunewell::SettingsToggle& (TrashSettingsSection::*toggle)() const;
    const SettingsKey<bool>& (*key)();
};

class TrashSwitchTest : public TrashSectionTest, public testing::WithParamInterface<TrashSwitchCase> {};

TEST_P(TrashSwitchTest, writes_its_flag_and_shows_one_written_elsewhere) {
    TrashSettingsSection& shown = open();
    tunewell::SettingsToggle& toggle = (shown.*GetParam().toggle)();
    // Taken from the key, so the same steps work for a flag that is on by default and for one that
    // is off.
    const bool initial = GetParam().key().defaultValue();
    EXPECT_EQ(toggle.isChecked(), initial);
    toggle.click();
    EXPECT_EQ(SettingsStore::read(GetParam().key()), !initial);
    // Goes back to the first value behind the switch's back. The switch still shows the opposite,
    // so it has to follow the store to pass.
    SettingsStore::write(GetParam().key(), initial);
    desktop.settle();
    EXPECT_EQ(toggle.isChecked(), initial);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, TrashSwitchTest,
    testing::Values(TrashSwitchCase{"Confirm", &TrashSettingsSection::confirmEmptyTrash, &Keys::confirmEmptyTrash},
                    TrashSwitchCase{"AllVolumes", &TrashSettingsSection::openUnifiedTrash, &Keys::openUnifiedTrash},
                    TrashSwitchCase{"Menu", &TrashSettingsSection::clickShowsMenu, &Keys::trashClickShowsMenu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrashSectionTest, the_first_change_stores_the_built_in_trash_stack_and_a_stack_without_trash_gets_it_alone) {
    std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
    // Removes a stored trash stack if the library has one, so that the test starts without it.
    std::erase_if(library, [](const auto& stack) { return stack.id == QLatin1String("default-trash"); });
    profiles.setWidgetStackLibrary(library);
    TrashSettingsSection& shown = open();
    const WidgetInstance shownTrash = shown.trashWidget().get();
    EXPECT_EQ(shownTrash.typeId, QStringLiteral("trash"));
    // Reading the widget must not store anything; the stack appears with the first set().
    EXPECT_FALSE(storedTrashStack());
    WidgetInstance changed = shownTrash;
    changed.contentScale = 1.25;
    shown.trashWidget().set(changed);
    ASSERT_TRUE(storedTrashStack());
    ASSERT_EQ(storedTrashStack()->widgetInstances.size(), 1u);
    EXPECT_EQ(storedTrashStack()->widgetInstances.front(), changed);

    // Keeps the id but swaps the content, so the stack exists and holds no trash widget.
    WidgetStackConfig other = *storedTrashStack();
    other.widgetInstances = {WidgetInstance::make(QStringLiteral("clock")),
                             WidgetInstance::make(QStringLiteral("battery"))};
    profiles.saveWidgetStack(other);
    const WidgetInstance fresh = shown.trashWidget().get();
    EXPECT_EQ(fresh.typeId, QStringLiteral("trash"));
    // Writing the trash widget replaces the clock and the battery instead of joining them, so one
    // widget remains.
    shown.trashWidget().set(fresh);
    ASSERT_EQ(storedTrashStack()->widgetInstances.size(), 1u);
    EXPECT_EQ(storedTrashStack()->widgetInstances.front().typeId, QStringLiteral("trash"));
}

} // namespace
} // namespace quayline
