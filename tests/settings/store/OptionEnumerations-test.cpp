/*
 * Compares the settings enumerations with a table of expected raw values, labels and stored forms.
 * Each table row keeps a pointer to observe<E>, so enumerations of different types fit one
 * parameterised test, which runs that function and compares its result with the row case by case.
 * The plain tests after the table cover what it can't express: renamed raw values, conversions
 * between enumerations, lists, longer texts, fallbacks and translation. The tests share one
 * application object and expect English texts, so the test that installs a translator also removes
 * it.
 */
#include "settings/store/AppColorSchemeOverride.h"
#include "settings/store/BounceMotion.h"
#include "settings/store/ClockDateFormat.h"
#include "settings/store/ControlPanelPinnedStyle.h"
#include "settings/store/DirectProfileShortcutTarget.h"
#include "settings/store/DockAutoHideMode.h"
#include "settings/store/DockBackgroundMaterial.h"
#include "settings/store/DockBackgroundStyle.h"
#include "settings/store/DockClickAction.h"
#include "settings/store/DockExternalDropBehavior.h"
#include "settings/store/DockLiquidGlassFlavor.h"
#include "settings/store/DockPinEnd.h"
#include "settings/store/DockPosition.h"
#include "settings/store/DockScreenMode.h"
#include "settings/store/DockStyle.h"
#include "settings/store/DockWidgetMagnificationScope.h"
#include "settings/store/DrawerAppSortOrder.h"
#include "settings/store/FileTrayShareTarget.h"
#include "settings/store/FileTrayTapAction.h"
#include "settings/store/FolderSortOrder.h"
#include "settings/store/FolderViewStyle.h"
#include "settings/store/FooterRunningAppsAlignment.h"
#include "settings/store/FooterZonePageKind.h"
#include "settings/store/HapticIntensity.h"
#include "settings/store/IconGestureAction.h"
#include "settings/store/KeyboardInitializerModifier.h"
#include "settings/store/LastWindowQuitScope.h"
#include "settings/store/MagnificationStyle.h"
#include "settings/store/ModifierKeySide.h"
#include "settings/store/NowPlayingPanelMode.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/PanelColorSchemeOverride.h"
#include "settings/store/PanelPresentationStyle.h"
#include "settings/store/PreferredFileManager.h"
#include "settings/store/PreviewAction.h"
#include "settings/store/PreviewCompactItemSize.h"
#include "settings/store/PreviewCompactTextSize.h"
#include "settings/store/PreviewCompactTitleFormat.h"
#include "settings/store/PreviewContext.h"
#include "settings/store/PreviewElementPosition.h"
#include "settings/store/PreviewElementVisibility.h"
#include "settings/store/PreviewHoverAction.h"
#include "settings/store/PreviewPanelPlacementStrategy.h"
#include "settings/store/PreviewPanelScrollDirection.h"
#include "settings/store/PreviewScrollAction.h"
#include "settings/store/ProfileButtonMode.h"
#include "settings/store/RightClickMenuStyle.h"
#include "settings/store/RunningAppIndicatorStyle.h"
#include "settings/store/RunningAppSortOrder.h"
#include "settings/store/ShelfPageConfiguration.h"
#include "settings/store/SingleWindowFallback.h"
#include "settings/store/StoredForm.h"
#include "settings/store/WidgetCardBackgroundFill.h"
#include "settings/store/WidgetStackStyle.h"
#include "settings/store/WidgetTemperatureUnit.h"
#include "settings/store/WindowCaptureQuality.h"
#include "settings/store/WindowCycleActivationMode.h"
#include "settings/store/WindowPanelSortOrder.h"
#include "settings/store/WindowSwitcherPreviewTiming.h"

#include <gtest/gtest.h>

#include <QTranslator>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace quayline;

// One case as a table row spells it. The label has a default, so {"floating"} is a complete entry,
// while {"header", "Header (Leading)"} sets both fields.
struct ExpectedCase {
    // Both pointers are unowned and point at string literals, which live as long as the program.
    // The test reads them as UTF-8, which matters for labels such as "Show App Exposé".
    const char* rawValue;
    const char* label = ""; // empty: the enumeration has no labels
};

// What an enumeration's table and stored form actually give, case by case in declaration order.
struct ObservedCase {
    QString rawValue;
    QString label;
    // Stays nullopt when toStored gives nothing. The comparison with the expected text then fails,
    // and nothing dereferences a missing value.
    std::optional<QString> storedText;
    // Starts as false and is set only after a value was stored, so a case that can't be stored
    // also counts as one that doesn't read back.
    bool readsBackAsItself = false;
    bool otherFormReads = false; // the raw value in the other stored form reads as a case
    // The raw value with its first letter in upper case reads as a case. The test expects false
    // throughout, because matching is exact.
    bool capitalisedRawValueReads = false;
};

