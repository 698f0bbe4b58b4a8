/*
 * Builds the settings rows of the keyboard window switcher and keeps them in step with the
 * settings store. The constructor lays out the sections, and each control writes its key straight
 * to the store. The way back runs through one AppearanceBindings object: rows register the keys
 * they watch, refresh steps that copy stored values into widgets, and conditions that show or hide
 * a row. Widgets therefore hold no state of their own worth saving. The enable toggle and the
 * screen list are rebuilt from current state instead of adjusted, and start() comes last, once
 * everything is registered.
 */
#include "settingswindow/WindowSwitcherPreviewSettings.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "core/ScreenIdentity.h"
#include "kit/SettingsRelatedLink.h"
#include "paneforge/SystemPermissions.h"
#include "platform/Displays.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SwitcherFeatureNames.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/DockPreviewSettings.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/PermissionGatedToggles.h"
#include "settingswindow/pages/WindowSwitcherPinnedAppsSection.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsRelaunch.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

using generalSettingsRows::text;
constexpr auto& title = generalSettingsRows::controlTitle;
constexpr auto& described = generalSettingsRows::description;

// Without a shared SystemPermissions object the answer is a default-constructed state, so callers
// need no null check of their own.
paneforge::PermissionState permissionState() {
    if (const paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        return shared->currentState();
    return {};
}

// The slider comes back without a parent; the layout or row it is put in takes it over.
QSlider* wholeSlider(int minimum, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    // Qt's page step is 10 unless set, which would cross the whole 1 to 5 fuzziness range in a
    // single click on the groove.
    slider->setPageStep(1);
    slider->setMinimumWidth(160);
    return slider;
}

// A whole-number slider bound to an integer key: it writes only what the user moves it to.
void bindWhole(AppearanceBindings& bind, QSlider* slider, const SettingsKey<int>& key) {
    // The key is captured by reference and read long after this function has returned, so it must
    // be an object that outlives the slider, never a temporary. With the slider as context the
    // connection ends when the slider does.
    QObject::connect(slider, &QSlider::valueChanged, slider, [&key](int value) {
        if (SettingsStore::read(key) != value) SettingsStore::write(key, value);
    });
    bind.watch({&key});
    bind.onRefresh([slider, &key] {
        // setValue clamps to the slider's range. With 12 stored and a range of 0 to 8 the slider
        // moves to 8, and without the blocker that 8 would be written over the 12 although nobody
        // touched the control.
        const QSignalBlocker quiet(slider);
        slider->setValue(SettingsStore::read(key));
    });
}

// The command case leaves the switch and shares the final return, so a value outside the
// enumerators also reads "Super". The keyboard link asks for a symbol only when the modifier is
// not command.
QString modifierSymbol(KeyboardInitializerModifier modifier) {
    switch (modifier) {
    case KeyboardInitializerModifier::option:
        return text("Alt", "Keyboard modifier name");
    case KeyboardInitializerModifier::control:
        return text("Ctrl", "Keyboard modifier name");
    case KeyboardInitializerModifier::shift:
        return text("Shift", "Keyboard modifier name");
    case KeyboardInitializerModifier::command:
        break;
    }
    return text("Super", "Keyboard modifier name");
}

} // namespace

QString WindowSwitcherPreviewSettings::offsetText(double percent) {
    // Halves away from zero, as the slider rounds; the sign stands before the locale's percent text ("-%13").
    const long rounded = std::lround(percent);
    // The whole percentage is made a fraction for formatPercent: -12.5 rounds to -13 and goes in
    // as 0.13. The sign is judged on the rounded number, so -0.4 becomes 0 and gets no minus.
    const QString magnitude = formatPercent(double(std::labs(rounded)) / 100);
    return rounded < 0 ? QLocale().negativeSign() + magnitude : magnitude;
}

