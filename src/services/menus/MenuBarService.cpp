#include "services/menus/MenuBarService.h"

#include "model/MenuCommandUsage.h"
#include "platform/AppMenus.h"
#include "platform/BlockingCallPool.h"
#include "platform/Platform.h"
#include "platform/SerialQueue.h"
#include "services/menus/MenuShortcut.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>

namespace quayline {

namespace {

MenuBarService* sharedInstance = nullptr;

bool isExcludedBundle(const QString& bundleIdentifier) {
    return !bundleIdentifier.isEmpty() &&
           SettingsStore::read(SettingsKeys::accessibilityExcludedApps()).contains(bundleIdentifier);
}

// Queued to the main thread; dropped when the service has gone by then.
template <typename Work> void onMainThread(std::weak_ptr<void> alive, Work work) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = std::move(alive), work = std::move(work)]() mutable {
            if (alive.lock()) work();
        },
        Qt::QueuedConnection);
}

const MenuBarItem* findIn(const std::vector<MenuBarItem>& items, const std::function<bool(const MenuBarItem&)>& test) {
    for (const MenuBarItem& item : items) {
        if (test(item)) return &item;
        if (const MenuBarItem* found = findIn(item.children, test)) return found;
    }
    return nullptr;
}

std::optional<MenuBarService::ResolvedCommand> resolve(const QString& title, const QString& menuTitle,
                                                       const MenuBarSnapshot& snapshot) {
    for (const MenuBarItem& menu : snapshot.topLevelMenus) {
        if (menu.title != menuTitle) continue;
        if (auto item = MenuBarService::findItem(title, menu.children))
            return MenuBarService::ResolvedCommand{QUuid::createUuid(), std::move(*item), menu.title};
    }
    return std::nullopt;
}

} // namespace

MenuBarService::MenuBarService(platform::Platform& platform)
    : m_platform(platform)
    , m_menus(platform.sharedAppMenus())
    , m_pressQueue(std::make_unique<platform::SerialQueue>(QStringLiteral("menu-bar presses"), platform.scheduler())) {}

MenuBarService::~MenuBarService() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

QThreadPool& MenuBarService::readingPool() {
    static QThreadPool& pool = platform::BlockingCallPool::create(2);
    return pool;
}

MenuBarService* MenuBarService::shared() {
    return sharedInstance;
}

void MenuBarService::setShared(MenuBarService* instance) {
    sharedInstance = instance;
}

double MenuBarService::now() const {
    return std::chrono::duration<double>(m_platform.clock().monotonicNow()).count();
}

bool MenuBarService::isFresh(const MenuBarSnapshot& snapshot, double at) const {
    return at - snapshot.timestamp < double(snapshotFreshness.count());
}

bool MenuBarService::isExcluded(pid_t pid) const {
    const auto app = m_platform.workspace().runningApplication(pid);
    return app && isExcludedBundle(app->bundleIdentifier);
}