// Holds only plain values and no trace of the enumeration's type, so that one test body can
// compare the result for every row.
struct Observed {
    OptionForm form;
    std::vector<ObservedCase> cases;
};

// Walks through allCases() and records what each conversion gives, without asserting anything. The
// expectations stay in the test, where the row and the case are known and can be named in a
// failure.
template <class E> Observed observe() {
    using Options = OptionEnumeration<E>;
    // The form comes from the enumeration's own table, not from the expected row, so a wrong form
    // there shows up as a mismatch and can't steer the checks unseen.
    Observed observed{Options::form, {}};
    for (E value : Options::allCases()) {
        ObservedCase entry;
        entry.rawValue = Options::rawValue(value);
        entry.label = Options::label(value);
        // toStored gives an optional, and both the text and the way back need its content. Reading
        // back uses the stored value itself, not the text copied from it.
        if (const auto stored = StoredForm<E>::toStored(value)) {
            entry.storedText = stored->toString();
            entry.readsBackAsItself = StoredForm<E>::fromStored(*stored) == value;
        }
        // Builds the text the enumeration does not write itself. A JSON-form case such as
        // DockPosition::bottom is stored with quotes, so the bare bottom is tried; a raw-value
        // case such as DockStyle's floating is stored bare, so it is tried with quotes around it.
        const QString otherForm = Options::form == OptionForm::json ? entry.rawValue : u'"' + entry.rawValue + u'"';
        // Goes through StoredForm and not through fromRawValue, because accepting or refusing the
        // quotes is a matter of the stored form.
        entry.otherFormReads = StoredForm<E>::fromStored(platform::PlistValue(otherForm)).has_value();
        QString capitalised = entry.rawValue;
        // Needs a raw value that isn't empty, since the first character is accessed unchecked. It
        // should also begin with a lower-case letter: floating becomes Floating, but a text that
        // toUpper() leaves as it is would still be found and fail the test. Writing to the copy
        // detaches it, so entry.rawValue keeps its spelling.
        capitalised[0] = capitalised[0].toUpper();
        entry.capitalisedRawValueReads = Options::fromRawValue(capitalised).has_value();
        observed.cases.push_back(entry);
    }
    return observed;
}

// One enumeration's expectations together with the means to observe it. The name serves twice, as
// the printed form of the row and as the last part of the test's name.
struct EnumerationRow {
    const char* name;
    OptionForm form;
    std::vector<ExpectedCase> cases;
    // Hides the enumeration's type behind a common signature. Without it, rows for different
    // enumerations would be different types and could not share one parameterised suite.
    std::function<Observed()> observe;
};

// E appears in no parameter, so each call has to name it explicitly, and the name text is passed
// separately because the type can't supply it. observe<E> is only stored here; it runs in the test
// body, so labels are looked up then and not while the table is being built.
template <class E> EnumerationRow row(const char* name, OptionForm form, std::vector<ExpectedCase> cases) {
    return {name, form, std::move(cases), observe<E>};
}

// Names the row in test output.
void PrintTo(const EnumerationRow& row, std::ostream* os) {
    *os << row.name;
}

// Empty on purpose: TEST_P needs a fixture that carries the parameter type, and the cases share no
// state beyond it.
class OptionEnumerations : public ::testing::TestWithParam<EnumerationRow> {};

TEST_P(OptionEnumerations, have_their_raw_values_labels_and_stored_form_in_declaration_order) {
    const EnumerationRow& expected = GetParam();
    // The only place where the row's function runs. The result is a snapshot, so all comparisons
    // below look at the same values.
    const Observed observed = expected.observe();

    EXPECT_EQ(observed.form, expected.form);
    // Has to stop the test on a mismatch, because the loop uses one index for both lists. With
    // fewer observed cases it would read past the end, and with more the surplus would go
    // unchecked.
    ASSERT_EQ(observed.cases.size(), expected.cases.size());
    for (std::size_t i = 0; i < expected.cases.size(); ++i) {
        // Adds the raw value to each failure in this pass. The row is already named by the test
        // itself, so the two together lead to a single case.
        SCOPED_TRACE(expected.cases[i].rawValue);
        // Pairs the cases by position, so two cases swapped in the enumeration fail here even if
        // both are otherwise correct.
        const ObservedCase& actual = observed.cases[i];
        const QString rawValue = QString::fromUtf8(expected.cases[i].rawValue);
        EXPECT_EQ(actual.rawValue, rawValue);
        EXPECT_EQ(actual.label, QString::fromUtf8(expected.cases[i].label));
        // For DockPosition's bottom this expects eight characters, the six letters and two quotes;
        // for DockStyle's floating it expects just the eight letters. A nullopt on the left never
        // equals a text, so a case that wasn't stored fails here.
        EXPECT_EQ(actual.storedText, expected.form == OptionForm::json ? u'"' + rawValue + u'"' : rawValue);
        // Together with the text check above this covers both directions: the right text is
        // written, and reading it gives the same case, not merely some case.
        EXPECT_TRUE(actual.readsBackAsItself);
        // A JSON-form enumeration also reads its bare raw value, as people write it by hand; not the reverse.
        EXPECT_EQ(actual.otherFormReads, expected.form == OptionForm::json);
        EXPECT_FALSE(actual.capitalisedRawValueReads);
    }
}

