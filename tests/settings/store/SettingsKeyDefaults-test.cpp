/*
 * Checks settings keys against a temporary store: what a key reads on a fresh domain, what that
 * read leaves registered there, and how stored numbers outside a range are read back. Tables of
 * KeyDefault rows feed one parameterized test and tables of RangedKey feed another; row() hides a
 * key's value type so that keys of different types can share a table. The tests write and inspect
 * through the store's domain but read keys through the static SettingsStore::read. In the default
 * test the domain has to be inspected before the first read, because that read registers the
 * default.
 */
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
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "settings/store/WindowSwitcherKeys.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

using namespace quayline;
using platform::PlistValue;
namespace Keys = quayline::SettingsKeys;

// One key: its stored name, whether the store reads it as the expected default on a fresh domain, and what a
// plain read of the domain finds once the key has been used (nothing for a key without a registered default).
struct KeyDefault {
    // Written out as a literal, apart from the key, so that a renamed key fails the test. It is
    // also the lookup name in the domain and the last part of the test's name.
    QString name;
    // Not owned. The base type lets one struct point at keys of different value types; the test
    // needs only name() from it.
    const AnySettingsKey* key;
    // Holds the part that depends on the value type, a typed read and comparison, behind a plain
    // bool. Each call performs a real read, with the registration that brings, so the moment of
    // the call matters.
    std::function<bool()> readsDefault;
    // Empty means that a plain read still finds nothing after the key was used. That differs from
    // a registered empty value: lastAutomaticBackupDate has std::nullopt here,
    // customFileManagerBundleId has text("").
    std::optional<PlistValue> storedDefault;
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it
    // the struct would be shown as raw bytes.
    friend void PrintTo(const KeyDefault& row, std::ostream* out) { *out << row.name.toStdString(); }
};

// T is deduced from the key alone, because std::type_identity_t keeps expected out of deduction.
// That lets a table write 300 for previewCardWidth, a SettingsKey<double>, and std::nullopt for an
// unset optional. With a plain T parameter the int 300 would deduce a second, conflicting type and
// the call would not compile.
template <class T>
KeyDefault row(const SettingsKey<T>& key, const char* name, std::type_identity_t<T> expected,
               std::optional<PlistValue> stored) {
    // The closure copies expected but only refers to the key, and the row keeps the key's address,
    // so the key has to outlive the table; a temporary key would leave both dangling. The
    // comparison is exact, with no tolerance for reals: 0.26 passes only if the key yields the
    // very same double.
    return {QString::fromLatin1(name), &key, [&key, expected] { return SettingsStore::read(key) == expected; },
            std::move(stored)};
}

PlistValue real(double value) {
    return PlistValue(value);
}
// integer(0) reaches PlistValue as a 64-bit integer, where real(0) would reach it as 0.0. Both can
// be written with the same digits, so a row has to pick the one that matches its key's stored
// form.
PlistValue integer(std::int64_t value) {
    return PlistValue(value);
}
// For strings and options stored as they are, without quotation marks of their own. text("") is an
// empty string value, not an absent one.
PlistValue text(const char* value) {
    return PlistValue(QString::fromUtf8(value));
}
// The stored form of an option enumeration of the JSON form: the raw value as a quoted JSON string.
PlistValue jsonText(const char* rawValue) {
    // Nothing is escaped, so a raw value must hold no quotation mark or backslash.
    // jsonText("both"), expected for shelfPageConfiguration, has six characters, the four letters
    // and two quotation marks; text("both"), expected for modifierKeySide, has four.
    return PlistValue(QLatin1Char('"') + QString::fromUtf8(rawValue) + QLatin1Char('"'));
}
// Shared by the rows of list-like keys. These constants have to stay above the tables: objects at
// namespace scope in one translation unit are initialized in order of definition, and the tables
// copy the constants while they are built.
const PlistValue emptyArray{PlistValue::Array{}};
// quit, close, minimize, fullscreen: one JSON text per action.
const PlistValue defaultActionOrder{
    PlistValue::Array{jsonText("quit"), jsonText("close"), jsonText("minimize"), jsonText("fullscreen")}};
// The typed counterpart of defaultActionOrder, used beside it in the same three rows. Vectors
// compare element by element, so a change of the default order has to be made in both constants.
const std::vector<PreviewAction> defaultActions{PreviewAction::quit, PreviewAction::close, PreviewAction::minimize,
                                                PreviewAction::fullscreen};
// Expected for keys that hold a mapping. It is separate from emptyArray because a property list
// distinguishes an empty dictionary from an empty array.
const PlistValue emptyDictionary{PlistValue::Dictionary{}};

// One fixture serves the default tables because they share the parameter type KeyDefault.
// GoogleTest constructs a new fixture object for each parameter, so each row starts with its own
// store object.
class SettingsKeyDefaults : public ::testing::TestWithParam<KeyDefault> {
protected:
    // Constructed before the test body runs and destroyed after it, so it covers the reads, which
    // take no store argument.
    test::TemporarySettingsStore m_store;
};

// Follows one key from untouched to used: first nothing in the domain, then a read that yields the
// default, then the registered form visible to a plain read while the persistent value stays
// absent. The checks are non-fatal, so one row can report several mismatches at once.
TEST_P(SettingsKeyDefaults, reads_its_default_and_registers_its_stored_form_on_first_use) {
    const KeyDefault& row = GetParam();
    EXPECT_EQ(row.key->name(), row.name);
    // Has to come before readsDefault(), since after that read the same call is expected to return
    // the registered default. For dockIconSize it gives nothing here and real(48) at the later
    // check.
    EXPECT_EQ(m_store.domain().value(row.name), std::nullopt) << "registered before the key was used";
    EXPECT_TRUE(row.readsDefault());
    // A plain read goes around the key and so shows the stored form, not the typed value: for
    // dockScreenMode the text allScreens inside quotation marks, not DockScreenMode::allScreens. A
    // key can therefore pass the typed check above and still fail this one.
    const std::optional<PlistValue> plain = m_store.domain().value(row.name);
    EXPECT_EQ(plain, row.storedDefault) << "plain read: "
                                        << (plain ? plain->debugDescription().toStdString() : "nothing");
    // value() also sees registered defaults, so it cannot tell whether the read wrote anything;
    // persistentValue() can. A persisted default would look like a choice made by the user and
    // would outlast a later change of the default.
    EXPECT_EQ(m_store.domain().persistentValue(row.name), std::nullopt) << "a default is never persisted";
}

// Ends the test's name with the key, for example updateChannel, in place of an index. GoogleTest
// requires these names to be unique within an instantiation and to hold only letters, digits and
// underscores, so a key can be listed just once per table.
std::string rowName(const ::testing::TestParamInfo<KeyDefault>& info) {
    return info.param.name.toStdString();
}

// Several kinds of empty default appear here: false and 0 are registered values, empty strings and
// lists are registered as empty values, and lastAutomaticBackupDate registers nothing at all. In a
// bool row the two literals have separate jobs: the first is the typed value, the second converts
// to the PlistValue expected in the domain.
const std::vector<KeyDefault> applicationKeys{
    row(Keys::hasCompletedOnboarding(), "hasCompletedOnboarding", false, false),
    row(Keys::setupIntroStep(), "setupIntroStep", 0, integer(0)),
    row(Keys::showMenuBarIcon(), "showMenuBarIcon", true, true),
    row(Keys::showSettingsIconInDock(), "showSettingsIconInDock", true, true),
    row(Keys::settingsWindowVisible(), "settingsWindowVisible", false, false),
    row(Keys::knownSettingsSearchIDs(), "knownSettingsSearchIDs", {}, emptyArray),
    row(Keys::seenNewSettingIDs(), "seenNewSettingIDs", {}, emptyArray),
    row(Keys::appIconSelection(), "appIconSelection", AppIconSelection::current, text("current")),
    row(Keys::preferredFileManager(), "preferredFileManager", PreferredFileManager::systemDefault,
        text("systemDefault")),
    row(Keys::automaticBackupsEnabled(), "automaticBackupsEnabled", true, true),
    row(Keys::updateChannel(), "updateChannel", UpdateChannel::stable, text("stable")),
    row(Keys::lastAutomaticBackupDate(), "lastAutomaticBackupDate", std::nullopt, std::nullopt),
    row(Keys::customFileManagerBundleId(), "customFileManagerBundleId", QString(), text("")),
    row(Keys::debugModeEnabled(), "debugModeEnabled", false, false),
};
// The first argument prefixes the test names and keeps the instantiations of this one suite apart,
// so it has to be unique. A new table needs a line like this too: without one its rows would
// compile but never run, and GoogleTest would not complain, as the suite is instantiated by other
// tables.
INSTANTIATE_TEST_SUITE_P(ApplicationKeys, SettingsKeyDefaults, ::testing::ValuesIn(applicationKeys), rowName);