// The displays pointer is kept but not owned and is read again at later refreshes, so a non-null
// one must outlive this widget. Null is allowed and leaves the screen list empty.
WindowSwitcherPreviewSettings::WindowSwitcherPreviewSettings(std::function<QWidget*()> postEnablementContent,
                                                             platform::Displays* displays,
                                                             platform::Platform* platform, QWidget* parent)
    : QWidget(parent)
    , m_displays(displays)
    , m_bindings(new AppearanceBindings(this)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    AppearanceBindings& bind = *m_bindings;
    const QString feature = allWindowSwitcherFeatureName();

    auto* first = new tunewell::SettingsSection(feature);
    // The holder keeps the toggle's place at the top of the section: showEnableToggle() swaps the
    // toggle inside it, and the rows below stay where they are.
    auto* holder = new QWidget;
    m_toggleHolder = new QVBoxLayout(holder);
    m_toggleHolder->setContentsMargins(0, 0, 0, 0);
    first->addRow(holder);
    QWidget* timing = AppearanceBindings::indented(bind.picker(
        Keys::windowSwitcherPreviewTiming(), "previews.windowSwitcherTiming", title("Preview Timing"),
        described("Fast Tap delays previews briefly so quick shortcut presses can switch without showing the panel"),
        std::vector<std::pair<WindowSwitcherPreviewTiming, QString>>{
            {WindowSwitcherPreviewTiming::fastTap, text("Fast Tap", "Window switcher preview timing")},
            {WindowSwitcherPreviewTiming::immediate, text("Immediate", "Window switcher preview timing")}}));
    first->addRow(timing);
    // The link starts without text because its wording depends on the stored modifier; a refresh
    // step further down fills it in.
    m_keyboardLink = new SettingsRelatedLink(
        QString(), QStringLiteral("keyboard"),
        SettingsRelatedLink::Tab{shortcutsPage, QStringLiteral("interactions.keyboardInitializer")});
    QWidget* keyboardLink = AppearanceBindings::indented(m_keyboardLink);
    first->addRow(keyboardLink);
    rows->addWidget(first);

    // An empty function is replaced by a blank widget, so the layout and insertedContent() still
    // have something to work with. A function that is given has to return a widget, since its
    // result is added as it is.
    m_inserted = postEnablementContent ? postEnablementContent() : new QWidget;
    rows->addWidget(m_inserted);

    const auto section = [](const char* name) {
        return new tunewell::SettingsSection(text(name, "Settings section title"));
    };
    auto* display = section("Window Display");
    display->addRow(bind.toggle(Keys::windowSwitcherCurrentSpaceOnly(), "previews.windowSwitcherCurrentSpace",
                                title("Current Space Only"),
                                described("Only show windows from the current virtual desktop")));
    display->addRow(bind.toggle(Keys::windowSwitcherCurrentMonitorOnly(), "previews.windowSwitcherCurrentMonitor",
                                title("Current Monitor Only"),
                                described("Only show windows on the display under the pointer")));
    display->addRow(bind.toggle(Keys::windowSwitcherIncludeHiddenWindows(), "previews.windowSwitcherHiddenWindows",
                                title("Include Hidden or Minimized Windows"), QString()));
    QWidget* labels = AppearanceBindings::indented(
        bind.toggle(Keys::windowSwitcherShowMinimizedHiddenLabels(), "previews.windowSwitcherMinimizedHiddenLabels",
                    title("Mark Hidden or Minimized Windows"),
                    described("Dim the thumbnail and show a badge on windows that are minimized or hidden")));
    // The condition reads the store, not the toggle above, so the row also follows a change made
    // elsewhere. Hiding the row leaves its own setting untouched.
    bind.showWhen(labels, [] { return SettingsStore::read(Keys::windowSwitcherIncludeHiddenWindows()); });
    display->addRow(labels);
    display->addRow(bind.toggle(Keys::windowSwitcherShowWindowlessApps(), "previews.windowSwitcherWindowlessApps",
                                title("Show Apps With No Windows"),
                                described("Show running apps without windows at the end of the switcher")));
    display->addRow(bind.toggle(Keys::windowSwitcherIgnoreSingleWindowApps(),
                                "previews.windowSwitcherIgnoreSingleWindow", title("Ignore Single-Window Apps"),
                                described("Hide apps that have only one window")));
    display->addRow(bind.toggle(Keys::windowSwitcherLimitToFrontmostApp(), "previews.windowSwitcherFrontmostOnly",
                                title("Limit to Frontmost App"),
                                described("Only show windows from the currently active app")));

    auto* behavior = section("Behavior");
    behavior->addRow(bind.toggle(Keys::windowSwitcherStartOnSecondWindow(), "previews.windowSwitcherStartOnSecond",
                                 title("Start on Second Window"),
                                 described("Highlight the next window when the switcher opens")));
    behavior->addRow(bind.toggle(Keys::windowSwitcherEnableMouseHoverSelection(),
                                 "previews.windowSwitcherMouseHoverSelection", title("Enable Mouse Hover Selection"),
                                 described("Move the selection to the window under the pointer. Turn off to select "
                                           "with the keyboard only.")));
    behavior->addRow(bind.toggle(Keys::windowSwitcherKeepOpenAfterWindowAction(),
                                 "previews.windowSwitcherKeepOpenAfterAction", title("Keep Open After Window Action"),
                                 described("Keep Alt-Tab visible after close, minimize, fullscreen, and other window "
                                           "actions")));
    behavior->addRow(bind.toggle(Keys::windowSwitcherSearchEnabled(), "previews.windowSwitcherSearchEnabled",
                                 title("Enable Search"),
                                 described("Type while the switcher is open to filter windows by app name or window "
                                           "title")));
    auto* searchLink = new SettingsRelatedLink(
        text("Want a different search trigger key? Customize the keybind",
             "Link to the search trigger key setting in the shortcuts tab"),
        QStringLiteral("keyboard"),
        SettingsRelatedLink::Tab{shortcutsPage, QStringLiteral("interactions.windowSwitcherSearchTriggerKey")});
    auto* fuzziness = new QWidget;
    auto* fuzzinessLine = new QHBoxLayout(fuzziness);
    fuzzinessLine->setContentsMargins(0, 0, 0, 0);
    fuzzinessLine->setSpacing(10);
    m_fuzzinessValue = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
    m_fuzziness = wholeSlider(1, 5);
    fuzzinessLine->addWidget(m_fuzzinessValue);
    fuzzinessLine->addWidget(m_fuzziness);
    bindWhole(bind, m_fuzziness, Keys::windowSwitcherSearchFuzziness());
    // No watch is added for the label, because bindWhole has already registered this key; the
    // label needs only its refresh step.
    bind.onRefresh([this] {
        m_fuzzinessValue->setText(QString::number(SettingsStore::read(Keys::windowSwitcherSearchFuzziness())));
    });
    auto* fuzzinessRow = new tunewell::SettingsRow(
        title("Search Fuzziness"), described("Level 1 matches exact text, level 5 is the most lenient"), fuzziness);
    AppearanceBindings::mark(fuzzinessRow, "previews.windowSwitcherSearchFuzziness");
    // The link, the fuzziness row and the focus toggle share one column, so a single condition
    // hides them together when search is off. The row for centring the mouse is added to the
    // section separately and stays visible.
    QWidget* searchRows = AppearanceBindings::indented(AppearanceBindings::column(
        {searchLink, fuzzinessRow,
         bind.toggle(Keys::windowSwitcherFocusSearchOnOpen(), "previews.windowSwitcherFocusSearchOnOpen",
                     title("Focus Search on Open"),
                     described("Put the keyboard in the search field when the switcher opens. The switcher then "
                               "stays open after the shortcut is released."))}));
    bind.showWhen(searchRows, [] { return SettingsStore::read(Keys::windowSwitcherSearchEnabled()); });
    behavior->addRow(searchRows);
    behavior->addRow(centerMouseInFocusedWindowSettingsRow(bind, "previews.windowSwitcherCenterMouseInFocusedWindow"));

    auto* header = section("App Header");
    header->addRow(bind.toggle(Keys::windowSwitcherShowAppHeader(), "previews.windowSwitcherShowAppHeader",
                               title("Show App Header"),
                               described("Show each window's app icon and app name in Alt-Tab previews")));
    // One key serves both this toggle and the size slider: 0 means automatic, and a positive
    // number is a manual size. Turning the toggle off must therefore store some positive size, and
    // it stores manualIconSize, 34.
    auto* automatic = new tunewell::SettingsToggle(
        title("Automatic Icon Size"), described("Size app icons based on whether the header includes a window title"));
    AppearanceBindings::mark(automatic, "previews.windowSwitcherAppIconSize");
    connect(automatic, &tunewell::SettingsToggle::toggled, this,
            [](bool on) { SettingsStore::write(Keys::windowSwitcherAppIconSize(), on ? 0.0 : manualIconSize); });
    auto* iconSize = new tunewell::SettingsCGFloatSlider(
        title("App Icon Size"), described("Set the app icon size used in Alt-Tab preview headers"), {16, 64, 1},
        QStringLiteral("%.0fpt"), true, false, manualIconSize);
    connect(iconSize, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [](double size) { SettingsStore::write(Keys::windowSwitcherAppIconSize(), size); });
    m_appIconSize = iconSize;
    bind.watch({&Keys::windowSwitcherAppIconSize()});
    bind.onRefresh([automatic, iconSize] {
        const double stored = SettingsStore::read(Keys::windowSwitcherAppIconSize());
        automatic->setChecked(stored == 0);
        // While 0 is stored the slider is given 34 instead, because 0 lies outside its range of 16
        // to 64. That is also the size stored when automatic sizing is switched off, so the slider
        // appears at the matching position.
        iconSize->setValue(stored > 0 ? stored : manualIconSize);
    });
    // This condition adds to the one on headerRows, which contains the slider: it can be seen only
    // with the header on and a manual size stored.
    bind.showWhen(iconSize, [] { return SettingsStore::read(Keys::windowSwitcherAppIconSize()) > 0; });
    QWidget* headerRows = AppearanceBindings::indented(AppearanceBindings::column(
        {automatic, iconSize,
         bind.toggle(Keys::windowSwitcherShowLastFocused(), "previews.windowSwitcherShowLastFocused",
                     title("Show Last Focused Time"),
                     described("Show how long ago each window was last focused in its Alt-Tab header"))}));
    bind.showWhen(headerRows, [] { return SettingsStore::read(Keys::windowSwitcherShowAppHeader()); });
    header->addRow(headerRows);

    auto* ordering = section("Ordering");
    ordering->addRow(bind.picker(Keys::windowSwitcherSortOrder(), "previews.windowSwitcherSort",
                                 text("Switcher Order", "Window switcher sort order setting title"),
                                 SafeLocalizedFormat::format("Order windows in the %@", feature)));
    ordering->addRow(bind.toggle(
        Keys::windowSwitcherSortReversed(), "previews.windowSwitcherSortReversed",
        text("Reverse Switcher Order", "Reverse window switcher sort order setting title"),
        text("Show switcher windows in the opposite order", "Reverse window switcher sort order setting description")));
    // The platform may be null, as it is by default in the constructor's declaration, and is
    // handed on unchecked.
    m_pinnedApps = new WindowSwitcherPinnedAppsSection(platform);

    // The order in this column is the order on the page, whatever order the sections were built
    // in. All of them sit inside m_windowsShown, so one condition on it hides the whole group when
    // the switcher is off.
    m_windowsShown = new tunewell::SettingsAdvancedSection(
        text("Windows Shown", "Settings section title"),
        described("Space and monitor filters, ordering, grouping, app header, and behavior."), true, true,
        AppearanceBindings::indent, AppearanceBindings::column({display, behavior, header, ordering, m_pinnedApps}));
    AppearanceBindings::mark(m_windowsShown, "previews.advancedAltTabSettings");
    rows->addWidget(m_windowsShown);

    auto* placement = section("Placement");
    placement->addRow(bind.picker(Keys::windowSwitcherPlacementStrategy(), "previews.windowSwitcherPlacement",
                                  title("Screen"), QString()));
    m_pinnedScreen = new QComboBox;
    // QComboBox emits activated only when the user picks an entry, not when code changes the
    // index, so refilling the list never stores a screen. The item data carries the identifier to
    // store, while the visible text is just the screen's name.
    connect(m_pinnedScreen, &QComboBox::activated, this, [this](int index) {
        SettingsStore::write(Keys::windowSwitcherPinnedScreenIdentifier(), m_pinnedScreen->itemData(index).toString());
    });
    m_pinnedScreenRow =
        AppearanceBindings::indented(new tunewell::SettingsRow(title("Pinned Screen"), std::nullopt, m_pinnedScreen));
    // The pinned identifier survives a change to another strategy, since only the row is hidden;
    // coming back to pinnedToScreen shows the same choice again.
    bind.showWhen(m_pinnedScreenRow, [] {
        return SettingsStore::read(Keys::windowSwitcherPlacementStrategy()) ==
               PreviewPanelPlacementStrategy::pinnedToScreen;
    });
    bind.watch({&Keys::windowSwitcherPinnedScreenIdentifier()});
    bind.onRefresh([this] { showScreens(); });
    // Connecting or removing a screen changes no settings key, so the watched keys would not bring
    // the list up to date; it needs this signal as well.
    if (m_displays) connect(m_displays, &platform::Displays::displaysChanged, this, [this] { showScreens(); });
    placement->addRow(m_pinnedScreenRow);
    placement->addRow(bind.toggle(Keys::windowSwitcherAnchorToTop(), "previews.windowSwitcherOffset",
                                  title("Anchor to Top"),
                                  described("Keep the top edge fixed when the panel changes size")));
    // The entries hold references to the keys, not copies. Their order must match m_offsets, where
    // index 0 is horizontal and 1 is vertical, because the offset accessors use the same index.
    const struct {
        const SettingsKey<double>& key;
        const char* label;
        const char* description;
    } offsets[] = {{Keys::windowSwitcherHorizontalOffsetPercent(), "Horizontal Offset",
                    "Move the switcher panel left or right from its default position"},
                   {Keys::windowSwitcherVerticalOffsetPercent(), "Vertical Offset",
                    "Move the switcher panel up or down from its default position"}};
    for (int axis = 0; axis < 2; ++axis) {
        // The lambdas below capture this reference by reference, which binds them to the key
        // itself and not to the local array, so they stay valid after the constructor returns. The
        // row reference is likewise good for as long as this widget, being an element of its
        // member array.
        const SettingsKey<double>& key = offsets[axis].key;
        OffsetRow& row = m_offsets[axis];
        auto* content = new QWidget;
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        row.value = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
        row.reset = new QPushButton(QCoreApplication::translate("Quayline", "Reset"));
        line->addStretch(1);
        line->addWidget(row.value);
        line->addWidget(row.reset);
        stack->addLayout(line);
        row.slider = wholeSlider(-80, 80);
        stack->addWidget(row.slider);
        connect(row.slider, &QSlider::valueChanged, this, [&key](int value) {
            // The slider knows only whole percentages while the key stores a double. A stored 12.5
            // stays as it is until the user moves the slider, and from then on a whole number is
            // stored.
            if (SettingsStore::read(key) != value) SettingsStore::write(key, double(value));
        });
        // Reset writes only the key. The label, the slider and the button's own enabled state
        // follow through the refresh step below.
        connect(row.reset, &QPushButton::clicked, this, [&key] { SettingsStore::write(key, key.defaultValue()); });
        bind.watch({&key});
        bind.onRefresh([&row, &key] {
            const double stored = SettingsStore::read(key);
            // The label shows the stored value and not the slider's position. With 95 stored it
            // tells of 95 percent, though the slider stops at its limit of 80.
            row.value->setText(offsetText(stored));
            row.reset->setEnabled(stored != key.defaultValue());
            // Without the blocker, showing a stored 12.5 would move the slider to 13 and write 13
            // back, so merely opening the page could alter the setting.
            const QSignalBlocker quiet(row.slider);
            row.slider->setValue(int(std::lround(stored)));
        });
        placement->addRow(AppearanceBindings::indented(
            new tunewell::SettingsRow(title(offsets[axis].label), described(offsets[axis].description), content)));
    }

    auto* layoutSection = section("Layout");
    layoutSection->addRow(bind.picker(
        Keys::windowSwitcherScrollDirection(), "previews.windowSwitcherScrollDirection", title("Scroll Direction"),
        QString(),
        std::vector<std::pair<PreviewPanelScrollDirection, QString>>{
            {PreviewPanelScrollDirection::vertical, text("Vertical", "Preview panel scroll direction")},
            {PreviewPanelScrollDirection::horizontal, text("Horizontal", "Preview panel scroll direction")}}));
    // Zero is a real choice here and stands for automatic layout; 1 to 8 are fixed numbers of
    // tracks.
    m_gridTracks = wholeSlider(0, 8);
    m_gridTracksRow = new tunewell::SettingsRow(QString(), QString(), m_gridTracks);
    AppearanceBindings::mark(m_gridTracksRow, "previews.windowSwitcherMaxGridTracks");
    bindWhole(bind, m_gridTracks, Keys::windowSwitcherMaxGridTracks());
    // The row's title depends on the scroll direction as well as on its own key, so the direction
    // is watched too.
    bind.watch({&Keys::windowSwitcherScrollDirection()});
    bind.onRefresh([this] {
        const bool vertical =
            SettingsStore::read(Keys::windowSwitcherScrollDirection()) == PreviewPanelScrollDirection::vertical;
        // A track is a column when the panel scrolls vertically and a row when it scrolls
        // horizontally. The same stored 3 is thus shown under "Max Columns" or "Max Rows", and
        // changing direction does not convert it.
        m_gridTracksRow->setTitle(vertical ? title("Max Columns") : title("Max Rows"));
        const int tracks = SettingsStore::read(Keys::windowSwitcherMaxGridTracks());
        // The description doubles as the slider's value display: 0 reads "Automatic", 3 reads "3".
        m_gridTracksRow->setDescription(tracks == 0 ? text("Automatic", "Automatic layout description")
                                                    : QString::number(tracks));
    });
    layoutSection->addRow(m_gridTracksRow);
    layoutSection->addRow(bind.toggle(Keys::windowSwitcherIgnoreScreenLimit(),
                                      "previews.windowSwitcherIgnoreScreenLimit", title("Ignore Screen Size Limit"),
                                      described("Allow more tracks than fit on screen")));

    m_placement = new tunewell::SettingsAdvancedSection(
        text("Placement & Layout", "Settings section title"),
        described("Which screen, offsets, scroll direction, and grid size."), true, true, AppearanceBindings::indent,
        AppearanceBindings::column({placement, layoutSection}));
    rows->addWidget(m_placement);

    const auto enabled = [] { return SettingsStore::read(Keys::enableAltTabWindowSwitcher()); };
    bind.watch({&Keys::enableAltTabWindowSwitcher(), &Keys::keyboardInitializerModifier()});
    bind.onRefresh([this] {
        const KeyboardInitializerModifier modifier = SettingsStore::read(Keys::keyboardInitializerModifier());
        // With option stored the text asks "Want Super-Tab instead of Alt-Tab?". With command
        // stored that question would make no sense, so the link only states the current key and
        // offers to change it.
        m_keyboardLink->setText(
            modifier == KeyboardInitializerModifier::command
                ? text("Using Super-Tab. Customize the switcher keybind",
                       "Link to the Shortcuts initializer key when Super is already selected")
                : SafeLocalizedFormat::format("Want Super-Tab instead of %@-Tab? Customize the switcher keybind",
                                              modifierSymbol(modifier)));
    });
    // This runs at every refresh, whichever key changed, and relies on showEnableToggle()
    // returning early when nothing it shows has changed.
    bind.onRefresh([this] { showEnableToggle(); });
    bind.showWhen(timing, enabled);
    bind.showWhen(keyboardLink, enabled);
    bind.showWhen(m_windowsShown, enabled);
    bind.showWhen(m_placement, enabled);
    // Permissions are not settings keys, so watching keys cannot notice a grant or a withdrawal.
    // The signal triggers a full refresh, which rebuilds the enable toggle with the new permission
    // rows.
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        connect(shared, &paneforge::SystemPermissions::currentStateChanged, m_bindings, &AppearanceBindings::refresh);
    // This stays last, after the refresh steps and conditions above are registered and the widgets
    // they use exist.
    bind.start();
}