// A new case needs an entry at the same position as in its enumeration, and a new enumeration
// needs a row of its own. Raw values are what settings are stored as, so changing one makes values
// saved before unreadable, while labels are never stored. Labels belong to their enumeration:
// close is "Close Window" in PreviewScrollAction but "Close" in PreviewAction. The lambda at the
// end turns the row's name into the test name's suffix, so names must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    AllOptions, OptionEnumerations,
    ::testing::Values(
        row<DockStyle>("DockStyle", OptionForm::rawValue, {{"floating"}, {"taskbar"}}),
        row<DockPinEnd>("DockPinEnd", OptionForm::rawValue,
                        {{"header", "Header (Leading)"}, {"footer", "Footer (Trailing)"}}),
        row<DockAutoHideMode>("DockAutoHideMode", OptionForm::json,
                              {{"always", "Always"}, {"windowOverlap", "When Windows Overlap"}}),
        row<DirectProfileShortcutTarget>("DirectProfileShortcutTarget", OptionForm::rawValue,
                                         {{"screenUnderMouse", "Screen Under Mouse"}, {"allDisplays", "All Displays"}}),
        row<MagnificationStyle>("MagnificationStyle", OptionForm::rawValue, {{"scale"}, {"wave"}, {"bounce"}}),
        row<BounceMotion>("BounceMotion", OptionForm::rawValue, {{"hop", "Up and Down"}, {"breathe", "Breathe"}}),
        row<DockWidgetMagnificationScope>(
            "DockWidgetMagnificationScope", OptionForm::rawValue,
            {{"allStyles", "All Styles"}, {"floatingOnly", "Floating Only"}, {"taskbarOnly", "Taskbar Only"}}),
        row<RunningAppIndicatorStyle>("RunningAppIndicatorStyle", OptionForm::rawValue, {{"none"}, {"dot"}, {"card"}}),
        row<PanelPresentationStyle>("PanelPresentationStyle", OptionForm::rawValue,
                                    {{"scale", "Scale"}, {"fade", "Fade"}, {"slide", "Slide"}, {"instant", "Instant"}}),
        row<HapticIntensity>(
            "HapticIntensity", OptionForm::rawValue,
            {{"off", "Off"}, {"light", "Soft"}, {"moderate", "Moderate"}, {"medium", "Medium"}, {"full", "Strong"}}),
        row<DockClickAction>("DockClickAction", OptionForm::rawValue,
                             {{"minimize", "Minimize Windows"},
                              {"hide", "Hide Application"},
                              {"cycleWindows", "Cycle Windows"},
                              {"doNothing", "Do Nothing"}}),
        row<SingleWindowFallback>(
            "SingleWindowFallback", OptionForm::rawValue,
            {{"doNothing", "Do Nothing"}, {"minimize", "Minimize Window"}, {"hide", "Hide Application"}}),
        row<LastWindowQuitScope>("LastWindowQuitScope", OptionForm::rawValue,
                                 {{"allApps", "All Apps"},
                                  {"selectedApps", "Selected Apps"},
                                  {"allAppsExcept", "All Apps Except Selected"}}),
        row<WindowCycleActivationMode>("WindowCycleActivationMode", OptionForm::rawValue,
                                       {{"onKeyRelease"}, {"onConfirmation"}}),
        row<KeyboardInitializerModifier>(
            "KeyboardInitializerModifier", OptionForm::rawValue,
            {{"option", "Option"}, {"control", "Control"}, {"command", "Command"}, {"shift", "Shift"}}),
        row<ModifierKeySide>("ModifierKeySide", OptionForm::rawValue,
                             {{"both", "Both Sides"}, {"leftOnly", "Left Only"}, {"rightOnly", "Right Only"}}),
        row<PreviewContext>("PreviewContext", OptionForm::rawValue,
                            {{"dockPreview"}, {"altTabWindowSwitcher"}, {"reride"}}),
        row<WindowPanelSortOrder>("WindowPanelSortOrder", OptionForm::rawValue,
                                  {{"recentlyUsed", "Recently Used"},
                                   {"creationTime", "Creation Time"},
                                   {"appName", "App Name"},
                                   {"windowTitle", "Window Title"}}),
        row<WindowSwitcherPreviewTiming>("WindowSwitcherPreviewTiming", OptionForm::rawValue,
                                         {{"fastTap", "Fast Tap"}, {"immediate", "Immediate"}}),
        row<PreviewPanelPlacementStrategy>("PreviewPanelPlacementStrategy", OptionForm::rawValue,
                                           {{"screenWithMouse", "Screen With Mouse"},
                                            {"screenWithLastActiveWindow", "Screen With Last Active Window"},
                                            {"pinnedToScreen", "Pinned Screen"}}),
        row<PreviewPanelScrollDirection>("PreviewPanelScrollDirection", OptionForm::rawValue,
                                         {{"vertical", "Vertical"}, {"horizontal", "Horizontal"}}),
        row<PreviewCompactTitleFormat>("PreviewCompactTitleFormat", OptionForm::rawValue,
                                       {{"titleOnly", "Window Title Only"},
                                        {"appNameAndTitle", "App Name + Window Title"},
                                        {"appNameOnly", "App Name Only"}}),
        row<PreviewCompactItemSize>("PreviewCompactItemSize", OptionForm::rawValue,
                                    {{"xSmall", "X-Small"},
                                     {"small", "Small"},
                                     {"medium", "Medium"},
                                     {"large", "Large"},
                                     {"xLarge", "X-Large"}}),
        row<PreviewCompactTextSize>("PreviewCompactTextSize", OptionForm::json,
                                    {{"automatic", "Automatic"},
                                     {"extraSmall", "Extra Small"},
                                     {"small", "Small"},
                                     {"medium", "Medium"},
                                     {"large", "Large"},
                                     {"extraLarge", "Extra Large"}}),
        row<AppColorSchemeOverride>("AppColorSchemeOverride", OptionForm::rawValue, {{"system"}, {"light"}, {"dark"}}),
        row<PanelColorSchemeOverride>("PanelColorSchemeOverride", OptionForm::rawValue,
                                      {{"app", "Auto"}, {"light", "Light"}, {"dark", "Dark"}}),
        row<DockBackgroundStyle>("DockBackgroundStyle", OptionForm::rawValue,
                                 {{"liquidGlass", "Liquid Glass"},
                                  {"frostedMaterial", "Frosted"},
                                  {"solidColor", "Solid"},
                                  {"clear", "Clear"}}),
        row<DockBackgroundMaterial>("DockBackgroundMaterial", OptionForm::rawValue,
                                    {{"ultraThin", "Ultra Thin"},
                                     {"thin", "Thin"},
                                     {"regular", "Regular"},
                                     {"thick", "Thick"},
                                     {"ultraThick", "Ultra Thick"}}),
        row<DockLiquidGlassFlavor>("DockLiquidGlassFlavor", OptionForm::rawValue,
                                   {{"dock", "Dock"},
                                    {"controlCenter", "Control Center"},
                                    {"notificationCenter", "Notification Center"},
                                    {"regular", "Regular"},
                                    {"sidebar", "Sidebar"},
                                    {"widgets", "Widgets"},
                                    {"appIcons", "App Icons"},
                                    {"avPlayer", "AV Player"},
                                    {"monogram", "Monogram"},
                                    {"loupe", "Loupe"},
                                    {"keyboard", "Keyboard"},
                                    {"clearGlass", "Clear"},
                                    {"siriSnippet", "Siri Snippet"},
                                    {"camera", "Camera"},
                                    {"cartouchePopover", "Popover"},
                                    {"siri", "Siri"},
                                    {"menu", "Menu"},
                                    {"inspector", "Inspector"},
                                    {"experimental", "Experimental"}}),
        row<WidgetCardBackgroundFill>("WidgetCardBackgroundFill", OptionForm::rawValue,
                                      {{"standard"}, {"solidColor"}, {"image"}}),
        row<WidgetStackStyle>("WidgetStackStyle", OptionForm::rawValue, {{"card"}, {"dot"}}),
        row<RightClickMenuStyle>("RightClickMenuStyle", OptionForm::rawValue,
                                 {{"compact", "Native"}, {"cards", "Cards"}}),
        row<FolderViewStyle>("FolderViewStyle", OptionForm::rawValue,
                             {{"list", "List"}, {"grid", "Grid"}, {"accordion", "Accordion"}}),
        row<FolderSortOrder>("FolderSortOrder", OptionForm::rawValue,
                             {{"dateModified", "Date Modified"}, {"name", "Name"}, {"size", "Size"}, {"kind", "Kind"}}),
        row<FileTrayTapAction>("FileTrayTapAction", OptionForm::rawValue, {{"open"}, {"showInFinder"}}),
        row<FileTrayShareTarget>("FileTrayShareTarget", OptionForm::rawValue, {{"airDrop"}, {"customApp"}}),
        row<PreferredFileManager>("PreferredFileManager", OptionForm::rawValue,
                                  {{"systemDefault"}, {"finder"}, {"custom"}}),
        row<DockExternalDropBehavior>("DockExternalDropBehavior", OptionForm::rawValue,
                                      {{"fileTray", "Open File Tray"},
                                       {"dragToApp", "Open With App"},
                                       {"dragToAppExpose", "Show App Exposé"},
                                       {"injectIntoDock", "Add to Dock"}}),
        row<DrawerAppSortOrder>("DrawerAppSortOrder", OptionForm::rawValue, {{"manual"}, {"alphabetical"}}),
        row<ControlPanelPinnedStyle>("ControlPanelPinnedStyle", OptionForm::rawValue, {{"grid"}, {"list"}}),
        row<ClockDateFormat>("ClockDateFormat", OptionForm::json, {{"system"}, {"monthDay"}, {"dayMonth"}}),
        row<NowPlayingPanelMode>("NowPlayingPanelMode", OptionForm::json, {{"compact"}, {"full"}}),
        row<WidgetTemperatureUnit>("WidgetTemperatureUnit", OptionForm::json,
                                   {{"system"}, {"celsius"}, {"fahrenheit"}}),
        row<WindowCaptureQuality>("WindowCaptureQuality", OptionForm::rawValue, {{"nominal"}, {"best"}}),
        row<RunningAppSortOrder>("RunningAppSortOrder", OptionForm::json,
                                 {{"processStartTime", "Process Start Time"}, {"alphabetical", "A to Z"}}),
        row<FooterZonePageKind>("FooterZonePageKind", OptionForm::json,
                                {{"fileTray", "File Tray"}, {"runningApps", "Open Apps"}, {"widgets", "Widgets"}}),
        row<ShelfPageConfiguration>("ShelfPageConfiguration", OptionForm::json,
                                    {{"both"}, {"fileTrayOnly"}, {"openAppsOnly"}}),
        row<FooterRunningAppsAlignment>("FooterRunningAppsAlignment", OptionForm::json,
                                        {{"leading", "Leading"}, {"center", "Center"}, {"trailing", "Trailing"}}),
        row<DockScreenMode>("DockScreenMode", OptionForm::json,
                            {{"mainScreen", "Main Screen Only"}, {"allScreens", "All Screens"}}),
        row<DockPosition>("DockPosition", OptionForm::json,
                          {{"bottom", "Bottom"}, {"top", "Top"}, {"left", "Left"}, {"right", "Right"}}),
        row<ProfileButtonMode>("ProfileButtonMode", OptionForm::json, {{"panel", "Panel"}, {"inline", "Inline"}}),
        row<PreviewElementVisibility>(
            "PreviewElementVisibility", OptionForm::json,
            {{"always", "Always"}, {"onHover", "On Hover"}, {"dimmedOnHover", "Dimmed → Hover"}, {"hidden", "Hidden"}}),
        row<PreviewHoverAction>("PreviewHoverAction", OptionForm::json,
                                {{"none", "No Action"}, {"previewFullSize", "Show Full-Size Window"}}),
        row<PreviewScrollAction>("PreviewScrollAction", OptionForm::json,
                                 {{"none", "No Action"},
                                  {"minimize", "Minimize"},
                                  {"toggleMinimize", "Toggle Minimize"},
                                  {"maximize", "Maximize"},
                                  {"toggleFullScreen", "Toggle Full Screen"},
                                  {"hide", "Hide App"},
                                  {"close", "Close Window"},
                                  {"quit", "Quit App"}}),
        row<PreviewElementPosition>("PreviewElementPosition", OptionForm::json,
                                    {{"topLeading", "Top Leading"},
                                     {"topCenter", "Top Center"},
                                     {"topTrailing", "Top Trailing"},
                                     {"bottomLeading", "Bottom Leading"},
                                     {"bottomCenter", "Bottom Center"},
                                     {"bottomTrailing", "Bottom Trailing"}}),
        row<PreviewAction>("PreviewAction", OptionForm::json,
                           {{"focus", "Focus Window"},
                            {"bringToCurrentSpace", "Bring to Current Space"},
                            {"newWindow", "New Window"},
                            {"close", "Close"},
                            {"minimize", "Minimize"},
                            {"restore", "Restore"},
                            {"toggleMinimize", "Toggle Minimize"},
                            {"hide", "Hide App"},
                            {"unhide", "Show App"},
                            {"toggleHidden", "Toggle Hidden"},
                            {"enterFullScreen", "Enter Full Screen"},
                            {"exitFullScreen", "Exit Full Screen"},
                            {"fullscreen", "Fullscreen"},
                            {"quit", "Quit App"},
                            {"forceQuit", "Force Quit"},
                            {"maximize", "Maximize"},
                            {"fillLeftHalf", "Fill Left Half"},
                            {"fillRightHalf", "Fill Right Half"},
                            {"fillTopHalf", "Fill Top Half"},
                            {"fillBottomHalf", "Fill Bottom Half"},
                            {"fillTopLeftQuarter", "Top Left Quarter"},
                            {"fillTopRightQuarter", "Top Right Quarter"},
                            {"fillBottomLeftQuarter", "Bottom Left Quarter"},
                            {"fillBottomRightQuarter", "Bottom Right Quarter"}}),
        row<IconGestureAction>("IconGestureAction", OptionForm::json,
                               {{"none", "None"},
                                {"quit", "Quit"},
                                {"forceQuit", "Force Quit"},
                                {"hide", "Hide / Unhide"},
                                {"minimizeAll", "Minimize All"},
                                {"closeAll", "Close All Windows"},
                                {"newWindow", "New Window"},
                                {"showWindowPreviews", "Show Window Previews"},
                                {"showInFinder", "Show in Files"},
                                {"relaunch", "Relaunch"},
                                {"showExpose", "Show Exposé"}})),
    [](const auto& info) { return std::string(info.param.name); });