// The stored form of an enumeration is chosen per key: dockAutoHideMode is registered as quoted
// JSON text, panelPresentationStyle and nativeDockPosition as plain text. A new row has to use the
// form of its key. The reals 0.2, 0.25 and 0.26 belong to keys that also have entries in
// delayKeys, so a new default has to fit the range there.
const std::vector<KeyDefault> autoHideKeys{
    row(Keys::enableAutoHide(), "enableAutoHide", false, false),
    row(Keys::dockAutoHideMode(), "dockAutoHideMode", DockAutoHideMode::always, jsonText("always")),
    row(Keys::autoHideRevealOnlyInDockArea(), "autoHideRevealOnlyInDockArea", true, true),
    row(Keys::autoHideRevealInMissionControl(), "autoHideRevealInMissionControl", false, false),
    row(Keys::autoHideShowDelay(), "autoHideShowDelay", 0.2, real(0.2)),
    row(Keys::autoHideAnimationDuration(), "autoHideAnimationDuration", 0.25, real(0.25)),
    row(Keys::panelPresentationSpeed(), "panelPresentationSpeed", 0.26, real(0.26)),
    row(Keys::panelPresentationStyle(), "panelPresentationStyle", PanelPresentationStyle::scale, text("scale")),
    row(Keys::hideInFullscreen(), "hideInFullscreen", true, true),
    row(Keys::hideInFullscreenMaximizedWindows(), "hideInFullscreenMaximizedWindows", false, false),
    row(Keys::preventSpaceSwitchFlicker(), "preventSpaceSwitchFlicker", false, false),
    row(Keys::avoidDockOverlap(), "avoidDockOverlap", false, false),
    row(Keys::avoidDockOverlapFlush(), "avoidDockOverlapFlush", false, false),
    row(Keys::overlapAvoidanceExcludedApps(), "overlapAvoidanceExcludedApps", {}, emptyArray),
    row(Keys::nativeDockDisabled(), "nativeDockDisabled", false, false),
    row(Keys::hideNativeDockInMissionControl(), "hideNativeDockInMissionControl", false, false),
    row(Keys::nativeDockPosition(), "nativeDockPosition", NativeDockPosition::bottom, text("bottom")),
    row(Keys::restoreNativeDockOnQuit(), "restoreNativeDockOnQuit", false, false),
    row(Keys::nativeDockWasAutohidden(), "nativeDockWasAutohidden", false, false),
};
INSTANTIATE_TEST_SUITE_P(AutoHideKeys, SettingsKeyDefaults, ::testing::ValuesIn(autoHideKeys), rowName);

// The {} in the expected column becomes an empty value of whatever type the key holds, so such a
// row says nothing about the element type. Its stored side is emptyArray in each case here. The
// one enumeration, runningAppSortOrder, is in the JSON form.
const std::vector<KeyDefault> runningAppKeys{
    row(Keys::showRunningApps(), "showRunningApps", true, true),
    row(Keys::runningAppsExcludedProfileIds(), "runningAppsExcludedProfileIds", {}, emptyArray),
    row(Keys::showWindowlessRunningApps(), "showWindowlessRunningApps", true, true),
    row(Keys::showAppLessMinimizedWindows(), "showAppLessMinimizedWindows", true, true),
    row(Keys::surfaceAllMinimizedWindows(), "surfaceAllMinimizedWindows", false, false),
    row(Keys::showGroupedAppsWhenRunning(), "showGroupedAppsWhenRunning", false, false),
    row(Keys::sortOpenAppGroupMembersFirst(), "sortOpenAppGroupMembersFirst", false, false),
    row(Keys::runningAppSortOrder(), "runningAppSortOrder", RunningAppSortOrder::processStartTime,
        jsonText("processStartTime")),
    row(Keys::hiddenRunningApps(), "hiddenRunningApps", {}, emptyArray),
    row(Keys::accessibilityExcludedApps(), "accessibilityExcludedApps", {}, emptyArray),
    row(Keys::stashedWindowIDs(), "stashedWindowIDs", {}, emptyArray),
    row(Keys::ungroupedWindowApps(), "ungroupedWindowApps", {}, emptyArray),
    row(Keys::ungroupedWindowTitleLabels(), "ungroupedWindowTitleLabels", true, true),
    row(Keys::showDockSeparators(), "showDockSeparators", true, true),
    row(Keys::enableHandoff(), "enableHandoff", true, true),
    row(Keys::expandFolderContents(), "expandFolderContents", false, false),
};
INSTANTIATE_TEST_SUITE_P(RunningAppKeys, SettingsKeyDefaults, ::testing::ValuesIn(runningAppKeys), rowName);

// A default belongs to the key and not to the enumeration: FooterRunningAppsAlignment starts as
// leading for footerRunningAppsAlignment but as center for shelfWidgetsAlignment. Both stored
// forms of enumerations occur as well, plain for fileTrayTapAction and quoted for
// shelfPageConfiguration.
const std::vector<KeyDefault> fileTrayKeys{
    row(Keys::showAirDropZone(), "showAirDropZone", true, true),
    row(Keys::fileTrayShareTarget(), "fileTrayShareTarget", FileTrayShareTarget::airDrop, text("airDrop")),
    row(Keys::fileTrayShareAppBundleId(), "fileTrayShareAppBundleId", QString(), text("")),
    row(Keys::dockExternalDropBehavior(), "dockExternalDropBehavior", DockExternalDropBehavior::injectIntoDock,
        text("injectIntoDock")),
    row(Keys::enableScrollToOpenFileTray(), "enableScrollToOpenFileTray", true, true),
    row(Keys::fileTrayTapAction(), "fileTrayTapAction", FileTrayTapAction::open, text("open")),
    row(Keys::fileTrayConfirmTrash(), "fileTrayConfirmTrash", false, false),
    row(Keys::confirmDockItemRemoval(), "confirmDockItemRemoval", true, true),
    row(Keys::confirmEmptyTrash(), "confirmEmptyTrash", true, true),
    row(Keys::openUnifiedTrash(), "openUnifiedTrash", false, false),
    row(Keys::trashClickShowsMenu(), "trashClickShowsMenu", false, false),
    row(Keys::fileTrayShowThumbnails(), "fileTrayShowThumbnails", true, true),
    row(Keys::fileTrayShowBackgrounds(), "fileTrayShowBackgrounds", true, true),
    row(Keys::fileTrayPersistItems(), "fileTrayPersistItems", false, false),
    row(Keys::enableFileTray(), "enableFileTray", true, true),
    row(Keys::footerZoneLastOpenedPage(), "footerZoneLastOpenedPage", FooterZonePageKind::fileTray,
        jsonText("fileTray")),
    row(Keys::showShelfPageIndicator(), "showShelfPageIndicator", true, true),
    row(Keys::shelfPageConfiguration(), "shelfPageConfiguration", ShelfPageConfiguration::both, jsonText("both")),
    row(Keys::fileTrayShelfSymbol(), "fileTrayShelfSymbol", QStringLiteral("tray.and.arrow.down"),
        text("tray.and.arrow.down")),
    row(Keys::openAppsShelfSymbol(), "openAppsShelfSymbol", QStringLiteral("app.dashed"), text("app.dashed")),
    row(Keys::footerRunningAppsAlignment(), "footerRunningAppsAlignment", FooterRunningAppsAlignment::leading,
        jsonText("leading")),
    row(Keys::hidePinnedAppsInOpenApps(), "hidePinnedAppsInOpenApps", false, false),
    row(Keys::shelfWidgetStackIds(), "shelfWidgetStackIds", {}, emptyArray),
    row(Keys::widgetsShelfSymbol(), "widgetsShelfSymbol", QStringLiteral("square.grid.2x2"), text("square.grid.2x2")),
    row(Keys::shelfWidgetsAlignment(), "shelfWidgetsAlignment", FooterRunningAppsAlignment::center, jsonText("center")),
};
INSTANTIATE_TEST_SUITE_P(FileTrayKeys, SettingsKeyDefaults, ::testing::ValuesIn(fileTrayKeys), rowName);

