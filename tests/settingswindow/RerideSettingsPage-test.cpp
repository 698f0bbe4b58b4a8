/*
 * Drives the Reride settings page against a simulated desktop and a temporary settings store, and
 * checks which rows are shown, what the store holds and whether the controller keeps its probe on
 * the router. The fixture chains the objects: the desktop feeds the service and router, these feed
 * the controller, and the page reaches the controller through RunningApp. Tests click a toggle or
 * write a key, let the event loop run, then look at the page, so both directions between store and
 * page are covered. The permissions test builds its own objects, since it needs a different start
 * state.
 */
#include "settingswindow/RerideSettingsPage.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "paneforge/SystemPermissions.h"
#include "panels/switcher/RerideController.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "services/window/QuaylineService.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/PreviewAppearanceLivePreview.h"
#include "settingswindow/PreviewAppearanceSettings.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsToggle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The settings window's handle on the running application: here only its Reride.
class RunningApp : public AppActionsProtocol {
public:
    // Keeps the pointer without owning it, so the controller has to outlive this object. The
    // fixture declares reride before app for that reason.
    explicit RunningApp(RerideController* reride)
        : m_reride(reride) {}
    void initializeApp() override {}
    void installStatusItem() override {}
    void removeStatusItem() override {}
    void setWindowPreviewsEnabled(bool) override {}
    void relaunchApplication() override {}
    void quitApplication() override {}
    RerideController* rerideController() override { return m_reride; }

private:
    RerideController* m_reride;
};

class RerideSettingsPageTest : public ::testing::Test {
protected:
    // The page gets a real size and is shown because one test compares the positions of its
    // widgets, which depend on a layout having been done.
    RerideSettingsPageTest() {
        page.resize(520, 900);
        page.show();
    }
    tunewell::SettingsToggle& row(const char* id) const {
        tunewell::SettingsToggle* toggle = page.toggle(QString::fromLatin1(id));
        EXPECT_TRUE(toggle) << id;
        return *toggle;
    }
    // Asks the page about the row, not the toggle about its state. A row inside a collapsed block
    // counts as not shown, even when the feature is on.
    bool shows(const char* id) const { return page.showsRow(page.toggle(QString::fromLatin1(id))); }
    // Runs the events already queued, so that work posted by a click or a store write is finished
    // before the test looks at the result.
    void settle() { QCoreApplication::processEvents(); }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The store comes first so that the temporary settings are in place for everything
    // after it, and the page comes last so that it goes away before the service and app it was
    // given.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QuaylineService service{desktop.platform()};
    KeyboardInputRouter router{desktop.platform()};
    RerideController reride{desktop.platform(), service, router};
    RunningApp app{&reride};
    RerideSettingsPage page{service, &app};
};

TEST_F(RerideSettingsPageTest, off_shows_only_the_switch_and_on_shows_the_rest) {
    EXPECT_TRUE(shows("reride.enable"));
    EXPECT_FALSE(row("reride.enable").isChecked());
    EXPECT_FALSE(page.showsRow(page.keyboardNote()));
    for (const char* id : {"reride.showAppHeader", "reride.appIconSize", "reride.currentSpaceOnly"})
        EXPECT_FALSE(shows(id)) << id;

    row("reride.enable").click();
    settle();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::enableReride()));
    EXPECT_TRUE(page.showsRow(page.keyboardNote()));
    EXPECT_TRUE(shows("reride.showAppHeader"));
    EXPECT_TRUE(shows("reride.appIconSize"));
    EXPECT_FALSE(page.showsRow(&page.appIconSizeSlider())) << "the size is automatic by default";
    EXPECT_FALSE(shows("reride.currentSpaceOnly")) << "inside the collapsed Windows Shown block";
    // Expanding the block takes effect at once, so no settle() is needed before the check.
    page.windowsShown().setExpanded(true);
    EXPECT_TRUE(shows("reride.currentSpaceOnly"));
    EXPECT_FALSE(page.showsRow(page.permissionsSection())) << "Accessibility is granted";
}

TEST_F(RerideSettingsPageTest, the_reride_mock_panel_shows_with_reride_on_above_the_header_section) {
    const PreviewAppearanceSettings& block = page.livePreview();
    EXPECT_EQ(block.context(), PreviewContext::reride);
    EXPECT_EQ(block.mode(), PreviewAppearanceSettings::ContentMode::livePreview);
    ASSERT_TRUE(block.livePreview());
    EXPECT_FALSE(page.showsRow(&block));

    // The key is written directly instead of clicking the switch, so the page has to follow the
    // store to show the block.
    SettingsStore::write(SettingsKeys::enableReride(), true);
    settle();
    EXPECT_TRUE(page.showsRow(&block));
    EXPECT_TRUE(block.livePreview()->panel());
    const QWidget& header = row("reride.showAppHeader");
    // Compares the bottom edge of the mock panel with the top edge of the header row, both mapped
    // to the page because the two may have different parents. Touching edges pass: a block at y 50
    // with height 200 ends at 250, and a header starting at 250 is still below it.
    EXPECT_LE(block.mapTo(&page, QPoint(0, block.height())).y(), header.mapTo(&page, QPoint(0, 0)).y())
        << "the mock panel comes before the App Header section";
    // The mock and, after the App Header section, the card settings of the reride context.
    const QList<PreviewAppearanceSettings*> blocks = page.findChildren<PreviewAppearanceSettings*>();
    ASSERT_EQ(blocks.size(), 2);
    // The order of findChildren is not relied on: with exactly two blocks, the one that is not the
    // live preview must be the settings block.
    const PreviewAppearanceSettings* settings = blocks[0] == &block ? blocks[1] : blocks[0];
    EXPECT_EQ(settings->mode(), PreviewAppearanceSettings::ContentMode::settings);
    EXPECT_EQ(settings->context(), PreviewContext::reride);
    EXPECT_GE(settings->mapTo(&page, QPoint(0, 0)).y(), header.mapTo(&page, QPoint(0, header.height())).y());
}

