#pragma once

#include "core/KeyMonitorHolder.h"
#include "platform/KeyTap.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The application-wide key input hub: priority-ordered key handlers of the dock navigation, the panels,
// the switcher and Reride, fed by a flags tap (modifier changes) and a key-down tap that is switched on
// only while something needs plain key presses. Main thread only.
class KeyboardInputRouter : public QObject {
    Q_OBJECT
public:
    enum class Priority : int { navigation = 0, panel = 100 };
    // Nothing for a raw value other than the two priorities.
    static std::optional<Priority> priorityFromRawValue(int rawValue);

    // True: the event was consumed and is swallowed. Answer at once; run effects later on the main queue.
    using Action = std::function<bool(const platform::KeyTapEvent& event)>;

    // The token of one registered handler. Cancelling (or destroying an uncancelled token) unregisters;
    // a second cancel, or a cancel after the router is gone, does nothing.
    class Registration {
    public:
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

        void cancel();
        bool isCancelled() const { return m_isCancelled; }
        const QUuid& id() const { return m_id; }

    private:
        friend class KeyboardInputRouter;
        Registration(QPointer<KeyboardInputRouter> router, QUuid id);

        QPointer<KeyboardInputRouter> m_router;
        QUuid m_id;
        bool m_isCancelled = false;
    };

    explicit KeyboardInputRouter(platform::Platform& platform);
    ~KeyboardInputRouter() override;

    // Adds a handler and installs the taps. Dispatch order: panels before navigation, and within one
    // priority the later registration first.
    [[nodiscard]] std::unique_ptr<Registration> registerHandler(Priority priority, bool forcesKeyDown, Action action);
    // Removes every handler with the id; clients cancel their registration instead.
    void unregister(const QUuid& id);

    // Installs whichever tap is missing and re-reads the modifier state; nothing without handlers.
    void installMonitors();
    // Recomputes whether the key-down tap is on; clients call it after changing keyDownHolds().
    void refreshKeyDownTap();

    // Identities of components that need plain key-down events; insert or remove your own, then refresh.
    QSet<const void*>& keyDownHolds() { return m_keyDownHolds; }

    // Keys a component may swallow while another application is in front. Where the desktop only lets the
    // tap watch keys (x11), just these can be taken from the focused application; other consumed keys are
    // still offered to the handlers but reach the application as well. An empty list removes the owner's.
    void setInterceptedKeys(const void* owner, const QList<platform::KeyChord>& keys);

    void setOnEventConsumed(std::function<void(const platform::KeyTapEvent& event)> observer);
    // Answers whether a single-key shortcut is live; asked on the main thread only.
    void setBareKeyShortcutProvider(std::function<bool()> provider);
    const std::function<bool()>& bareKeyShortcutProvider() const { return m_bareKeyShortcutProvider; }

    // The two tap holders; the navigation stops both (when started) before installMonitors() after wake.
    KeyMonitorHolder& flagsMonitor() { return m_flagsMonitor; }
    KeyMonitorHolder& keyMonitor() { return m_keyMonitor; }

    bool isKeyDownTapActive() const { return m_keyMonitor.isStarted() && m_keyMonitor.isEnabled(); }
    bool isGatingModifierHeld() const { return m_gatingModifierHeld; }
    int handlerCount() const { return int(m_handlers.size()); }

    static constexpr quint64 gatingModifierMask = 0x1E0000; // shift, control, option, command

private:
    struct Handler {
        QUuid id;
        Priority priority;
        int order;
        bool forcesKeyDown;
        Action action;
    };

    bool handleFlagsChanged(const platform::KeyTapEvent& event);
    bool dispatch(const platform::KeyTapEvent& event);
    void publishInterceptedKeys();

    platform::Platform& m_platform;
    KeyMonitorHolder m_flagsMonitor;
    KeyMonitorHolder m_keyMonitor;
    QList<Handler> m_handlers;
    int m_nextOrder = 0;
    bool m_gatingModifierHeld = false;
    QSet<const void*> m_keyDownHolds;
    std::function<void(const platform::KeyTapEvent&)> m_onEventConsumed;
    std::function<bool()> m_bareKeyShortcutProvider;
    QHash<const void*, QList<platform::KeyChord>> m_interceptedKeys;
};

// The process-wide hook that every writer of a stored keyboard shortcut calls after the write (main thread);
// the service container points it at the router's refreshKeyDownTap. Setting a new hook releases the
// previous one; an empty hook is none.
void setShortcutsDidChange(std::function<void()> hook);
void shortcutsDidChange();

// Whether a shortcut without Shift, Control, Option or Command is recorded among the names that may be
// bare: the direct profile shortcuts of `directProfileShortcutProfileIds`, the drawer and hiding the
// active window. Main thread only.
bool bareKeyShortcutLive();

// The modifier a modifier key stands for: 54/55 command, 56/60 shift, 58/61 option, 59/62 control; none for
// every other code, caps lock (57) included.
std::optional<quint64> modifierFlagForKeyCode(quint32 keyCode);

// Whether a key-down is the shortcut recorded under the name: same key, Control, Option, Command and Shift
// held exactly as recorded, and, when it has Option, held on the side `modifierKeySide` accepts.
bool shortcutMatchesEvent(const platform::KeyTapEvent& event, const QString& name);

} // namespace quayline
