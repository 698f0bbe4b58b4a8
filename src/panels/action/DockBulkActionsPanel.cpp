/*
 * Builds a column of action rows for the selected dock icons and carries out the action clicked.
 * The rows, and the counts in their titles, are fixed in the constructor; a click works out its
 * targets again. The hide, minimize, close and quit actions take their apps from the copied inputs
 * through selectedRunningApps() and end in finish(), which clears the selection and closes the
 * panel. Grouping reads the live selection instead and rewrites the pinned items of the dock
 * profile, so it depends on m_selection still being there.
 */
#include "panels/action/DockBulkActionsPanel.h"

#include "core/AppRuntimeIdentity.h"
#include "core/SafeLocalizedFormat.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/cells/PaneforgeGestureServices.h"
#include "kit/DangerCapsuleButton.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "model/DockProfileManager.h"
#include "model/IconGestureActions.h"
#include "model/PinnedItemRepresentation.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "services/window/ActiveWindowHider.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUuid>
#include <QVBoxLayout>

#include <set>

namespace quayline {

namespace {

// Items without an app key share the empty string, so in a set of keys they count as one app.
QString memberKey(const DockItem& item) {
    return item.appKey().value_or(QString());
}

} // namespace

// The source is moved into m_inputs first, and m_selection is then read from m_inputs, so m_inputs
// has to stay declared before m_selection. From there on the parameter is moved-from and must not
// be used.
DockBulkActionsPanel::DockBulkActionsPanel(platform::Platform& platform, DockBulkActionsPanelSource source,
                                           QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(source))
    , m_selection(m_inputs.selectionState)
    , m_gestures(std::make_unique<IconGestureActions>(
          platform, paneforgeGestureServices(platform, [] { return paneforge::Paneforge::shared(); }))) {
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    // Every row goes through this helper, so m_rows lists them in the order shown, which
    // rowTitles() and row() rely on.
    const auto actionRow = [&](QString title, const char* symbol, std::function<void()> action,
                               QWidget* trailing = nullptr) {
        auto* made = new DrawerActionRow(std::move(title), QString::fromLatin1(symbol), metrics, std::move(action),
                                         {.trailing = trailing});
        m_rows.push_back(made);
        return made;
    };
    // Stacks the rows without margins or gaps in one content widget, which becomes the body of a
    // section without a title.
    const auto section = [&](QList<QWidget*> rows) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget* shown : rows)
            column->addWidget(shown);
        return new PanelSection(metrics, std::nullopt, false, false, std::nullopt, nullptr, content);
    };

    QList<QWidget*> sections;
    // A group needs two different apps, not two icons: an app selected both as a pin and as a
    // running icon counts once when both give the same key.
    if (distinctAppCount() >= 2)
        //: Action to group selected apps
        sections.append(section({actionRow(tr("Create App Group"), "square.grid.2x2", [this] {
            // The panel closes whether or not a group was made; the selection is cleared only when
            // one was, inside createAppGroup().
            createAppGroup();
            if (m_inputs.onDismiss) m_inputs.onDismiss();
        })}));
    // Widened to 64 bits because the titles format it with %lld.
    const qint64 running = qint64(selectedRunningApps().size());
    // With nothing running, both of these sections are left out and m_forceButton stays null, so a
    // caller of forceButton() has to allow for null.
    if (running > 0) {
        sections.append(section(
            {actionRow(SafeLocalizedFormat::format("Hide All (%lld)", running), "eye.slash", [this] { hideAll(); }),
             actionRow(SafeLocalizedFormat::format("Minimize All (%lld)", running), "arrow.down.to.line",
                       [this] { minimizeAll(); }),
             actionRow(SafeLocalizedFormat::format("Close All Windows (%lld)", running), "xmark.rectangle",
                       [this] { closeAllWindows(); })}));
        //: Force quit all button
        m_forceButton = new DangerCapsuleButton(tr("Force"), std::nullopt, [this] { forceQuitAll(); });
        // The force button sits at the trailing end of the Quit All row, so one row offers both
        // ways to end the apps.
        sections.append(section({actionRow(SafeLocalizedFormat::format("Quit All (%lld)", running), "xmark.app",
                                           [this] { quitAll(); }, m_forceButton)}));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelLayout(metrics, 240, 360, sections));
}

DockBulkActionsPanel::~DockBulkActionsPanel() = default;

