/*
 * Drives the shortcuts page over a simulated desktop and a temporary settings store, and checks
 * which rows it shows, what texts they carry and what ends up stored. A typical test writes a
 * setting or calls the page, lets the event loop turn with settle(), then reads back the page, the
 * store or KeyboardShortcutRegistry. Skipping settle() would read the state from before the
 * change. The fixture also installs process-wide hooks and a shared profile manager, which must be
 * taken down again after the page is gone.
 */
#include "settingswindow/pages/KeyboardShortcutsSettingsPage.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "model/DockProfileManager.h"
#include "model/WindowCycleKeyCodes.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsRow.h"

#include <QFont>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Settings changes reach their observers on the next turn of the event loop.
void settle() {
    QCoreApplication::processEvents();
}

namespace Modifier = platform::KeyTapModifier;
using Page = KeyboardShortcutsSettingsPage;

// The name is the id in capitals, so "work" becomes "WORK" and a row title can be told apart from
// the id it is stored under.
DockProfile profile(const char* id, bool enabled = true) {
    DockProfile made;
    made.id = QString::fromLatin1(id);
    made.name = made.id.toUpper();
    made.isEnabled = enabled;
    return made;
}

// The label's whole text must match. isVisibleTo() makes a label inside a hidden row count as
// absent, even though findChildren() still finds it.
bool showsText(const QWidget& view, const QString& text) {
    for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&view)) return true;
    return false;
}

class ShortcutsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        DockProfileManager::setShared(&profiles);
        // Two enabled profiles and one disabled one; the direct profile test below counts on
        // exactly two being offered.
        profiles.setProfiles({profile("home"), profile("work"), profile("off", false)});
        // The hook captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        setShortcutsDidChange([this] { ++hookCalls; });
        setRecordedShortcutKeyCodeLookup([](const QString& name) -> std::optional<std::uint16_t> {
            const auto shortcut = KeyboardShortcutRegistry::shortcut(name);
            return shortcut ? std::optional<std::uint16_t>(shortcut->keyCode) : std::nullopt;
        });
    }
    void TearDown() override {
        // The page goes first, while the profile manager, the hooks and the simulated key tap it
        // was given are all still in place.
        page.reset();
        DockProfileManager::setShared(nullptr);
        setShortcutsDidChange({});
        setRecordedShortcutKeyCodeLookup({});
        // The side is held by the registry rather than by this fixture, so a test that sets
        // leftOnly must not leave it behind for the next one.
        KeyboardShortcutRegistry::setModifierSide(ModifierKeySide::both);
    }
    // Settings written and settled before this call test how the page is built; settings written
    // after it test how a live page follows a change.
    Page& shown() {
        page = std::make_unique<Page>(&desktop.platform().keyTap());
        page->resize(640, 2400);
        page->show();
        return *page;
    }
    // Needs a page already built by shown() or by the test itself.
    bool shows(const char* id) const { return page->showsRow(page->row(QString::fromLatin1(id))); }

    // Member order matters: profiles is built from desktop, and page is declared after both, so it
    // would be destroyed before them even without the reset in TearDown.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager profiles{desktop.platform()};
    std::unique_ptr<Page> page;
    // A running total for the whole test, so compare it with a value saved just before the step of
    // interest.
    int hookCalls = 0;
};

TEST_F(ShortcutsPageTest, with_shortcuts_off_only_the_switch_and_the_two_notes_show) {
    SettingsStore::write(SettingsKeys::enableKeyboardShortcuts(), false);
    settle();
    shown();
    EXPECT_TRUE(shows("interactions.keyboardShortcuts"));
    EXPECT_TRUE(shows("interactions.shortcutConflicts"));
    EXPECT_TRUE(page->showsRow(page->enableNote()));
    for (const char* id :
         {"interactions.keyboardInitializer", "interactions.modifierKeySide", "interactions.previewNavigator",
          "interactions.cycleDockSet", "interactions.hideActiveWindow"})
        EXPECT_FALSE(shows(id)) << id;

    // The same page stays open here, so the rows have to come back without it being rebuilt.
    SettingsStore::write(SettingsKeys::enableKeyboardShortcuts(), true);
    settle();
    EXPECT_FALSE(page->showsRow(page->enableNote()));
    EXPECT_TRUE(shows("interactions.previewNavigator"));
    EXPECT_TRUE(shows("interactions.previewNavigatorActions"));
}

