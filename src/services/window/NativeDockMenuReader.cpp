#include "services/window/NativeDockMenuReader.h"

#include "core/DebugLogger.h"
#include "paneforge/Paneforge.h"
#include "platform/Clock.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "platform/ProcessTable.h"
#include "platform/SerialQueue.h"
#include "platform/SystemDock.h"
#include "platform/WindowStash.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"

#include <QThread>

#include <chrono>

namespace quayline {

using platform::AccessibilityElement;
using platform::AccessibilityResult;
using platform::AccessibilityValue;

namespace {

using namespace std::chrono_literals;

std::optional<QString> stringAttribute(platform::Accessibility& ax, const AccessibilityElement& element,
                                       const QString& name) {
    AccessibilityValue value;
    if (ax.copyAttribute(element, name, &value) != AccessibilityResult::success) return std::nullopt;
    if (const QString* text = std::get_if<QString>(&value)) return *text;
    return std::nullopt;
}

QList<AccessibilityElement> elementsAttribute(platform::Accessibility& ax, const AccessibilityElement& element,
                                              const QString& name) {
    AccessibilityValue value;
    if (ax.copyAttribute(element, name, &value) != AccessibilityResult::success) return {};
    if (const auto* list = std::get_if<QList<AccessibilityElement>>(&value)) return *list;
    return {};
}

// The tile's open menu; polls every 5 ms until the deadline (a zero time-out reads once).
std::optional<AccessibilityElement> waitForShownMenu(platform::Accessibility& ax, const AccessibilityElement& tile,
                                                     std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        AccessibilityValue value;
        if (ax.copyAttribute(tile, QStringLiteral("AXShownMenuUIElement"), &value) == AccessibilityResult::success)
            if (const auto* menu = std::get_if<AccessibilityElement>(&value)) return *menu;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        QThread::msleep(5);
    }
}

} // namespace

NativeDockMenuReader::NativeDockMenuReader(platform::Platform& platform)
    : m_platform(platform)
    , m_queue(std::make_unique<platform::SerialQueue>(QStringLiteral("NativeDockMenuReader"), platform.scheduler()))
    , m_tileFinder([](const QString& bundleIdentifier) {
        QList<AccessibilityElement> elements;
        for (const auto& tile : paneforge::Paneforge::nativeDockTileElements(bundleIdentifier))
            elements.append(tile.element());
        return elements;
    }) {}

NativeDockMenuReader::~NativeDockMenuReader() = default;

QDateTime NativeDockMenuReader::now() const {
    return m_platform.clock().wallNow();
}

bool NativeDockMenuReader::isMirroringAvailable() const {
    return SettingsStore::read(SettingsKeys::showNativeDockMenuItems()) && !m_availability.isPaused() &&
           m_platform.permissions().isAccessibilityTrusted() && m_platform.systemDock().isAvailable();
}

std::optional<QList<NativeDockMenuItem>> NativeDockMenuReader::cachedItems(const Owner& owner) const {
    const auto found = m_cache.constFind(owner);
    if (found == m_cache.constEnd()) return std::nullopt;
    return found->items;
}

bool NativeDockMenuReader::wasReadRecently(const Owner& owner, double seconds) const {
    const auto found = m_cache.constFind(owner);
    return found != m_cache.constEnd() && found->readAt.msecsTo(now()) < qint64(seconds * 1000.0);
}

bool NativeDockMenuReader::isBackingOff(const Owner& owner) const {
    const auto found = m_backoffUntil.constFind(owner);
    return found != m_backoffUntil.constEnd() && now() < *found;
}

const NativeDockMenuStrings& NativeDockMenuReader::strings() {
    if (!m_strings) m_strings = NativeDockMenuStrings::load();
    return *m_strings;
}

void NativeDockMenuReader::read(const Target& target,
                                std::function<void(std::optional<QList<NativeDockMenuItem>>)> done) {
    const Owner owner = target.owner;
    const bool joining = m_inFlightReads.contains(owner);
    m_inFlightReads[owner].append(std::move(done));
    if (joining) return;
    enqueuePass(target, std::nullopt, [this, owner](const std::optional<Outcome>&) {
        const auto waiters = m_inFlightReads.take(owner);
        const auto items = cachedItems(owner);
        for (const auto& waiter : waiters)
            if (waiter) waiter(items);
    });
}

std::optional<NativeDockMenuLayout> NativeDockMenuReader::cachedLayout(const Owner& owner,
                                                                       const QSet<QString>& windowTitles) {
    const auto found = m_cache.constFind(owner);
    if (found == m_cache.constEnd()) return std::nullopt;
    return NativeDockMenuLayout::build(found->items, found->windowTitles | windowTitles, strings());
}

