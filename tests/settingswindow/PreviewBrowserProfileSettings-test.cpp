/*
 * Exercises the settings section that picks a Chromium-based browser and the data folder holding
 * its profiles, on a simulated desktop with a temporary settings store. The fixture lays out real
 * files and replaces the open panel; tests then write settings, open the section, act on it and
 * compare the stored keys with the texts and choices on show. Settings meant to be in force at
 * opening are written before open(), and changes are followed by a settle before the checks.
 */
#include "settingswindow/PreviewBrowserProfileSettings.h"

#include "kit/Dialogs.h"
#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsRow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// A configuration folder with one browser data folder ("chromium", locked by pid 4321) and one of another
// browser two levels down; the browser's desktop entry installed; the open panel answered by the test.
class PreviewBrowserProfileSettingsTest : public testing::Test {
protected:
    // Files, panel and service are ready here, but the view waits for open(), so a test can still
    // write settings or start the browser before the section first reads them.
    PreviewBrowserProfileSettingsTest() {
        const QString config = desktop.platform().fileLocations().roots().configHome;
        data = config + QStringLiteral("/chromium");
        QDir().mkpath(data);
        write(data + QStringLiteral("/Local State"), R"({"profile":{"info_cache":{"Default":{"name":"Work"}}}})");
        // The link's target does not exist; what counts is its text, whose trailing 4321 equals
        // the pid runBrowser() registers. That match leads from the running browser to this
        // folder.
        QFile::link(QStringLiteral("host-4321"), data + QStringLiteral("/SingletonLock"));
        QDir().mkpath(config + QStringLiteral("/vendor/beta"));
        write(config + QStringLiteral("/vendor/beta/Local State"), R"({"profile":{"info_cache":{}}})");
        const QString apps = desktop.platform().desktopEntries().applicationFolders().value(0);
        QDir().mkpath(apps);
        entry = apps + QStringLiteral("/chromium.desktop");
        write(entry, "[Desktop Entry]\nType=Application\nName=Chromium\nExec=chromium\n");
        link = apps + QStringLiteral("/site.desktop");
        write(link, "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n");
        Dialogs::setDesktopEntriesPanel(
            [this](const Dialogs::DesktopEntriesRequest&, std::function<void(const QStringList&)> chosen) {
                answer = std::move(chosen);
            });
        service = std::make_unique<QuaylineService>(desktop.platform());
    }
    // The view goes before the service it was built on, and the panel is replaced last because its
    // function captures this fixture, which is about to disappear.
    ~PreviewBrowserProfileSettingsTest() override {
        view.reset();
        service.reset();
        Dialogs::setDesktopEntriesPanel({});
    }
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    PreviewBrowserProfileSettings& open() {
        view = std::make_unique<PreviewBrowserProfileSettings>(*service);
        view->show();
        desktop.settle();
        return *view;
    }
    bool shown(const QWidget* part) const { return part->isVisibleTo(view.get()); }
    QStringList choices() const {
        QStringList texts;
        for (int index = 0; index < view->dataPicker()->count(); ++index)
            texts << view->dataPicker()->itemText(index);
        return texts;
    }
    // An empty path answers with an empty list, which stands for a cancelled panel. The assertion
    // returns from this helper alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    void choose(const QString& path) {
        view->openBrowserChooser();
        ASSERT_TRUE(answer);
        answer(path.isEmpty() ? QStringList{} : QStringList{path});
        desktop.settle();
    }
    void runBrowser() {
        desktop.addApp({.pid = 4321, .bundleIdentifier = QStringLiteral("chromium"), .name = QStringLiteral("Chromium")});
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<QuaylineService> service;
    std::unique_ptr<PreviewBrowserProfileSettings> view;
    QString data;
    QString entry;
    QString link;
    std::function<void(const QStringList&)> answer;
};

TEST_F(PreviewBrowserProfileSettingsTest, with_the_badge_off_only_the_toggle_shows) {
    PreviewBrowserProfileSettings& section = open();
    EXPECT_FALSE(shown(section.browserRow()));
    EXPECT_FALSE(shown(section.dataRow()));
}

// No browser key is written, so the declared default identifier applies, and no entry for it is
// installed. The folders found on disk are still listed, after a "Not found" choice at index 0.
TEST_F(PreviewBrowserProfileSettingsTest, an_uninstalled_default_browser_asks_for_one_and_still_offers_the_folders) {
    SettingsStore::write(Keys::showBrowserProfileBadge(), true);
    PreviewBrowserProfileSettings& section = open();
    EXPECT_EQ(section.browserRow()->description(), QStringLiteral("Select your Chromium-based browser"));
    EXPECT_EQ(section.browserButtonTitles(), QStringList{QStringLiteral("Choose App...")});
    ASSERT_TRUE(shown(section.dataRow()));
    EXPECT_EQ(section.dataRow()->description(),
              QString::fromUtf8("Auto-detect failed — choose a directory manually"));
    EXPECT_EQ(choices(), (QStringList{"Not found", "chromium", "vendor/beta"}));
    EXPECT_EQ(section.dataPicker()->currentIndex(), 0);
}

