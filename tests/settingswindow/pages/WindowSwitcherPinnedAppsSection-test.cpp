/*
 * Runs the window switcher's pinned-apps section on a simulated desktop over a temporary settings
 * store. A test shows the section through open(), edits it by its methods or its button, and then
 * compares the stored id list with what the list view shows. The store is the shared ground: tests
 * write to it directly to play another window, and stored() reads back what an edit left there.
 * The desktop entries panel and the installed kit are process-wide, so both are put back when a
 * test is done with them.
 */
#include "settingswindow/pages/WindowSwitcherPinnedAppsSection.h"

#include "kit/Dialogs.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsKit.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using Ids = std::vector<QString>;

// The path is made up and no file is created for it. With nullopt as the identifier the result has
// nothing to be pinned by, and the section has to skip it.
AppLauncherResult picked(const QString& name, std::optional<QString> bundleIdentifier) {
    const QString path = QStringLiteral("/apps/") + name + QStringLiteral(".desktop");
    return {path, name, path, std::move(bundleIdentifier), {}};
}

class PinnedAppsSectionTest : public testing::Test {
protected:
    ~PinnedAppsSectionTest() override {
        // The panel handler is global and may capture a test's locals by reference, so it is
        // dropped before another test could call it.
        Dialogs::setDesktopEntriesPanel({});
        // The section was given a pointer to the desktop's platform, so it goes while the desktop
        // is still alive, and the desktop settles without it.
        section.reset();
        desktop.settle();
    }
    WindowSwitcherPinnedAppsSection& open() {
        // A second call replaces the section, so references returned earlier end there, as they do
        // at section.reset().
        section = std::make_unique<WindowSwitcherPinnedAppsSection>(&desktop.platform());
        section->resize(600, 600);
        section->show();
        desktop.settle();
        return *section;
    }
    QString install(const QString& bundleId, const QString& name) {
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + bundleId + QStringLiteral(".desktop");
        QFile entry(path);
        // EXPECT and not ASSERT, because an ASSERT can only return from a void function.
        EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
        // The text reaches the disk when the QFile closes at the end of this function, so the
        // entry is complete by the time the caller opens the section.
        entry.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        return path;
    }
    QStringList titles() const {
        QStringList shown;
        // The cast is unchecked and relies on the section building its rows as SettingsItemRow.
        for (int offset = 0; offset < section->list().items().size(); ++offset)
            shown << static_cast<tunewell::SettingsItemRow*>(section->list().rowContent(offset))->title();
        return shown;
    }
    static Ids stored() { return SettingsStore::read(Keys::windowSwitcherPinnedBundleIds()); }

    // Declared first and so destroyed last: the desktop and the section live wholly inside the
    // temporary settings.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<WindowSwitcherPinnedAppsSection> section;
};

TEST_F(PinnedAppsSectionTest, adds_new_apps_at_the_end_keeps_pinned_ones_in_place_and_clears_without_asking) {
    WindowSwitcherPinnedAppsSection& shown = open();
    EXPECT_TRUE(shown.list().items().isEmpty());
    // isVisibleTo() asks about the button relative to the section, so the answer does not hang on
    // the window itself being on screen.
    EXPECT_FALSE(shown.clearAllButton().isVisibleTo(&shown));
    shown.addPinnedSwitcherApps({"a", "b"});
    // "b" is pinned already and keeps its place, the empty id is dropped and the doubled "c" goes
    // in once: a, b becomes a, b, c.
    shown.addPinnedSwitcherApps({"b", "", "c", "c"});
    EXPECT_EQ(stored(), (Ids{"a", "b", "c"}));
    EXPECT_TRUE(shown.clearAllButton().isVisibleTo(&shown));
    // Dragging the last to the top makes it lead; the others keep their order.
    shown.movePinnedSwitcherApps({2}, 0);
    EXPECT_EQ(stored(), (Ids{"c", "a", "b"}));
    shown.removePinnedSwitcherApps({1});
    EXPECT_EQ(stored(), (Ids{"c", "b"}));
    // Not installed: listed by id.
    EXPECT_EQ(titles(), (QStringList{"c", "b"}));
    shown.clearAllButton().click();
    EXPECT_EQ(stored(), Ids{});
    EXPECT_FALSE(shown.clearAllButton().isVisibleTo(&shown));
}

TEST_F(PinnedAppsSectionTest, an_edit_keeps_what_another_window_stored_meanwhile) {
    SettingsStore::write(Keys::windowSwitcherPinnedBundleIds(), Ids{"a", "b"});
    WindowSwitcherPinnedAppsSection& shown = open();
    SettingsStore::write(Keys::windowSwitcherPinnedBundleIds(), Ids{"a", "b", "x"});
    // The target offset counts places before the move. Taking "a" from 0 to 2 puts it in front of
    // what stood at 2, so a, b, x becomes b, a, x; counted after the removal it would end up
    // behind "x".
    shown.movePinnedSwitcherApps({0}, 2);
    EXPECT_EQ(stored(), (Ids{"b", "a", "x"}));
}