void NativeDockMenuReader::layout(const Target& target, std::function<void(std::optional<NativeDockMenuLayout>)> done) {
    QPointer<NativeDockMenuReader> self(this);
    read(target, [self, target, done = std::move(done)](const std::optional<QList<NativeDockMenuItem>>&) {
        if (self && done) done(self->cachedLayout(target.owner, target.windowTitles));
    });
}

void NativeDockMenuReader::press(const Target& target, const NativeDockMenuItem& item, std::function<void(bool)> done) {
    enqueuePass(target, item, [done = std::move(done)](const std::optional<Outcome>& outcome) {
        if (done) done(outcome && outcome->pressed);
    });
}

void NativeDockMenuReader::enqueuePass(const Target& target, std::optional<NativeDockMenuItem> pressItem,
                                       std::function<void(std::optional<Outcome>)> done) {
    const int epoch = m_epochs.value(target.owner, 0);
    ++m_queuedPasses;
    m_pendingPasses.append([this, target, pressItem, epoch, done = std::move(done)] {
        // Availability is decided when the pass's turn comes, not when it was enqueued.
        const bool available = isMirroringAvailable() && !m_shutDown;
        const std::optional<AccessibilityElement> tile =
            m_tiles.contains(target.owner) ? std::optional(m_tiles.value(target.owner)) : std::nullopt;
        auto finish = [this, target, pressItem, epoch, done](const std::optional<Outcome>& outcome) {
            if (outcome) applyOutcome(*outcome, target, !pressItem, epoch);
            if (--m_queuedPasses == 0) m_epochs.clear();
            m_passRunning = false;
            if (done) done(outcome);
            startNextPass();
        };
        if (!available) {
            finish(std::nullopt);
            return;
        }
        QPointer<NativeDockMenuReader> self(this);
        m_queue->async([self, target, tile, pressItem, finish] {
            if (!self) return;
            const std::optional<Outcome> outcome = self->performPass(target, tile, pressItem);
            QMetaObject::invokeMethod(self.data(), [self, outcome, finish] {
                if (self) finish(outcome);
            });
        });
    });
    startNextPass();
}

void NativeDockMenuReader::startNextPass() {
    if (m_passRunning || m_pendingPasses.isEmpty()) return;
    m_passRunning = true;
    const auto pass = m_pendingPasses.takeFirst();
    pass();
}

std::optional<NativeDockMenuReader::Outcome>
NativeDockMenuReader::performPass(const Target& target, std::optional<AccessibilityElement> rememberedTile,
                                  const std::optional<NativeDockMenuItem>& pressItem) {
    // The menu's window goes into a private space while the menu is open, so it never shows.
    platform::WindowStash& stash = m_platform.windowStash();
    std::optional<platform::SpaceId> space;
    if (stash.isAvailable()) {
        space = stash.createSpace();
        if (!space) {
            DebugLogger::log(QStringLiteral("[NativeDockMenu] stash space unavailable"),
                             QStringLiteral("bundle=") + target.bundleIdentifier);
            return std::nullopt;
        }
    }

    Outcome outcome;
    outcome.windowTitles = target.windowTitles;
    QList<AccessibilityElement> tiles;
    if (rememberedTile)
        tiles = {*rememberedTile};
    else
        tiles = m_tileFinder(target.bundleIdentifier);

    if (tiles.isEmpty()) {
        outcome.items = QList<NativeDockMenuItem>();
    } else if (tiles.size() == 1) {
        TileResult result = operateMenu(tiles.first(), pressItem);
        outcome.items = result.items;
        outcome.tile = result.tileInvalid ? std::nullopt : std::optional(tiles.first());
        outcome.menuClosed = result.menuClosed;
        outcome.timedOut = result.timedOut;
        outcome.pressed = result.pressed;
    } else {
        // Several tiles: the one whose menu names most of the app's windows; a tie remembers none.
        int best = -1;
        int bestScore = -1;
        bool tie = false;
        QList<TileResult> results;
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            results.append(operateMenu(tiles[i], std::nullopt));
            outcome.menuClosed = outcome.menuClosed && results.last().menuClosed;
            if (!results.last().items) continue;
            const int score = NativeDockMenuLayout::windowTitleMatchCount(*results.last().items, target.windowTitles);
            if (score > bestScore) {
                best = int(i);
                bestScore = score;
                tie = false;
            } else if (score == bestScore) {
                tie = true;
            }
        }
        if (best >= 0) {
            outcome.items = results[best].items;
            if (!tie && bestScore > 0) outcome.tile = tiles[best];
            if (pressItem) {
                TileResult pressed = operateMenu(tiles[best], pressItem);
                outcome.menuClosed = outcome.menuClosed && pressed.menuClosed;
                outcome.pressed = pressed.pressed;
            }
        } else {
            outcome.timedOut =
                std::all_of(results.cbegin(), results.cend(), [](const TileResult& r) { return r.timedOut; });
        }
    }

    if (space) stash.destroySpace(*space);
    return outcome;
}