// The table above sees only raw values, so it can't tell which C++ case one belongs to. This ties
// the two raw values that differ from their case names to the right cases.
TEST(OptionEnumerationExceptions, case_names_of_renamed_raw_values_name_no_case) {
    // The case is called auto_ and its label is "Auto", yet it is stored as app. Neither name may
    // be accepted in place of the raw value.
    EXPECT_EQ(OptionEnumeration<PanelColorSchemeOverride>::fromRawValue(u"auto"), std::nullopt);
    EXPECT_EQ(OptionEnumeration<PanelColorSchemeOverride>::fromRawValue(u"app"), PanelColorSchemeOverride::auto_);
    // Here the case name is native and the label "Native", but the raw value is compact.
    EXPECT_EQ(OptionEnumeration<RightClickMenuStyle>::fromRawValue(u"native"), std::nullopt);
    EXPECT_EQ(OptionEnumeration<RightClickMenuStyle>::fromRawValue(u"compact"), RightClickMenuStyle::native);
}

// Goes through all eight scroll options. previewAction gives an optional, because one of them
// stands for doing nothing and has no window action to return.
TEST(PreviewScrollActions, run_their_window_action_and_keep_their_own_names) {
    using Scroll = PreviewScrollAction;
    // nullopt, and not some neutral PreviewAction, tells a caller that there is nothing to run.
    EXPECT_EQ(previewAction(Scroll::none), std::nullopt);
    // The only pair whose names differ. The conversion therefore can't be done by looking up the
    // scroll option's raw value among the window actions: toggleFullScreen would find nothing
    // there, as checked below.
    EXPECT_EQ(previewAction(Scroll::toggleFullScreen), PreviewAction::fullscreen);
    EXPECT_EQ(previewAction(Scroll::minimize), PreviewAction::minimize);
    EXPECT_EQ(previewAction(Scroll::toggleMinimize), PreviewAction::toggleMinimize);
    EXPECT_EQ(previewAction(Scroll::maximize), PreviewAction::maximize);
    EXPECT_EQ(previewAction(Scroll::hide), PreviewAction::hide);
    EXPECT_EQ(previewAction(Scroll::close), PreviewAction::close);
    EXPECT_EQ(previewAction(Scroll::quit), PreviewAction::quit);
    // A scroll option's name is not a window action's.
    EXPECT_EQ(OptionEnumeration<PreviewAction>::fromRawValue(u"toggleFullScreen"), std::nullopt);
    // The quotes are in order here, so it is the capital letter alone that makes the text
    // unreadable. The next check differs from this one only in that letter.
    EXPECT_EQ(StoredForm<PreviewAction>::fromStored(platform::PlistValue(QStringLiteral("\"Close\""))), std::nullopt);
    EXPECT_EQ(StoredForm<PreviewAction>::fromStored(platform::PlistValue(QStringLiteral("\"close\""))),
              PreviewAction::close);
}

