/*
 * Turns a click on an app icon into the number of one window and asks the window service to focus
 * it. The key, the last window and the order together form the cycle: a click with the same key
 * steps on from the last window, another key starts over. cycle() picks from the order, while
 * focusWindow() goes for one bound window and falls back to cycle(). The choice is recorded at
 * once, but focusing is posted to a later turn of the loop.
 */
#include "core/WindowCycler.h"

#include "core/DebugLogger.h"
#include "core/WindowCyclingProtocol.h"
#include "platform/Platform.h"

#include <QPointer>

namespace quayline {

namespace {
WindowCycler* sharedInstance = nullptr;

QString keyDetail(const QString& key) {
    return QStringLiteral("key=") + key;
}
} // namespace

WindowCycler::WindowCycler(platform::Platform& platform, WindowCyclingProtocol& windows)
    : m_platform(platform)
    , m_windows(windows) {}

WindowCycler::~WindowCycler() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

WindowCycler* WindowCycler::shared() {
    return sharedInstance;
}

void WindowCycler::setShared(WindowCycler* instance) {
    sharedInstance = instance;
}

// An app without an activateOrLaunch function is only logged. The cycle state is left as it was.
void WindowCycler::launch(const WindowCyclingApp& app, const QString& message, const QString& details) {
    DebugLogger::log(message, details);
    if (app.activateOrLaunch) app.activateOrLaunch();
}

// Clearing the key is what forces a fresh start, as an empty optional differs from every app key.
void WindowCycler::resetCycle() {
    m_cycleKey.reset();
    m_lastWindowID.reset();
    m_cycleOrder.clear();
}

void WindowCycler::cycle(const WindowCyclingApp& app) {
    if (!app.runningApp) {
        launch(app, QStringLiteral("[WindowCycler] launch (no runningApp)"), keyDetail(app.key));
        return;
    }
    const QList<quint32> windows = m_windows.windowsOfApp(*app.runningApp);
    if (windows.isEmpty()) {
        launch(app, QStringLiteral("[WindowCycler] launch (no windows)"),
               keyDetail(app.key) + QStringLiteral(" pid=") + QString::number(app.runningApp->pid));
        return;
    }

    quint32 target = 0;
    // A first click, or one on another icon, starts a new cycle.
    if (m_cycleKey != app.key) {
        m_cycleKey = app.key;
        // Kept as a snapshot: focusing a window moves it to the front of the most recently used
        // list, and stepping through the live list would bounce between two windows.
        m_cycleOrder = windows;
        const auto frontmost = m_platform.workspace().frontmostApplication();
        const bool isActive = frontmost && frontmost->pid == app.runningApp->pid;
        // When the app is already frontmost, its most recent window is the one in use, so the
        // click goes to the next. With windows 7, 4, 9 that picks 4 for an active app and 7 for an
        // inactive one; a single window is always index 0.
        const int start = isActive && m_cycleOrder.size() >= 2 ? 1 : 0;
        target = windows.at(start);
        DebugLogger::log(QStringLiteral("[WindowCycler] initial focus"),
                         keyDetail(app.key) + QStringLiteral(" windowId=%1 startIndex=%2 totalWindows=%3")
                                                  .arg(target)
                                                  .arg(start)
                                                  .arg(windows.size()));
    } else {
        // Closed windows leave the order, new ones join at its end.
        m_cycleOrder.removeIf([&](quint32 number) { return !windows.contains(number); });
        // Windows already in the order keep their places: 7, 4, 9 becomes 7, 9, 12 when 4 has
        // closed and 12 has opened.
        for (const quint32 number : windows)
            if (!m_cycleOrder.contains(number)) m_cycleOrder.append(number);
        if (m_cycleOrder.isEmpty()) {
            launch(app, QStringLiteral("[WindowCycler] launch (cycle empty)"), keyDetail(app.key));
            return;
        }
        // With three windows, a last one at index 1 leads to 2, and one at index 2 gives 3, which
        // wraps to 0. When the last window has closed, or none is recorded, the step goes to index
        // 1, or to 0 if only one window is left.
        const qsizetype last = m_lastWindowID ? m_cycleOrder.indexOf(*m_lastWindowID) : -1;
        qsizetype position = last < 0 ? 1 : last + 1;
        if (position == m_cycleOrder.size()) position = 0;
        const quint32 wanted = m_cycleOrder.at(position);
        target = windows.contains(wanted) ? wanted : windows.first();
        DebugLogger::log(
            QStringLiteral("[WindowCycler] cycle"),
            keyDetail(app.key) +
                QStringLiteral(" windowId=%1 index=%2/%3").arg(target).arg(position).arg(m_cycleOrder.size()));
    }
    // Recorded before the focus is attempted, so quick clicks each move one window on, and a focus
    // that fails does not hold the cycle in place.
    m_lastWindowID = target;

    // Copied because app is the caller's reference and may be gone when the posted call runs. The
    // completion captures only values, so it does not need this object to be alive.
    const QString key = app.key;
    QMetaObject::invokeMethod(
        this,
        [this, key, target] {
            m_windows.focusWindow(target, [key, target](const std::optional<QString>& error) {
                const QString details = keyDetail(key) + QStringLiteral(" windowId=") + QString::number(target);
                if (error)
                    DebugLogger::log(QStringLiteral("[WindowCycler] bringToFront FAILED"),
                                     details + QStringLiteral(" error=") + *error);
                else
                    DebugLogger::log(QStringLiteral("[WindowCycler] bringToFront OK"), details);
            });
        },
        Qt::QueuedConnection);
}

// Tries the app's tracked windows first, then asks the window package to find the window, and
// cycles only when that fails too.
void WindowCycler::focusWindow(const WindowCyclingApp& app) {
    if (!app.windowID || !app.runningApp) {
        cycle(app);
        return;
    }
    const quint32 number = *app.windowID;
    if (m_windows.windowsOfApp(*app.runningApp).contains(number)) {
        // The order is not touched here and may still be another app's. The next cycle() removes
        // the numbers that are not this app's, appends its windows and goes on from the one
        // recorded here.
        m_cycleKey = app.key;
        m_lastWindowID = number;
        QMetaObject::invokeMethod(
            this, [this, number] { m_windows.focusWindow(number, [](const std::optional<QString>&) {}); },
            Qt::QueuedConnection);
        return;
    }
    // The whole app is copied, as the fallback to cycle() needs all its fields. The answer may
    // come after this object is destroyed, hence the QPointer.
    QMetaObject::invokeMethod(
        this,
        [this, app, number] {
            QPointer<WindowCycler> self(this);
            m_windows.findWindow(number, [self, app, number](bool found) {
                if (!self) return;
                if (found)
                    self->focusFoundWindow(app.key, number);
                else
                    self->cycle(app);
            });
        },
        Qt::QueuedConnection);
}

void WindowCycler::focusFoundWindow(const QString& key, quint32 windowNumber) {
    m_cycleKey = key;
    m_lastWindowID = windowNumber;
    // This focus does not restore a stashed window or move the pointer by itself, so both are done
    // here: the restore before focusing, the pointer only after focusing has succeeded.
    if (m_windows.isWindowOffAllSpaces(windowNumber)) m_windows.restoreStashedWindow(windowNumber);
    QPointer<WindowCycler> self(this);
    m_windows.focusFoundWindow(windowNumber, [self, windowNumber](const std::optional<QString>& error) {
        if (self && !error) self->m_windows.centerMouseInWindow(windowNumber);
    });
}

} // namespace quayline