void MenuBarService::snapshot(pid_t pid, SnapshotHandler done) {
    std::weak_ptr<void> alive = m_state;
    if (isExcluded(pid) || !m_menus) {
        onMainThread(alive, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if (auto fresh = freshSnapshot(pid)) {
        onMainThread(alive, [done = std::move(done), fresh = std::move(*fresh)] { done(fresh); });
        return;
    }
    readingPool().start([this, alive, menus = m_menus, pid, done = std::move(done)]() mutable {
        std::optional<MenuBarSnapshot> reading = readMenuBar(*menus, pid);
        onMainThread(alive, [this, pid, reading = std::move(reading), done = std::move(done)]() mutable {
            if (reading) {
                reading->timestamp = now();
                storeSnapshot(*reading, pid);
            }
            done(std::move(reading));
        });
    });
}

std::optional<MenuBarSnapshot> MenuBarService::readMenuBar(const platform::AppMenus& menus, pid_t pid) {
    const auto bar = menus.menuBar(pid);
    if (!bar) return std::nullopt;
    MenuBarSnapshot snapshot;
    snapshot.pid = pid;
    for (const platform::AppMenuEntry& entry : *bar) {
        if (entry.isSeparator || entry.title.isEmpty()) continue;
        MenuBarItem menu;
        menu.id = QUuid::createUuid();
        menu.title = entry.title;
        menu.children = readChildren(entry.children, 1);
        menu.axElement = entry.command;
        if (auto kept = pruned(menu)) snapshot.topLevelMenus.push_back(std::move(*kept));
    }
    if (snapshot.topLevelMenus.empty()) return std::nullopt;
    return snapshot;
}

std::vector<MenuBarItem> MenuBarService::readChildren(const std::vector<platform::AppMenuEntry>& menu, int depth) {
    std::vector<MenuBarItem> items;
    if (depth > depthLimit) return items;
    for (const platform::AppMenuEntry& child : menu)
        if (auto item = readItem(child, depth)) items.push_back(std::move(*item));
    return items;
}

std::optional<MenuBarItem> MenuBarService::readItem(const platform::AppMenuEntry& element, int depth) {
    MenuBarItem item;
    item.id = QUuid::createUuid();
    if (element.isSeparator) {
        item.isEnabled = false;
        item.isSeparator = true;
        return item;
    }
    if (element.title.isEmpty()) return std::nullopt;
    item.title = element.title;
    item.isEnabled = element.isEnabled;
    item.checkmark = element.checkmark;
    if (const auto shortcut = MenuShortcut::parse(element.shortcut)) {
        item.shortcutChar = shortcut->key;
        item.shortcutModifiers = shortcut->mask;
    }
    if (element.hasSubmenu || !element.children.empty()) item.children = readChildren(element.children, depth + 1);
    item.axElement = element.command;
    return item;
}

std::optional<MenuBarItem> MenuBarService::pruned(const MenuBarItem& item) {
    if (item.isSeparator) return std::nullopt;
    if (!item.isEnabled && item.children.empty()) return std::nullopt;
    MenuBarItem kept = item;
    kept.children.clear();
    for (const MenuBarItem& child : item.children)
        if (auto survivor = pruned(child)) kept.children.push_back(std::move(*survivor));
    if (!item.children.empty() && kept.children.empty()) return std::nullopt;
    kept.id = QUuid::createUuid();
    kept.isSeparator = false;
    return kept;
}

std::optional<MenuBarSnapshot> MenuBarService::freshSnapshot(pid_t pid) const {
    const double at = now();
    std::lock_guard lock(m_state->cacheLock);
    const auto entry = m_state->snapshotCache.constFind(pid);
    if (entry == m_state->snapshotCache.cend() || !isFresh(*entry, at)) return std::nullopt;
    return *entry;
}

std::optional<MenuBarSnapshot> MenuBarService::cachedSnapshot(pid_t pid) const {
    std::lock_guard lock(m_state->cacheLock);
    const auto entry = m_state->snapshotCache.constFind(pid);
    if (entry == m_state->snapshotCache.cend()) return std::nullopt;
    return *entry;
}

void MenuBarService::storeSnapshot(const MenuBarSnapshot& snapshot, pid_t pid) {
    const double at = now();
    std::lock_guard lock(m_state->cacheLock);
    m_state->snapshotCache.removeIf([&](const auto& entry) { return !isFresh(entry.value(), at); });
    m_state->snapshotCache.insert(pid, snapshot);
}

void MenuBarService::prefetch(const DockAppState& app) {
    if (!app.pid || !m_menus) return;
    if (isExcludedBundle(app.bundleIdentifier)) return;
    if (!claimRead(*app.pid)) return;
    readAndStore(*app.pid);
}

bool MenuBarService::claimRead(pid_t pid) {
    const double at = now();
    std::lock_guard lock(m_state->cacheLock);
    const auto entry = m_state->snapshotCache.constFind(pid);
    if (entry != m_state->snapshotCache.cend() && isFresh(*entry, at)) return false;
    if (m_state->inFlightReads.contains(pid)) return false;
    m_state->inFlightReads.insert(pid);
    ++m_state->readsStarted;
    return true;
}

void MenuBarService::readAndStore(pid_t pid) {
    std::weak_ptr<void> alive = m_state;
    readingPool().start([this, alive, menus = m_menus, pid] {
        std::optional<MenuBarSnapshot> reading = readMenuBar(*menus, pid);
        onMainThread(alive, [this, pid, reading = std::move(reading)]() mutable {
            if (reading) {
                reading->timestamp = now();
                storeSnapshot(*reading, pid);
            }
            std::lock_guard lock(m_state->cacheLock);
            m_state->inFlightReads.remove(pid);
        });
    });
}

void MenuBarService::press(const platform::AppMenuCommand& command, pid_t appPid) {
    if (!m_menus) return;
    std::weak_ptr<void> alive = m_state;
    m_pressQueue->async([this, alive, menus = m_menus, command, appPid] {
        if (!menus->isCurrent(command)) return;
        onMainThread(alive, [this, menus, command, appPid] {
            m_platform.workspace().activate(appPid);
            menus->press(command);
            std::lock_guard lock(m_state->cacheLock);
            ++m_state->pressesMade;
        });
    });
}

int MenuBarService::pressesMade() const {
    std::lock_guard lock(m_state->cacheLock);
    return m_state->pressesMade;
}

std::optional<MenuBarItem> MenuBarService::findItem(const QString& title, const std::vector<MenuBarItem>& items) {
    const MenuBarItem* found =
        findIn(items, [&](const MenuBarItem& item) { return !item.isSeparator && item.title == title; });
    return found ? std::optional<MenuBarItem>(*found) : std::nullopt;
}

namespace {

// The first enabled item, depth first in bar order, whose shortcut the press is.
template <typename Event>
std::optional<MenuBarService::ResolvedCommand> firstShortcutMatch(const Event& event, const MenuBarSnapshot& snapshot) {
    for (const MenuBarItem& menu : snapshot.topLevelMenus) {
        const MenuBarItem* found = findIn(menu.children, [&](const MenuBarItem& item) {
            return item.isEnabled && item.shortcutChar && !item.shortcutChar->isEmpty() &&
                   MenuShortcut::matches(event, *item.shortcutChar,
                                         item.shortcutModifiers.value_or(0) & MenuShortcut::knownBits);
        });
        if (found) return MenuBarService::ResolvedCommand{QUuid::createUuid(), *found, menu.title};
    }
    return std::nullopt;
}

void collectChords(const std::vector<MenuBarItem>& items, QList<platform::KeyChord>& chords) {
    for (const MenuBarItem& item : items) {
        if (item.isEnabled && item.shortcutChar && !item.shortcutChar->isEmpty())
            if (const auto chord = MenuShortcut::keyChord(*item.shortcutChar,
                                                          item.shortcutModifiers.value_or(0) & MenuShortcut::knownBits);
                chord && !chords.contains(*chord))
                chords.append(*chord);
        collectChords(item.children, chords);
    }
}

} // namespace

std::optional<MenuBarService::ResolvedCommand> MenuBarService::resolveShortcut(const QKeyEvent& event,
                                                                               const MenuBarSnapshot& snapshot) {
    if (event.type() != QEvent::KeyPress) return std::nullopt;
    return firstShortcutMatch(event, snapshot);
}

std::optional<MenuBarService::ResolvedCommand> MenuBarService::resolveShortcut(const platform::KeyTapEvent& event,
                                                                               const MenuBarSnapshot& snapshot) {
    if (event.type != platform::KeyTapEventType::keyDown) return std::nullopt;
    return firstShortcutMatch(event, snapshot);
}

QList<platform::KeyChord> MenuBarService::shortcutChords(const MenuBarSnapshot& snapshot) {
    QList<platform::KeyChord> chords;
    for (const MenuBarItem& menu : snapshot.topLevelMenus)
        collectChords(menu.children, chords);
    return chords;
}

bool MenuBarService::isPinned(const QString& title, const QString& menuTitle, const QString& bundleId) {
    const auto pins = MenuCommandUsage::pinnedCommands(bundleId);
    return std::find(pins.begin(), pins.end(), PinnedCommandEntry{title, menuTitle}) != pins.end();
}

void MenuBarService::togglePin(const QString& title, const QString& menuTitle, const QString& bundleId) {
    MenuCommandUsage::togglePin(title, menuTitle, bundleId);
}

void MenuBarService::recordUsage(const QString& title, const QString& menuTitle, const QString& bundleId) {
    MenuCommandUsage::recordCommandRun(bundleId, title, menuTitle);
}

std::vector<CommandUsageEntry> MenuBarService::usageEntries(const QString& bundleId, std::size_t limit) {
    return MenuCommandUsage::recentCommands(bundleId, limit);
}

std::vector<MenuBarService::ResolvedCommand> MenuBarService::resolvePinnedCommands(const QString& bundleId,
                                                                                   const MenuBarSnapshot& snapshot) {
    std::vector<ResolvedCommand> commands;
    for (const PinnedCommandEntry& pin : MenuCommandUsage::pinnedCommands(bundleId))
        if (auto command = resolve(pin.title, pin.menuTitle, snapshot)) commands.push_back(std::move(*command));
    return commands;
}

std::vector<MenuBarService::ResolvedCommand>
MenuBarService::resolveRecentCommands(const QString& bundleId, const MenuBarSnapshot& snapshot, std::size_t limit) {
    std::vector<ResolvedCommand> commands;
    for (const CommandUsageEntry& used : usageEntries(bundleId, limit))
        if (auto command = resolve(used.title, used.menuTitle, snapshot)) commands.push_back(std::move(*command));
    return commands;
}

bool MenuBarService::isReading(pid_t pid) const {
    std::lock_guard lock(m_state->cacheLock);
    return m_state->inFlightReads.contains(pid);
}

bool MenuBarService::hasSnapshot(pid_t pid) const {
    std::lock_guard lock(m_state->cacheLock);
    return m_state->snapshotCache.contains(pid);
}

int MenuBarService::readsStarted() const {
    std::lock_guard lock(m_state->cacheLock);
    return m_state->readsStarted;
}

std::optional<QString> MenuBarItem::shortcutDisplay() const {
    if (!shortcutChar || shortcutChar->isEmpty()) return std::nullopt;
    return MenuShortcut::display(*shortcutChar, shortcutModifiers.value_or(0) & MenuShortcut::knownBits);
}

} // namespace quayline