// The pid in the lock link belongs to a running app, so choosing the entry fills both keys. With
// the stored folder in the list, "Not found" drops out and two choices remain.
TEST_F(PreviewBrowserProfileSettingsTest, choosing_the_running_browser_stores_its_locked_folder) {
    SettingsStore::write(Keys::showBrowserProfileBadge(), true);
    runBrowser();
    PreviewBrowserProfileSettings& section = open();
    ASSERT_NO_FATAL_FAILURE(choose(entry));
    EXPECT_EQ(SettingsStore::read(Keys::chromiumBundleId()), QStringLiteral("chromium"));
    EXPECT_EQ(SettingsStore::read(Keys::chromiumDataPath()), data);
    EXPECT_EQ(section.browserRow()->description(), QStringLiteral("Chromium"));
    EXPECT_EQ(section.browserButtonTitles(), (QStringList{"Change", "Remove"}));
    EXPECT_EQ(section.dataRow()->description(), QStringLiteral("chromium"));
    EXPECT_EQ(choices(), (QStringList{"chromium", "vendor/beta"}));
    EXPECT_EQ(section.dataPicker()->currentText(), QStringLiteral("chromium"));
}

// The lock link is there but no app has pid 4321, so the browser is stored and the folder stays
// empty until picked by hand.
TEST_F(PreviewBrowserProfileSettingsTest, a_browser_not_running_leaves_the_folder_to_pick) {
    SettingsStore::write(Keys::showBrowserProfileBadge(), true);
    PreviewBrowserProfileSettings& section = open();
    ASSERT_NO_FATAL_FAILURE(choose(entry));
    EXPECT_EQ(SettingsStore::read(Keys::chromiumBundleId()), QStringLiteral("chromium"));
    EXPECT_EQ(SettingsStore::read(Keys::chromiumDataPath()), QString());
    EXPECT_EQ(section.browserRow()->description(), QStringLiteral("Chromium - profile data not found"));
    EXPECT_EQ(section.dataPicker()->currentText(), QStringLiteral("Not found"));
    section.dataPicker()->setCurrentIndex(2);
    // QComboBox emits activated for user actions and not for setCurrentIndex, so the signal is
    // sent by hand. Index 2 is "vendor/beta", after "Not found" and "chromium".
    Q_EMIT section.dataPicker()->activated(2);
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::chromiumDataPath()),
              desktop.platform().fileLocations().roots().configHome + QStringLiteral("/vendor/beta"));
    EXPECT_EQ(section.dataRow()->description(), QStringLiteral("vendor/beta"));
}

// Removal leaves an empty identifier rather than falling back to the declared default, and this is
// what tells "no browser" from "default browser not installed", where the folder row stays
// visible.
TEST_F(PreviewBrowserProfileSettingsTest, remove_forgets_the_browser_and_hides_the_folder_row) {
    SettingsStore::write(Keys::showBrowserProfileBadge(), true);
    SettingsStore::write(Keys::chromiumBundleId(), QStringLiteral("chromium"));
    SettingsStore::write(Keys::chromiumDataPath(), data);
    PreviewBrowserProfileSettings& section = open();
    section.removeBrowser();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::chromiumBundleId()), QString());
    EXPECT_EQ(SettingsStore::read(Keys::chromiumDataPath()), QString());
    EXPECT_FALSE(shown(section.dataRow()));
    EXPECT_EQ(section.browserRow()->description(), QStringLiteral("Select your Chromium-based browser"));
    EXPECT_EQ(section.browserButtonTitles(), QStringList{QStringLiteral("Choose App...")});
}

// The row names the folder by its last path part, while the picker falls back to "Not found".
// Merely showing that must not overwrite the stored path.
TEST_F(PreviewBrowserProfileSettingsTest, a_stored_folder_outside_the_list_stays_with_not_found_offered) {
    SettingsStore::write(Keys::showBrowserProfileBadge(), true);
    SettingsStore::write(Keys::chromiumBundleId(), QStringLiteral("chromium"));
    SettingsStore::write(Keys::chromiumDataPath(), QStringLiteral("/gone/Old Browser"));
    PreviewBrowserProfileSettings& section = open();
    EXPECT_EQ(section.dataRow()->description(), QStringLiteral("Old Browser"));
    EXPECT_EQ(choices(), (QStringList{"Not found", "chromium", "vendor/beta"}));
    EXPECT_EQ(section.dataPicker()->currentIndex(), 0);
    EXPECT_EQ(SettingsStore::read(Keys::chromiumDataPath()), QStringLiteral("/gone/Old Browser"));
}

// The three answers are a Type=Link entry, a cancel and a path with no file. As nothing gets
// written, the first read still gives the declared default.
TEST_F(PreviewBrowserProfileSettingsTest, a_chosen_entry_that_is_no_application_or_a_cancel_changes_nothing) {
    SettingsStore::write(Keys::showBrowserProfileBadge(), true);
    open();
    ASSERT_NO_FATAL_FAILURE(choose(link));
    ASSERT_NO_FATAL_FAILURE(choose(QString()));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("/nowhere/app.desktop")));
    EXPECT_EQ(SettingsStore::read(Keys::chromiumBundleId()), QStringLiteral("com.google.Chrome"));
    EXPECT_EQ(SettingsStore::read(Keys::chromiumDataPath()), QString());
}

} // namespace
} // namespace quayline
