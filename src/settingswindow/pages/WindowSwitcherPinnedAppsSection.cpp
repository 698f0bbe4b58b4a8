/*
 * Shows and edits the stored list of pinned switcher apps. Every edit follows one path: read the
 * list from SettingsStore, change it, write it back, then call sync(), which rebuilds the visible
 * state from the store. The same sync() runs when the settings change signal fires, so the list
 * widget is never the source of truth. Picked apps and desktop files are both reduced to ids and
 * end in addPinnedSwitcherApps(). The selection is held as a plain id, apart from the rows, so it
 * can be found again after they change.
 */
#include "settingswindow/pages/WindowSwitcherPinnedAppsSection.h"

#include "core/ScaledAnimations.h"
#include "model/DockItem.h"
#include "model/DockItemFromURL.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/LinkedAppInfo.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SearchableAppPickerView.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace quayline {
namespace {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

std::vector<QString> pinnedSwitcherBundleIds() {
    return SettingsStore::read(Keys::windowSwitcherPinnedBundleIds());
}

// A row stands for one occurrence of a stored id ("id", "id#2"...): an id stored twice by another program still
// has two rows. Bundle ids hold no "#".
QString pinnedSwitcherIdOf(const QString& identifier) {
    // Takes the text before the first "#": "org.example.App#2" gives "org.example.App", and an
    // identifier without "#" comes back whole.
    return identifier.section(u'#', 0, 0);
}

} // namespace

WindowSwitcherPinnedAppsSection::WindowSwitcherPinnedAppsSection(platform::Platform* platform, QWidget* parent)
    : tunewell::SettingsSection(text("Pinned Apps", "Settings section title"), parent)
    , m_platform(platform)
    , m_picker(*this) {
    m_clearAll = new tunewell::SettingsSecondaryButton(controlTitle("Clear All"), [this] { clearAll(); });
    m_header = marked(new tunewell::SettingsRow(controlTitle("Always First"),
                                                description("Windows from these apps lead the switcher in this "
                                                            "order. Drag to reorder."),
                                                m_clearAll),
                      "previews.windowSwitcherPinnedApps");
    addRow(m_header);

    m_list = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [this](const std::set<int>& offsets, int destination) { movePinnedSwitcherApps(offsets, destination); },
        [this](const QString& identifier) { return appRow(identifier); });
    m_list->setSelectionEnabled(true);
    // A row shows its app alone: it is kept while its identifier is listed.
    m_list->setRowKey([](const QString&) { return QByteArray("app"); });
    m_list->setDeleteHandler([this](const std::set<int>& offsets) { removePinnedSwitcherApps(offsets); });
    m_list->setEmptyState(new tunewell::SettingsEmptyState(
        QStringLiteral("pin"), text("No pinned apps", "Window switcher pinned apps empty state"), std::nullopt));
    auto* pinApp = new tunewell::SettingsListAddButton(controlTitle("Pin App"), [this] { setShowingAppPicker(true); });
    pinApp->setEnabled(m_platform != nullptr);
    m_pinApp = pinApp;
    m_list->setAddControl(pinApp);
    connect(
        m_list, &tunewell::SettingsItemList::selectionChanged, this, [this](const std::optional<QString>& identifier) {
            // The occurrence suffix is dropped before the selection is remembered, because "#2"
            // may belong to another row, or to none, after an edit. sync() turns the id back into
            // a row.
            m_selectedBundleId = identifier ? std::optional<QString>(pinnedSwitcherIdOf(*identifier)) : std::nullopt;
        });
    addRow(m_list);

    m_changes = SettingsStore::changes({&Keys::windowSwitcherPinnedBundleIds()}, false);
    // Connected before the first sync(), so changes written elsewhere reach the rows through the
    // same method as the section's own edits.
    connect(m_changes.get(), &SettingsChanges::changed, this, &WindowSwitcherPinnedAppsSection::sync);
    sync();
}

// Defined here, where SettingsChanges is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
WindowSwitcherPinnedAppsSection::~WindowSwitcherPinnedAppsSection() = default;

// Offsets and destination count rows. They can be applied to the stored list directly because each
// stored entry has its own row in the same order, repeated ids included.
void WindowSwitcherPinnedAppsSection::movePinnedSwitcherApps(const std::set<int>& offsets, int destination) {
    SettingsStore::write(Keys::windowSwitcherPinnedBundleIds(),
                         movedElements(pinnedSwitcherBundleIds(), offsets, destination));
    sync();
}

void WindowSwitcherPinnedAppsSection::removePinnedSwitcherApps(const std::set<int>& offsets) {
    SettingsStore::write(Keys::windowSwitcherPinnedBundleIds(), withoutElements(pinnedSwitcherBundleIds(), offsets));
    sync();
}

void WindowSwitcherPinnedAppsSection::addPinnedSwitcherApps(const QStringList& bundleIds) {
    const std::vector<QString> stored = pinnedSwitcherBundleIds();
    QStringList additions;
    // Three kinds of id are passed over: empty ones, those already stored, and repeats within this
    // call. With a and b stored, adding b, c, c yields the single addition c, and the list becomes
    // a, b, c.
    for (const QString& id : bundleIds)
        if (!id.isEmpty() && std::find(stored.begin(), stored.end(), id) == stored.end() && !additions.contains(id))
            additions << id;
    // Leaving before noteAnimation() matters: otherwise an animation would be requested with no
    // change to use it, and the recorded speed would describe an addition that never happened.
    if (additions.isEmpty()) return;
    noteAnimation();
    std::vector<QString> ids = pinnedSwitcherBundleIds();
    ids.insert(ids.end(), additions.begin(), additions.end());
    SettingsStore::write(Keys::windowSwitcherPinnedBundleIds(), ids);
    sync();
}