// A list is stored as an array whose elements look just like a single stored action, quotes
// included, and not as one JSON text for the whole list.
TEST(PreviewActionLists, are_stored_as_one_json_text_per_action_and_skip_unknown_entries) {
    using List = std::vector<PreviewAction>;
    const auto stored = StoredForm<List>::toStored({PreviewAction::close, PreviewAction::fillTopLeftQuarter});
    // This check and the next two stop the test on failure, because the lines after them
    // dereference the optional and the array and then access the second element.
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->array());
    ASSERT_EQ(stored->array()->size(), 2u);
    // Looks at the second element, which also shows that the order of the list is kept.
    EXPECT_EQ(stored->array()->at(1).toString(), QStringLiteral("\"fillTopLeftQuarter\""));
    // The unknown entry stands between two known ones. That way the test shows that reading goes
    // on after it and that it leaves no gap: three entries go in, and hide and quit come out in
    // their order.
    const platform::PlistValue mixed(platform::PlistValue::Array{platform::PlistValue(QStringLiteral("\"hide\"")),
                                                                 platform::PlistValue(QStringLiteral("\"Hide\"")),
                                                                 platform::PlistValue(QStringLiteral("\"quit\""))});
    EXPECT_EQ(StoredForm<List>::fromStored(mixed), (List{PreviewAction::hide, PreviewAction::quit}));
}

