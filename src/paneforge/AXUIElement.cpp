#include "paneforge/AXUIElement.h"

#include <QStringList>

#include "platform/AccessibilityObserver.h"
#include "platform/Platform.h"

namespace paneforge {

using platform::AccessibilityResult;
using platform::AccessibilityValue;

namespace {

void raiseWhenUnanswered(AccessibilityResult result) {
    if (result == AccessibilityResult::cannotComplete) throw AccessibilityError::operationFailed();
}

} // namespace

std::optional<AccessibilityValue> AXUIElement::copy(const QString& name) const {
    if (!m_accessibility) return std::nullopt;
    AccessibilityValue value;
    const AccessibilityResult result = m_accessibility->copyAttribute(m_element, name, &value);
    raiseWhenUnanswered(result);
    if (result != AccessibilityResult::success || std::holds_alternative<std::monostate>(value)) return std::nullopt;
    return value;
}

std::optional<QString> AXUIElement::stringAttribute(const QString& name) const {
    return attribute<QString>(name);
}

std::optional<bool> AXUIElement::boolAttribute(const QString& name) const {
    const auto value = copy(name);
    if (!value) return std::nullopt;
    return platform::booleanValue(*value);
}

std::optional<AXUIElement> AXUIElement::elementAttribute(const QString& name) const {
    const auto element = attribute<platform::AccessibilityElement>(name);
    if (!element) return std::nullopt;
    return AXUIElement(*m_accessibility, *element);
}

std::optional<QList<AXUIElement>> AXUIElement::elementsAttribute(const QString& name) const {
    const auto elements = attribute<QList<platform::AccessibilityElement>>(name);
    if (!elements) return std::nullopt;
    QList<AXUIElement> result;
    result.reserve(elements->size());
    for (const platform::AccessibilityElement& element : *elements) {
        if (element.isNull()) return std::nullopt;
        result.append(AXUIElement(*m_accessibility, element));
    }
    return result;
}

std::optional<QUrl> AXUIElement::urlAttribute(const QString& name) const {
    return attribute<QUrl>(name);
}

std::optional<AccessibilityValue> AXUIElement::valueAttribute(const QString& name) const {
    const auto value = copy(name);
    if (!value) return std::nullopt;
    if (std::holds_alternative<QPointF>(*value) || std::holds_alternative<QSizeF>(*value) ||
        std::holds_alternative<QRectF>(*value))
        return value;
    return std::nullopt;
}

std::optional<QPointF> AXUIElement::position() const {
    const auto value = valueAttribute(QStringLiteral("AXPosition"));
    if (!value) return std::nullopt;
    if (const QPointF* point = std::get_if<QPointF>(&*value)) return *point;
    return std::nullopt;
}

std::optional<QSizeF> AXUIElement::size() const {
    const auto value = valueAttribute(QStringLiteral("AXSize"));
    if (!value) return std::nullopt;
    if (const QSizeF* size = std::get_if<QSizeF>(&*value)) return *size;
    return std::nullopt;
}

std::optional<uint32_t> AXUIElement::windowID() const {
    if (!m_accessibility) return std::nullopt;
    uint32_t id = 0;
    const AccessibilityResult result = m_accessibility->windowID(m_element, &id);
    raiseWhenUnanswered(result);
    if (result != AccessibilityResult::success) return std::nullopt;
    return id;
}

std::optional<int32_t> AXUIElement::pid() const {
    if (!m_accessibility) return std::nullopt;
    pid_t pid = 0;
    const AccessibilityResult result = m_accessibility->processID(m_element, &pid);
    raiseWhenUnanswered(result);
    if (result != AccessibilityResult::success) return std::nullopt;
    return int32_t(pid);
}

void AXUIElement::setAttribute(const QString& name, const AccessibilityValue& value) const {
    if (m_accessibility) raiseWhenUnanswered(m_accessibility->setAttribute(m_element, name, value));
}

void AXUIElement::performAction(const QString& name) const {
    if (m_accessibility) raiseWhenUnanswered(m_accessibility->performAction(m_element, name));
}

void AXUIElement::addNotification(const QString& name, platform::AccessibilityObserver& observer) const {
    switch (observer.addNotification(m_element, name)) {
    case AccessibilityResult::success:
    case AccessibilityResult::notificationUnsupported:
    case AccessibilityResult::notImplemented:
    case AccessibilityResult::notificationAlreadyRegistered:
        return;
    default:
        throw AccessibilityError::operationFailed();
    }
}

bool AXUIElement::setMessagingTimeout(float seconds) {
    return m_accessibility && m_accessibility->setMessagingTimeout(m_element, seconds) == AccessibilityResult::success;
}

bool isDesktopFileManager(const QString& bundleIdentifier) {
    static const QStringList fileManagers{QStringLiteral("com.apple.finder"), QStringLiteral("org.gnome.Nautilus"),
                                          QStringLiteral("org.kde.dolphin"),  QStringLiteral("thunar"),
                                          QStringLiteral("pcmanfm"),          QStringLiteral("nemo")};
    return !bundleIdentifier.isEmpty() && fileManagers.contains(bundleIdentifier);
}

bool finderHasAccessibleWindow(platform::Platform& platform) {
    std::optional<platform::RunningApp> finder;
    for (const platform::RunningApp& app : platform.workspace().runningApplications()) {
        if (isDesktopFileManager(app.bundleIdentifier)) {
            finder = app;
            break;
        }
    }
    if (!finder) return false;
    AXUIElement application = AXUIElement::application(platform.accessibility(), finder->pid);
    application.setMessagingTimeout(1.0f);
    try {
        if (application.role() != QLatin1String("AXApplication")) return false;
        const auto windows = application.windows();
        if (!windows) return false;
        for (AXUIElement window : *windows) {
            // The application's time-out applies to its windows as well.
            window.setMessagingTimeout(1.0f);
            try {
                if (window.role() == QLatin1String("AXWindow")) return true;
            } catch (const AccessibilityError&) {
            }
        }
    } catch (const AccessibilityError&) {
    }
    return false;
}

} // namespace paneforge