void WindowSwitcherPinnedAppsSection::clearAll() {
    // Requested before sync(), since it applies to the next change of the list, and sync() is what
    // makes that change. addPinnedSwitcherApps() keeps the same order; moving and removing do not
    // ask for it.
    noteAnimation();
    SettingsStore::write(Keys::windowSwitcherPinnedBundleIds(), {});
    sync();
}

void WindowSwitcherPinnedAppsSection::noteAnimation() {
    m_lastAnimationSpeed = ScaledAnimations::scaledByGlobalSpeed(1.0, ScaledAnimations::currentSpeed());
    m_list->animateNextChange(listChangeResponse, listChangeDampingFraction);
}

void WindowSwitcherPinnedAppsSection::setShowingAppPicker(bool showing) {
    if (!showing) {
        m_picker.close();
        return;
    }
    // Closing works without a platform, but opening needs one, so this test comes after the
    // closing branch.
    if (!m_platform) return;
    SearchableAppPickerView::Inputs inputs;
    inputs.title = text("Pin Apps to the Front of the Switcher", "App picker title for the switcher's pinned apps");
    // Gives the same default location for every app, whatever its id, so the picker learns nothing
    // here about where an app already sits.
    inputs.location = [](const QString&) { return DockConfiguration::AppKeyLocation{}; };
    inputs.onConfirm = [this](const QList<AppLauncherResult>& chosen) { confirmPicked(chosen); };
    m_picker.open(*m_platform, std::move(inputs), [this](const QStringList& paths) { addDesktopEntries(paths); });
}

void WindowSwitcherPinnedAppsSection::confirmPicked(const QList<AppLauncherResult>& chosen) {
    QStringList ids;
    for (const AppLauncherResult& app : chosen)
        if (app.bundleIdentifier) ids << *app.bundleIdentifier;
    addPinnedSwitcherApps(ids);
    // Closes the picker even when none of the chosen apps had an id or all were pinned already.
    setShowingAppPicker(false);
}

void WindowSwitcherPinnedAppsSection::useFinder() {
    m_picker.useFinder(m_platform, [this](const QStringList& paths) { addDesktopEntries(paths); });
}

void WindowSwitcherPinnedAppsSection::addDesktopEntries(const QStringList& paths) {
    if (!m_platform) return;
    const platform::DesktopEntries& entries = m_platform->desktopEntries();
    QStringList ids;
    for (const QString& path : paths) {
        // The suffix is compared first, so other files are never read. The comparison is
        // case-sensitive: "app.DESKTOP" is passed over. One rejected path does not stop the rest.
        if (QFileInfo(path).suffix() != QLatin1String("desktop") || !entries.read(path)) continue;
        const DockItem app = dockItemFromURL(entries, QUrl::fromLocalFile(path));
        // Both conditions are needed: the file may resolve to an item that is not an app, or to an
        // app without an id that could be stored.
        if (app.kind == DockItem::Kind::app && !app.bundleIdentifier.isEmpty()) ids << app.bundleIdentifier;
    }
    addPinnedSwitcherApps(ids);
}

QWidget* WindowSwitcherPinnedAppsSection::appRow(const QString& identifier) const {
    // The look-up needs the stored id. With the suffix left on, the second row of a repeated app
    // would search for "id#2".
    const QString id = pinnedSwitcherIdOf(identifier);
    if (!m_platform) {
        auto* icon = tunewell::SettingsItemIcon::symbol(QStringLiteral("app"), palette().color(QPalette::Text));
        return new tunewell::SettingsItemRow(id, std::nullopt, false, icon);
    }
    const LinkedAppInfo app = LinkedAppInfo::lookUp(*m_platform, id);
    auto* icon = tunewell::SettingsItemIcon::image(app.icon);
    return new tunewell::SettingsItemRow(app.name.isEmpty() ? id : app.name, std::nullopt, false, icon);
}

void WindowSwitcherPinnedAppsSection::sync() {
    const std::vector<QString> ids = pinnedSwitcherBundleIds();
    m_clearAll->setVisible(!ids.empty());
    const QStringList identifiers = occurrenceIdentifiers(ids);
    // Setting the items only when they differ leaves the existing rows alone when sync() runs
    // again with nothing new, as it may after an edit and a change signal for the same write.
    if (identifiers != m_list->items()) m_list->setItems(identifiers);
    std::optional<QString> selected;
    // The first row with the remembered id wins. If "a#2" was selected, the remembered id is "a",
    // so the next sync() selects the row "a".
    if (m_selectedBundleId)
        for (const QString& identifier : identifiers)
            if (pinnedSwitcherIdOf(identifier) == *m_selectedBundleId) {
                selected = identifier;
                break;
            }
    // When the id has left the list, the memory of it goes too, so pinning the same app again
    // later does not bring back an old selection.
    if (!selected) m_selectedBundleId.reset();
    m_list->setSelection(selected);
}

} // namespace quayline
