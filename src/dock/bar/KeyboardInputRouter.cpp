/*
 * Feeds key events from two taps to registered handlers, in sorted order, until one consumes the
 * event. The first registration starts the taps and the last unregistration stops them. Modifier
 * events keep the held-modifier state current, and refreshKeyDownTap() combines that state with
 * holds, handlers and the bare-key provider to switch the key-down tap. The free functions at the
 * end carry the change hook for stored shortcuts and match events against the registry.
 */
#include "dock/bar/KeyboardInputRouter.h"

#include "core/DebugLogger.h"
#include "dock/bar/DockNavShortcutDispatch.h"
#include "dock/bar/InitializerShortcutDefinition.h"
#include "platform/Platform.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace quayline {

using platform::KeyTapEvent;
using platform::KeyTapEventType;

namespace {

// Logged from the tap's queue once the tap has the state: with it on, the intercepted chords are grabbed.
std::function<void()> keyDownTapLog(bool on) {
    // The closure captures just the flag, not the router, because it runs on the tap's queue and
    // may outlive the call.
    return [on] {
        DebugLogger::log(QStringLiteral("[KeyboardInputRouter] key-down tap"),
                         on ? QStringLiteral("on") : QStringLiteral("off"));
    };
}

// A function-local static is built on first use, so the hook can be set or called without regard
// to the order of static initialization.
std::function<void()>& shortcutsDidChangeHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

std::optional<KeyboardInputRouter::Priority> KeyboardInputRouter::priorityFromRawValue(int rawValue) {
    switch (rawValue) {
    case int(Priority::navigation):
        return Priority::navigation;
    case int(Priority::panel):
        return Priority::panel;
    default:
        return std::nullopt;
    }
}

KeyboardInputRouter::Registration::Registration(QPointer<KeyboardInputRouter> router, QUuid id)
    : m_router(std::move(router))
    , m_id(id) {}

KeyboardInputRouter::Registration::~Registration() {
    cancel();
}

void KeyboardInputRouter::Registration::cancel() {
    if (m_isCancelled) return;
    // Set before unregistering, so the destructor that follows an explicit cancel() finds nothing
    // left to do.
    m_isCancelled = true;
    if (m_router) m_router->unregister(m_id);
}

namespace {

// "Alt+Shift+⇥ keyCode=48", as the log names a chord.
QString chordText(const platform::KeyChord& chord) {
    using namespace platform::KeyTapModifier;
    static constexpr std::pair<quint64, const char*> names[] = {
        {control, "Ctrl"}, {option, "Alt"}, {shift, "Shift"}, {command, "Super"}};
    QStringList parts;
    for (const auto& [bit, name] : names)
        if (chord.modifierFlags & bit) parts.append(QLatin1String(name));
    const QString key = platform::KeyTap::keyDisplayText(chord.keyCode);
    parts.append(key.isEmpty() ? QStringLiteral("?") : key);
    return parts.join(QLatin1Char('+')) + QStringLiteral(" keyCode=") + QString::number(chord.keyCode);
}

} // namespace

KeyboardInputRouter::KeyboardInputRouter(platform::Platform& platform)
    : m_platform(platform)
    , m_flagsMonitor(platform.keyTap(), platform.scheduler())
    , m_keyMonitor(platform.keyTap(), platform.scheduler()) {
    // Done on construction, since the defaults in InitializerShortcuts depend on what this
    // platform's tap can take.
    InitializerShortcuts::setUnrecordedDefaults(platform.keyTap().takesUnrecordedShortcuts());
    // Another client holds the chord (the window manager keeps Alt+Tab): it gets the key, not us.
    m_platform.keyTap().setOnKeyRefused([](const platform::KeyChord& chord) {
        DebugLogger::log(QStringLiteral("[KeyboardInputRouter] shortcut held by another client"),
                         QStringLiteral("chord=") + chordText(chord));
    });
}

KeyboardInputRouter::~KeyboardInputRouter() {
    m_platform.keyTap().setOnKeyRefused({});
    // The tap belongs to the platform and outlives the router, so chords still published here have
    // to be withdrawn.
    if (!m_interceptedKeys.isEmpty()) m_platform.keyTap().setInterceptedKeys({});
}

std::unique_ptr<KeyboardInputRouter::Registration>
KeyboardInputRouter::registerHandler(Priority priority, bool forcesKeyDown, Action action) {
    const QUuid id = QUuid::createUuid();
    // The growing order number is what lets the sort put newer handlers first: navigation 1, panel
    // 2 and navigation 3 are asked in the order 2, 3, 1.
    m_handlers.append(Handler{id, priority, ++m_nextOrder, forcesKeyDown, std::move(action)});
    // Panels first; within a priority the newest registration first.
    std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) return a.priority == Priority::panel;
        return a.order > b.order;
    });
    // Comes after the append, because installMonitors() returns at once while there are no
    // handlers.
    installMonitors();
    // The constructor is private to the router's friendship, so make_unique can't reach it. The
    // caller must keep the token: dropping it unregisters the handler.
    return std::unique_ptr<Registration>(new Registration(QPointer<KeyboardInputRouter>(this), id));
}

