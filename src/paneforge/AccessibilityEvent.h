#pragma once

#include "platform/Accessibility.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace paneforge {

// One change inside another application, as an Accessibility watcher reports it. The window cases
// carry the element the notification named; the application cases carry none.
struct AccessibilityEvent {
    enum class Kind {
        windowCreated,
        windowDestroyed,
        windowMinimized,
        windowRestored,
        windowFocused,
        windowResized,
        windowMoved,
        titleChanged,
        mainWindowChanged,
        applicationHidden,
        applicationRevealed,
    };

    Kind kind = Kind::windowCreated;
    platform::AccessibilityElement element; // null for applicationHidden and applicationRevealed

    bool operator==(const AccessibilityEvent&) const = default;

    // The event of a notification name; nothing for a name the watchers do not turn into events.
    static std::optional<AccessibilityEvent> fromNotification(const QString& notification,
                                                              const platform::AccessibilityElement& element) {
        static const std::pair<const char*, Kind> table[] = {
            {"AXWindowCreated", Kind::windowCreated},
            {"AXUIElementDestroyed", Kind::windowDestroyed},
            {"AXWindowMiniaturized", Kind::windowMinimized},
            {"AXWindowDeminiaturized", Kind::windowRestored},
            {"AXApplicationHidden", Kind::applicationHidden},
            {"AXApplicationShown", Kind::applicationRevealed},
            {"AXFocusedWindowChanged", Kind::windowFocused},
            {"AXWindowResized", Kind::windowResized},
            {"AXWindowMoved", Kind::windowMoved},
            {"AXTitleChanged", Kind::titleChanged},
            {"AXMainWindowChanged", Kind::mainWindowChanged},
        };
        for (const auto& [name, kind] : table) {
            if (notification != QLatin1String(name)) continue;
            const bool applicationEvent = kind == Kind::applicationHidden || kind == Kind::applicationRevealed;
            return AccessibilityEvent{kind, applicationEvent ? platform::AccessibilityElement{} : element};
        }
        return std::nullopt;
    }
};

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::AccessibilityEvent)
