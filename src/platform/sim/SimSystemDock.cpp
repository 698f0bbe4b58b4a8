/*
 * Plays the system Dock in memory: a table of tiles, a preferences domain and a Dock process that
 * comes and goes. The tiles outlive the process; launch builds an accessibility element for each,
 * quit drops the elements, and in between each change to a tile goes to both its record and its
 * element. Window server signals add, retitle and remove the tiles of minimized windows. A process
 * id of 0 means that no Dock runs, and attach has to come before launch because the tree is built
 * through the facilities it stores.
 */
#include "platform/sim/SimSystemDock.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"

#include <QRegularExpression>

namespace platform::sim {

namespace {

// The notification posted for new tiles and for the switcher's group and list.
const QString created = QStringLiteral("AXCreated");

// With no default case a compiler can warn when a new kind lacks a subrole; the empty string at
// the end is reached only by a value outside the enumeration.
QString subroleOf(SimSystemDock::TileKind kind) {
    switch (kind) {
    case SimSystemDock::TileKind::application:
        return QStringLiteral("AXApplicationDockItem");
    case SimSystemDock::TileKind::handoff:
        return QStringLiteral("AXHandoffDockItem");
    case SimSystemDock::TileKind::minimizedWindow:
        return QStringLiteral("AXMinimizedWindowDockItem");
    }
    return {};
}

} // namespace

SimSystemDock::~SimSystemDock() = default;

// The references are kept as plain pointers and not owned, so the four facilities must stay alive
// while the Dock is used. The connections are made here, not in launch, so tiles follow the
// windows even while no Dock runs.
void SimSystemDock::attach(SimWorkspace& workspace, SimProcessTable& processes, SimAccessibility& accessibility,
                           SimWindowServer& windows) {
    m_workspace = &workspace;
    m_processes = &processes;
    m_accessibility = &accessibility;
    m_windows = &windows;
    // Changes that touch neither the minimized state nor the title are dropped here, since a tile
    // shows nothing else of its window.
    connect(&windows, &WindowServer::windowChanged, this, [this](const WindowInfo& window, WindowChanges changes) {
        if (changes & (WindowChange::minimized | WindowChange::title)) onWindowChanged(window);
    });
    connect(&windows, &WindowServer::windowDestroyed, this, &SimSystemDock::onWindowDestroyed);
}

// Returns 0 and changes nothing when a Dock already runs or attach was not called. The workspace
// pointer answers for all four facilities because attach sets them together.
pid_t SimSystemDock::launch(pid_t pid) {
    if (m_pid != 0 || !m_workspace) return 0;
    // A pid of 0 or less takes the next number, counting from 900: a first launch() gives 900 and
    // a relaunch 901. A pid passed in leaves the counter where it is. The member is set before any
    // tile is added, because addTile builds elements only when it is not 0.
    m_pid = pid > 0 ? pid : m_nextPid++;
    m_processes->addProcess(
        {.pid = m_pid, .arguments = {QStringLiteral("Dock")}, .executablePath = QStringLiteral("/System/Dock")});
    m_workspace->addApp({.pid = m_pid,
                         .bundleIdentifier = QString::fromLatin1(processBundleIdentifier),
                         .name = QStringLiteral("Dock"),
                         .activationPolicy = ActivationPolicy::prohibited});
    // The list must exist before the loops below, since buildTileElement dereferences it as the
    // parent of each tile.
    m_list = m_accessibility->addElement(m_accessibility->applicationElement(m_pid),
                                         {{QStringLiteral("AXRole"), QStringLiteral("AXList")}});
    // Windows minimized while the Dock was away get their tiles now.
    for (const WindowInfo& window : m_windows->windows())
        if (window.isMinimized && !tileOfWindow(window.id))
            addTile(TileKind::minimizedWindow, {.title = window.title.value_or(QString())}, window.id);
    // Tiles added by the loop above already have their element and are passed over. The others
    // were known before this launch, so they enter the tree without a creation notice.
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it)
        if (!it->element) buildTileElement(it.key(), *it, false);
    Q_EMIT badgesChanged();
    return m_pid;
}

