// An app's pin actions: which rows show for pinned, running and unnamed apps, and what keeping, removing, hiding and
// grouping change, with and without the removal confirmation.

#include "panels/action/AppPinActionsSection.h"

#include "kit/DrawerActionRow.h"
#include "model/DockProfileManager.h"
#include "panels/action/PanelFileManager.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <memory>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Builds the pin actions section for one made-up mail app on a simulated desktop and checks its
// row titles, then the profile and settings its actions write. An app's place in the dock is
// described in three separate spots: the item in its state, the list handed to the section, and
// the active profile that the actions change. The tests set these apart to reach the different
// paths. Confirmations go to a callback that counts them and either clicks the first button or
// leaves the alert unanswered, and the fixture counts how often the panel asks to be closed.
const QString mail = QStringLiteral("org.example.mail");

class AppPinActionsTest : public ::testing::Test {
protected:
    AppPinActionsTest() {
        // The manager is shared for the life of the fixture and withdrawn in the destructor body,
        // which runs before `profiles` is destroyed, so the shared pointer does not outlive it.
        DockProfileManager::setShared(&profiles);
        // An installed entry, so the app has an application URL to reveal.
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        QFile entry(folder + QStringLiteral("/org.example.mail.desktop"));
        entry.open(QIODevice::WriteOnly);
        entry.write("[Desktop Entry]\nType=Application\nName=Mail\nExec=/usr/bin/true\n");
    }
    ~AppPinActionsTest() override { DockProfileManager::setShared(nullptr); }

    // `running` puts the app on the simulated desktop and takes the running app from its
    // workspace. `pinnedItem` fills only the state: it pins nothing in the profile, which is what
    // `pin` is for.
    DockAppState state(bool running, bool pinnedItem, const QString& bundleIdentifier = mail) {
        DockAppState made;
        // An app without an identifier is keyed by its name.
        made.key = bundleIdentifier.isEmpty() ? QStringLiteral("Mail") : bundleIdentifier;
        made.name = QStringLiteral("Mail");
        made.bundleIdentifier = bundleIdentifier;
        if (running) {
            desktop.addApp({.pid = 100, .bundleIdentifier = bundleIdentifier, .name = QStringLiteral("Mail")});
            made.runningApp = desktop.workspace().runningApplication(100);
            made.pid = 100;
        }
        if (pinnedItem) made.pinnedItem = DockItem::app(bundleIdentifier, QStringLiteral("Mail"));
        return made;
    }
    // `pinned` is what the section is told about the dock, not the profile itself. A test that
    // wants the two to agree passes `pinnedItems()`, a copy taken at that moment.
    AppPinActionsSection::Inputs inputs(DockAppState app, std::vector<DockItem> pinned = {}) {
        return {.state = std::move(app),
                .dockConfig = {.pinnedItems = std::move(pinned)},
                .profileId = profiles.activeProfileId(),
                .onDismiss = [this] { ++dismissals; },
                .runAlert =
                    [this](QMessageBox& alert) {
                        ++alerts;
                        // The answer is the button clicked, not the return value: 0 comes back
                        // either way, and an alert with no click counts as cancelled.
                        if (confirms) alert.buttons().first()->click();
                        return 0;
                    }};
    }
    // Read afresh from the profile on each call, so a check after an action sees what the action
    // wrote; a missing profile reads as nothing pinned.
    std::vector<DockItem> pinnedItems() const {
        const DockProfile* profile = profiles.profile(profiles.activeProfileId());
        return profile ? profile->configuration.pinnedItems : std::vector<DockItem>{};
    }
    void pin(const DockItem& item) {
        profiles.updateConfiguration(profiles.activeProfileId(),
                                     [&](DockConfiguration& c) { c.pinnedItems.push_back(item); });
    }
    bool pinnedHasMail() const {
        for (const DockItem& item : pinnedItems())
            if (item.appKey() == mail) return true;
        return false;
    }

    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    // Built from the desktop's platform, so it has to stay below `desktop`.
    DockProfileManager profiles{desktop.platform()};
    int dismissals = 0;
    int alerts = 0;
    bool confirms = true;
};

