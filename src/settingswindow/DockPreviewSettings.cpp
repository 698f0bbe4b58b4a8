/*
 * Builds the dock preview settings as one column of rows, each tied to a key of the settings store
 * through a shared AppearanceBindings object. Controls write to the store, and refresh callbacks
 * registered with the bindings read it back to set texts, the row-count slider and the visibility
 * of dependent rows. The constructor creates the widgets first, then registers the page-wide
 * callbacks, and starts the bindings last. The enable switch is the exception to this static
 * layout: showEnableToggle replaces it whenever the setting or the permission state differs from
 * what it was built with.
 */
#include "settingswindow/DockPreviewSettings.h"

#include "kit/SettingsRelatedLink.h"
#include "paneforge/SystemPermissions.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/PermissionGatedToggles.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

using generalSettingsRows::text;
// References to the shared helper functions, so the short names below call the same code without
// wrappers.
constexpr auto& title = generalSettingsRows::controlTitle;
constexpr auto& described = generalSettingsRows::description;

paneforge::PermissionState permissionState() {
    // Without a shared permissions object the state is a default-constructed one, so callers
    // always get a value to compare and to build the switch from.
    if (const paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        return shared->currentState();
    return {};
}

} // namespace

// The row is tied to the caller's bindings but comes back unplaced: the caller has to add it to a
// section, as the Behavior section below does.
QWidget* centerMouseInFocusedWindowSettingsRow(AppearanceBindings& bindings, const char* searchId) {
    return bindings.toggle(Keys::centerMouseInFocusedWindow(), searchId, title("Center Mouse in Focused Window"),
                           described("Move the pointer to the center of a window after focusing it from previews or "
                                     "the window switcher"));
}