// Does nothing when no Dock runs, which lets relaunch call it in either state.
void SimSystemDock::quit() {
    if (m_pid == 0) return;
    const pid_t pid = m_pid;
    // A process that ends tells nobody about its elements: it posts nothing while they go.
    m_accessibility->setResponding(pid, false);
    removeSwitcherElements();
    // Only the list is removed by name; the tile elements were added below it and get no call of
    // their own.
    if (m_list) m_accessibility->removeElement(*m_list);
    m_list.reset();
    // Only the removals are silenced; the pid answers again before the process itself is taken
    // away.
    m_accessibility->setResponding(pid, true);
    // The records stay, with their titles, labels and windows. An empty element is what tells the
    // next launch to build the tile again.
    for (TileRecord& record : m_tiles)
        record.element.reset();
    // Cleared before the application is terminated, so code that reacts to the termination already
    // finds no Dock running; the local copy still names the process to remove.
    m_pid = 0;
    m_workspace->terminateApp(pid);
    m_processes->removeProcess(pid);
    Q_EMIT badgesChanged();
}

pid_t SimSystemDock::relaunch() {
    quit();
    return launch();
}

SimSystemDock::TileId SimSystemDock::addApplicationTile(Tile tile) {
    const TileId id = addTile(TileKind::application, std::move(tile), std::nullopt);
    Q_EMIT badgesChanged();
    return id;
}

SimSystemDock::TileId SimSystemDock::addHandoffTile(Tile tile) {
    return addTile(TileKind::handoff, std::move(tile), std::nullopt);
}

// Ids are handed out in rising order and never reused, so a new tile sorts last in the map and an
// old id cannot come to mean another tile. Without a Dock only the record is made.
SimSystemDock::TileId SimSystemDock::addTile(TileKind kind, Tile tile, std::optional<WindowId> window) {
    const TileId id = m_nextTile++;
    TileRecord& record = m_tiles[id];
    record.kind = kind;
    record.tile = std::move(tile);
    record.window = window;
    if (m_pid != 0) buildTileElement(id, record, true);
    return id;
}

// Needs a running Dock with its list element. The record's element is set before the notice goes
// out, so a listener that asks for the tile's element gets it.
void SimSystemDock::buildTileElement(TileId id, TileRecord& record, bool announce) {
    QHash<QString, AccessibilityValue> attributes{
        {QStringLiteral("AXRole"), QStringLiteral("AXDockItem")},
        {QStringLiteral("AXSubrole"), subroleOf(record.kind)},
        {QStringLiteral("AXTitle"), record.tile.title},
    };
    // A tile without a URL or a badge lacks the attribute altogether instead of carrying an empty
    // one.
    if (record.tile.url) attributes.insert(QStringLiteral("AXURL"), *record.tile.url);
    if (record.tile.statusLabel) attributes.insert(QStringLiteral("AXStatusLabel"), *record.tile.statusLabel);
    const AccessibilityElement element = m_accessibility->addElement(*m_list, std::move(attributes));
    record.element = element;
    const std::optional<WindowId> window = record.window;
    // The handler captures the id and window by value, not the record, whose reference would
    // dangle once the tile is erased.
    m_accessibility->setActionHandler(element, QStringLiteral("AXPress"), [this, id, window] {
        {
            // The lock covers the counter alone and is released before the window is restored.
            // That restore can lead to removal of this tile and to listeners that call pressCount,
            // which takes the same non-recursive lock.
            QMutexLocker lock(&m_pressLock);
            ++m_presses[id];
        }
        if (window) m_windows->setMinimized(*window, false);
        return AccessibilityResult::success;
    });
    if (announce) m_accessibility->postNotification(element, created);
}

// The label is kept in the record even without a Dock, so the next launch shows it. False means an
// unknown id; setting the same label again still signals.
bool SimSystemDock::setStatusLabel(TileId id, std::optional<QString> label) {
    auto it = m_tiles.find(id);
    if (it == m_tiles.end()) return false;
    it->tile.statusLabel = label;
    if (it->element) m_accessibility->setElementAttribute(*it->element, QStringLiteral("AXStatusLabel"), label);
    Q_EMIT badgesChanged();
    return true;
}

bool SimSystemDock::setTitle(TileId id, const QString& title) {
    auto it = m_tiles.find(id);
    if (it == m_tiles.end()) return false;
    it->tile.title = title;
    if (it->element) m_accessibility->setElementAttribute(*it->element, QStringLiteral("AXTitle"), title);
    return true;
}