void KeyboardInputRouter::unregister(const QUuid& id) {
    m_handlers.removeIf([&id](const Handler& handler) { return handler.id == id; });
    if (!m_handlers.isEmpty()) {
        // The removed handler may have been the last one forcing key-down events.
        refreshKeyDownTap();
        return;
    }
    m_flagsMonitor.stop();
    m_keyMonitor.stop();
}

void KeyboardInputRouter::installMonitors() {
    if (m_handlers.isEmpty()) return;
    QPointer<KeyboardInputRouter> self(this);
    if (!m_flagsMonitor.isStarted()) {
        const bool started = m_flagsMonitor.start({KeyTapEventType::flagsChanged}, [self](const KeyTapEvent& event) {
            // The guard covers an event delivered after the router is gone; false leaves such an
            // event unconsumed.
            return self && self->handleFlagsChanged(event);
        });
        if (!started) DebugLogger::log(QStringLiteral("[KeyboardInputRouter] flags tap install failed"));
    }
    const bool keyMonitorWasStarted = m_keyMonitor.isStarted();
    if (!keyMonitorWasStarted) {
        const bool started = m_keyMonitor.start(
            {KeyTapEventType::keyDown}, [self](const KeyTapEvent& event) { return self && self->dispatch(event); });
        if (!started) DebugLogger::log(QStringLiteral("[KeyboardInputRouter] keyDown tap install failed"));
    }
    // The flags tap reports changes only, so a modifier already held when it starts would go
    // unnoticed without this reading.
    m_gatingModifierHeld = (m_platform.keyTap().currentModifierFlags() & gatingModifierMask) != 0;
    refreshKeyDownTap();
}

void KeyboardInputRouter::refreshKeyDownTap() {
    if (!m_keyMonitor.isStarted()) return;
    // Any one reason keeps the tap on. The provider is asked last, so its lookup is skipped when a
    // cheaper test has already decided.
    const bool wanted = m_gatingModifierHeld || !m_keyDownHolds.isEmpty() ||
                        std::any_of(m_handlers.cbegin(), m_handlers.cend(),
                                    [](const Handler& handler) { return handler.forcesKeyDown; }) ||
                        (m_bareKeyShortcutProvider && m_bareKeyShortcutProvider());
    // Each refresh that wants the tap says so once it is on, and a change to off is said too.
    m_keyMonitor.setEnabled(wanted, wanted || m_keyMonitor.isEnabled() ? keyDownTapLog(wanted) : nullptr);
}

// The tap is refreshed before the handlers run: pressing Option turns it on, so the Tab that
// follows is seen, and releasing Option turns it off again unless another reason holds. Dispatch
// is last because a handler may destroy the router, after which no member may be touched.
bool KeyboardInputRouter::handleFlagsChanged(const KeyTapEvent& event) {
    m_gatingModifierHeld = (event.modifierFlags & gatingModifierMask) != 0;
    refreshKeyDownTap();
    return dispatch(event);
}

