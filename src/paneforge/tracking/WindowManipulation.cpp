#include "paneforge/tracking/WindowManipulation.h"

#include "platform/Platform.h"

#include <cmath>

namespace paneforge {

namespace {
using platform::AccessibilityResult;

std::optional<WindowOperationError> silence(AccessibilityResult result) {
    if (result == AccessibilityResult::cannotComplete) return AccessibilityError::operationFailed();
    return std::nullopt;
}
} // namespace

WindowManipulation::WindowManipulation(platform::Platform& platform)
    : m_platform(platform)
    , m_queue(QStringLiteral("com.paneforge.axManipulation"), platform.scheduler()) {}

void WindowManipulation::runOffMain(std::function<std::optional<WindowOperationError>()> work, Done done) {
    m_queue.async([work = std::move(work), done = std::move(done)] { done(work()); });
}

std::optional<WindowOperationError> WindowManipulation::minimizeElement(const platform::AccessibilityElement& element,
                                                                        bool minimized) {
    platform::Accessibility& ax = m_platform.accessibility();
    platform::AccessibilityValue button;
    if (ax.copyAttribute(element, QStringLiteral("AXMinimizeButton"), &button) == AccessibilityResult::success)
        if (const auto* pressable = std::get_if<platform::AccessibilityElement>(&button); pressable && minimized)
            return silence(ax.performAction(*pressable, QStringLiteral("AXPress")));
    return silence(ax.setAttribute(element, QStringLiteral("AXMinimized"), minimized));
}

std::optional<WindowOperationError>
WindowManipulation::setHiddenAttribute(const platform::AccessibilityElement& application, bool hidden) {
    return silence(m_platform.accessibility().setAttribute(application, QStringLiteral("AXHidden"), hidden));
}

void WindowManipulation::close(const CapturedWindow& window, Done done) {
    runOffMain(
        [this, window]() -> std::optional<WindowOperationError> {
            platform::Accessibility& ax = m_platform.accessibility();
            std::optional<platform::AccessibilityElement> button = window.closeButton;
            if (!button) {
                platform::AccessibilityValue value;
                const AccessibilityResult read =
                    ax.copyAttribute(window.axElement, QStringLiteral("AXCloseButton"), &value);
                if (read == AccessibilityResult::cannotComplete) return AccessibilityError::operationFailed();
                if (const auto* element = std::get_if<platform::AccessibilityElement>(&value)) button = *element;
            }
            if (!button) return WindowManipulationError(WindowManipulationError::Code::closeButtonNotFound);
            return silence(ax.performAction(*button, QStringLiteral("AXPress")));
        },
        std::move(done));
}

void WindowManipulation::restore(const CapturedWindow& window, Done done) {
    runOffMain(
        [this, window] {
            return silence(
                m_platform.accessibility().setAttribute(window.axElement, QStringLiteral("AXMinimized"), false));
        },
        std::move(done));
}

std::optional<WindowOperationError> WindowManipulation::raiseAndFocus(const CapturedWindow& window) {
    platform::Accessibility& ax = m_platform.accessibility();
    if (auto failed = silence(ax.performAction(window.axElement, QStringLiteral("AXRaise")))) return failed;
    if (auto failed = silence(ax.setAttribute(window.axElement, QStringLiteral("AXMain"), true))) return failed;
    return silence(ax.setAttribute(window.appAxElement, QStringLiteral("AXFrontmost"), true));
}

void WindowManipulation::focus(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return raiseAndFocus(window); },
               [this, window, done = std::move(done)](std::optional<WindowOperationError> error) {
                   if (!error && m_touch) m_touch(window.id, window.ownerPID);
                   done(std::move(error));
               });
}

void WindowManipulation::toggleMinimized(const CapturedWindow& window, DoneWith<bool> done) {
    const bool minimize = !window.isMinimized;
    runOffMain(
        [this, window, minimize]() -> std::optional<WindowOperationError> {
            if (minimize) return minimizeElement(window.axElement, true);
            if (auto failed = silence(
                    m_platform.accessibility().setAttribute(window.axElement, QStringLiteral("AXMinimized"), false)))
                return failed;
            return raiseAndFocus(window);
        },
        [this, window, minimize, done = std::move(done)](std::optional<WindowOperationError> error) {
            if (error) return done(*error);
            if (!minimize && m_touch) m_touch(window.id, window.ownerPID);
            done(minimize);
        });
}

void WindowManipulation::unhideApplication(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return setHiddenAttribute(window.appAxElement, false); }, std::move(done));
}

void WindowManipulation::toggleApplicationHidden(const CapturedWindow& window, DoneWith<bool> done) {
    const bool hide = !window.isOwnerHidden;
    runOffMain([this, window, hide] { return setHiddenAttribute(window.appAxElement, hide); },
               [hide, done = std::move(done)](std::optional<WindowOperationError> error) {
                   if (error) return done(*error);
                   done(hide);
               });
}

std::optional<WindowOperationError> WindowManipulation::setFullScreen(const CapturedWindow& window, bool fullScreen) {
    platform::Accessibility& ax = m_platform.accessibility();
    platform::AccessibilityValue current;
    const AccessibilityResult read = ax.copyAttribute(window.axElement, QStringLiteral("AXFullScreen"), &current);
    if (read == AccessibilityResult::cannotComplete) return AccessibilityError::operationFailed();
    if (const bool* state = std::get_if<bool>(&current); state && *state == fullScreen) return std::nullopt;
    platform::AccessibilityValue zoom;
    if (ax.copyAttribute(window.axElement, QStringLiteral("AXZoomButton"), &zoom) == AccessibilityResult::success)
        if (const auto* button = std::get_if<platform::AccessibilityElement>(&zoom))
            return silence(ax.performAction(*button, QStringLiteral("AXPress")));
    return silence(ax.setAttribute(window.axElement, QStringLiteral("AXFullScreen"), fullScreen));
}

void WindowManipulation::enterFullScreen(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return setFullScreen(window, true); }, std::move(done));
}

void WindowManipulation::exitFullScreen(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return setFullScreen(window, false); }, std::move(done));
}

void WindowManipulation::toggleFullScreen(const CapturedWindow& window, Done done) {
    runOffMain([this, window] { return setFullScreen(window, !window.isFullscreen); }, std::move(done));
}

void WindowManipulation::setPosition(const CapturedWindow& window, QPointF origin, Done done) {
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return done(WindowManipulationError(WindowManipulationError::Code::invalidValue));
    runOffMain(
        [this, window, origin] {
            return silence(
                m_platform.accessibility().setAttribute(window.axElement, QStringLiteral("AXPosition"), origin));
        },
        std::move(done));
}

} // namespace paneforge