// These sentences are separate from the labels: DockAutoHideMode::windowOverlap is labelled "When
// Windows Overlap" but explained by a full sentence. The comparison is with the English source
// text, so rewording one in the code means changing it here and in any translation that uses it as
// its key.
TEST(OptionEnumerationDetails, explain_each_case) {
    EXPECT_EQ(detail(DockAutoHideMode::always), QStringLiteral("Hide the dock whenever it's not in use."));
    EXPECT_EQ(detail(DockAutoHideMode::windowOverlap),
              QStringLiteral("Keep the dock visible and hide it only while a window overlaps the dock area."));
    EXPECT_EQ(detail(BounceMotion::hop), QStringLiteral("The icon hops away from the dock edge and lands again."));
    EXPECT_EQ(detail(BounceMotion::breathe), QStringLiteral("The icon grows and shrinks in place, like breathing."));
    // FooterZonePageKind gives its text through settingsDescription and not through detail, so the
    // two functions are checked for different enumerations.
    EXPECT_EQ(settingsDescription(FooterZonePageKind::fileTray),
              QStringLiteral("Files you drop on the dock, plus AirDrop and your pinned folders."));
    EXPECT_EQ(settingsDescription(FooterZonePageKind::runningApps),
              QStringLiteral("Your running apps, with window previews on long-press."));
    EXPECT_EQ(settingsDescription(FooterZonePageKind::widgets),
              QStringLiteral("The widget stacks you pick below, in their own strip."));
}