// The stored kind differs between rows that look alike. widgetAutoReturnDelay is a real and
// marketplaceWidgetGeneration an integer; of the three rows with {}, the hashes and the slot spans
// register a dictionary and the ids an array.
const std::vector<KeyDefault> widgetKeys{
    row(Keys::showWidgets(), "showWidgets", true, true),
    row(Keys::showDockEndTrash(), "showDockEndTrash", true, true),
    row(Keys::showSeparatorAfterLeadingWidgets(), "showSeparatorAfterLeadingWidgets", false, false),
    row(Keys::showSeparatorBeforeTrailingWidgets(), "showSeparatorBeforeTrailingWidgets", false, false),
    row(Keys::widgetStackStyle(), "widgetStackStyle", WidgetStackStyle::card, text("card")),
    row(Keys::widgetAutoReturnDelay(), "widgetAutoReturnDelay", 5.0, real(5.0)),
    row(Keys::preferredCalendarAppBundleId(), "preferredCalendarAppBundleId", QString(), text("")),
    row(Keys::installedMarketplaceWidgetHashes(), "installedMarketplaceWidgetHashes", {}, emptyDictionary),
    row(Keys::marketplaceWidgetGeneration(), "marketplaceWidgetGeneration", 0, integer(0)),
    row(Keys::marketplaceWidgetIdsWithUpdates(), "marketplaceWidgetIdsWithUpdates", {}, emptyArray),
    row(Keys::marketplaceWidgetMaxSlotSpans(), "marketplaceWidgetMaxSlotSpans", {}, emptyDictionary),
};
INSTANTIATE_TEST_SUITE_P(WidgetKeys, SettingsKeyDefaults, ::testing::ValuesIn(widgetKeys), rowName);

// The default of activeProfileId is an actual string whose text happens to be the word default,
// not a marker for an unset key. The three mappings start without entries but are registered all
// the same, so a plain read finds an empty dictionary and not nothing.
const std::vector<KeyDefault> dockPlacementKeys{
    row(Keys::dockScreenMode(), "dockScreenMode", DockScreenMode::allScreens, jsonText("allScreens")),
    row(Keys::dockPosition(), "dockPosition", DockPosition::bottom, jsonText("bottom")),
    row(Keys::activeProfileId(), "activeProfileId", QStringLiteral("default"), text("default")),
    row(Keys::displayProfileMapping(), "displayProfileMapping", {}, emptyDictionary),
    row(Keys::displayDockPositionMapping(), "displayDockPositionMapping", {}, emptyDictionary),
    row(Keys::displayDockEnabledMapping(), "displayDockEnabledMapping", {}, emptyDictionary),
};
INSTANTIATE_TEST_SUITE_P(DockPlacementKeys, SettingsKeyDefaults, ::testing::ValuesIn(dockPlacementKeys), rowName);

// Whole numbers are written without a decimal point, and real() makes the stored side a double, so
// a zero such as dockScreenMargin is expected as a registered 0.0. customIconScales starts empty;
// the limits on the values put into it are checked by CustomIconScalesRange.
const std::vector<KeyDefault> dockStyleKeys{
    row(Keys::dockStyle(), "dockStyle", DockStyle::floating, text("floating")),
    row(Keys::dockReflectiveShelf(), "dockReflectiveShelf", false, false),
    row(Keys::dockIconSize(), "dockIconSize", 48, real(48)),
    row(Keys::forceIdealIconSize(), "forceIdealIconSize", false, false),
    row(Keys::dockAdornmentTextSize(), "dockAdornmentTextSize", 11, real(11)),
    row(Keys::dockScreenMargin(), "dockScreenMargin", 0, real(0)),
    row(Keys::dockEdgePadding(), "dockEdgePadding", 4, real(4)),
    row(Keys::dockPinEnabled(), "dockPinEnabled", false, false),
    row(Keys::dockPinEnd(), "dockPinEnd", DockPinEnd::header, text("header")),
    row(Keys::dockPinOffset(), "dockPinOffset", 100, real(100)),
    row(Keys::displayDockPinOffsetMapping(), "displayDockPinOffsetMapping", {}, emptyDictionary),
    row(Keys::iconInsetPadding(), "iconInsetPadding", 4, real(4)),
    row(Keys::customIconScales(), "customIconScales", {}, emptyDictionary),
    row(Keys::iconSpacing(), "iconSpacing", 4, real(4)),
    row(Keys::iconRowOuterPadding(), "iconRowOuterPadding", 0, real(0)),
    row(Keys::widgetGap(), "widgetGap", 4, real(4)),
    row(Keys::panelSpacing(), "panelSpacing", 8, real(8)),
};
INSTANTIATE_TEST_SUITE_P(DockStyleKeys, SettingsKeyDefaults, ::testing::ValuesIn(dockStyleKeys), rowName);

// The stored text is the enumeration's raw value, which need not match the enumerator:
// RightClickMenuStyle::native is expected as compact. Copying the enumerator's name into the last
// column would fail that row. The raw value is also what existing settings contain, so changing it
// affects stored data, while renaming the enumerator does not.
const std::vector<KeyDefault> dockControlKeys{
    row(Keys::rightClickMenuStyle(), "rightClickMenuStyle", RightClickMenuStyle::native, text("compact")),
    row(Keys::panelDismissDelay(), "panelDismissDelay", 0.3, real(0.3)),
    row(Keys::dockBackgroundRadius(), "dockBackgroundRadius", 14, real(14)),
    row(Keys::panelCornerRadius(), "panelCornerRadius", 22, real(22)),
    row(Keys::cardCornerRadiusExtra(), "cardCornerRadiusExtra", 0, real(0)),
    row(Keys::showProfileButton(), "showProfileButton", true, true),
    row(Keys::profileButtonMode(), "profileButtonMode", ProfileButtonMode::panel, jsonText("panel")),
    row(Keys::compactProfileButton(), "compactProfileButton", true, true),
    row(Keys::showProfileButtonDots(), "showProfileButtonDots", false, false),
    row(Keys::dockControlsCardBackground(), "dockControlsCardBackground", false, false),
    row(Keys::profileButtonIconStyling(), "profileButtonIconStyling", false, false),
    row(Keys::sizeBarsInsideDockContainer(), "sizeBarsInsideDockContainer", true, true),
};
INSTANTIATE_TEST_SUITE_P(DockControlKeys, SettingsKeyDefaults, ::testing::ValuesIn(dockControlKeys), rowName);