NativeDockMenuReader::TileResult NativeDockMenuReader::operateMenu(AccessibilityElement tile,
                                                                   const std::optional<NativeDockMenuItem>& pressItem) {
    platform::Accessibility& ax = m_platform.accessibility();
    TileResult result;
    ax.setMessagingTimeout(tile, 1.5f);
    const AccessibilityResult shown = ax.performAction(tile, QStringLiteral("AXShowMenu"));
    if (shown == AccessibilityResult::invalidElement) {
        result.tileInvalid = true;
        return result;
    }
    auto menu = waitForShownMenu(ax, tile, 1500ms);
    if (!menu) {
        // A late menu is closed again when it comes.
        if (auto late = waitForShownMenu(ax, tile, 3000ms)) {
            ax.performAction(*late, QStringLiteral("AXCancel"));
            result.menuClosed = !waitForShownMenu(ax, tile, 0ms);
        }
        result.timedOut = true;
        return result;
    }

    result.items = readItems(ax, *menu, {}, {});
    bool pressed = false;
    if (pressItem)
        if (const auto element = findItemElement(ax, *pressItem, *menu))
            pressed = ax.performAction(*element, QStringLiteral("AXPress")) == AccessibilityResult::success;
    if (!pressed) ax.performAction(*menu, QStringLiteral("AXCancel"));
    result.pressed = pressed;

    result.menuClosed = !waitForShownMenu(ax, tile, 0ms);
    if (!result.menuClosed) {
        ax.performAction(*menu, QStringLiteral("AXCancel"));
        result.menuClosed = !waitForShownMenu(ax, tile, 500ms);
    }
    return result;
}

QList<NativeDockMenuItem> NativeDockMenuReader::readItems(platform::Accessibility& ax, const AccessibilityElement& menu,
                                                          const QList<int>& indexPath, const QStringList& titlePath) {
    QList<NativeDockMenuItem> items;
    if (indexPath.size() > 2) return items;
    const QList<AccessibilityElement> children = elementsAttribute(ax, menu, QStringLiteral("AXChildren"));
    for (qsizetype i = 0; i < children.size(); ++i) {
        AccessibilityElement child = children[i];
        ax.setMessagingTimeout(child, 1.0f);
        const QString title = stringAttribute(ax, child, QStringLiteral("AXTitle")).value_or(QString());
        const QList<AccessibilityElement> submenus = elementsAttribute(ax, child, QStringLiteral("AXChildren"));
        const QString identifier = stringAttribute(ax, child, QStringLiteral("AXIdentifier")).value_or(QString());

        NativeDockMenuItem item;
        if (!submenus.isEmpty())
            item.kind = NativeDockMenuItem::Kind::submenu;
        else if (!identifier.isEmpty())
            item.kind = NativeDockMenuItem::Kind::action;
        else if (title.isEmpty())
            item.kind = NativeDockMenuItem::Kind::separator;
        else
            item.kind = NativeDockMenuItem::Kind::header;
        AccessibilityValue value;
        if (ax.copyAttribute(child, QStringLiteral("AXEnabled"), &value) == AccessibilityResult::success)
            if (const bool* enabled = std::get_if<bool>(&value)) item.isEnabled = *enabled;
        item.isChecked =
            !stringAttribute(ax, child, QStringLiteral("AXMenuItemMarkChar")).value_or(QString()).isEmpty();
        item.indexPath = indexPath;
        item.indexPath.append(int(i));
        item.titlePath = titlePath;
        item.titlePath.append(title);
        if (!submenus.isEmpty()) item.children = readItems(ax, submenus.first(), item.indexPath, item.titlePath);

        bool isAlternate = false;
        AccessibilityValue primary;
        if (ax.copyAttribute(child, QStringLiteral("AXMenuItemPrimaryUIElement"), &primary) ==
            AccessibilityResult::success)
            if (const auto* element = std::get_if<AccessibilityElement>(&primary)) isAlternate = !(*element == child);
        if (!isAlternate) {
            AccessibilityValue modifiers;
            if (ax.copyAttribute(child, QStringLiteral("AXMenuItemCmdModifiers"), &modifiers) ==
                AccessibilityResult::success)
                if (const qint64* bits = std::get_if<qint64>(&modifiers))
                    isAlternate =
                        (*bits & 2) &&
                        stringAttribute(ax, child, QStringLiteral("AXMenuItemCmdChar")).value_or(QString()).isEmpty();
        }
        if (isAlternate && !items.isEmpty())
            items.last().alternates.append(std::move(item));
        else
            items.append(std::move(item));
    }
    return items;
}