// The bindings are a child of this widget and live as long as it does, which the callbacks
// capturing `this` rely on.
DockPreviewSettings::DockPreviewSettings(std::function<QWidget*()> postEnablementContent, QWidget* parent)
    : QWidget(parent)
    , m_bindings(new AppearanceBindings(this)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    AppearanceBindings& bind = *m_bindings;

    auto* dockPreviews = new tunewell::SettingsSection(text("Dock Previews", "Settings section title"));
    auto* holder = new QWidget;
    // The switch gets a holder of its own because it is replaced at run time. A replacement added
    // straight to the section would land below the link; inside the holder it keeps its place at
    // the top.
    m_toggleHolder = new QVBoxLayout(holder);
    m_toggleHolder->setContentsMargins(0, 0, 0, 0);
    dockPreviews->addRow(holder);
    // Created without text: the wording depends on whether Activate on Hover is on, and a refresh
    // callback further down fills it in.
    m_hoverLink = new SettingsRelatedLink(
        QString(), QStringLiteral("cursorarrow.rays"),
        SettingsRelatedLink::Tab{interactionsPage, QStringLiteral("interactions.hoverToActivate")});
    QWidget* link = AppearanceBindings::indented(m_hoverLink);
    dockPreviews->addRow(link);
    rows->addWidget(dockPreviews);

    // Calling an empty std::function would throw, so a page that inserts nothing gets a blank
    // widget in this place instead.
    m_inserted = postEnablementContent ? postEnablementContent() : new QWidget;
    rows->addWidget(m_inserted);

    const auto section = [](const char* name) {
        return new tunewell::SettingsSection(text(name, "Settings section title"));
    };
    auto* ordering = section("Ordering");
    ordering->addRow(
        bind.picker(Keys::windowPreviewSortOrder(), "previews.windowPreviewSort",
                    text("Dock Preview Order", "Dock preview sort order setting title"),
                    text("Order windows in dock preview panels", "Dock preview sort order setting description")));
    ordering->addRow(AppearanceBindings::indented(
        bind.toggle(Keys::windowPreviewSortReversed(), "previews.windowPreviewSortReversed",
                    text("Reverse Dock Preview Order", "Reverse dock preview sort order setting title"),
                    text("Show dock preview windows in the opposite order",
                         "Reverse dock preview sort order setting description"))));
    ordering->addRow(AppearanceBindings::indented(
        bind.toggle(Keys::windowPreviewKeepFocusedFirst(), "previews.windowPreviewKeepFocusedFirst",
                    text("Keep Focused Window First", "Keep focused window first setting title"),
                    text("Show the focused window first, then use the selected order for the rest.",
                         "Keep focused window first setting description"))));

    auto* display = section("Window Display");
    display->addRow(bind.toggle(Keys::dockPreviewCurrentSpaceOnly(), "previews.dockPreviewCurrentSpace",
                                title("Current Space Only"),
                                described("Only show windows from the current virtual desktop")));
    display->addRow(bind.toggle(Keys::dockPreviewCurrentMonitorOnly(), "previews.dockPreviewCurrentMonitor",
                                title("Current Monitor Only"),
                                described("Only show windows on the display under the pointer")));
    display->addRow(bind.toggle(Keys::dockPreviewIncludeHiddenWindows(), "previews.dockPreviewHiddenWindows",
                                title("Include Hidden or Minimized Windows"), QString()));
    QWidget* labels = AppearanceBindings::indented(
        bind.toggle(Keys::dockPreviewShowMinimizedHiddenLabels(), "previews.dockPreviewMinimizedHiddenLabels",
                    title("Mark Hidden or Minimized Windows"),
                    described("Dim the thumbnail and show a badge on windows that are minimized or hidden")));
    // The badge row only matters while hidden or minimized windows are listed, so it follows the
    // switch above it.
    bind.showWhen(labels, [] { return SettingsStore::read(Keys::dockPreviewIncludeHiddenWindows()); });
    display->addRow(labels);
    display->addRow(bind.toggle(Keys::dockPreviewIgnoreSingleWindowApps(), "previews.dockPreviewIgnoreSingleWindow",
                                title("Ignore Single-Window Apps"),
                                described("Hide previews when an app has only one window")));
    display->addRow(bind.toggle(Keys::dockPreviewGroupAppInstances(), "previews.dockPreviewGroupInstances",
                                title("Group App Instances"),
                                described("Show windows from all instances of the same app")));
    display->addRow(bind.toggle(Keys::dockPreviewKeepOnAppTerminate(), "previews.dockPreviewKeepOnTerminate",
                                title("Keep Preview Open After App Closes"),
                                described("Keep the panel open when a previewed app quits or closes its last window")));

    auto* behavior = section("Behavior");
    behavior->addRow(bind.toggle(Keys::dockPreviewHideOnIconClick(), "previews.dockPreviewHideOnIconClick",
                                 title("Close Preview on Icon Click"),
                                 described("Dismiss the window preview when you click the app's dock icon. Turn off "
                                           "to keep it open and click through windows.")));
    behavior->addRow(centerMouseInFocusedWindowSettingsRow(bind, "previews.centerMouseInFocusedWindow"));

    // The three sections were created without a parent; they are handed over here in the order
    // they appear: ordering, display, behavior.
    m_windowsShown = new tunewell::SettingsAdvancedSection(
        text("Windows Shown", "Settings section title"),
        described("Space and monitor filters, ordering, grouping, and hidden windows."), true, true,
        AppearanceBindings::indent, AppearanceBindings::column({ordering, display, behavior}));
    AppearanceBindings::mark(m_windowsShown, "previews.advancedDockPreviewSettings");
    rows->addWidget(m_windowsShown);

    auto* layoutSection = section("Layout");
    auto* maxRows = new QWidget;
    auto* maxRowsLine = new QHBoxLayout(maxRows);
    maxRowsLine->setContentsMargins(0, 0, 0, 0);
    maxRowsLine->setSpacing(10);
    m_maxRowsValue = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
    m_maxRows = new QSlider(Qt::Horizontal);
    // The range is set before the valueChanged connection is made. A new slider stands at 0, so
    // this call moves it to 1 and emits valueChanged(1); with the handler already connected, that
    // would overwrite the stored row count.
    m_maxRows->setRange(1, 8);
    // Qt's default page step is 10, more than the whole range, so one Page key press or groove
    // click would jump from end to end. With 1 it moves a single row.
    m_maxRows->setPageStep(1);
    m_maxRows->setMinimumWidth(160);
    maxRowsLine->addWidget(m_maxRowsValue);
    maxRowsLine->addWidget(m_maxRows);
    connect(m_maxRows, &QSlider::valueChanged, this, [](int value) {
        // A refresh also moves the slider and so ends up here. Comparing first stops that echo:
        // with 3 stored, setValue(3) emits 3, which equals the store, and nothing is written.
        if (SettingsStore::read(Keys::previewMaxGridRows()) != value)
            SettingsStore::write(Keys::previewMaxGridRows(), value);
    });
    auto* maxRowsRow = new tunewell::SettingsRow(
        title("Max Preview Rows"),
        described("Wrap window previews into up to this many rows to keep the panel on screen. The panel scrolls "
                  "sideways only when windows still do not fit."),
        maxRows);
    AppearanceBindings::mark(maxRowsRow, "previews.dockPreviewMaxRows");
    layoutSection->addRow(maxRowsRow);
    // This row is assembled by hand and not by a bindings helper, so its key has to be watched and
    // its refresh registered explicitly.
    bind.watch({&Keys::previewMaxGridRows()});
    bind.onRefresh([this] {
        const int stored = SettingsStore::read(Keys::previewMaxGridRows());
        m_maxRowsValue->setText(QString::number(stored));
        // The slider clamps to 1 through 8. If 12 is stored while the slider stands at 3, it moves
        // to 8, and since 8 differs from 12 the handler above writes 8 to the store.
        m_maxRows->setValue(stored);
    });

    auto* header = section("App Header");
    header->addRow(bind.toggle(Keys::previewShowAppName(), "previews.dockShowAppHeader", title("Show App Header"),
                               described("Display the app icon and name above dock previews")));
    QWidget* stats = AppearanceBindings::indented(
        bind.toggle(Keys::previewShowProcessStats(), "previews.dockShowProcessStats", title("Show Process Stats"),
                    described("Display CPU and memory usage next to the dock preview app name")));
    // Process stats sit next to the app name in the header, so their row shows only while the
    // header is on.
    bind.showWhen(stats, [] { return SettingsStore::read(Keys::previewShowAppName()); });
    header->addRow(stats);

    auto* hover = section("Hover Action");
    hover->addRow(bind.picker(
        Keys::previewHoverAction(), "previews.hoverAction", title("Preview Hover Action"),
        described("Choose what happens after hovering over a dock preview thumbnail"),
        std::vector<std::pair<PreviewHoverAction, QString>>{
            {PreviewHoverAction::none, text("No Action", "Preview hover action option")},
            {PreviewHoverAction::previewFullSize, text("Show Full-Size Window", "Preview hover action option")}}));
    // Both rows share one indented column, so a single condition hides or shows them together:
    // with No Action chosen, neither the delay nor the dimming applies.
    QWidget* hoverRows = AppearanceBindings::indented(AppearanceBindings::column(
        {bind.slider(Keys::previewHoverActionDelay(), "previews.hoverActionDelay", title("Hover Action Delay"),
                     described("Delay before the hover action runs"), {0, 2, 0.1}, "%.1f"),
         bind.toggle(Keys::previewFullSizeDimPanel(), "previews.fullSizeDimPanel", title("Dim Preview Panel"),
                     described("Fade the preview panel while the full-size window preview is showing"))}));
    bind.showWhen(hoverRows,
                  [] { return SettingsStore::read(Keys::previewHoverAction()) != PreviewHoverAction::none; });
    hover->addRow(hoverRows);

    auto* scroll = section("Scroll Actions");
    std::vector<std::pair<PreviewScrollAction, QString>> scrollChoices;
    // The choices come from the enumeration, so a new case appears in both pickers without a
    // change here. Labels are translated at run time, and the temporary UTF-8 buffer lives until
    // the whole statement ends, long enough for translate to read it.
    for (const PreviewScrollAction action : OptionEnumeration<PreviewScrollAction>::allCases())
        scrollChoices.emplace_back(
            action, QCoreApplication::translate(
                        "Quayline", OptionEnumeration<PreviewScrollAction>::label(action).toUtf8().constData(),
                        "Preview scroll action option"));
    scroll->addRow(bind.picker(Keys::previewScrollUpAction(), "previews.scrollUpAction", title("Scroll Up Action"),
                               described("Perform this window action when you scroll up over a preview thumbnail"),
                               scrollChoices));
    scroll->addRow(bind.picker(
        Keys::previewScrollDownAction(), "previews.scrollDownAction", title("Scroll Down Action"),
        described("Perform this window action when you scroll down over a preview thumbnail"), scrollChoices));

    m_previewCard = new tunewell::SettingsAdvancedSection(
        text("Preview Card", "Settings section title"),
        described("App header, process stats, panel rows, and what hovering a thumbnail does."), true, true,
        AppearanceBindings::indent, AppearanceBindings::column({layoutSection, header, hover, scroll}));
    rows->addWidget(m_previewCard);

    // One condition for the link and both advanced sections. The enable switch and the inserted
    // content are left out of it, so they stay in place while previews are off.
    const auto enabled = [] { return SettingsStore::read(Keys::enableWindowPreviews()); };
    // No row here edits Activate on Hover, yet the link text depends on it, so its key is watched
    // along with the enable key.
    bind.watch({&Keys::enableWindowPreviews(), &Keys::hoverToActivate()});
    bind.onRefresh([this] {
        m_hoverLink->setText(SettingsStore::read(Keys::hoverToActivate())
                                 ? text("Activate on Hover is on \u2014 icons open previews on hover. Adjust it",
                                        "Link to the Activate on Hover setting when it is already enabled")
                                 : text("Want previews to open on hover? Set up Activate on Hover",
                                        "Link to the Activate on Hover setting in Interactions"));
    });
    bind.onRefresh([this] { showEnableToggle(); });
    bind.showWhen(link, enabled);
    bind.showWhen(m_windowsShown, enabled);
    bind.showWhen(m_previewCard, enabled);
    // Permissions can change without any setting changing, so their signal triggers a refresh too.
    // The bindings are the connection's context object, so it ends when they are destroyed.
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        connect(shared, &paneforge::SystemPermissions::currentStateChanged, m_bindings, &AppearanceBindings::refresh);
    // Comes after every row, watched key and callback is registered. The constructor itself never
    // calls the callbacks, so link text, row count and enable switch are empty until the bindings
    // run them.
    bind.start();
}

