#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

namespace platform {

class AccessibilityObserver;

// Outcome of one call into another process's accessibility tree. `cannotComplete` means that the
// other application did not answer within the messaging time-out; the window package tells a hung
// application from a missing attribute by it.
enum class AccessibilityResult : int {
    success = 0,
    failure = -25200,
    illegalArgument = -25201,
    invalidElement = -25202, // the object is gone
    invalidObserver = -25203,
    cannotComplete = -25204,
    attributeUnsupported = -25205,
    actionUnsupported = -25206,
    notificationUnsupported = -25207,
    notImplemented = -25208,
    notificationAlreadyRegistered = -25209,
    notificationNotRegistered = -25210,
    apiDisabled = -25211,
    noValue = -25212, // the attribute exists but holds nothing now
};

// A handle on one user-interface object of another process: the application itself (id 0), a
// window, a button, a Dock item, a menu. A plain value: any thread may copy, compare and hash it.
// Ids are the backend's own (on x11 a window element's id is the X client window).
struct AccessibilityElement {
    static constexpr pid_t systemWidePid = -1;

    pid_t pid = 0; // 0: the null element
    quint64 id = 0;
    // Time-out of calls made through this handle; zero means the system-wide default. Not part of
    // the element's identity.
    std::chrono::milliseconds messagingTimeout{0};

    bool isNull() const { return pid == 0; }
    bool isApplication() const { return pid > 0 && id == 0; }
    bool isSystemWide() const { return pid == systemWidePid; }
    bool operator==(const AccessibilityElement& other) const { return pid == other.pid && id == other.id; }
};

inline size_t qHash(const AccessibilityElement& element, size_t seed = 0) noexcept {
    return qHashMulti(seed, element.pid, element.id);
}

// The value of an attribute: text, Boolean, numbers, a URL, the wrapped geometry values (point,
// size, rectangle; global coordinates, origin top-left of the primary screen), one element or a list.
using AccessibilityValue = std::variant<std::monostate, bool, qint64, double, QString, QUrl, QPointF, QSizeF, QRectF,
                                        AccessibilityElement, QList<AccessibilityElement>>;

// A Boolean as accessibility trees give it: a Boolean or a number (non-zero is true).
inline std::optional<bool> booleanValue(const AccessibilityValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const qint64* i = std::get_if<qint64>(&value)) return *i != 0;
    if (const double* d = std::get_if<double>(&value)) return *d != 0;
    return std::nullopt;
}

// Attributes and actions are named by text ("AXTitle", "AXPosition", "AXPress", ...). Every call may
// be made from any thread and blocks until the other application answers or the element's messaging
// time-out passes; never call it on the main thread where an application may hang.
class Accessibility : public QObject {
    Q_OBJECT
public:
    ~Accessibility() override = default;

    AccessibilityElement applicationElement(pid_t pid) const { return {pid, 0, {}}; }
    AccessibilityElement systemWideElement() const { return {AccessibilityElement::systemWidePid, 0, {}}; }
    // The element of the process with the given backend id; nothing when there is none or the backend
    // cannot reach elements by id.
    virtual std::optional<AccessibilityElement> elementWithIdentifier(pid_t pid, quint64 identifier) = 0;

    // On success `value` holds the attribute; otherwise it is left empty.
    virtual AccessibilityResult copyAttribute(const AccessibilityElement& element, const QString& attribute,
                                              AccessibilityValue* value) = 0;
    virtual AccessibilityResult setAttribute(const AccessibilityElement& element, const QString& attribute,
                                             const AccessibilityValue& value) = 0;
    virtual AccessibilityResult performAction(const AccessibilityElement& element, const QString& action) = 0;
    // The window-server window number of a window element (0 passes through as it is).
    virtual AccessibilityResult windowID(const AccessibilityElement& element, uint32_t* windowID) = 0;
    // Asks nothing of the application: the handle names its process.
    virtual AccessibilityResult processID(const AccessibilityElement& element, pid_t* pid) {
        if (!pid) return AccessibilityResult::illegalArgument;
        if (element.pid <= 0) return AccessibilityResult::invalidElement;
        *pid = element.pid;
        return AccessibilityResult::success;
    }

    // An observer of one process, delivering on the main thread; nothing (with the reason in *result)
    // when the process cannot be observed.
    virtual std::unique_ptr<AccessibilityObserver> createObserver(pid_t pid, AccessibilityResult* result = nullptr) = 0;

    // Sets the handle's time-out; on the system-wide element it sets the default of every handle
    // without one of its own (0 restores the built-in 6 seconds). Negative: illegalArgument.
    AccessibilityResult setMessagingTimeout(AccessibilityElement& element, float seconds) {
        if (!(seconds >= 0) || element.isNull()) return AccessibilityResult::illegalArgument;
        const auto timeout = std::chrono::milliseconds(qint64(double(seconds) * 1000.0 + 0.5));
        if (element.isSystemWide())
            m_defaultTimeout.store(timeout.count() > 0 ? timeout.count() : builtInTimeout.count());
        else
            element.messagingTimeout = timeout;
        return AccessibilityResult::success;
    }
    // The time-out that applies to calls made through the handle.
    std::chrono::milliseconds effectiveTimeout(const AccessibilityElement& element) const {
        if (element.messagingTimeout.count() > 0) return element.messagingTimeout;
        return std::chrono::milliseconds(m_defaultTimeout.load());
    }

    static constexpr std::chrono::milliseconds builtInTimeout{6000};

protected:
    Accessibility() = default;

private:
    std::atomic<qint64> m_defaultTimeout{builtInTimeout.count()};
};

} // namespace platform

Q_DECLARE_METATYPE(platform::AccessibilityElement)