// widgetCardBackgroundImagePath holds an optional and registers nothing, unlike the image scale
// and opacity next to it, which register 1. widgetLiquidGlassFlavor shares its enumeration with
// dockLiquidGlassFlavor from backgroundKeys but starts as clearGlass where that one starts as
// controlCenter, so neither row can stand in for the other.
const std::vector<KeyDefault> indicatorKeys{
    row(Keys::runningAppIndicatorStyle(), "runningAppIndicatorStyle", RunningAppIndicatorStyle::card, text("card")),
    row(Keys::focusedAppHandleBar(), "focusedAppHandleBar", true, true),
    row(Keys::cardBackgroundOpacity(), "cardBackgroundOpacity", 1, real(1)),
    row(Keys::cardGlimmerEnabled(), "cardGlimmerEnabled", true, true),
    row(Keys::cardStrokeEnabled(), "cardStrokeEnabled", true, true),
    row(Keys::tintIconCardsWithAppColors(), "tintIconCardsWithAppColors", true, true),
    row(Keys::widgetCardBackgroundOpacity(), "widgetCardBackgroundOpacity", 1, real(1)),
    row(Keys::widgetCardBackgroundFill(), "widgetCardBackgroundFill", WidgetCardBackgroundFill::standard,
        text("standard")),
    row(Keys::widgetCardStrokeEnabled(), "widgetCardStrokeEnabled", true, true),
    row(Keys::widgetLiquidGlassFlavor(), "widgetLiquidGlassFlavor", DockLiquidGlassFlavor::clearGlass,
        text("clearGlass")),
    row(Keys::widgetCardGlimmerEnabled(), "widgetCardGlimmerEnabled", true, true),
    row(Keys::widgetCardBackgroundImagePath(), "widgetCardBackgroundImagePath", std::nullopt, std::nullopt),
    row(Keys::widgetCardBackgroundImageScale(), "widgetCardBackgroundImageScale", 1, real(1)),
    row(Keys::widgetCardCustomBackgroundOpacity(), "widgetCardCustomBackgroundOpacity", 1, real(1)),
    row(Keys::enhancedRunningIndicators(), "enhancedRunningIndicators", true, true),
    row(Keys::showSingleWindowDot(), "showSingleWindowDot", false, false),
    row(Keys::dimMinimizedIcons(), "dimMinimizedIcons", true, true),
    row(Keys::minimizedIconDimOpacity(), "minimizedIconDimOpacity", 0.6, real(0.6)),
};
INSTANTIATE_TEST_SUITE_P(IndicatorKeys, SettingsKeyDefaults, ::testing::ValuesIn(indicatorKeys), rowName);

// PanelColorSchemeOverride::auto_ is expected as app, a raw value that differs from its
// enumerator, while appColorScheme uses system for both. Dock and panel have separate rows even
// where the values agree, as with the border opacity of 0.5, because each is registered under its
// own name.
const std::vector<KeyDefault> backgroundKeys{
    row(Keys::dockBackgroundBorderOpacity(), "dockBackgroundBorderOpacity", 0.5, real(0.5)),
    row(Keys::dockBackgroundBorderWidth(), "dockBackgroundBorderWidth", 1, real(1)),
    row(Keys::panelBackgroundBorderOpacity(), "panelBackgroundBorderOpacity", 0.5, real(0.5)),
    row(Keys::panelBackgroundBorderWidth(), "panelBackgroundBorderWidth", 1, real(1)),
    row(Keys::dockBackgroundLightOverlay(), "dockBackgroundLightOverlay", 0.15, real(0.15)),
    row(Keys::dockBackgroundMaterial(), "dockBackgroundMaterial", DockBackgroundMaterial::ultraThin, text("ultraThin")),
    row(Keys::dockBackgroundStyle(), "dockBackgroundStyle", DockBackgroundStyle::liquidGlass, text("liquidGlass")),
    row(Keys::dockBackgroundStyleDockOnly(), "dockBackgroundStyleDockOnly", false, false),
    row(Keys::panelBackgroundStyle(), "panelBackgroundStyle", DockBackgroundStyle::liquidGlass, text("liquidGlass")),
    row(Keys::dockLiquidGlassFlavor(), "dockLiquidGlassFlavor", DockLiquidGlassFlavor::controlCenter,
        text("controlCenter")),
    row(Keys::dockLiquidCrestEnabled(), "dockLiquidCrestEnabled", false, false),
    row(Keys::glassBackingOpacity(), "glassBackingOpacity", 0.05, real(0.05)),
    row(Keys::dockGlassRefraction(), "dockGlassRefraction", true, true),
    row(Keys::panelGlassRefraction(), "panelGlassRefraction", false, false),
    row(Keys::widgetGlassRefraction(), "widgetGlassRefraction", false, false),
    row(Keys::appColorScheme(), "appColorScheme", AppColorSchemeOverride::system, text("system")),
    row(Keys::panelColorScheme(), "panelColorScheme", PanelColorSchemeOverride::auto_, text("app")),
    row(Keys::panelTextScale(), "panelTextScale", 1, real(1)),
};
INSTANTIATE_TEST_SUITE_P(BackgroundKeys, SettingsKeyDefaults, ::testing::ValuesIn(backgroundKeys), rowName);

// The text scale expected for magnificationStyle is also the one for panelPresentationStyle in
// autoHideKeys, though the enumerations differ. The stored column alone could not tell the two
// apart; the typed column does.
const std::vector<KeyDefault> magnificationKeys{
    row(Keys::enableMagnification(), "enableMagnification", true, true),
    row(Keys::magnificationScale(), "magnificationScale", 1.6, real(1.6)),
    row(Keys::magnificationDistance(), "magnificationDistance", 150, real(150)),
    row(Keys::magnificationStyle(), "magnificationStyle", MagnificationStyle::scale, text("scale")),
    row(Keys::magnificationBounceMotion(), "magnificationBounceMotion", BounceMotion::hop, text("hop")),
    row(Keys::keepMagnificationWithPanels(), "keepMagnificationWithPanels", false, false),
    row(Keys::widgetMagnificationScope(), "widgetMagnificationScope", DockWidgetMagnificationScope::floatingOnly,
        text("floatingOnly")),
    row(Keys::magnifyDockControls(), "magnifyDockControls", false, false),
};
INSTANTIATE_TEST_SUITE_P(MagnificationKeys, SettingsKeyDefaults, ::testing::ValuesIn(magnificationKeys), rowName);

// middleClickAction is in the JSON form while dockClickAction is plain text, so the form cannot be
// inferred from a similar key. The defaults 0.3 of hoverActivateDelay and longPressDelay and 5 of
// notificationBadgeRefreshInterval have to lie inside their ranges in delayKeys, or the last check
// of the range test fails.
const std::vector<KeyDefault> clickKeys{
    row(Keys::dockClickAction(), "dockClickAction", DockClickAction::cycleWindows, text("cycleWindows")),
    row(Keys::singleWindowFallback(), "singleWindowFallback", SingleWindowFallback::doNothing, text("doNothing")),
    row(Keys::enableWindowPreviews(), "enableWindowPreviews", false, false),
    row(Keys::hoverToActivate(), "hoverToActivate", false, false),
    row(Keys::controlPanelHoverToActivate(), "controlPanelHoverToActivate", true, true),
    row(Keys::hoverActivateExcludedCategories(), "hoverActivateExcludedCategories", {}, emptyArray),
    row(Keys::hoverActivateDelay(), "hoverActivateDelay", 0.3, real(0.3)),
    row(Keys::instantHoverWhenPanelOpen(), "instantHoverWhenPanelOpen", false, false),
    row(Keys::longPressDelay(), "longPressDelay", 0.3, real(0.3)),
    row(Keys::hapticIntensity(), "hapticIntensity", HapticIntensity::full, text("full")),
    row(Keys::enableHoverHaptic(), "enableHoverHaptic", false, false),
    row(Keys::enableNotificationBadges(), "enableNotificationBadges", false, false),
    row(Keys::notificationBadgeRefreshInterval(), "notificationBadgeRefreshInterval", 5, real(5)),
    row(Keys::middleClickAction(), "middleClickAction", IconGestureAction::quit, jsonText("quit")),
    row(Keys::minimizeWindowsIntoDock(), "minimizeWindowsIntoDock", false, false),
    row(Keys::quitAppWhenLastWindowClosed(), "quitAppWhenLastWindowClosed", false, false),
    row(Keys::quitAppWhenLastWindowClosedScope(), "quitAppWhenLastWindowClosedScope", LastWindowQuitScope::allApps,
        text("allApps")),
    row(Keys::quitAppWhenLastWindowClosedBundleIds(), "quitAppWhenLastWindowClosedBundleIds", {}, emptyArray),
    row(Keys::quitAppWhenLastWindowClosedExcludedBundleIds(), "quitAppWhenLastWindowClosedExcludedBundleIds", {},
        emptyArray),
};
INSTANTIATE_TEST_SUITE_P(ClickKeys, SettingsKeyDefaults, ::testing::ValuesIn(clickKeys), rowName);