// Hiding the active window parks it in a hidden space, which X11 does not have.
TEST_F(ShortcutsPageTest, the_hide_active_window_row_shows_only_where_a_window_can_be_parked) {
    for (const bool parks : {false, true}) {
        // The new page is constructed before the assignment destroys the old one, so two pages
        // exist for a moment in the second round.
        page = std::make_unique<Page>(&desktop.platform().keyTap(), true, parks);
        page->resize(640, 2400);
        page->show();
        EXPECT_EQ(shows("interactions.hideActiveWindow"), parks);
        // Checked in both rounds, so a missing hide row is due to the flag and not to the page
        // hiding its shortcut rows altogether.
        EXPECT_TRUE(shows("interactions.previewNavigator"));
    }
}

TEST_F(ShortcutsPageTest, rows_follow_the_switcher_its_search_the_activation_mode_and_reride) {
    shown();
    EXPECT_FALSE(shows("interactions.altTabWindowSwitcherShortcut"));
    EXPECT_FALSE(page->showsRow(page->confirmKeyRow()));
    EXPECT_FALSE(shows("interactions.rerideCycleKey"));
    // One setting changes per step from here on, and each is left on, so a row that appears can be
    // put down to the latest write.
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
    settle();
    EXPECT_TRUE(shows("interactions.altTabWindowSwitcherShortcut"));
    EXPECT_TRUE(shows("interactions.currentAppAltTabWindowSwitcherShortcut"));
    EXPECT_FALSE(shows("interactions.windowSwitcherSearchTriggerKey")) << "needs search too";
    SettingsStore::write(SettingsKeys::windowSwitcherSearchEnabled(), true);
    settle();
    EXPECT_TRUE(shows("interactions.windowSwitcherSearchTriggerKey"));
    SettingsStore::write(SettingsKeys::windowCycleActivationMode(), WindowCycleActivationMode::onConfirmation);
    settle();
    EXPECT_TRUE(page->showsRow(page->confirmKeyRow()));
    SettingsStore::write(SettingsKeys::enableReride(), true);
    settle();
    EXPECT_TRUE(shows("interactions.rerideCycleKey"));
}

TEST_F(ShortcutsPageTest, limiting_the_switcher_to_the_front_app_disables_the_current_app_row) {
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
    settle();
    SettingsStore::write(SettingsKeys::windowSwitcherLimitToFrontmostApp(), true);
    settle();
    shown();
    // The row itself stays on the page; it is the SettingsRow inside it that gets disabled and
    // explains why.
    auto* row = page->row(QStringLiteral("interactions.currentAppAltTabWindowSwitcherShortcut"))
                    ->findChild<tunewell::SettingsRow*>();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isEnabled());
    EXPECT_EQ(row->description(), QStringLiteral("Disabled because Alt-Tab is already limited to the active app"));
    EXPECT_EQ(row->toolTip(), row->description());
}

struct InitializerTextCase {
    // Becomes the last part of the generated test name, so it must be unique in the table and made
    // of characters gtest accepts there.
    const char* name;
    KeyboardInitializerModifier modifier;
    const char* letterNavigation;
    // Whether the Super-Tab sentence and the "You're using" opening are expected; true for the
    // command modifier alone.
    bool commandTexts;
};

// WithParamInterface adds only the parameter, because the fixture already brings in
// ::testing::Test.
class InitializerTexts : public ShortcutsPageTest, public ::testing::WithParamInterface<InitializerTextCase> {};

TEST_P(InitializerTexts, follow_the_initializer_key_on_the_page) {
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
    settle();
    shown();
    SettingsStore::write(SettingsKeys::keyboardInitializerModifier(), GetParam().modifier);
    settle();
    const KeyboardInitializerModifier m = GetParam().modifier;
    // The page is compared with the text function, and the function with the table's literal, so
    // together they tie the visible label to the expected wording.
    EXPECT_TRUE(showsText(*page, Page::letterNavigationDescription(m)));
    EXPECT_TRUE(Page::letterNavigationDescription(m).startsWith(QLatin1String(GetParam().letterNavigation)));
    EXPECT_TRUE(showsText(*page, Page::initializerKeyDescription(m)));
    EXPECT_TRUE(showsText(*page, Page::switcherInitializerGuidance(m)));
    // Comparing two booleans checks both directions: for "control" the sentence must be missing,
    // for "command" it must be there.
    EXPECT_EQ(Page::initializerKeyDescription(m).contains(QLatin1String("Super-Tab is active")),
              GetParam().commandTexts);
    EXPECT_EQ(Page::switcherInitializerGuidance(m).startsWith(QLatin1String("You're using")), GetParam().commandTexts);
    // The keys are this system's, as the letter navigation names them.
    for (const QString& shown : {Page::initializerKeyDescription(m), Page::switcherInitializerGuidance(m)})
        EXPECT_FALSE(shown.contains(QChar(0x2318)) || shown.contains(QLatin1String("macOS"))) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, InitializerTexts,
    ::testing::Values(InitializerTextCase{"option", KeyboardInitializerModifier::option, "Hold Alt and", false},
                      InitializerTextCase{"control", KeyboardInitializerModifier::control, "Hold Ctrl and", false},
                      InitializerTextCase{"shift", KeyboardInitializerModifier::shift, "Hold Shift and", false},
                      InitializerTextCase{"command", KeyboardInitializerModifier::command, "Hold Super and", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShortcutsPageTest, changing_the_initializer_key_moves_untouched_shortcuts_and_the_side_applies_at_once) {
    shown();
    // Nothing has been stored for this shortcut yet, so this is its default. After the change
    // below the key code is still 35 and only the modifier has moved from option to control.
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(QStringLiteral("cycleDockSet")),
              (KeyboardShortcut{35, Modifier::option}));
    SettingsStore::write(SettingsKeys::keyboardInitializerModifier(), KeyboardInitializerModifier::control);
    settle();
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(QStringLiteral("cycleDockSet")),
              (KeyboardShortcut{35, Modifier::control}));
    SettingsStore::write(SettingsKeys::modifierKeySide(), ModifierKeySide::leftOnly);
    settle();
    EXPECT_EQ(KeyboardShortcutRegistry::modifierSide(), ModifierKeySide::leftOnly);
}