TEST_F(RerideSettingsPageTest, flipping_the_switch_adds_or_drops_exactly_one_probe) {
    // Three clicks without event processing in between go on, off, on. The end state is on, and a
    // handler count of 1 shows that repeated flips do not pile up registrations.
    row("reride.enable").click();
    row("reride.enable").click();
    row("reride.enable").click();
    settle();
    EXPECT_TRUE(reride.hasCommandTabProbe());
    EXPECT_EQ(router.handlerCount(), 1);
    row("reride.enable").click();
    settle();
    EXPECT_FALSE(reride.hasCommandTabProbe());
    EXPECT_EQ(router.handlerCount(), 0);
    // A write from elsewhere is a change of the page's binding too.
    SettingsStore::write(SettingsKeys::enableReride(), true);
    settle();
    EXPECT_TRUE(reride.hasCommandTabProbe());
    EXPECT_TRUE(row("reride.enable").isChecked());
}

// A checked toggle means automatic, which is stored as 0. Unchecking stores 22, the slider then
// overwrites that with 40, and checking again puts 0 back, so the chosen 40 does not survive in
// this key.
TEST_F(RerideSettingsPageTest, automatic_icon_size_stores_zero_and_off_brings_the_slider_back_at_22) {
    SettingsStore::write(SettingsKeys::enableReride(), true);
    settle();
    EXPECT_TRUE(row("reride.appIconSize").isChecked());
    row("reride.appIconSize").click();
    settle();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rerideAppIconSize()), 22.0);
    EXPECT_TRUE(page.showsRow(&page.appIconSizeSlider()));
    EXPECT_EQ(page.appIconSizeSlider().value(), 22.0);
    page.appIconSizeSlider().slideTo(40);
    settle();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rerideAppIconSize()), 40.0);
    row("reride.appIconSize").click();
    settle();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::rerideAppIconSize()), 0.0);
    EXPECT_FALSE(page.showsRow(&page.appIconSizeSlider()));

    row("reride.showAppHeader").click();
    settle();
    EXPECT_FALSE(shows("reride.appIconSize")) << "the header's options go with the header";
}

TEST_F(RerideSettingsPageTest, hidden_windows_off_hides_their_marking_row_and_keeps_its_value) {
    SettingsStore::write(SettingsKeys::enableReride(), true);
    settle();
    page.windowsShown().setExpanded(true);
    EXPECT_TRUE(shows("reride.minimizedHiddenLabels"));
    row("reride.includeHiddenWindows").click();
    settle();
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::rerideIncludeHiddenWindows()));
    EXPECT_FALSE(shows("reride.minimizedHiddenLabels"));
    // Hiding the row must not touch its key: the value is still true, so the user's choice is
    // there when hidden windows are included again.
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::rerideShowMinimizedHiddenLabels()));
    // One click ends at true here, so this option starts off, unlike includeHiddenWindows above,
    // which one click turned off.
    row("reride.ignoreSingleWindow").click();
    settle();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::rerideIgnoreSingleWindowApps()));
}

TEST_F(RerideSettingsPageTest, a_search_for_a_row_in_the_collapsed_block_opens_it) {
    SettingsStore::write(SettingsKeys::enableReride(), true);
    settle();
    // The block has not been expanded by the test, so the search itself has to open it. The
    // assertion stops the test when the target is not found, as the checks below would then say
    // nothing.
    ASSERT_TRUE(page.page().scrollToSearchTarget(QStringLiteral("reride.ignoreSingleWindow")));
    EXPECT_TRUE(page.windowsShown().isExpanded());
    EXPECT_TRUE(shows("reride.ignoreSingleWindow"));
}

// Does not use the fixture because Accessibility has to be denied before the page is built, and
// the fixture's page already exists when a test body starts.
TEST(RerideSettingsPagePermissions, the_permissions_link_shows_until_accessibility_is_granted) {
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::enableReride(), true);
    platform::sim::SimDesktop desktop;
    desktop.permissions().setAccessibilityTrusted(false);
    paneforge::SystemPermissions permissions(desktop.platform());
    QuaylineService service{desktop.platform()};
    // The null argument stands for a page without a running application. The switch must still
    // write its key in that case, which the end of the test checks.
    RerideSettingsPage page(service, nullptr);
    page.show();
    EXPECT_TRUE(page.showsRow(page.permissionsSection()));

    desktop.permissions().setAccessibilityTrusted(true);
    // The grant is changed in the simulation first, then refresh() reads it again and the desktop
    // settles. The section is checked only after all three steps.
    permissions.refresh();
    EXPECT_TRUE(desktop.settle());
    EXPECT_FALSE(page.showsRow(page.permissionsSection()));
    // Without the application nothing registers, and nothing breaks.
    page.toggle(QStringLiteral("reride.enable"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::enableReride()));
}

} // namespace
} // namespace quayline