// Five rows expect {} but not the same stored value: the view style overrides and the three sort
// settings register a dictionary, folderBadgeEnabledPaths an array. The typed column looks
// identical for them, so only the plain read of the domain shows the difference.
const std::vector<KeyDefault> gestureKeys{
    row(Keys::enableIconGestures(), "enableIconGestures", false, false),
    row(Keys::enableFolderHoverPreview(), "enableFolderHoverPreview", false, false),
    row(Keys::enableFolderFanOut(), "enableFolderFanOut", true, true),
    row(Keys::folderViewStyle(), "folderViewStyle", FolderViewStyle::list, text("list")),
    row(Keys::folderClickShowsContents(), "folderClickShowsContents", false, false),
    row(Keys::folderViewStyleOverrides(), "folderViewStyleOverrides", {}, emptyDictionary),
    row(Keys::fanOutIconSize(), "fanOutIconSize", 40, real(40)),
    row(Keys::folderSortOrders(), "folderSortOrders", {}, emptyDictionary),
    row(Keys::folderSortReversed(), "folderSortReversed", {}, emptyDictionary),
    row(Keys::folderSortDisabled(), "folderSortDisabled", {}, emptyDictionary),
    row(Keys::folderBadgeEnabledPaths(), "folderBadgeEnabledPaths", {}, emptyArray),
    row(Keys::enableBounceAnimation(), "enableBounceAnimation", true, true),
    row(Keys::globalAnimationSpeed(), "globalAnimationSpeed", 1, real(1)),
    row(Keys::enableTooltips(), "enableTooltips", true, true),
    row(Keys::volumeScrollSensitivity(), "volumeScrollSensitivity", 1, real(1)),
};
INSTANTIATE_TEST_SUITE_P(GestureKeys, SettingsKeyDefaults, ::testing::ValuesIn(gestureKeys), rowName);

// Integers and reals sit close together: the search fuzziness, the search trigger key and the grid
// track limit are expected as integers, the two offset percentages, the cache duration and the
// image scale as reals. Similar dockPreview and windowSwitcher settings are separate keys, so a
// default changed for one needs no change in the other's row.
const std::vector<KeyDefault> windowSwitcherKeys{
    row(Keys::enableKeyboardShortcuts(), "enableKeyboardShortcuts", true, true),
    row(Keys::enableAltTabWindowSwitcher(), "enableAltTabWindowSwitcher", false, false),
    row(Keys::windowSwitcherPreviewTiming(), "windowSwitcherPreviewTiming", WindowSwitcherPreviewTiming::fastTap,
        text("fastTap")),
    row(Keys::windowPreviewSortOrder(), "windowPreviewSortOrder", WindowPanelSortOrder::recentlyUsed,
        text("recentlyUsed")),
    row(Keys::windowPreviewSortReversed(), "windowPreviewSortReversed", false, false),
    row(Keys::windowPreviewKeepFocusedFirst(), "windowPreviewKeepFocusedFirst", false, false),
    row(Keys::centerMouseInFocusedWindow(), "centerMouseInFocusedWindow", false, false),
    row(Keys::windowSwitcherSortOrder(), "windowSwitcherSortOrder", WindowPanelSortOrder::recentlyUsed,
        text("recentlyUsed")),
    row(Keys::windowSwitcherSortReversed(), "windowSwitcherSortReversed", false, false),
    row(Keys::windowSwitcherPinnedBundleIds(), "windowSwitcherPinnedBundleIds", {}, emptyArray),
    row(Keys::dockPreviewCurrentSpaceOnly(), "dockPreviewCurrentSpaceOnly", false, false),
    row(Keys::dockPreviewCurrentMonitorOnly(), "dockPreviewCurrentMonitorOnly", false, false),
    row(Keys::dockPreviewIncludeHiddenWindows(), "dockPreviewIncludeHiddenWindows", true, true),
    row(Keys::dockPreviewShowMinimizedHiddenLabels(), "dockPreviewShowMinimizedHiddenLabels", true, true),
    row(Keys::dockPreviewIgnoreSingleWindowApps(), "dockPreviewIgnoreSingleWindowApps", false, false),
    row(Keys::dockPreviewGroupAppInstances(), "dockPreviewGroupAppInstances", true, true),
    row(Keys::dockPreviewKeepOnAppTerminate(), "dockPreviewKeepOnAppTerminate", false, false),
    row(Keys::dockPreviewHideOnIconClick(), "dockPreviewHideOnIconClick", true, true),
    row(Keys::windowPreviewCacheDuration(), "windowPreviewCacheDuration", 30, real(30)),
    row(Keys::windowImageCaptureQuality(), "windowImageCaptureQuality", WindowCaptureQuality::nominal, text("nominal")),
    row(Keys::windowPreviewImageScale(), "windowPreviewImageScale", 1, real(1)),
    row(Keys::previewExcludedApps(), "previewExcludedApps", {}, emptyArray),
    row(Keys::windowSwitcherCurrentSpaceOnly(), "windowSwitcherCurrentSpaceOnly", false, false),
    row(Keys::windowSwitcherCurrentMonitorOnly(), "windowSwitcherCurrentMonitorOnly", false, false),
    row(Keys::windowSwitcherIncludeHiddenWindows(), "windowSwitcherIncludeHiddenWindows", true, true),
    row(Keys::windowSwitcherShowMinimizedHiddenLabels(), "windowSwitcherShowMinimizedHiddenLabels", true, true),
    row(Keys::windowSwitcherShowWindowlessApps(), "windowSwitcherShowWindowlessApps", false, false),
    row(Keys::windowSwitcherShowLastFocused(), "windowSwitcherShowLastFocused", false, false),
    row(Keys::windowSwitcherIgnoreSingleWindowApps(), "windowSwitcherIgnoreSingleWindowApps", false, false),
    row(Keys::windowSwitcherLimitToFrontmostApp(), "windowSwitcherLimitToFrontmostApp", false, false),
    row(Keys::windowSwitcherStartOnSecondWindow(), "windowSwitcherStartOnSecondWindow", true, true),
    row(Keys::windowSwitcherEnableMouseHoverSelection(), "windowSwitcherEnableMouseHoverSelection", true, true),
    row(Keys::windowSwitcherKeepOpenAfterWindowAction(), "windowSwitcherKeepOpenAfterWindowAction", false, false),
    row(Keys::windowSwitcherSearchEnabled(), "windowSwitcherSearchEnabled", false, false),
    row(Keys::windowSwitcherSearchFuzziness(), "windowSwitcherSearchFuzziness", 3, integer(3)),
    row(Keys::windowSwitcherSearchTriggerKey(), "windowSwitcherSearchTriggerKey", 44, integer(44)),
    row(Keys::windowSwitcherFocusSearchOnOpen(), "windowSwitcherFocusSearchOnOpen", false, false),
    row(Keys::windowSwitcherPlacementStrategy(), "windowSwitcherPlacementStrategy",
        PreviewPanelPlacementStrategy::screenWithMouse, text("screenWithMouse")),
    row(Keys::windowSwitcherPinnedScreenIdentifier(), "windowSwitcherPinnedScreenIdentifier", QString(), text("")),
    row(Keys::windowSwitcherHorizontalOffsetPercent(), "windowSwitcherHorizontalOffsetPercent", 0, real(0)),
    row(Keys::windowSwitcherVerticalOffsetPercent(), "windowSwitcherVerticalOffsetPercent", 0, real(0)),
    row(Keys::windowSwitcherAnchorToTop(), "windowSwitcherAnchorToTop", false, false),
    row(Keys::windowSwitcherScrollDirection(), "windowSwitcherScrollDirection", PreviewPanelScrollDirection::vertical,
        text("vertical")),
    row(Keys::windowSwitcherMaxGridTracks(), "windowSwitcherMaxGridTracks", 8, integer(8)),
    row(Keys::windowSwitcherIgnoreScreenLimit(), "windowSwitcherIgnoreScreenLimit", false, false),
};
INSTANTIATE_TEST_SUITE_P(WindowSwitcherKeys, SettingsKeyDefaults, ::testing::ValuesIn(windowSwitcherKeys), rowName);