// The label's size follows the user's font; the button must follow it, with the menu's arrow drawn inside it.
class AddButtonFonts : public ShortcutsPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(AddButtonFonts, the_add_button_has_room_for_its_label_beside_its_menu_arrow) {
    shown();
    // Zero means keep the default font; any other parameter is a point size set on the page, from
    // which the button takes its own.
    if (GetParam() > 0) {
        QFont font = page->font();
        font.setPointSize(GetParam());
        page->setFont(font);
    }
    settle();
    QToolButton& add = page->addProfileMenu();
    ASSERT_EQ(add.text(), QStringLiteral("Add"));
    // Measured with the button's own font and style. With a label 30 pixels wide and an arrow of
    // 12, the button must be at least 42 wide.
    const int label = add.fontMetrics().horizontalAdvance(add.text());
    const int arrow = add.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &add);
    EXPECT_GE(add.width(), label + arrow) << "the arrow is drawn inside the button, at its right edge";
}

// The default font, and the larger ones users choose.
INSTANTIATE_TEST_SUITE_P(Sizes, AddButtonFonts, ::testing::Values(0, 14, 20));

TEST_F(ShortcutsPageTest, direct_profile_rows_are_added_once_hidden_with_their_profile_and_removed_with_their_entry) {
    shown();
    EXPECT_EQ(page->addableDirectShortcutProfiles().size(), 2u) << "only enabled profiles are offered";
    page->addDirectProfileShortcut(profile("work"));
    settle();
    // The second add must change nothing: the stored list keeps a single "work" and the page a
    // single row.
    page->addDirectProfileShortcut(profile("work"));
    settle();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds()), (std::vector<QString>{"work"}));
    ASSERT_EQ(page->directProfileRows().size(), 1u);
    EXPECT_EQ(page->directProfileRows()[0]->title(), QStringLiteral("WORK"));

    page->addDirectProfileShortcut(profile("home"));
    settle();
    EXPECT_FALSE(page->addProfileMenu().isEnabled()) << "every enabled profile has its row";

    // Gives the profile a recorded shortcut under its id, so that the removal at the end has an
    // entry to erase.
    KeyboardShortcutRegistry::setShortcut(QStringLiteral("directDockProfile-work"), KeyboardShortcut{18, 0});
    profiles.setProfiles({profile("home"), profile("work", false)});
    settle();
    EXPECT_EQ(page->directProfileRows().size(), 1u) << "the disabled profile's row goes";
    // The list keeps the order in which the profiles were added, not the order of the profile
    // manager.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds()),
              (std::vector<QString>{"work", "home"}))
        << "its id stays stored";

    profiles.setProfiles({profile("home", false)});
    settle();
    EXPECT_FALSE(page->showsRow(page->directProfilesBlock())) << "no enabled profile: no block at all";

    // Earlier steps may have run the hook too, so only the difference counts.
    const int calls = hookCalls;
    // By now no profile called "work" exists. Removal works from the id alone: it drops the id
    // from the list, erases the recorded shortcut and runs the hook once, leaving "home" stored
    // although its profile is disabled.
    page->removeDirectProfileShortcut(QStringLiteral("work"));
    settle();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds()), (std::vector<QString>{"home"}));
    EXPECT_FALSE(KeyboardShortcutRegistry::hasStoredEntry(QStringLiteral("directDockProfile-work")));
    EXPECT_EQ(hookCalls, calls + 1);
}

} // namespace
} // namespace quayline