// The factory keeps a reference to the platform, which therefore has to outlive the registration.
// The source is copied into each panel it makes.
void DockBulkActionsPanel::registerWith(PanelCoordinator& host, platform::Platform& platform) {
    host.registerContentFor<DockBulkActionsPanelSource>(
        QString::fromLatin1(DockBulkActionsPanelSource::panelKind),
        [&platform](const DockBulkActionsPanelSource& source) { return new DockBulkActionsPanel(platform, source); });
}

QStringList DockBulkActionsPanel::rowTitles() const {
    QStringList titles;
    for (DrawerActionRow* shown : m_rows)
        titles.append(shown->title());
    return titles;
}

// Matches the title as displayed, translation and count included: with three running apps the row
// is found by "Hide All (3)", not by "Hide All". Returns null when the row was not built.
DrawerActionRow* DockBulkActionsPanel::row(const QString& title) const {
    for (DrawerActionRow* shown : m_rows)
        if (shown->title() == title) return shown;
    return nullptr;
}

// Selected apps without a running process are skipped, so the count in the row titles can be lower
// than the number of selected icons. The result holds copies, which stay valid when the selection
// is cleared.
std::vector<platform::RunningApp> DockBulkActionsPanel::selectedRunningApps() const {
    std::vector<platform::RunningApp> apps;
    for (const DockAppState& state : m_inputs.selectedApps)
        if (state.runningApp) apps.push_back(*state.runningApp);
    return apps;
}

// Collects app keys in a set from two sources, the selected pins and the selected app states. For
// a selected pinned group of apps A and B plus the running icon of A, the set ends as {A, B} and
// the result is 2. Without a selection it is 0.
int DockBulkActionsPanel::distinctAppCount() const {
    if (!m_selection) return 0;
    std::set<QString> keys;
    const std::set<QString>& selected = m_selection->selectedIds();
    // A selected group counts through its member apps, not as one item; an item that holds no app
    // adds nothing.
    for (const DockItem& item : m_inputs.dockConfig.pinnedItems)
        if (selected.count(item.id()))
            for (const DockItem& app : item.appItems())
                keys.insert(memberKey(app));
    // A running app is turned into a dock item first, so that its key can meet the key of its pin.
    // Failing that, the bundle identifier stands in, and the name where that is empty too.
    for (const DockAppState& state : m_selection->selectedAppStates()) {
        std::optional<QString> key;
        if (state.runningApp)
            if (const std::optional<DockItem> item =
                    AppRuntimeIdentity::pinnedAppItem(m_platform, *state.runningApp, state.name, false))
                key = item->appKey();
        keys.insert(key.value_or(state.bundleIdentifier.isEmpty() ? state.name : state.bundleIdentifier));
    }
    return int(keys.size());
}

// Gives one item for each selected app state, without removing duplicates; createAppGroup() drops
// the repeated keys when it merges them.
std::vector<DockItem> DockBulkActionsPanel::selectedAppItems() const {
    std::vector<DockItem> items;
    if (!m_selection) return items;
    for (const DockAppState& state : m_selection->selectedAppStates()) {
        std::optional<DockItem> item;
        if (state.runningApp) {
            const platform::RunningApp& app = *state.runningApp;
            if (const std::optional<AppRuntimeIdentity::PassthroughRoot> root =
                    AppRuntimeIdentity::passthroughRoot(m_platform, app)) {
                // A helper process stands for the app that owns its dock icon.
                const std::optional<platform::InstalledApplication> owner =
                    m_platform.fileViewer().applicationAt(root->bundleURL);
                // The name falls back to the bundle's file name without its last suffix, so a
                // bundle "Notes.app" gives "Notes".
                const QString name = owner && !owner->displayName.isEmpty()
                                         ? owner->displayName
                                         : QFileInfo(root->bundleURL).completeBaseName();
                item = DockItem::app(root->bundleIdentifier, name, std::nullopt, root->bundleURL);
            } else if (!app.bundleIdentifier.isEmpty()) {
                item = DockItem::app(app.bundleIdentifier, state.name, std::nullopt,
                                     app.bundlePath.isEmpty() ? std::nullopt : std::optional<QString>(app.bundlePath));
            }
        }
        // Reached when the app is not running, or runs without a passthrough root and a bundle
        // identifier; the item then rests on what the selection recorded.
        if (!item) item = DockItem::app(state.bundleIdentifier, state.name);
        items.push_back(*item);
    }
    return items;
}

