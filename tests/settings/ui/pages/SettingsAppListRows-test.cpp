/*
 * Drives the settings rows that edit a stored set of app identifiers through a picker sheet. Each
 * test builds the rows with open(), which shows them in a window of their own, and brings the
 * sheet up by the button or by setShowingAppPicker. What confirming or cancelling did is read back
 * from SettingsStore under the key the rows were given.
 */
#include "settings/ui/pages/SettingsAppListRows.h"

#include "platform/sim/SimDesktop.h"
#include "services/search/AppSearchService.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPrimaryButton.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using Ids = std::set<QString>;

// The identifier is optional to keep two cases apart: std::nullopt is an app with none, QString()
// is one that is present but empty.
AppLauncherResult app(const QString& name, std::optional<QString> bundleIdentifier) {
    const QString path = QStringLiteral("/apps/") + name + QStringLiteral(".desktop");
    return {path, name, path, std::move(bundleIdentifier), {}};
}

class SettingsAppListRowsTest : public testing::Test {
protected:
    SettingsAppListRows& open(platform::Platform* platform) {
        window = std::make_unique<QWidget>();
        // The window is the parent and so the owner; the pointer kept in the fixture only borrows.
        // The identifier in braces is the withheld one, which must stay out of the store even when
        // its app is ticked.
        rows = new SettingsAppListRows(QStringLiteral("Excluded Apps"), QStringLiteral("Never shown"),
                                       Keys::hiddenRunningApps(), QStringLiteral("dock.excludedApps"),
                                       QStringLiteral("Exclude Running Apps"), 0, {QStringLiteral("org.example.Kept")},
                                       platform, window.get());
        window->show();
        return *rows;
    }

    // Members are destroyed in reverse order, so the window and its rows go before the desktop
    // whose platform they were given.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<QWidget> window;
    SettingsAppListRows* rows = nullptr;
};

TEST_F(SettingsAppListRowsTest, add_apps_opens_the_picker_titled_for_the_list_and_adds_the_ticked_apps_once_confirmed) {
    open(&desktop.platform());
    QTest::mouseClick(&rows->addAppsButton(), Qt::LeftButton);
    SearchableAppPickerView* picker = rows->appPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), "Exclude Running Apps");
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->inputs().allowMoveHere);
    // A second click while it shows opens no second sheet.
    rows->setShowingAppPicker(true);
    EXPECT_EQ(rows->appPicker(), picker);

    // Empty identifiers and the withheld ones are left out.
    for (const AppLauncherResult& result : {app("Editor", "org.example.Editor"), app("Kept", "org.example.Kept"),
                                            app("Nameless", std::nullopt), app("Blank", QString())})
        picker->clickRow(result);
    QTest::mouseClick(&picker->addButton(), Qt::LeftButton);
    EXPECT_EQ(SettingsStore::read(Keys::hiddenRunningApps()), Ids{"org.example.Editor"});
    EXPECT_FALSE(rows->isShowingAppPicker());
    EXPECT_FALSE(picker->isVisible());
    desktop.settle();
}

TEST_F(SettingsAppListRowsTest, cancel_closes_the_picker_and_leaves_the_list_as_it_was) {
    SettingsStore::write(Keys::hiddenRunningApps(), Ids{"org.example.Old"});
    open(&desktop.platform());
    rows->setShowingAppPicker(true);
    ASSERT_NE(rows->appPicker(), nullptr);
    // The tick comes before the cancel, so that the unchanged store proves the tick was dropped.
    rows->appPicker()->clickRow(app("Editor", "org.example.Editor"));
    QTest::mouseClick(&rows->appPicker()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(rows->isShowingAppPicker());
    EXPECT_EQ(SettingsStore::read(Keys::hiddenRunningApps()), Ids{"org.example.Old"});
    // Reopened, it starts with nothing ticked.
    rows->setShowingAppPicker(true);
    EXPECT_TRUE(rows->appPicker()->selected().isEmpty());
    // Rows taken down with their sheet open take the sheet with them.
    const QPointer<SearchableAppPickerView> open = rows->appPicker();
    // Deleting a child takes it out of its parent, so the window does not delete the rows again.
    // The QPointer turns null when its object dies, so the sheet can be asked about without
    // touching freed memory.
    delete rows;
    EXPECT_TRUE(open.isNull());
    desktop.settle();
}

TEST_F(SettingsAppListRowsTest, without_a_platform_there_is_nothing_to_pick_from) {
    open(nullptr);
    EXPECT_FALSE(rows->addAppsButton().isEnabled());
    // A disabled button takes no click, so the request is made directly: the rows must refuse it
    // themselves.
    rows->setShowingAppPicker(true);
    EXPECT_FALSE(rows->isShowingAppPicker());
}

} // namespace
} // namespace quayline