// Many of these keys have counterparts in previewAppearanceKeys with equal defaults, for example
// reridePreviewButtonSize and previewButtonSize, both 18. They are registered independently, so
// each default is stated in its own row. Zeros differ in kind: reridePreviewCompactThreshold is an
// integer, reridePreviewCompactIconSize a real whose range in rangedKeys has to include 0.
const std::vector<KeyDefault> rerideKeys{
    row(Keys::enableReride(), "enableReride", false, false),
    row(Keys::rerideIgnoreSingleWindowApps(), "rerideIgnoreSingleWindowApps", false, false),
    row(Keys::rerideCurrentSpaceOnly(), "rerideCurrentSpaceOnly", false, false),
    row(Keys::rerideCurrentMonitorOnly(), "rerideCurrentMonitorOnly", false, false),
    row(Keys::rerideIncludeHiddenWindows(), "rerideIncludeHiddenWindows", true, true),
    row(Keys::rerideShowMinimizedHiddenLabels(), "rerideShowMinimizedHiddenLabels", true, true),
    row(Keys::rerideCycleWindowsKeyCode(), "rerideCycleWindowsKeyCode", 0, integer(0)),
    row(Keys::rerideCycleWindowsEnabled(), "rerideCycleWindowsEnabled", true, true),
    row(Keys::reridePreviewDynamicImageSizing(), "reridePreviewDynamicImageSizing", false, false),
    row(Keys::reridePreviewCompactThreshold(), "reridePreviewCompactThreshold", 0, integer(0)),
    row(Keys::reridePreviewCompactShowAppIcon(), "reridePreviewCompactShowAppIcon", true, true),
    row(Keys::reridePreviewCompactTitleFormat(), "reridePreviewCompactTitleFormat",
        PreviewCompactTitleFormat::appNameAndTitle, text("appNameAndTitle")),
    row(Keys::reridePreviewCompactItemSize(), "reridePreviewCompactItemSize", PreviewCompactItemSize::medium,
        text("medium")),
    row(Keys::reridePreviewCompactIconSize(), "reridePreviewCompactIconSize", 0, real(0)),
    row(Keys::reridePreviewCompactTitleTextSize(), "reridePreviewCompactTitleTextSize",
        PreviewCompactTextSize::automatic, jsonText("automatic")),
    row(Keys::reridePreviewCompactHideControls(), "reridePreviewCompactHideControls", false, false),
    row(Keys::reridePreviewShowTitle(), "reridePreviewShowTitle", true, true),
    row(Keys::reridePreviewTitlePillStyle(), "reridePreviewTitlePillStyle", true, true),
    row(Keys::reridePreviewTitleVisibility(), "reridePreviewTitleVisibility", PreviewElementVisibility::always,
        jsonText("always")),
    row(Keys::reridePreviewTitlePosition(), "reridePreviewTitlePosition", PreviewElementPosition::topTrailing,
        jsonText("topTrailing")),
    row(Keys::reridePreviewButtonVisibility(), "reridePreviewButtonVisibility", PreviewElementVisibility::dimmedOnHover,
        jsonText("dimmedOnHover")),
    row(Keys::reridePreviewEnabledActionOrder(), "reridePreviewEnabledActionOrder", defaultActions, defaultActionOrder),
    row(Keys::reridePreviewMonochromeButtons(), "reridePreviewMonochromeButtons", false, false),
    row(Keys::reridePreviewButtonPillStyle(), "reridePreviewButtonPillStyle", true, true),
    row(Keys::reridePreviewButtonSize(), "reridePreviewButtonSize", 18, real(18)),
    row(Keys::reridePreviewButtonPosition(), "reridePreviewButtonPosition", PreviewElementPosition::topLeading,
        jsonText("topLeading")),
    row(Keys::reridePreviewEmbedControls(), "reridePreviewEmbedControls", false, false),
    row(Keys::rerideShowAppHeader(), "rerideShowAppHeader", true, true),
    row(Keys::rerideAppIconSize(), "rerideAppIconSize", 0, real(0)),
};
INSTANTIATE_TEST_SUITE_P(RerideKeys, SettingsKeyDefaults, ::testing::ValuesIn(rerideKeys), rowName);

// The two control panel widths and rovOzuviReturnProfileId hold optionals and register nothing, so
// a plain read after use still gives std::nullopt. Expecting real(0) or text("") there would claim
// a registered value. windowCycleConfirmKeyCode is an integer, while rovOzuviReturnDelay is a real
// although it is written as 3.
const std::vector<KeyDefault> profileShortcutKeys{
    row(Keys::windowCycleActivationMode(), "windowCycleActivationMode", WindowCycleActivationMode::onKeyRelease,
        text("onKeyRelease")),
    row(Keys::windowCycleConfirmKeyCode(), "windowCycleConfirmKeyCode", 36, integer(36)),
    row(Keys::windowCycleConfirmKeyDisabled(), "windowCycleConfirmKeyDisabled", false, false),
    row(Keys::keyboardInitializerModifier(), "keyboardInitializerModifier", KeyboardInitializerModifier::option,
        text("option")),
    row(Keys::keyboardInitializerShortcutOverrides(), "keyboardInitializerShortcutOverrides", {}, emptyArray),
    row(Keys::modifierKeySide(), "modifierKeySide", ModifierKeySide::both, text("both")),
    row(Keys::directProfileShortcutProfileIds(), "directProfileShortcutProfileIds", {}, emptyArray),
    row(Keys::directProfileShortcutTarget(), "directProfileShortcutTarget",
        DirectProfileShortcutTarget::screenUnderMouse, text("screenUnderMouse")),
    row(Keys::controlPanelDrawerShortcutDisabled(), "controlPanelDrawerShortcutDisabled", false, false),
    row(Keys::enableLetterNav(), "enableLetterNav", false, false),
    row(Keys::drawerAppSortOrder(), "drawerAppSortOrder", DrawerAppSortOrder::alphabetical, text("alphabetical")),
    row(Keys::controlPanelPinnedStyle(), "controlPanelPinnedStyle", ControlPanelPinnedStyle::grid, text("grid")),
    row(Keys::controlPanelPinnedCollapsed(), "controlPanelPinnedCollapsed", false, false),
    row(Keys::controlPanelLeadingWidth(), "controlPanelLeadingWidth", std::nullopt, std::nullopt),
    row(Keys::controlPanelTrailingWidth(), "controlPanelTrailingWidth", std::nullopt, std::nullopt),
    row(Keys::enableRovOzuvi(), "enableRovOzuvi", false, false),
    row(Keys::enableRovOzuviReturn(), "enableRovOzuviReturn", false, false),
    row(Keys::rovOzuviReturnProfileId(), "rovOzuviReturnProfileId", std::nullopt, std::nullopt),
    row(Keys::rovOzuviReturnWaitForLinkedApps(), "rovOzuviReturnWaitForLinkedApps", false, false),
    row(Keys::rovOzuviReturnDelay(), "rovOzuviReturnDelay", 3, real(3)),
};
INSTANTIATE_TEST_SUITE_P(ProfileShortcutKeys, SettingsKeyDefaults, ::testing::ValuesIn(profileShortcutKeys), rowName);