// Selection and running apps are gathered before the update, while the pinned items are read
// inside it. The lambda works on these locals by reference and reports back through created.
bool DockBulkActionsPanel::createAppGroup() {
    if (!m_selection) return false;
    const std::set<QString> selected = m_selection->selectedIds();
    const std::vector<DockItem> fromApps = selectedAppItems();
    //: Default name for new app group
    const QString groupName = tr("App Group");
    const QString groupID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool created = false;
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return false;
    // Built from the profile as it is now, so items pinned since the panel opened are kept.
    manager->updateConfiguration(m_inputs.profileId, [&](DockConfiguration& configuration) {
        // A reference into the configuration being edited, so the new list is built apart in kept
        // and assigned only after the last read of pinned.
        const std::vector<DockItem>& pinned = configuration.pinnedItems;
        std::set<QString> removedIds;
        std::vector<DockItem> members;
        std::set<QString> seen;
        for (const DockItem& item : pinned) {
            if (!selected.count(item.id())) continue;
            const std::vector<DockItem> apps = item.appItems();
            // A selected item that holds no app stays pinned where it is, since its id never
            // reaches removedIds.
            if (apps.empty()) continue;
            removedIds.insert(item.id());
            for (const DockItem& app : apps) {
                members.push_back(app);
                seen.insert(memberKey(app));
            }
        }
        // insert().second is true only for a key not seen before, so a running app that is already
        // a member through its pin is not added again.
        for (const DockItem& item : fromApps)
            if (seen.insert(memberKey(item)).second) members.push_back(item);
        // Leaving here keeps the configuration as it was and created false, so the selection stays
        // too.
        if (members.size() < 2) return;
        // The group takes the place of the first pin it replaces; when it replaces none, it goes
        // to the end.
        size_t insertAt = pinned.size();
        for (size_t i = 0; i < pinned.size(); ++i)
            if (removedIds.count(pinned[i].id())) {
                insertAt = i;
                break;
            }
        std::vector<DockItem> kept;
        // Positions shift as pins drop out, so the kept ones before the insertion point are
        // counted. From [A, B, C, D] with B and D selected, insertAt is 1, keptBefore is 1 and
        // kept is [A, C], which gives [A, group, C].
        size_t keptBefore = 0;
        for (size_t i = 0; i < pinned.size(); ++i) {
            if (removedIds.count(pinned[i].id())) continue;
            if (i < insertAt) ++keptBefore;
            kept.push_back(pinned[i]);
        }
        kept.insert(kept.begin() + std::ptrdiff_t(std::min(keptBefore, kept.size())),
                    DockItem::appGroup(groupID, groupName, std::move(members)));
        configuration.pinnedItems = std::move(kept);
        created = true;
    });
    if (created && m_selection) m_selection->clearSelection();
    return created;
}

// Shared ending of the actions on running apps. onDismiss comes last, and the callers touch no
// member after it.
void DockBulkActionsPanel::finish() const {
    if (m_selection) m_selection->clearSelection();
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void DockBulkActionsPanel::hideAll() {
    for (const platform::RunningApp& app : selectedRunningApps())
        m_platform.workspace().hide(app.pid);
    finish();
}

void DockBulkActionsPanel::minimizeAll() {
    for (const platform::RunningApp& app : selectedRunningApps())
        m_gestures->toggleMinimizeAll(app);
    finish();
}

void DockBulkActionsPanel::closeAllWindows() {
    for (const platform::RunningApp& app : selectedRunningApps())
        m_gestures->closeAllWindows(app);
    finish();
}

void DockBulkActionsPanel::quitAll() {
    // Restoring and quitting are paired app by app, so an app's windows return before its own quit
    // request, not before the first one.
    for (const platform::RunningApp& app : selectedRunningApps()) {
        // Windows the hider stashed away come back before the app is asked to quit.
        ActiveWindowHider::restoreWindows(m_platform, app.pid);
        m_platform.workspace().terminate(app.pid);
    }
    finish();
}

// Goes straight to forceTerminate, without the window restore that quitAll() does first.
void DockBulkActionsPanel::forceQuitAll() {
    for (const platform::RunningApp& app : selectedRunningApps())
        m_platform.workspace().forceTerminate(app.pid);
    finish();
}

} // namespace quayline