// `pinnedItem` puts an item in the app's state and `pinnedInConfig` puts one in the section's dock
// configuration; they are separate because a running app can be pinned without its state carrying
// the item.
struct RowsCase {
    const char* name;
    bool running;
    bool pinnedItem;
    bool pinnedInConfig;
    bool listedUngrouped;
    const char* bundleIdentifier;
    QStringList rows; // "reveal" stands for the file manager's title
};

class AppPinActionsRows : public AppPinActionsTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(AppPinActionsRows, show_what_the_app_can_do_with_its_place_in_the_dock) {
    const RowsCase& c = GetParam();
    const QString identifier = QString::fromLatin1(c.bundleIdentifier);
    // Written before the section is built, so that its grouping row is chosen with the setting in
    // place.
    if (c.listedUngrouped) SettingsStore::write(SettingsKeys::ungroupedWindowApps(), {identifier});
    std::vector<DockItem> pinned;
    if (c.pinnedInConfig) pinned.push_back(DockItem::app(identifier, QStringLiteral("Mail")));
    AppPinActionsSection section(desktop.platform(), inputs(state(c.running, c.pinnedItem, identifier), pinned));
    QStringList expected = c.rows;
    // The title is looked up when the test runs, not when the cases are created. The replacement
    // works on parts of strings, so no other expected title may contain "reveal" in lower case.
    expected.replaceInStrings(QStringLiteral("reveal"), PanelFileManager::currentRevealTitle());
    // Compares order and number as well as the titles themselves.
    EXPECT_EQ(section.rowTitles(), expected);
}

