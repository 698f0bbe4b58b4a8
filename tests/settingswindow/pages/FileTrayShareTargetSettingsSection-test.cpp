/*
 * Tests the settings section that picks where the file tray shares to, and which application is
 * used when a chosen app is the target. The fixture installs one simulated application with an id
 * and one without, and open() builds the section on the simulated platform. Tests then drive it
 * through its picker and chooseShareTargetApp(), with a stub in place of the desktop entries
 * panel. Results are read back from both the settings store and the row's title, so the stored id
 * and the shown name are checked separately.
 */
#include "settingswindow/pages/FileTrayShareTargetSettingsSection.h"

#include "kit/Dialogs.h"
#include "kit/SettingsInlineActionLabel.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

class ShareTargetSectionTest : public testing::Test {
protected:
    ShareTargetSectionTest() {
        desktop.fileViewer().installApplication({QStringLiteral("org.example.Sender"),
                                                 QStringLiteral("/apps/org.example.Sender.desktop"),
                                                 QStringLiteral("Sender")});
        // An entry outside the application folders has no id.
        desktop.fileViewer().installApplication(
            {QString(), QStringLiteral("/tmp/loose.desktop"), QStringLiteral("Loose")});
    }
    // The panel stub is set through a static function and the stubs capture test locals by
    // reference, so it is cleared here before the next test can reach it.
    ~ShareTargetSectionTest() override { Dialogs::setDesktopEntriesPanel({}); }
    // Settings that should be in place when the section appears must be written before this call.
    FileTrayShareTargetSettingsSection& open() {
        section = std::make_unique<FileTrayShareTargetSettingsSection>(&desktop.platform());
        section->show();
        desktop.settle();
        return *section;
    }
    bool showsAppRow() const { return section->appRowHolder().isVisibleTo(section.get()); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared after the desktop, so it is destroyed first, while the platform it was given still
    // exists.
    std::unique_ptr<FileTrayShareTargetSettingsSection> section;
};

TEST_F(ShareTargetSectionTest, the_chosen_app_row_shows_with_the_chosen_app_target_and_keeps_the_app_across_switches) {
    FileTrayShareTargetSettingsSection& shown = open();
    EXPECT_EQ(shown.picker().selection(), QVariant(int(FileTrayShareTarget::airDrop)));
    EXPECT_FALSE(showsAppRow());
    shown.picker().choose(int(FileTrayShareTarget::customApp));
    EXPECT_EQ(SettingsStore::read(Keys::fileTrayShareTarget()), FileTrayShareTarget::customApp);
    EXPECT_TRUE(showsAppRow());
    EXPECT_EQ(shown.appRow().title(), QStringLiteral("No App Selected"));
    const auto* choose = shown.appRow().findChild<SettingsInlineActionLabel*>();
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->text(), QStringLiteral("Choose App…"));

    // The panel answers later, as a user's choice does; the window is not held up meanwhile.
    std::function<void(const QStringList&)> answer;
    // The stub just stores the callback, so the test can look at the state between the request and
    // the answer.
    Dialogs::setDesktopEntriesPanel(
        [&](const Dialogs::DesktopEntriesRequest&, std::function<void(const QStringList&)> chosen) {
            answer = std::move(chosen);
        });
    shown.chooseShareTargetApp();
    ASSERT_TRUE(answer);
    EXPECT_EQ(SettingsStore::read(Keys::fileTrayShareAppBundleId()), QString());
    // The panel answers with a file path, but the setting holds the application's id:
    // /apps/org.example.Sender.desktop becomes org.example.Sender.
    answer({QStringLiteral("/apps/org.example.Sender.desktop")});
    EXPECT_EQ(SettingsStore::read(Keys::fileTrayShareAppBundleId()), QStringLiteral("org.example.Sender"));
    EXPECT_EQ(shown.appRow().title(), QStringLiteral("Sender"));
    EXPECT_EQ(SettingsStore::read(Keys::fileTrayShareTarget()), FileTrayShareTarget::customApp);

    shown.picker().choose(int(FileTrayShareTarget::airDrop));
    EXPECT_FALSE(showsAppRow());
    shown.picker().choose(int(FileTrayShareTarget::customApp));
    EXPECT_EQ(shown.appRow().title(), QStringLiteral("Sender"));
}

TEST_F(ShareTargetSectionTest, a_cancel_a_file_without_id_or_an_unknown_file_keep_the_app_and_a_gone_app_stays_stored) {
    SettingsStore::write(Keys::fileTrayShareTarget(), FileTrayShareTarget::customApp);
    SettingsStore::write(Keys::fileTrayShareAppBundleId(), QStringLiteral("org.example.Sender"));
    FileTrayShareTargetSettingsSection& shown = open();
    // One answer per rejected kind: an empty list for a cancel, an installed entry that has no id,
    // and a path that was never installed. None may overwrite the stored id.
    for (const QStringList& answer : {QStringList{}, QStringList{QStringLiteral("/tmp/loose.desktop")},
                                      QStringList{QStringLiteral("/etc/passwd")}}) {
        Dialogs::setDesktopEntriesPanel([&](const Dialogs::DesktopEntriesRequest&,
                                            std::function<void(const QStringList&)> chosen) { chosen(answer); });
        shown.chooseShareTargetApp();
        EXPECT_EQ(SettingsStore::read(Keys::fileTrayShareAppBundleId()), QStringLiteral("org.example.Sender"));
    }
    // An id that no installed app has reads as none, and is kept.
    SettingsStore::write(Keys::fileTrayShareAppBundleId(), QStringLiteral("org.example.Uninstalled"));
    // The store was written directly and not through the section, so the title is checked once
    // pending work has run.
    desktop.settle();
    EXPECT_EQ(shown.appRow().title(), QStringLiteral("No App Selected"));
    EXPECT_EQ(SettingsStore::read(Keys::fileTrayShareAppBundleId()), QStringLiteral("org.example.Uninstalled"));
}

} // namespace
} // namespace quayline