WindowSwitcherPreviewSettings::~WindowSwitcherPreviewSettings() = default;

void WindowSwitcherPreviewSettings::showEnableToggle() {
    // The permission rows are built with the toggle: it is made anew for each state.
    const bool on = SettingsStore::read(Keys::enableAltTabWindowSwitcher());
    const paneforge::PermissionState permissions = permissionState();
    // The null check lets the first call through even if the default pair happens to equal the
    // current state. Later calls rebuild only when the on state or a permission differs, which
    // keeps unrelated refreshes from replacing a toggle in use.
    if (m_enableToggle && m_shownToggle == std::make_pair(on, permissions)) return;
    m_shownToggle = {on, permissions};
    if (m_enableToggle) {
        m_enableToggle->hide();
        // Taking away the parent removes the old toggle from the layout and from findChildren() at
        // once, so control() cannot return it in place of its successor, which bears the same
        // mark. It is hidden first and deleted later from the event loop, since a write made by
        // its own toggled signal may lead back here while that signal is still being delivered.
        m_enableToggle->setParent(nullptr);
        m_enableToggle->deleteLater();
    }
    const QString feature = allWindowSwitcherFeatureName();
    auto* toggle = new tunewell::SettingsPermissionToggle(
        feature, SafeLocalizedFormat::format("Use the %@ to open window previews from the keyboard", feature),
        {accessibilityPermissionEntry(permissions.accessibilityGranted),
         screenRecordingPermissionEntry(permissions.screenCaptureGranted)},
        true, [] { tunewell::relaunchAfterQuit(); });
    // The state is set before the signal is connected, so building the toggle writes nothing to
    // the store.
    toggle->setChecked(on);
    AppearanceBindings::mark(toggle, "previews.altTabWindowSwitcher");
    connect(toggle, &tunewell::SettingsPermissionToggle::toggled, this,
            [](bool value) { SettingsStore::write(Keys::enableAltTabWindowSwitcher(), value); });
    m_toggleHolder->addWidget(toggle);
    m_enableToggle = toggle;
}