// The cases differ in few inputs so that a changed row points to its cause. Listing the running
// app as ungrouped turns "Ungroup Windows" into "Group Windows". Pinned by the configuration
// alone, it loses the grouping row that it has when its state carries the item. Without an
// identifier only "Keep in Dock" is left, and "org.example.gone", for which the fixture installs
// no desktop entry, has no reveal row.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppPinActionsRows,
    ::testing::Values(
        RowsCase{"pinnedNotRunning", false, true, true, false, "org.example.mail", {"Remove from Dock", "reveal"}},
        RowsCase{"pinnedRunning",
                 true,
                 true,
                 true,
                 false,
                 "org.example.mail",
                 {"Remove from Dock", "Ungroup Windows", "reveal"}},
        RowsCase{"runningNotPinned",
                 true,
                 false,
                 false,
                 false,
                 "org.example.mail",
                 {"Keep in Dock", "Don't Show in Dock", "Ungroup Windows", "reveal"}},
        RowsCase{"runningListedUngrouped",
                 true,
                 false,
                 false,
                 true,
                 "org.example.mail",
                 {"Keep in Dock", "Don't Show in Dock", "Group Windows", "reveal"}},
        RowsCase{"pinnedWithoutItem", true, false, true, false, "org.example.mail", {"Remove from Dock", "reveal"}},
        RowsCase{"noIdentifier", true, false, false, false, "", {"Keep in Dock"}},
        RowsCase{"notInstalled",
                 true,
                 false,
                 false,
                 false,
                 "org.example.gone",
                 {"Keep in Dock", "Don't Show in Dock", "Ungroup Windows"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppPinActionsTest, keeping_never_asks_and_removing_asks_while_the_setting_is_on) {
    AppPinActionsSection keep(desktop.platform(), inputs(state(true, false)));
    keep.togglePin();
    EXPECT_EQ(alerts, 0);
    EXPECT_TRUE(pinnedHasMail());
    EXPECT_EQ(dismissals, 1);

    // A cancelled removal changes nothing and leaves the panel open.
    confirms = false;
    // The state carries no item; the section knows the app is pinned from the list, which now
    // holds what `keep` added.
    AppPinActionsSection remove(desktop.platform(), inputs(state(true, false), pinnedItems()));
    ASSERT_TRUE(remove.isPinned());
    remove.togglePin();
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(pinnedHasMail());
    EXPECT_EQ(dismissals, 1);
    confirms = true;
    // The same section is asked again, so a cancelled confirmation must not go on counting as
    // open. Dismissals run 1 after keeping, still 1 after the cancel, and 2 now.
    remove.togglePin();
    EXPECT_FALSE(pinnedHasMail());
    EXPECT_EQ(dismissals, 2);
}

TEST_F(AppPinActionsTest, a_pinned_item_goes_at_once_without_the_confirmation) {
    SettingsStore::write(SettingsKeys::confirmDockItemRemoval(), false);
    pin(DockItem::app(mail, QStringLiteral("Mail")));
    AppPinActionsSection section(desktop.platform(), inputs(state(false, true), pinnedItems()));
    section.removePinnedItem();
    // `confirms` is still true, so an alert would have removed the item too; only this count shows
    // that nothing was asked.
    EXPECT_EQ(alerts, 0);
    EXPECT_FALSE(pinnedHasMail());
    EXPECT_EQ(dismissals, 1);
}

struct RemovalPathCase {
    const char* name;
    bool pinnedItem; // the panel of the pinned item, else of a running app that is pinned
};

class AppPinRemovalConfirmation : public AppPinActionsTest, public ::testing::WithParamInterface<RemovalPathCase> {
protected:
    // Replaces the fixture's runner, so these tests count in their own `asked` and `alerts` stays
    // 0. The pinned list is copied when the section is built, so the item has to be pinned before.
    std::unique_ptr<AppPinActionsSection> section(const DockAppState& app, const PanelAlert::Runner& run) {
        AppPinActionsSection::Inputs made = inputs(app, pinnedItems());
        made.runAlert = run;
        return std::make_unique<AppPinActionsSection>(desktop.platform(), std::move(made));
    }
    static void clickRemove(const AppPinActionsSection& shown) {
        auto* row = qobject_cast<DrawerActionRow*>(shown.row(QStringLiteral("Remove from Dock")));
        ASSERT_NE(row, nullptr);
        row->trigger();
    }
};

// The confirmation runs a modal loop: a second click on the row can come in it, in this panel or in a new one for
// the same app, and the dock can close the panel meanwhile.
TEST_P(AppPinRemovalConfirmation, one_per_item_and_an_answer_after_the_panel_closed_touches_nothing_of_it) {
    pin(DockItem::app(mail, QStringLiteral("Mail")));
    // PinnedItem gives a stopped app whose state carries the item, RunningApp a running one
    // without it. Both panels share this one state, so the app is added to the desktop once at
    // most.
    const DockAppState app = state(!GetParam().pinnedItem, GetParam().pinnedItem);
    int asked = 0;
    std::unique_ptr<AppPinActionsSection> first;
    std::unique_ptr<AppPinActionsSection> second;
    const PanelAlert::Runner answerYes = [&](QMessageBox& alert) {
        ++asked;
        alert.buttons().first()->click();
        return 0;
    };
    first = section(app, [&](QMessageBox& alert) {
        // Only the first question clicks again. If a nested one did appear, it would count 2, skip
        // this block and be answered, so the test would fail on the count instead of recursing.
        if (++asked == 1) {
            clickRemove(*first);
            clickRemove(*second);
            // Last of the three, since the clicks above still need the panel.
            first.reset();
        }
        alert.buttons().first()->click();
        return 0;
    });
    second = section(app, answerYes);
    clickRemove(*first);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(pinnedHasMail());
    EXPECT_EQ(dismissals, 0) << "the closed panel is not dismissed";

    // Once answered, the app may be asked about again; taking out what is already out leaves it out.
    clickRemove(*second);
    // The second panel was built while the app was pinned, so its "Remove from Dock" row is still
    // there to click. It is also still open, which is why this removal does dismiss.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(pinnedHasMail());
    EXPECT_EQ(dismissals, 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, AppPinRemovalConfirmation,
                         ::testing::Values(RemovalPathCase{"PinnedItem", true}, RemovalPathCase{"RunningApp", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppPinActionsTest, hiding_and_grouping_write_their_sets) {
    AppPinActionsSection section(desktop.platform(), inputs(state(true, false)));
    section.hideFromDock();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::hiddenRunningApps()), std::set<QString>{mail});
    section.toggleWindowGrouping(false);
    // The setting holds the apps that are not grouped, so turning grouping off adds the app and
    // turning it on takes it out.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::ungroupedWindowApps()), std::set<QString>{mail});
    section.toggleWindowGrouping(true);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::ungroupedWindowApps()).empty());
    // One for each of the three actions: none of them leaves the panel open.
    EXPECT_EQ(dismissals, 3);
}

} // namespace
} // namespace quayline