bool SimSystemDock::removeTile(TileId id) {
    auto it = m_tiles.find(id);
    if (it == m_tiles.end()) return false;
    // A copy, because erasing invalidates the iterator while the element and kind are still
    // needed. The record goes first, so lookups made during the element's removal no longer find
    // the tile.
    const TileRecord record = *it;
    m_tiles.erase(it);
    if (record.element) m_accessibility->removeElement(*record.element);
    if (record.kind == TileKind::application) Q_EMIT badgesChanged();
    return true;
}

std::optional<SimSystemDock::Tile> SimSystemDock::tile(TileId id) const {
    const auto it = m_tiles.constFind(id);
    if (it == m_tiles.cend()) return std::nullopt;
    return it->tile;
}

QList<SimSystemDock::TileId> SimSystemDock::tiles(std::optional<TileKind> kind) const {
    QList<TileId> ids;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        if (!kind || it->kind == *kind) ids.append(it.key());
    return ids;
}

std::optional<SimSystemDock::TileId> SimSystemDock::tileOfWindow(WindowId window) const {
    // An empty optional never equals a window id, so application and Handoff tiles cannot match.
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        if (it->window == window) return it.key();
    return std::nullopt;
}

int SimSystemDock::pressCount(TileId id) const {
    QMutexLocker lock(&m_pressLock);
    // A tile never pressed, or an unknown id, gives 0. Counts are not cleared when a tile is
    // removed.
    return m_presses.value(id);
}

std::optional<AccessibilityElement> SimSystemDock::element(TileId id) const {
    const auto it = m_tiles.constFind(id);
    if (it == m_tiles.cend()) return std::nullopt;
    return it->element;
}

std::optional<AccessibilityElement> SimSystemDock::listElement() const {
    return m_list;
}

// Compares the window's state with the tile table instead of trusting which flag changed, so a
// repeated report of a minimized window only refreshes the title and never adds a second tile. A
// window neither minimized nor holding a tile falls through.
void SimSystemDock::onWindowChanged(const WindowInfo& window) {
    const auto existing = tileOfWindow(window.id);
    if (window.isMinimized && !existing) {
        // Dock or not, the window is minimized; the tile shows once a Dock runs.
        addTile(TileKind::minimizedWindow, {.title = window.title.value_or(QString())}, window.id);
    } else if (!window.isMinimized && existing) {
        removeTile(*existing);
    } else if (existing) {
        setTitle(*existing, window.title.value_or(QString()));
    }
}

void SimSystemDock::onWindowDestroyed(WindowId window) {
    if (const auto existing = tileOfWindow(window)) removeTile(*existing);
}

// Replaces a switcher already shown. Without a Dock the items and selection are stored but no
// elements are made.
void SimSystemDock::showAppSwitcher(const QList<SwitcherItem>& items, int selected) {
    removeSwitcherElements();
    m_switcherItems = items;
    m_switcherSelection = selected;
    if (m_pid == 0) return;
    // Like the Dock's own: a group holding the list, away from the tile list.
    const AccessibilityElement group = m_accessibility->addElement(
        m_accessibility->applicationElement(m_pid), {{QStringLiteral("AXRole"), QStringLiteral("AXGroup")}});
    const AccessibilityElement list =
        m_accessibility->addElement(group, {{QStringLiteral("AXRole"), QStringLiteral("AXList")},
                                            {QStringLiteral("AXSubrole"), QStringLiteral("AXProcessSwitcherList")},
                                            {QStringLiteral("AXSelectedChildren"), QList<AccessibilityElement>{}}});
    // The group must stay at index 0: removeSwitcherElements removes the tree through it, and item
    // n is looked up at n + 1.
    m_switcherElements = {group};
    for (const SwitcherItem& item : items) {
        QHash<QString, AccessibilityValue> attributes{{QStringLiteral("AXRole"), QStringLiteral("AXDockItem")},
                                                      {QStringLiteral("AXTitle"), item.title},
                                                      {QStringLiteral("AXPosition"), item.frame.topLeft()},
                                                      {QStringLiteral("AXSize"), item.frame.size()}};
        if (item.url) attributes.insert(QStringLiteral("AXURL"), *item.url);
        m_switcherElements.append(m_accessibility->addElement(list, std::move(attributes)));
    }
    // Set only once all items are in place, since selectAppSwitcherItem treats a missing list as
    // no switcher. The selection is therefore filled in before the creation notices go out.
    m_switcherList = list;
    selectAppSwitcherItem(selected);
    m_accessibility->postNotification(group, created);
    m_accessibility->postNotification(list, created);
}

