#pragma once

#include "paneforge/AccessibilityError.h"
#include "platform/Accessibility.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace platform {
class AccessibilityObserver;
class Platform;
} // namespace platform

namespace paneforge {

// A handle on one user-interface object of another process, with the package's typed readers. Every
// call blocks until the other application answers or the handle's messaging time-out passes; one
// that did not answer throws AccessibilityError::operationFailed, any other failure is no value.
// Stateless: any thread may use it.
class AXUIElement {
public:
    AXUIElement() = default;
    AXUIElement(platform::Accessibility& accessibility, platform::AccessibilityElement element)
        : m_accessibility(&accessibility)
        , m_element(element) {}

    static AXUIElement application(platform::Accessibility& accessibility, int32_t pid) {
        return {accessibility, accessibility.applicationElement(pid)};
    }
    static AXUIElement systemWide(platform::Accessibility& accessibility) {
        return {accessibility, accessibility.systemWideElement()};
    }

    bool isNull() const { return !m_accessibility || m_element.isNull(); }
    const platform::AccessibilityElement& element() const { return m_element; }
    platform::Accessibility* accessibility() const { return m_accessibility; }

    std::optional<QString> stringAttribute(const QString& name) const;
    // From a Boolean or a number.
    std::optional<bool> boolAttribute(const QString& name) const;
    std::optional<AXUIElement> elementAttribute(const QString& name) const;
    // Nothing unless every member is an element.
    std::optional<QList<AXUIElement>> elementsAttribute(const QString& name) const;
    std::optional<QUrl> urlAttribute(const QString& name) const;
    // A wrapped value: a point, a size or a rectangle.
    std::optional<platform::AccessibilityValue> valueAttribute(const QString& name) const;
    // The raw value when it holds a T.
    template <typename T> std::optional<T> attribute(const QString& name) const {
        const auto value = copy(name);
        if (!value) return std::nullopt;
        if (const T* typed = std::get_if<T>(&*value)) return *typed;
        return std::nullopt;
    }

    std::optional<QString> title() const { return stringAttribute(QStringLiteral("AXTitle")); }
    std::optional<QString> role() const { return stringAttribute(QStringLiteral("AXRole")); }
    std::optional<QString> subrole() const { return stringAttribute(QStringLiteral("AXSubrole")); }
    std::optional<bool> isMinimized() const { return boolAttribute(QStringLiteral("AXMinimized")); }
    std::optional<bool> isFullScreen() const { return boolAttribute(QStringLiteral("AXFullScreen")); }
    std::optional<bool> isMain() const { return boolAttribute(QStringLiteral("AXMain")); }
    std::optional<AXUIElement> parent() const { return elementAttribute(QStringLiteral("AXParent")); }
    std::optional<QList<AXUIElement>> children() const { return elementsAttribute(QStringLiteral("AXChildren")); }
    std::optional<QList<AXUIElement>> windows() const { return elementsAttribute(QStringLiteral("AXWindows")); }
    std::optional<AXUIElement> focusedWindow() const { return elementAttribute(QStringLiteral("AXFocusedWindow")); }
    std::optional<AXUIElement> closeButton() const { return elementAttribute(QStringLiteral("AXCloseButton")); }
    std::optional<AXUIElement> minimizeButton() const { return elementAttribute(QStringLiteral("AXMinimizeButton")); }
    std::optional<AXUIElement> zoomButton() const { return elementAttribute(QStringLiteral("AXZoomButton")); }
    std::optional<QPointF> position() const;
    std::optional<QSizeF> size() const;

    // The window server's number of a window element; 0 passes through.
    std::optional<uint32_t> windowID() const;
    std::optional<int32_t> pid() const;

    // Throw operationFailed when the application did not answer; every other failure is ignored.
    void setAttribute(const QString& name, const platform::AccessibilityValue& value) const;
    void performAction(const QString& name) const;
    // Succeeds also when the notification is unsupported, not implemented or already registered.
    void addNotification(const QString& name, platform::AccessibilityObserver& observer) const;
    bool setMessagingTimeout(float seconds);

    bool operator==(const AXUIElement& other) const { return m_element == other.m_element; }

private:
    std::optional<platform::AccessibilityValue> copy(const QString& name) const;

    platform::Accessibility* m_accessibility = nullptr;
    platform::AccessibilityElement m_element;
};

inline size_t qHash(const AXUIElement& element, size_t seed = 0) noexcept {
    return platform::qHash(element.element(), seed);
}

inline bool axElementsEqual(const AXUIElement& a, const AXUIElement& b) {
    return a == b;
}

// A read for which an application that did not answer counts as no value, like any other failure.
template <typename Read> auto absentWhenUnanswered(Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const AccessibilityError&) {
        return std::nullopt;
    }
}

// The desktop's file manager, the app that always stays: the sim's Dock-era identifier or one of the
// usual Linux file managers' desktop-file ids.
bool isDesktopFileManager(const QString& bundleIdentifier);
// Whether the file manager answers Accessibility queries with at least one window; never throws.
bool finderHasAccessibleWindow(platform::Platform& platform);

} // namespace paneforge