std::optional<AccessibilityElement> NativeDockMenuReader::findItemElement(platform::Accessibility& ax,
                                                                          const NativeDockMenuItem& item,
                                                                          const AccessibilityElement& menu) {
    const qsizetype levels = std::min(item.indexPath.size(), item.titlePath.size());
    if (levels == 0) return std::nullopt;
    AccessibilityElement current = menu;
    for (qsizetype level = 0; level < levels; ++level) {
        const QList<AccessibilityElement> children = elementsAttribute(ax, current, QStringLiteral("AXChildren"));
        const int index = item.indexPath[level];
        const QString& title = item.titlePath[level];
        std::optional<AccessibilityElement> found;
        if (index >= 0 && index < children.size() &&
            stringAttribute(ax, children[index], QStringLiteral("AXTitle")) == title)
            found = children[index];
        for (qsizetype i = 0; !found && i < children.size(); ++i)
            if (stringAttribute(ax, children[i], QStringLiteral("AXTitle")) == title) found = children[i];
        if (!found) return std::nullopt;
        if (level == levels - 1) return found;
        const QList<AccessibilityElement> submenu = elementsAttribute(ax, *found, QStringLiteral("AXChildren"));
        if (submenu.isEmpty()) return std::nullopt;
        current = submenu.first();
    }
    return std::nullopt;
}

void NativeDockMenuReader::applyOutcome(const Outcome& outcome, const Target& target, bool isRead, int epoch) {
    const Owner& owner = target.owner;
    bool alive = owner.kind == Owner::Kind::application;
    if (!alive) alive = m_platform.processTable().isAlive(owner.pid);
    if (m_epochs.value(owner, 0) == epoch && alive) {
        if (outcome.tile)
            m_tiles.insert(owner, *outcome.tile);
        else
            m_tiles.remove(owner);
        if (isRead && outcome.items) storeCachedMenu({*outcome.items, outcome.windowTitles, now()}, owner);
        if (outcome.timedOut) {
            m_backoffUntil.insert(owner, now().addSecs(15));
            DebugLogger::log(QStringLiteral("[NativeDockMenu] menu did not open, pausing reads"),
                             target.bundleIdentifier);
        }
    }
    if (!outcome.menuClosed) {
        m_availability.setPaused(true);
        DebugLogger::log(QStringLiteral("[NativeDockMenu] canary tripped, native Dock menu items paused"),
                         QStringLiteral("menu for ") + target.bundleIdentifier +
                             QStringLiteral(" stayed open after cancel"));
    }
}

void NativeDockMenuReader::storeCachedMenu(CachedMenu menu, const Owner& owner) {
    const QDateTime current = now();
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = it->readAt.msecsTo(current) >= 300'000 ? m_cache.erase(it) : std::next(it);
    m_cache.insert(owner, std::move(menu));
    for (auto it = m_tiles.begin(); it != m_tiles.end();)
        it = m_cache.contains(it.key()) ? std::next(it) : m_tiles.erase(it);
    for (auto it = m_backoffUntil.begin(); it != m_backoffUntil.end();)
        it = *it <= current ? m_backoffUntil.erase(it) : std::next(it);
}

void NativeDockMenuReader::prefetch(const Target& target) {
    if (!isMirroringAvailable() || wasReadRecently(target.owner, 30.0) || isBackingOff(target.owner)) return;
    m_pendingPrefetch = target;
    if (!m_prefetchRunning) runPrefetch();
}

void NativeDockMenuReader::runPrefetch() {
    for (;;) {
        if (!m_pendingPrefetch) {
            m_prefetchRunning = false;
            return;
        }
        const Target target = *m_pendingPrefetch;
        m_pendingPrefetch.reset();
        if (wasReadRecently(target.owner, 30.0)) continue;
        m_prefetchRunning = true;
        QPointer<NativeDockMenuReader> self(this);
        read(target, [self, target](const std::optional<QList<NativeDockMenuItem>>&) {
            if (!self) return;
            // Built once early so that the string table is loaded before a panel opens.
            self->cachedLayout(target.owner, target.windowTitles);
            self->runPrefetch();
        });
        return;
    }
}

void NativeDockMenuReader::invalidate(std::int32_t pid) {
    const Owner owner = Owner::process(pid);
    m_cache.remove(owner);
    m_tiles.remove(owner);
    m_backoffUntil.remove(owner);
    if (m_pendingPrefetch && m_pendingPrefetch->owner == owner) m_pendingPrefetch.reset();
    if (m_queuedPasses > 0) m_epochs[owner] += 1;
}

void NativeDockMenuReader::resume() {
    m_availability.setPaused(false);
}

void NativeDockMenuReader::shutdown() {
    m_shutDown = true;
    m_queue->waitIdle(500ms);
}

} // namespace quayline