DockPreviewSettings::~DockPreviewSettings() = default;

void DockPreviewSettings::showEnableToggle() {
    // The permission rows are built with the toggle: it is made anew for each state.
    const bool on = SettingsStore::read(Keys::enableWindowPreviews());
    const paneforge::PermissionState permissions = permissionState();
    // Refreshes also arrive for unrelated changes, and an unchanged pair keeps the present switch.
    // The pointer check matters on the first call: with previews off and default permissions the
    // pair already equals its initial value, yet no switch exists.
    if (m_enableToggle && m_shownToggle == std::make_pair(on, permissions)) return;
    m_shownToggle = {on, permissions};
    if (m_enableToggle) {
        m_enableToggle->hide();
        // Leaving the parent takes the old switch out of the layout and out of findChildren at
        // once, so control() cannot return it while it waits for deletion.
        m_enableToggle->setParent(nullptr);
        // Deletion is deferred because this can run as a result of the old switch's own toggled
        // signal, and a sender must not be destroyed while it is still emitting.
        m_enableToggle->deleteLater();
    }
    auto* toggle = new WindowPreviewsToggle(on, permissions);
    AppearanceBindings::mark(toggle, "previews.enableWindowPreviews");
    // The handler only writes the store. Turning previews on stores true, and the next refresh
    // finds (true, permissions) where (false, permissions) was shown, so it builds the switch for
    // the new state.
    connect(toggle, &tunewell::SettingsPermissionToggle::toggled, this,
            [](bool value) { SettingsStore::write(Keys::enableWindowPreviews(), value); });
    m_toggleHolder->addWidget(toggle);
    m_enableToggle = toggle;
}

QWidget* DockPreviewSettings::control(const QString& id) const {
    // Searches all descendants at any depth, hidden rows included, and returns the first match;
    // showsRow tells whether the found row is showing.
    for (QWidget* view : findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(view) == id) return view;
    return nullptr;
}

bool DockPreviewSettings::showsRow(const QWidget* view) const {
    // Tests isHidden and not isVisible, so a row on a page that has not been opened yet still
    // counts as shown. The walk stops before this widget, whose own visibility does not matter.
    for (const QWidget* around = view; around && around != this; around = around->parentWidget())
        if (around->isHidden()) return false;
    // A null view skips the loop and gives false.
    return view != nullptr;
}

} // namespace quayline
