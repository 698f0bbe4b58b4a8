/*
 * Checks that DockSettings, the snapshot of what the dock reads from the settings, follows the
 * store exactly. A table with one row per observed key drives two checks: the list of observed
 * keys matches the table, and changing any one of them makes DockSettingsHolder replace its
 * snapshot once. The rest covers what happens to a value on its way into the snapshot, such as a
 * dock position that is not allowed, a number that is not finite or out of range, and an icon that
 * depends on two settings. Values are written through typed keys or, for damaged input, straight
 * into the preferences domain.
 */
#include "dock/DockSettings.h"
#include "dock/DockSettingsHolder.h"

#include "model/ActionButtonKeys.h"
#include "model/ProfileKeys.h"

#include "platform/sim/SimDisplays.h"
#include "settings/store/ActionButtonLayoutKeys.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace quayline {
namespace {

namespace K = SettingsKeys;

// A value of the key's type other than `value`, and one the snapshot does not fold back into it.
bool different(bool value) {
    return !value;
}
int different(int value) {
    return value + 1;
}
// The snapshot limits many numbers to a range. For a key whose default is the upper end, 1.5 more
// would be read back as the default, no replacement would come and its row would fail, so such a
// key needs a row of its own.
double different(double value) {
    return value + 1.5;
}
// Left differs from the default, bottom, and is kept as it is by the snapshot. Being no template,
// this overload is chosen over the enumeration template below for DockPosition.
DockPosition different(DockPosition) {
    return DockPosition::left;
} // top would read as bottom
// Takes the next case and wraps at the end: with three cases, value 2 gives (2 + 1) % 3 = 0. This
// relies on the numeric values matching the positions in allCases and on there being at least two
// cases.
template <OptionEnumerationType E> E different(E value) {
    const auto cases = OptionEnumeration<E>::allCases();
    return cases[(std::size_t(value) + 1) % cases.size()];
}
std::set<QString> different(std::set<QString> value) {
    value.insert(QStringLiteral("changed"));
    return value;
}
QString different(const QString& value) {
    return value + QStringLiteral("-changed");
}
// Adds one entry whose value differs from an empty V, for example true for bool or 1.5 for double.
// The overloads for bool, int, double and QString must stay above this template, since a later one
// would not be found for these types.
template <class V> std::map<QString, V> different(std::map<QString, V> value) {
    value[QStringLiteral("changed")] = different(V{});
    return value;
}
// The argument is not looked at, so the default must be something other than this path; no value
// at all is fine.
std::optional<QString> different(const std::optional<QString>&) {
    return QStringLiteral("/pictures/changed.png");
}
CodableColor different(CodableColor color) {
    color.red += 0.25;
    return color;
}
// Flipping one flag is enough, as the test needs two configurations that compare unequal, not a
// meaningful one.
ActionButtonConfiguration different(ActionButtonConfiguration configuration) {
    configuration.slimLayout = !configuration.slimLayout;
    return configuration;
}

// The key is held by reference and used when the row runs, so it must outlive the table; a
// temporary would dangle. The write also happens at that later time, in the store that the test
// has set up by then.
template <class T> std::function<void()> changer(const SettingsKey<T>& key) {
    return [&key] { SettingsStore::write(key, different(key.defaultValue())); };
}

struct KeyChange {
    std::string name;
    // Left empty in most rows. It is for a key whose effect on the snapshot depends on another
    // setting.
    std::function<void()> setUp; // before the snapshot is first loaded
    std::function<void()> change;
};

// The name comes from the identifier itself, so it must be spelled like the stored name of the
// key, or the comparison with observedKeys() fails. It also becomes the test's name suffix, which
// googletest limits to letters, digits and underscores.
#define ROW(key)                                                                                                       \
    KeyChange {                                                                                                        \
#key, {}, changer(K::key())                                                                                    \
    }

// The one row written out by hand is showSettingsIconInDock. The icon shows just while the
// settings window is open, so with the window closed both values of the key give equal snapshots
// and no replacement would come. Its setUp opens the window first.
std::vector<KeyChange> everyObservedKey() {
    return {
        ROW(actionButtonConfiguration),
        ROW(actionButtonSpacing),
        ROW(autoHideAnimationDuration),
        ROW(autoHideRevealInMissionControl),
        ROW(autoHideRevealOnlyInDockArea),
        ROW(autoHideShowDelay),
        ROW(cardBackgroundOpacity),
        ROW(cardCornerRadiusExtra),
        ROW(cardGlimmerEnabled),
        ROW(cardStrokeEnabled),
        ROW(compactProfileButton),
        ROW(controlPanelHoverToActivate),
        ROW(customIconScales),
        ROW(dimMinimizedIcons),
        ROW(displayDockPinOffsetMapping),
        ROW(displayDockPositionMapping),
        ROW(displayProfileMapping),
        ROW(dockAdornmentTextSize),
        ROW(dockAutoHideMode),
        ROW(dockBackgroundBorderOpacity),
        ROW(dockBackgroundBorderWidth),
        ROW(dockBackgroundLightOverlay),
        ROW(dockBackgroundMaterial),
        ROW(dockBackgroundRadius),
        ROW(dockBackgroundStyle),
        ROW(dockBackgroundStyleDockOnly),
        ROW(dockClickAction),
        ROW(dockControlsCardBackground),
        ROW(dockEdgePadding),
        ROW(dockExternalDropBehavior),
        ROW(dockGlassRefraction),
        ROW(dockIconSize),
        ROW(dockLiquidCrestEnabled),
        ROW(dockLiquidGlassFlavor),
        ROW(dockPinEnabled),
        ROW(dockPinEnd),
        ROW(dockPinOffset),
        ROW(dockPosition),
        ROW(dockPreviewHideOnIconClick),
        ROW(dockReflectiveShelf),
        ROW(dockScreenMargin),
        ROW(dockStyle),
        ROW(enableAutoHide),
        ROW(enableBounceAnimation),
        ROW(enableFileTray),
        ROW(enableFolderFanOut),
        ROW(enableHandoff),
        ROW(enableHoverHaptic),
        ROW(enableIconGestures),
        ROW(enableKeyboardShortcuts),
        ROW(enableMagnification),
        ROW(enableNotificationBadges),
        ROW(enableScrollToOpenFileTray),
        ROW(enableTooltips),
        ROW(enableWindowPreviews),
        ROW(enhancedRunningIndicators),
        ROW(expandFolderContents),
        ROW(fileTrayShowBackgrounds),
        ROW(focusedAppHandleBar),
        ROW(folderBadgeEnabledPaths),
        ROW(folderClickShowsContents),
        ROW(forceIdealIconSize),
        ROW(glassBackingOpacity),
        ROW(hiddenRunningApps),
        ROW(hideInFullscreen),
        ROW(hideInFullscreenMaximizedWindows),
        ROW(hoverActivateDelay),
        ROW(hoverActivateExcludedCategories),
        ROW(hoverToActivate),
        ROW(iconInsetPadding),
        ROW(iconRowOuterPadding),
        ROW(iconSpacing),
        ROW(instantHoverWhenPanelOpen),
        ROW(keepMagnificationWithPanels),
        ROW(longPressDelay),
        ROW(magnificationBounceMotion),
        ROW(magnificationDistance),
        ROW(magnificationScale),
        ROW(magnificationStyle),
        ROW(magnifyDockControls),
        ROW(marketplaceWidgetGeneration),
        ROW(marketplaceWidgetIdsWithUpdates),
        ROW(middleClickAction),
        ROW(minimizedIconDimOpacity),
        ROW(nativeDockDisabled),
        ROW(panelBackgroundBorderOpacity),
        ROW(panelBackgroundBorderWidth),
        ROW(panelBackgroundStyle),
        ROW(panelGlassRefraction),
        ROW(profileButtonIconStyling),
        ROW(profileButtonMode),
        ROW(runningAppIndicatorStyle),
        ROW(runningAppSortOrder),
        ROW(runningAppsExcludedProfileIds),
        ROW(settingsWindowVisible),
        ROW(showActionButtonBackgrounds),
        ROW(showAppLessMinimizedWindows),
        ROW(showDockEndTrash),
        ROW(showDockSeparators),
        ROW(showGroupedAppsWhenRunning),
        ROW(showProfileButton),
        ROW(showProfileButtonDots),
        ROW(showRunningApps),
        ROW(showSeparatorAfterLeadingWidgets),
        ROW(showSeparatorBeforeTrailingWidgets),
        {"showSettingsIconInDock", [] { SettingsStore::write(K::settingsWindowVisible(), true); },
         changer(K::showSettingsIconInDock())},
        ROW(showSingleWindowDot),
        ROW(showWidgets),
        ROW(showWindowlessRunningApps),
        ROW(singleWindowFallback),
        ROW(sizeBarsInsideDockContainer),
        ROW(solidBackgroundColor),
        ROW(sortOpenAppGroupMembersFirst),
        ROW(surfaceAllMinimizedWindows),
        ROW(tintIconCardsWithAppColors),
        ROW(trashClickShowsMenu),
        ROW(ungroupedWindowApps),
        ROW(ungroupedWindowTitleLabels),
        ROW(widgetAutoReturnDelay),
        ROW(widgetCardBackgroundColor),
        ROW(widgetCardBackgroundFill),
        ROW(widgetCardBackgroundImagePath),
        ROW(widgetCardBackgroundImageScale),
        ROW(widgetCardBackgroundOpacity),
        ROW(widgetCardCustomBackgroundOpacity),
        ROW(widgetCardGlimmerEnabled),
        ROW(widgetCardStrokeEnabled),
        ROW(widgetGap),
        ROW(widgetGlassRefraction),
        ROW(widgetLiquidGlassFlavor),
        ROW(widgetMagnificationScope),
        ROW(widgetStackStyle),
    };
}

class DockSettingsTest : public testing::Test {
protected:
    // Gives each test a store of its own, so values written by one test do not reach the next.
    test::TemporarySettingsStore m_store;
};

// Compares both ways: a key that is observed but missing from the table fails, and so does a row
// whose key is not observed.
TEST_F(DockSettingsTest, observes_exactly_the_keys_it_reads) {
    std::set<std::string> observed;
    for (const AnySettingsKey* key : DockSettings::observedKeys())
        observed.insert(key->name().toStdString());
    // A set drops repeated names, so it would be smaller than the list if a key were listed twice.
    EXPECT_EQ(observed.size(), DockSettings::observedKeys().size()) << "a key is listed twice";
    std::set<std::string> table;
    for (const KeyChange& row : everyObservedKey())
        table.insert(row.name);
    EXPECT_EQ(observed, table);
    // A new key needs its entry in observedKeys(), its row in the table and this number raised.
    EXPECT_EQ(observed.size(), 132u);
}

class ObservedKeyChangeTest : public testing::TestWithParam<KeyChange> {
protected:
    test::TemporarySettingsStore m_store;
};

TEST_P(ObservedKeyChangeTest, a_change_replaces_the_held_snapshot) {
    // Has to run before the holder is made, so that what it writes is part of the first snapshot
    // and not a second change.
    if (GetParam().setUp) GetParam().setUp();
    DockSettingsHolder holder;
    // A copy, not a reference, because the holder's own snapshot is about to be replaced.
    const DockSettings before = holder.settings();
    QSignalSpy replaced(&holder, &DockSettingsHolder::settingsChanged);
    GetParam().change();
    // wait looks for a signal that comes after it starts, so this also needs the replacement to
    // arrive through the event loop and not inside the write. It returns early on success; 5000 ms
    // is the limit.
    ASSERT_TRUE(replaced.wait(5000));
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_FALSE(holder.settings() == before);
    // The replaced snapshot must match a fresh load in full, so the holder cannot have updated one
    // field and left others stale.
    EXPECT_TRUE(holder.settings() == DockSettings::load());
}

INSTANTIATE_TEST_SUITE_P(ObservedKeys, ObservedKeyChangeTest, testing::ValuesIn(everyObservedKey()),
                         [](const testing::TestParamInfo<KeyChange>& info) { return info.param.name; });

// Three writes that must not cause a replacement: a default written over itself, a position that
// folds back to the default, and a key the dock does not observe.
TEST_F(DockSettingsTest, an_unchanged_or_unobserved_write_keeps_the_snapshot) {
    DockSettingsHolder holder;
    QSignalSpy replaced(&holder, &DockSettingsHolder::settingsChanged);
    SettingsStore::write(K::dockIconSize(), K::dockIconSize().defaultValue());
    SettingsStore::write(K::dockPosition(), DockPosition::top); // read as bottom, the default
    SettingsStore::write(K::previewCardWidth(), 999.0);
    // Delivers the notices waiting in the queue. Without it the count would be 0 simply because
    // nothing had been handled yet.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(replaced.count(), 0);
}

// A stored top becomes bottom both in the general position and in the entries per display, while
// left and right pass through. A display without an entry uses the general position.
TEST_F(DockSettingsTest, a_dock_never_stands_at_the_top) {
    SettingsStore::write(K::dockPosition(), DockPosition::top);
    SettingsStore::write(K::displayDockPositionMapping(), {{QStringLiteral("A"), DockPosition::top},
                                                           {QStringLiteral("B"), DockPosition::left},
                                                           {QStringLiteral("C"), DockPosition::right}});
    const DockSettings settings = DockSettings::load();
    EXPECT_EQ(settings.dockPosition, DockPosition::bottom);
    const std::map<QString, DockPosition> expected{{QStringLiteral("A"), DockPosition::bottom},
                                                   {QStringLiteral("B"), DockPosition::left},
                                                   {QStringLiteral("C"), DockPosition::right}};
    EXPECT_EQ(settings.displayDockPositionMapping, expected);
    EXPECT_EQ(settings.effectiveDockPosition(QStringLiteral("A")), DockPosition::bottom);
    EXPECT_EQ(settings.effectiveDockPosition(QStringLiteral("B")), DockPosition::left);
    EXPECT_EQ(settings.effectiveDockPosition(QStringLiteral("unknown")), DockPosition::bottom);

    SettingsStore::write(K::dockPosition(), DockPosition::right);
    // The fallback follows the general setting: the unknown display gave bottom before and gives
    // right now.
    EXPECT_EQ(DockSettings::load().effectiveDockPosition(QStringLiteral("unknown")), DockPosition::right);
    // The function folds top by itself, without help from the snapshot. Here the entry for the
    // display is top, and the fallback of left must not be used instead.
    EXPECT_EQ(resolvedDockPosition(QStringLiteral("X"), {{QStringLiteral("X"), DockPosition::top}}, DockPosition::left),
              DockPosition::bottom);
    // The other branch: Y has no entry, so the fallback is taken, and it is top that has to be
    // folded.
    EXPECT_EQ(
        resolvedDockPosition(QStringLiteral("Y"), {{QStringLiteral("X"), DockPosition::right}}, DockPosition::top),
        DockPosition::bottom);
}

TEST_F(DockSettingsTest, settings_icon_shows_only_while_the_settings_window_is_open) {
    // The profile button is leading content as well, so it is hidden first. Otherwise
    // hasLeadingFixedContent would be true whatever the settings icon does.
    SettingsStore::write(K::showProfileButton(), false);
    DockSettings settings = DockSettings::load();
    EXPECT_TRUE(settings.widgetStackSettings == WidgetStackSettings::load());
    EXPECT_FALSE(settings.showSettingsIcon);
    EXPECT_FALSE(settings.hasLeadingFixedContent);
    EXPECT_FALSE(settings.hasTrailingFixedContent);

    SettingsStore::write(K::settingsWindowVisible(), true);
    settings = DockSettings::load();
    EXPECT_TRUE(settings.showSettingsIcon);
    EXPECT_TRUE(settings.hasLeadingFixedContent);

    // The window is still open, so this shows that the user's choice hides the icon on its own;
    // both conditions have to hold for it to appear.
    SettingsStore::write(K::showSettingsIconInDock(), false);
    settings = DockSettings::load();
    EXPECT_FALSE(settings.showSettingsIcon);
    EXPECT_FALSE(settings.hasLeadingFixedContent);

    // The icon is still hidden, so the profile button alone is what makes the leading content
    // appear.
    SettingsStore::write(K::showProfileButton(), true);
    EXPECT_TRUE(DockSettings::load().hasLeadingFixedContent);
}

TEST_F(DockSettingsTest, equal_stored_values_give_equal_snapshots) {
    EXPECT_TRUE(DockSettings::load() == DockSettings::load());
    // Negative zero equals zero as a number but differs in its bits, so a snapshot compared or
    // hashed by its bytes could behave differently from one compared by value.
    SettingsStore::write(K::widgetGap(), -0.0);
    EXPECT_TRUE(DockSettings::load() == DockSettings::load());
}

// What another program can write into the file: a NaN never equals itself, so each snapshot would differ from the
// last and the dock would lay itself out without end; a number near the limit overflows the bar's rectangles.
TEST_F(DockSettingsTest, numbers_written_from_outside_are_read_finite_and_inside_their_controls_range) {
    DockSettingsHolder holder;
    QSignalSpy replaced(&holder, &DockSettingsHolder::settingsChanged);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values go straight into the domain, past the typed keys, as they would if another program
    // had written the file.
    platform::PreferencesDomain& domain = m_store.domain();
    for (const char* key : {"dockIconSize", "widgetGap", "dockScreenMargin", "magnificationScale"})
        domain.setValue(QString::fromLatin1(key), platform::PlistValue(nan));
    // The four writes do send notices, and this delivers them, so the count of 0 means the holder
    // loaded again and found nothing new.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(replaced.count(), 0) << "a NaN reads as the default, which is no change";
    EXPECT_TRUE(DockSettings::load() == DockSettings::load());

    for (const char* key : {"dockIconSize", "widgetGap", "dockScreenMargin", "dockEdgePadding", "iconSpacing",
                            "iconRowOuterPadding", "dockPinOffset", "dockBackgroundRadius"})
        domain.setValue(QString::fromLatin1(key), platform::PlistValue(1e308));
    domain.setValue(QStringLiteral("displayDockPinOffsetMapping"),
                    platform::PlistValue::Dictionary{{QStringLiteral("A"), platform::PlistValue(-1e308)}});
    domain.setValue(QStringLiteral("iconInsetPadding"), platform::PlistValue(-1e308));
    // Loaded directly, without the holder, since from here on the test is about the limits and not
    // about the notices.
    const DockSettings settings = DockSettings::load();
    // 1e308 is finite, so it does not fall back to the default but is cut to the upper end of the
    // setting's range: 128 for the icon size, 16 for the widget gap, and so on.
    EXPECT_EQ(settings.iconSize, 128);
    EXPECT_EQ(settings.widgetGap, 16);
    EXPECT_EQ(settings.screenMargin, 500);
    EXPECT_EQ(settings.edgePadding, 64);
    EXPECT_EQ(settings.iconSpacing, 12);
    EXPECT_EQ(settings.iconRowOuterPadding, 48);
    EXPECT_EQ(settings.dockBackgroundRadius, 40);
    // The one value here pushed below its range; the lower end is negative, so the result is -4
    // and not 0.
    EXPECT_EQ(settings.iconInsetPadding, -4);
    // Checked as a bound and not as an exact value, so a lower limit would pass too.
    EXPECT_LE(settings.pinOffset, 16384);
    // Numbers inside a mapping are limited one by one: -1e308 becomes 0 and the entry for A stays
    // in the map.
    EXPECT_EQ(settings.displayDockPinOffsetMapping, (std::map<QString, double>{{QStringLiteral("A"), 0}}));
}

TEST_F(DockSettingsTest, folder_view_style_of_a_path_uses_its_override) {
    SettingsStore::write(K::folderViewStyle(), FolderViewStyle::grid);
    SettingsStore::write(K::folderViewStyleOverrides(),
                         {{QStringLiteral("/home/me/Music"), FolderViewStyle::accordion}});
    EXPECT_EQ(effectiveFolderViewStyle(QStringLiteral("/home/me/Music")), FolderViewStyle::accordion);
    EXPECT_EQ(effectiveFolderViewStyle(QStringLiteral("/home/me/Video")), FolderViewStyle::grid);
    // Without a path there is nothing to look up, so the general style is used, the same as for a
    // path with no override.
    EXPECT_EQ(effectiveFolderViewStyle(std::nullopt), FolderViewStyle::grid);
}

TEST(DockEnabledOnScreenTest, all_screens_mode_follows_the_mapping_and_main_screen_mode_the_primary) {
    platform::sim::SimDisplays displays;
    auto display = [](const char* name, quint32 vendor, quint32 model, quint32 serial, bool isMain, quint32 id) {
        platform::DisplayInfo info;
        info.name = QString::fromLatin1(name);
        // Both rectangles get the same value. The main display starts at x = 0 and another one at
        // 1440, so the two stand side by side without overlapping.
        info.frame = info.visibleFrame = QRectF(isMain ? 0 : 1440, 0, 1440, 900);
        info.vendorNumber = vendor;
        info.modelNumber = model;
        info.serialNumber = serial;
        info.isMain = isMain;
        info.displayID = id;
        return info;
    };
    displays.addDisplay(display("DockSettingsTestMain", 1, 2, 3, true, 1));
    displays.addDisplay(display("DockSettingsTestSide", 4, 5, 6, false, 2));
    const auto screens = displays.displays();
    // The indexes rely on displays() returning the two in the order they were added, main first.
    const platform::DisplayInfo main = screens[0], side = screens[1];

    EXPECT_TRUE(isDockEnabledOnScreen(displays, side, DockScreenMode::allScreens, {}));
    // The mapping is keyed by vendor, model and serial number joined by hyphens, so 4-5-6 is the
    // side display. A display without an entry counts as enabled, as the lines before and after
    // show.
    EXPECT_FALSE(isDockEnabledOnScreen(displays, side, DockScreenMode::allScreens, {{QStringLiteral("4-5-6"), false}}));
    EXPECT_TRUE(isDockEnabledOnScreen(displays, main, DockScreenMode::allScreens, {{QStringLiteral("4-5-6"), false}}));
    EXPECT_TRUE(isDockEnabledOnScreen(displays, main, DockScreenMode::mainScreen, {}));
    // In this mode the side display is off although the mapping is empty, which in the other mode
    // meant on.
    EXPECT_FALSE(isDockEnabledOnScreen(displays, side, DockScreenMode::mainScreen, {}));
}

TEST(ActionButtonKeysTest, fresh_installation_reads_the_built_in_buttons_and_layout) {
    // This test uses no fixture, so it makes its own empty store, which stands for a fresh
    // installation. It has to exist before the first read.
    test::TemporarySettingsStore store;
    const ActionButtonConfiguration configuration = SettingsStore::read(K::actionButtonConfiguration());
    EXPECT_EQ(configuration, ActionButtonConfiguration::defaultConfiguration());
    EXPECT_EQ(configuration.buttons.size(), 3u);
    EXPECT_TRUE(SettingsStore::read(K::showActionButtonBackgrounds()));
    EXPECT_EQ(SettingsStore::read(K::actionButtonSpacing()), 2.0);
    // The registered default is the stored form of the built-in configuration, never written.
    EXPECT_EQ(store.domain().value(K::actionButtonConfiguration().name()),
              StoredForm<ActionButtonConfiguration>::toStored(ActionButtonConfiguration::defaultConfiguration()));
    // value() falls back to the registered default, while persistentValue() reports just what was
    // written. Reading the configuration must not have stored it, or a later change of the
    // built-in buttons would not reach this user.
    EXPECT_FALSE(store.domain().persistentValue(K::actionButtonConfiguration().name()));
}

} // namespace
} // namespace quayline