// footerZonePageKindFromJson takes the bare name without JSON quotes and always ends up with a
// page kind here, unlike fromRawValue, which can answer that there is none.
TEST(FooterZonePageKindJson, reads_the_earlier_page_name_and_falls_back_to_the_file_tray) {
    // dockSet is no longer a raw value, but it still has to lead to runningApps. Without this
    // special treatment it would be an unknown name and turn into the file tray.
    EXPECT_EQ(footerZonePageKindFromJson(u"dockSet"), FooterZonePageKind::runningApps);
    EXPECT_EQ(footerZonePageKindFromJson(u"runningApps"), FooterZonePageKind::runningApps);
    EXPECT_EQ(footerZonePageKindFromJson(u"widgets"), FooterZonePageKind::widgets);
    EXPECT_EQ(footerZonePageKindFromJson(u"fileTray"), FooterZonePageKind::fileTray);
    // Matching is exact here too: the capital letter makes this an unknown name, so the result is
    // the fallback and not the widgets page. An empty name takes the same way.
    EXPECT_EQ(footerZonePageKindFromJson(u"Widgets"), FooterZonePageKind::fileTray);
    EXPECT_EQ(footerZonePageKindFromJson(u""), FooterZonePageKind::fileTray);
    // As a setting an unknown text is no case at all, so the key's default applies.
    EXPECT_EQ(OptionEnumeration<FooterZonePageKind>::fromRawValue(u"dockSet"), std::nullopt);
}