void SimSystemDock::selectAppSwitcherItem(int index) {
    m_switcherSelection = index;
    if (!m_switcherList) return;
    QList<AccessibilityElement> selected;
    // The group comes first in the elements, then the items.
    if (index >= 0 && index + 1 < m_switcherElements.size()) selected.append(m_switcherElements.at(index + 1));
    m_accessibility->setElementAttribute(*m_switcherList, QStringLiteral("AXSelectedChildren"), selected);
    m_accessibility->postNotification(*m_switcherList, QStringLiteral("AXSelectedChildrenChanged"));
}

void SimSystemDock::hideAppSwitcher() {
    removeSwitcherElements();
    m_switcherItems.clear();
    m_switcherSelection = -1;
}

void SimSystemDock::removeSwitcherElements() {
    if (!m_switcherElements.isEmpty()) m_accessibility->removeElement(m_switcherElements.first());
    m_switcherElements.clear();
    m_switcherList.reset();
}

std::optional<PlistValue> SimSystemDock::preference(const QString& key) const {
    if (!m_available) return std::nullopt;
    const auto found = m_domain.find(key);
    if (found == m_domain.end()) return std::nullopt;
    return found->second;
}

bool SimSystemDock::setPreference(const QString& key, const PlistValue& value) {
    // Recorded before the check, so that failed commands show up too.
    m_commands.append(QStringLiteral("write ") + key);
    if (!works()) return false;
    m_domain[key] = value;
    return true;
}

bool SimSystemDock::removePreference(const QString& key) {
    m_commands.append(QStringLiteral("remove ") + key);
    if (!works()) return false;
    // False also when the key was not there, not only when commands fail.
    return m_domain.erase(key) > 0;
}

QHash<QString, QString> SimSystemDock::defaultMenuStrings() {
    return {{QStringLiteral("OPTIONS"), QStringLiteral("Options")},
            {QStringLiteral("KEEP_IN_DOCK"), QStringLiteral("Keep in Dock")},
            {QStringLiteral("REMOVE_FROM_DOCK"), QStringLiteral("Remove from Dock")},
            {QStringLiteral("OPEN_AT_LOGIN"), QStringLiteral("Open at Login")},
            {QStringLiteral("SHOW_IN_FINDER"), QStringLiteral("Show in Finder")},
            {QStringLiteral("SHOW_ALL_WINDOWS"), QStringLiteral("Show All Windows")},
            {QStringLiteral("HIDE"), QStringLiteral("Hide")},
            {QStringLiteral("HIDE_NAME"), QStringLiteral("Hide %@")},
            {QStringLiteral("SHOW"), QStringLiteral("Show")},
            {QStringLiteral("SHOW_NAME"), QStringLiteral("Show %@")},
            {QStringLiteral("RELAUNCH"), QStringLiteral("Relaunch")},
            {QStringLiteral("QUIT"), QStringLiteral("Quit")},
            {QStringLiteral("FORCE_QUIT"), QStringLiteral("Force Quit")}};
}

void SimSystemDock::setMenuStrings(const QString& localization, QHash<QString, QString> table) {
    m_menuStrings.insert(localization, std::move(table));
}

QHash<QString, QString> SimSystemDock::menuStrings() const {
    if (!m_available) return {};
    // Language order wins over exactness: with tables for "en" and "de" and the languages "fr-CA",
    // "de-CH", the lookups run "fr-CA", "fr", "de-CH", "de" and stop at the last. The base is the
    // part before the first separator, so "zh-Hant-TW" tries "zh" but not "zh-Hant".
    for (const QString& language : m_preferredLanguages) {
        if (const auto it = m_menuStrings.constFind(language); it != m_menuStrings.cend()) return *it;
        // "de-CH" falls back to "de".
        const QString base = language.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
        if (const auto it = m_menuStrings.constFind(base); it != m_menuStrings.cend()) return *it;
    }
    return m_menuStrings.value(QStringLiteral("en"));
}

// Only records and counts the request; the simulated process keeps its pid, and relaunch is the
// call that replaces it.
bool SimSystemDock::restart() {
    m_commands.append(QStringLiteral("restart"));
    if (!works()) return false;
    ++m_restartCount;
    return true;
}

} // namespace platform::sim