bool KeyboardInputRouter::dispatch(const KeyTapEvent& event) {
    // A snapshot: actions may register or cancel.
    const QList<Handler> handlers = m_handlers;
    // An action may delete the router; the loop then goes on with its local snapshot and skips the
    // observer.
    QPointer<KeyboardInputRouter> self(this);
    for (const Handler& handler : handlers) {
        if (!handler.action(event)) continue;
        if (self && self->m_onEventConsumed) {
            // Copied so that an observer that replaces itself, or destroys the router, stays alive
            // until its call returns.
            const auto observer = self->m_onEventConsumed;
            observer(event);
        }
        return true;
    }
    return false;
}

void KeyboardInputRouter::setInterceptedKeys(const void* owner, const QList<platform::KeyChord>& keys) {
    if (keys.isEmpty()) {
        if (m_interceptedKeys.remove(owner) == 0) return;
    } else {
        auto it = m_interceptedKeys.find(owner);
        // The comparison includes the order of the list, so the same chords in another order are
        // published again.
        if (it != m_interceptedKeys.end() && *it == keys) return;
        m_interceptedKeys.insert(owner, keys);
    }
    publishInterceptedKeys();
}

// Sends the union of all owners' chords, each once: owners with A, B and B, C give three entries.
// Removing one owner therefore keeps a chord that another still wants. The order follows the hash
// and means nothing.
void KeyboardInputRouter::publishInterceptedKeys() {
    QList<platform::KeyChord> all;
    for (const auto& keys : std::as_const(m_interceptedKeys))
        for (const auto& chord : keys)
            if (!all.contains(chord)) all.append(chord);
    m_platform.keyTap().setInterceptedKeys(all);
}

void KeyboardInputRouter::setOnEventConsumed(std::function<void(const platform::KeyTapEvent& event)> observer) {
    m_onEventConsumed = std::move(observer);
}

void KeyboardInputRouter::setBareKeyShortcutProvider(std::function<bool()> provider) {
    m_bareKeyShortcutProvider = std::move(provider);
}

void setShortcutsDidChange(std::function<void()> hook) {
    // Holding the old hook in a local delays its destruction until the new one is in place, so
    // whatever its captures release on the way out already meets the new hook.
    std::function<void()> previous = std::exchange(shortcutsDidChangeHook(), std::move(hook));
}

void shortcutsDidChange() {
    // A copy, so a hook that replaces itself stays alive until it returns.
    const std::function<void()> hook = shortcutsDidChangeHook();
    if (hook) hook();
}

bool bareKeyShortcutLive() {
    // Passes without a QCoreApplication, when there is no main thread to compare with.
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    QStringList names;
    for (const QString& id : SettingsStore::read(SettingsKeys::directProfileShortcutProfileIds()))
        names << InitializerShortcuts::directDockProfileName(id);
    names << InitializerShortcuts::openControlPanelDrawerName() << InitializerShortcuts::hideActiveWindowName();
    for (const QString& name : std::as_const(names)) {
        const std::optional<KeyboardShortcut> shortcut = KeyboardShortcutRegistry::shortcut(name);
        // Only modifiers within the mask count: the drawer's default Option-C is not bare, while
        // the same key stored with 0 is, and one such shortcut is enough.
        if (shortcut && !(shortcut->modifiers & KeyboardShortcut::modifierMask)) return true;
    }
    return false;
}

// Left and right keys give the same flag, so the side is lost here. Keep the codes in step with
// InitializerShortcuts::modifierKeyCodes().
std::optional<quint64> modifierFlagForKeyCode(quint32 keyCode) {
    switch (keyCode) {
    case 54:
    case 55:
        return platform::KeyTapModifier::command;
    case 56:
    case 60:
        return platform::KeyTapModifier::shift;
    case 58:
    case 61:
        return platform::KeyTapModifier::option;
    case 59:
    case 62:
        return platform::KeyTapModifier::control;
    default:
        return std::nullopt;
    }
}

bool shortcutMatchesEvent(const platform::KeyTapEvent& event, const QString& name) {
    const std::optional<KeyboardShortcut> shortcut = KeyboardShortcutRegistry::shortcut(name);
    // A name with nothing recorded matches no event.
    return shortcut && DockNavShortcutDispatch::matchesStandard(*shortcut, event, false);
}

} // namespace quayline