// Many rows come in pairs, one for the preview and one for the windowSwitcher variant, so a
// default changed for only one of them is noticed. The option none is an ordinary value,
// registered as quoted text, and not the same as std::nullopt. Within the compact settings the
// stored form varies: title format and item size are plain text, the title text size is JSON.
const std::vector<KeyDefault> previewAppearanceKeys{
    row(Keys::previewCardWidth(), "previewCardWidth", 300, real(300)),
    row(Keys::previewSelectionOpacity(), "previewSelectionOpacity", 0.4, real(0.4)),
    row(Keys::previewShowPanelBackground(), "previewShowPanelBackground", true, true),
    row(Keys::previewMaxGridRows(), "previewMaxGridRows", 3, integer(3)),
    row(Keys::previewHoverAction(), "previewHoverAction", PreviewHoverAction::none, jsonText("none")),
    row(Keys::previewHoverActionDelay(), "previewHoverActionDelay", 1.5, real(1.5)),
    row(Keys::previewFullSizeDimPanel(), "previewFullSizeDimPanel", true, true),
    row(Keys::previewScrollUpAction(), "previewScrollUpAction", PreviewScrollAction::none, jsonText("none")),
    row(Keys::previewScrollDownAction(), "previewScrollDownAction", PreviewScrollAction::none, jsonText("none")),
    row(Keys::previewButtonVisibility(), "previewButtonVisibility", PreviewElementVisibility::dimmedOnHover,
        jsonText("dimmedOnHover")),
    row(Keys::windowSwitcherPreviewButtonVisibility(), "windowSwitcherPreviewButtonVisibility",
        PreviewElementVisibility::dimmedOnHover, jsonText("dimmedOnHover")),
    row(Keys::previewEnabledActionOrder(), "previewEnabledActionOrder", defaultActions, defaultActionOrder),
    row(Keys::windowSwitcherPreviewEnabledActionOrder(), "windowSwitcherPreviewEnabledActionOrder", defaultActions,
        defaultActionOrder),
    row(Keys::previewMonochromeButtons(), "previewMonochromeButtons", false, false),
    row(Keys::windowSwitcherPreviewMonochromeButtons(), "windowSwitcherPreviewMonochromeButtons", false, false),
    row(Keys::previewButtonPillStyle(), "previewButtonPillStyle", true, true),
    row(Keys::windowSwitcherPreviewButtonPillStyle(), "windowSwitcherPreviewButtonPillStyle", true, true),
    row(Keys::previewButtonSize(), "previewButtonSize", 18, real(18)),
    row(Keys::windowSwitcherPreviewButtonSize(), "windowSwitcherPreviewButtonSize", 18, real(18)),
    row(Keys::previewShowAppName(), "previewShowAppName", true, true),
    row(Keys::previewShowProcessStats(), "previewShowProcessStats", true, true),
    row(Keys::windowSwitcherShowAppHeader(), "windowSwitcherShowAppHeader", true, true),
    row(Keys::windowSwitcherAppIconSize(), "windowSwitcherAppIconSize", 0, real(0)),
    row(Keys::previewShowTitle(), "previewShowTitle", true, true),
    row(Keys::windowSwitcherPreviewShowTitle(), "windowSwitcherPreviewShowTitle", true, true),
    row(Keys::previewTitlePillStyle(), "previewTitlePillStyle", true, true),
    row(Keys::windowSwitcherPreviewTitlePillStyle(), "windowSwitcherPreviewTitlePillStyle", true, true),
    row(Keys::previewTitleVisibility(), "previewTitleVisibility", PreviewElementVisibility::always, jsonText("always")),
    row(Keys::windowSwitcherPreviewTitleVisibility(), "windowSwitcherPreviewTitleVisibility",
        PreviewElementVisibility::always, jsonText("always")),
    row(Keys::previewButtonPosition(), "previewButtonPosition", PreviewElementPosition::topLeading,
        jsonText("topLeading")),
    row(Keys::windowSwitcherPreviewButtonPosition(), "windowSwitcherPreviewButtonPosition",
        PreviewElementPosition::topLeading, jsonText("topLeading")),
    row(Keys::previewTitlePosition(), "previewTitlePosition", PreviewElementPosition::topTrailing,
        jsonText("topTrailing")),
    row(Keys::windowSwitcherPreviewTitlePosition(), "windowSwitcherPreviewTitlePosition",
        PreviewElementPosition::topTrailing, jsonText("topTrailing")),
    row(Keys::previewEmbedControls(), "previewEmbedControls", false, false),
    row(Keys::windowSwitcherPreviewEmbedControls(), "windowSwitcherPreviewEmbedControls", false, false),
    row(Keys::previewDynamicImageSizing(), "previewDynamicImageSizing", false, false),
    row(Keys::windowSwitcherPreviewDynamicImageSizing(), "windowSwitcherPreviewDynamicImageSizing", false, false),
    row(Keys::previewAnimationsEnabled(), "previewAnimationsEnabled", true, true),
    row(Keys::previewCompactThreshold(), "previewCompactThreshold", 0, integer(0)),
    row(Keys::windowSwitcherPreviewCompactThreshold(), "windowSwitcherPreviewCompactThreshold", 0, integer(0)),
    row(Keys::previewCompactShowAppIcon(), "previewCompactShowAppIcon", true, true),
    row(Keys::windowSwitcherPreviewCompactShowAppIcon(), "windowSwitcherPreviewCompactShowAppIcon", true, true),
    row(Keys::previewCompactTitleFormat(), "previewCompactTitleFormat", PreviewCompactTitleFormat::appNameAndTitle,
        text("appNameAndTitle")),
    row(Keys::windowSwitcherPreviewCompactTitleFormat(), "windowSwitcherPreviewCompactTitleFormat",
        PreviewCompactTitleFormat::appNameAndTitle, text("appNameAndTitle")),
    row(Keys::previewCompactItemSize(), "previewCompactItemSize", PreviewCompactItemSize::medium, text("medium")),
    row(Keys::windowSwitcherPreviewCompactItemSize(), "windowSwitcherPreviewCompactItemSize",
        PreviewCompactItemSize::medium, text("medium")),
    row(Keys::previewCompactIconSize(), "previewCompactIconSize", 0, real(0)),
    row(Keys::windowSwitcherPreviewCompactIconSize(), "windowSwitcherPreviewCompactIconSize", 0, real(0)),
    row(Keys::previewCompactTitleTextSize(), "previewCompactTitleTextSize", PreviewCompactTextSize::automatic,
        jsonText("automatic")),
    row(Keys::windowSwitcherPreviewCompactTitleTextSize(), "windowSwitcherPreviewCompactTitleTextSize",
        PreviewCompactTextSize::automatic, jsonText("automatic")),
    row(Keys::previewCompactHideControls(), "previewCompactHideControls", false, false),
    row(Keys::windowSwitcherPreviewCompactHideControls(), "windowSwitcherPreviewCompactHideControls", false, false),
    row(Keys::showBrowserProfileBadge(), "showBrowserProfileBadge", false, false),
    row(Keys::chromiumBundleId(), "chromiumBundleId", QStringLiteral("com.google.Chrome"), text("com.google.Chrome")),
    row(Keys::chromiumDataPath(), "chromiumDataPath", QString(), text("")),
    row(Keys::showCommandMenuTitles(), "showCommandMenuTitles", true, true),
    row(Keys::showCommandShortcuts(), "showCommandShortcuts", true, true),
    row(Keys::showNativeDockMenuItems(), "showNativeDockMenuItems", false, false),
};
INSTANTIATE_TEST_SUITE_P(PreviewAppearanceKeys, SettingsKeyDefaults, ::testing::ValuesIn(previewAppearanceKeys),
                         rowName);

// A size stored from outside, as another program or a hand edit may write it: a NaN reads as the default, a number
// beyond the range of the size's control as the nearest end of it, a size inside it as written.
struct RangedKey {
    const char* name;
    // Typed, unlike KeyDefault::key, because the test compares numbers and asks for
    // defaultValue(). Keys that hold something else, such as the map of icon scales, need a test
    // of their own.
    const SettingsKey<double>* key;
    // Both bounds are inclusive: the test expects an overlarge number to come back as exactly
    // maximum and a very negative one as exactly minimum.
    double minimum;
    double maximum;
    friend void PrintTo(const RangedKey& row, std::ostream* out) { *out << row.name; }
};