void WindowSwitcherPreviewSettings::showScreens() {
    // The choice is taken from the store, because clear() below wipes the box's own selection.
    const QString pinned = SettingsStore::read(Keys::windowSwitcherPinnedScreenIdentifier());
    const QSignalBlocker quiet(m_pinnedScreen);
    // A box that gets its first item selects it by itself, so the index is set explicitly after
    // the fill. An empty identifier gives -1, and findData also gives -1 for an identifier not in
    // the list; either way no screen looks chosen that is not.
    m_pinnedScreen->clear();
    if (m_displays)
        for (const platform::DisplayInfo& screen : m_displays->displays())
            m_pinnedScreen->addItem(screen.name, ScreenIdentity::stableIdentifier(*m_displays, screen));
    // A screen no longer connected leaves no choice selected; its identifier stays stored.
    m_pinnedScreen->setCurrentIndex(pinned.isEmpty() ? -1 : m_pinnedScreen->findData(pinned));
}

// Searches the whole tree below this widget and returns the first view whose search mark equals
// the id, or null if there is none. Hidden rows are found too; showsRow() tells whether a row is
// shown.
QWidget* WindowSwitcherPreviewSettings::control(const QString& id) const {
    for (QWidget* view : findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(view) == id) return view;
    return nullptr;
}

// Walks from the view up to this widget, since a row can be hidden by itself or by a column or
// section around it. It asks isHidden() and not isVisible(), which would be false for every row
// while the window is not open. This widget's own hidden state does not count.
bool WindowSwitcherPreviewSettings::showsRow(const QWidget* view) const {
    for (const QWidget* around = view; around && around != this; around = around->parentWidget())
        if (around->isHidden()) return false;
    // A null view skips the loop and gives false here, so the result of control() can be passed in
    // directly.
    return view != nullptr;
}

} // namespace quayline