TEST_F(PinnedAppsSectionTest, the_picker_and_the_entries_panel_add_apps_by_their_ids_and_skip_the_rest) {
    const QString terminal = install(QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"));
    WindowSwitcherPinnedAppsSection& shown = open();
    shown.setShowingAppPicker(true);
    ASSERT_TRUE(shown.isShowingAppPicker());
    // Nothing chosen: nothing changes and the sheet closes.
    shown.confirmPicked({});
    EXPECT_FALSE(shown.isShowingAppPicker());
    EXPECT_EQ(stored(), Ids{});
    // Works with the sheet already closed. "Loose" has no identifier and is skipped; "Mail" is
    // pinned although the test installs no such app.
    shown.confirmPicked({picked("Loose", std::nullopt), picked("Mail", QStringLiteral("org.example.Mail"))});
    EXPECT_EQ(stored(), (Ids{"org.example.Mail"}));

    std::function<void(const QStringList&)> answer;
    Dialogs::setDesktopEntriesPanel(
        [&](const Dialogs::DesktopEntriesRequest&, std::function<void(const QStringList&)> chosen) {
            answer = std::move(chosen);
        });
    shown.setShowingAppPicker(true);
    shown.useFinder();
    EXPECT_FALSE(shown.isShowingAppPicker());
    ASSERT_TRUE(answer);
    // The first path is no desktop entry and adds nothing. The second was written as
    // org.example.Terminal.desktop, and the file name without its suffix is the id that gets
    // stored.
    answer({QStringLiteral("/etc/passwd"), terminal});
    EXPECT_EQ(stored(), (Ids{"org.example.Mail", "org.example.Terminal"}));
    EXPECT_EQ(titles().back(), QStringLiteral("Terminal"));
}

TEST_F(PinnedAppsSectionTest, additions_and_clearing_run_without_animation_from_speed_four) {
    WindowSwitcherPinnedAppsSection& shown = open();
    SettingsStore::write(Keys::globalAnimationSpeed(), 2.0);
    shown.addPinnedSwitcherApps({"a"});
    // The optional holds a value while the edit is animated, 0.5 at a global speed of 2, and is
    // empty once the speed of 4 turns animation off.
    EXPECT_EQ(shown.lastAnimationSpeed(), std::optional<double>(0.5));
    SettingsStore::write(Keys::globalAnimationSpeed(), 4.0);
    shown.clearAll();
    EXPECT_FALSE(shown.lastAnimationSpeed());
}

// Rows are named by their app, not their place: an addition grows in beside rows kept as built, a removal keeps the
// rows after it, and "Clear All" lets every row shrink away.
TEST_F(PinnedAppsSectionTest, additions_and_clearing_move_only_the_rows_they_change) {
    using namespace std::chrono_literals;
    // With the simulated scheduler and clock, row animations move only when the test advances the
    // desktop. Installed before open(), so that the list is built on them.
    tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
    // "a" is stored twice on purpose: rows of the same app still have to be told apart. Removing
    // offset 0 must leave the later "a" standing.
    SettingsStore::write(Keys::windowSwitcherPinnedBundleIds(), Ids{"a", "b", "a"});
    WindowSwitcherPinnedAppsSection& shown = open();
    tunewell::SettingsItemList& list = shown.list();
    const int builds = list.rowBuilds();
    // The same widget found at offset 0 after the removal proves that the row moved up and was not
    // rebuilt.
    const QWidget* second = list.rowContent(1);
    shown.removePinnedSwitcherApps({0});
    EXPECT_EQ(stored(), (Ids{"b", "a"}));
    EXPECT_EQ(list.rowContent(0), second);
    shown.addPinnedSwitcherApps({"c"});
    EXPECT_EQ(list.rowBuilds(), builds + 1);
    desktop.advance(60ms);
    const double coming = list.rowPresence(list.items().back());
    EXPECT_GT(coming, 0.0);
    EXPECT_LT(coming, 1.0);
    EXPECT_EQ(list.rowPresence(list.items().front()), 1.0);
    // At most 60 frames of 16 ms, 960 ms of virtual time, so an animation that does not end fails
    // the next check and does not hang the test.
    for (int frame = 0; frame < 60 && list.isAnimatingRows(); ++frame) desktop.advance(16ms);
    EXPECT_FALSE(list.isAnimatingRows());

    shown.clearAll();
    // The items are gone at once, while their rows go on shrinking on screen for a while.
    EXPECT_TRUE(list.items().isEmpty());
    desktop.advance(60ms);
    EXPECT_TRUE(list.isAnimatingRows()) << "the rows went at once";
    for (int frame = 0; frame < 60 && list.isAnimatingRows(); ++frame) desktop.advance(16ms);
    EXPECT_FALSE(list.isAnimatingRows());
    // The section goes before the kit is uninstalled, because its list runs on the kit's scheduler
    // and clock. The fixture's own reset then finds nothing to do.
    section.reset();
    tunewell::SettingsKit::uninstall();
}

} // namespace
} // namespace quayline