// The bottom and top edges count as horizontal, the left and right edges as vertical.
TEST(DockPositionOrientation, is_vertical_only_at_the_side_edges) {
    EXPECT_FALSE(isVertical(DockPosition::bottom));
    EXPECT_FALSE(isVertical(DockPosition::top));
    EXPECT_TRUE(isVertical(DockPosition::left));
    EXPECT_TRUE(isVertical(DockPosition::right));
    // Running over allCases() and not over a fixed list means that a position added later is
    // checked as well: exactly one of the two functions must be true for it.
    for (DockPosition position : OptionEnumeration<DockPosition>::allCases())
        EXPECT_NE(isVertical(position), isHorizontal(position));
}

// A translator that answers from code and needs no catalogue file. It knows two texts, one label
// and one explanation, and leaves all others untranslated so that the fallback can be tested next
// to them.
class GermanLabels : public QTranslator {
public:
    // No catalogue is loaded, which the base class would report as empty.
    // QCoreApplication::installTranslator returns false for an empty translator and sends no
    // language change.
    bool isEmpty() const override { return false; }
    // The disambiguation and the plural number are left unnamed because the answers don't depend
    // on them. Returning a null QString means "not found": Qt then asks the next installed
    // translator and in the end uses the source text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        // Answers only for the context the labels are expected to use. If the code looked them up
        // under another context, they would stay English and the test below would fail.
        if (qstrcmp(context, mainStringTableContext) != 0) return {};
        // The source text is the key, so it has to match the label in the enumeration's table
        // character for character. qstrcmp compares the contents, since equal literals need not
        // share an address.
        if (qstrcmp(sourceText, "Footer (Trailing)") == 0) return QStringLiteral("Ende (hinten)");
        if (qstrcmp(sourceText, "The icon hops away from the dock edge and lands again.") == 0)
            return QStringLiteral("Das Symbol hüpft vom Dock weg und landet wieder.");
        return {};
    }
};

// Asks for the same label before, during and after the installation. A label that was translated
// once and then kept would pass the first check and fail the second.
TEST(OptionEnumerationLabels, follow_the_translation_installed_at_the_time_of_use) {
    EXPECT_EQ(OptionEnumeration<DockPinEnd>::label(DockPinEnd::footer), QStringLiteral("Footer (Trailing)"));
    GermanLabels german;
    // Needs the application object to exist. Qt asks the translator installed last first, so this
    // one goes before any other.
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(OptionEnumeration<DockPinEnd>::label(DockPinEnd::footer), QStringLiteral("Ende (hinten)"));
    // The explanation follows the translator in the same way as the label, through the same
    // context.
    EXPECT_EQ(detail(BounceMotion::hop), QStringLiteral("Das Symbol hüpft vom Dock weg und landet wieder."));
    // The translator doesn't know this text, so one enumeration can show a translated and an
    // English label side by side.
    EXPECT_EQ(OptionEnumeration<DockPinEnd>::label(DockPinEnd::header), QStringLiteral("Header (Leading)"));
    // The check below needs the English text back, and so do the other tests, which run against
    // the same application object.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(OptionEnumeration<DockPinEnd>::label(DockPinEnd::footer), QStringLiteral("Footer (Trailing)"));
}

// One pair of settings with the scheme that should result from it.
struct SchemeCase {
    AppColorSchemeOverride app;
    PanelColorSchemeOverride panel;
    // nullopt means that neither setting asks for a scheme, which is different from asking for
    // light or dark.
    std::optional<platform::ColorScheme> expected;
};

// The app's setting counts only while the panel's is auto_. For example, a dark app with a light
// panel gives light, and a dark app with an auto_ panel gives dark.
TEST(AppearanceForColorScheme, lets_the_panel_scheme_decide_unless_it_is_auto) {
    using App = AppColorSchemeOverride;
    using Panel = PanelColorSchemeOverride;
    using platform::ColorScheme;
    // Seven of the nine possible pairs. Light with light and dark with dark are not listed, as
    // they can't show which of the two settings decided.
    const SchemeCase cases[] = {
        {App::system, Panel::auto_, std::nullopt},     {App::light, Panel::auto_, ColorScheme::light},
        {App::dark, Panel::auto_, ColorScheme::dark},  {App::system, Panel::light, ColorScheme::light},
        {App::dark, Panel::light, ColorScheme::light}, {App::system, Panel::dark, ColorScheme::dark},
        {App::light, Panel::dark, ColorScheme::dark},
    };
    for (const auto& c : cases) {
        // Names the pair by its raw values, so auto_ shows up as app: the first entry reads
        // "system / app" in a failure.
        SCOPED_TRACE(OptionEnumeration<App>::rawValue(c.app).toStdString() + " / " +
                     OptionEnumeration<Panel>::rawValue(c.panel).toStdString());
        EXPECT_EQ(appearanceForColorScheme(c.app, c.panel), c.expected);
    }
}

} // namespace