// Separate from SettingsKeyDefaults because GoogleTest ties a fixture to one parameter type. These
// tests write to the domain, so it matters that each parameter gets a fixture object of its own.
class SettingsKeyRanges : public ::testing::TestWithParam<RangedKey> {
protected:
    test::TemporarySettingsStore m_store;
};

// Stores seven numbers in turn under one name and reads each back through the key. Non-finite
// input is dropped in favour of the default, finite input outside the range moves to the nearest
// bound, and the rest comes back unchanged.
TEST_P(SettingsKeyRanges, a_stored_size_is_read_finite_and_inside_its_controls_range) {
    const RangedKey& row = GetParam();
    // Writes to the domain directly, without the key, so nothing corrects the number on the way in
    // and the correction has to happen on reading. Each call overwrites the number stored by the
    // call before, which keeps the checks independent of one another.
    const auto readAfterStoring = [&](double stored) {
        m_store.domain().setValue(QString::fromLatin1(row.name), PlistValue(stored));
        return SettingsStore::read(*row.key);
    };
    // NaN compares false with every number, so a clamp built from comparisons alone could let it
    // through. For panelTextScale the result has to be the default 1, not 0.85 or 1.5.
    EXPECT_EQ(readAfterStoring(std::numeric_limits<double>::quiet_NaN()), row.key->defaultValue());
    // Infinity counts as unusable, not as very large: for previewButtonSize it reads as the
    // default 18, where 1e308 reads as 32.
    EXPECT_EQ(readAfterStoring(std::numeric_limits<double>::infinity()), row.key->defaultValue());
    EXPECT_EQ(readAfterStoring(-std::numeric_limits<double>::infinity()), row.key->defaultValue());
    // Finite, though close to the largest double, so it is clamped where infinity is not. For
    // longPressDelay 1e308 reads as 1 and -1e308 as 0.1.
    EXPECT_EQ(readAfterStoring(1e308), row.maximum);
    EXPECT_EQ(readAfterStoring(-1e308), row.minimum);
    // The midpoint shows that a number inside the range is neither rounded nor moved:
    // panelPresentationSpeed gives (0.05 + 0.5) / 2 = 0.275, which has to come back as that exact
    // double and not as the default 0.26.
    const double inside = (row.minimum + row.maximum) / 2;
    EXPECT_EQ(readAfterStoring(inside), inside);
    // A default outside its own range would come back clamped and fail here. When a default or a
    // range changes, the two have to be kept consistent.
    EXPECT_EQ(readAfterStoring(row.key->defaultValue()), row.key->defaultValue()) << "the default is in the range";
}

// Does for the range tables what rowName does for the default tables; the same limits on
// uniqueness and characters apply.
std::string rangedName(const ::testing::TestParamInfo<RangedKey>& info) {
    return info.param.name;
}

// The first column has to spell the key's stored name exactly: the test writes under that name but
// reads through the pointer, so with a misspelt name the key would read its default and not a
// clamped number. Taking the address relies on the key functions returning references to objects
// that outlive the tests.
const RangedKey rangedKeys[] = {
    {"panelTextScale", &Keys::panelTextScale(), 0.85, 1.5},
    {"previewCardWidth", &Keys::previewCardWidth(), 100, 500},
    {"previewButtonSize", &Keys::previewButtonSize(), 12, 32},
    {"windowSwitcherPreviewButtonSize", &Keys::windowSwitcherPreviewButtonSize(), 12, 32},
    {"reridePreviewButtonSize", &Keys::reridePreviewButtonSize(), 12, 32},
    // 0 is automatic; the sliders offer 16 to 64 once it is turned off.
    {"windowSwitcherAppIconSize", &Keys::windowSwitcherAppIconSize(), 0, 64},
    {"rerideAppIconSize", &Keys::rerideAppIconSize(), 0, 64},
    {"previewCompactIconSize", &Keys::previewCompactIconSize(), 0, 64},
    {"windowSwitcherPreviewCompactIconSize", &Keys::windowSwitcherPreviewCompactIconSize(), 0, 64},
    {"reridePreviewCompactIconSize", &Keys::reridePreviewCompactIconSize(), 0, 64},
    {"windowPreviewImageScale", &Keys::windowPreviewImageScale(), 1, 4},
    {"widgetCardBackgroundImageScale", &Keys::widgetCardBackgroundImageScale(), 0.25, 3},
    // The quick actions' button spacing has no slider of its own: it takes the icon spacing's.
    {"actionButtonSpacing", &Keys::actionButtonSpacing(), 0, 12},
};
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsKeyRanges, ::testing::ValuesIn(rangedKeys), rangedName);

// Each becomes a timer's delay or an animation's length.
const RangedKey delayKeys[] = {
    {"autoHideShowDelay", &Keys::autoHideShowDelay(), 0, 1},
    {"autoHideAnimationDuration", &Keys::autoHideAnimationDuration(), 0, 1},
    {"panelPresentationSpeed", &Keys::panelPresentationSpeed(), 0.05, 0.5},
    {"hoverActivateDelay", &Keys::hoverActivateDelay(), 0, 1},
    {"longPressDelay", &Keys::longPressDelay(), 0.1, 1},
    {"panelDismissDelay", &Keys::panelDismissDelay(), 0, 1},
    {"previewHoverActionDelay", &Keys::previewHoverActionDelay(), 0, 2},
    {"notificationBadgeRefreshInterval", &Keys::notificationBadgeRefreshInterval(), 1, 30},
    {"widgetAutoReturnDelay", &Keys::widgetAutoReturnDelay(), 2, 15},
    {"rovOzuviReturnDelay", &Keys::rovOzuviReturnDelay(), 0, 30},
    {"windowPreviewCacheDuration", &Keys::windowPreviewCacheDuration(), 0, 120},
};
// Some lower bounds lie above zero, so a stored 0 is raised: panelPresentationSpeed reads it as
// 0.05, longPressDelay as 0.1, notificationBadgeRefreshInterval as 1 and widgetAutoReturnDelay as
// 2. For the other entries 0 is inside the range and is kept. As no minimum is negative, a
// negative stored number never comes back negative.
INSTANTIATE_TEST_SUITE_P(Delays, SettingsKeyRanges, ::testing::ValuesIn(delayKeys), rangedName);

// Applies the range rule to a map of reals, which the SettingsKey<double> tables cannot hold. The
// two halves differ in scope: a number out of range is corrected within its own entry, while a NaN
// costs the whole dictionary.
TEST(CustomIconScalesRange, each_scale_is_read_inside_the_sliders_range_and_a_nan_reads_the_default) {
    test::TemporarySettingsStore store;
    store.domain().setValue(QStringLiteral("customIconScales"),
                            PlistValue::Dictionary{{QStringLiteral("/big.png"), real(1e308)},
                                                   {QStringLiteral("/small.png"), real(-1e308)},
                                                   {QStringLiteral("/kept.png"), real(0.75)}});
    // The whole map is compared, so no entry may be dropped or added. 1e308 and -1e308 move to the
    // bounds 1.5 and 0.5, while 0.75 lies between them and is not affected by the correction of
    // its neighbours.
    EXPECT_EQ(SettingsStore::read(Keys::customIconScales()),
              (std::map<QString, double>{{QStringLiteral("/big.png"), 1.5},
                                         {QStringLiteral("/small.png"), 0.5},
                                         {QStringLiteral("/kept.png"), 0.75}}));
    // Replaces the earlier dictionary as a whole. The valid /kept.png entry gives the next check
    // its meaning: it was read back above, so its loss now can only come from the NaN beside it.
    store.domain().setValue(
        QStringLiteral("customIconScales"),
        PlistValue::Dictionary{{QStringLiteral("/nan.png"), real(std::numeric_limits<double>::quiet_NaN())},
                               {QStringLiteral("/kept.png"), real(0.75)}});
    // Empty is the default that the customIconScales row in dockStyleKeys expects. Returning
    // /kept.png alone, or some substitute number for /nan.png, would fail here.
    EXPECT_TRUE(SettingsStore::read(Keys::customIconScales()).empty()) << "a dictionary of reals is all or nothing";
}

} // namespace
