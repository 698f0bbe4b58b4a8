#include "paneforge/tracking/WindowManipulation.h"

#include "paneforge/AXUIElement.h"
#include "paneforge/tracking/WindowDiscovery.h"
#include "platform/Platform.h"

#include <cmath>

namespace paneforge {

namespace {
// The failure of an Accessibility call: only the application's silence counts.
template <class Call> std::optional<WindowOperationError> unanswered(Call call) {
    try {
        call();
        return std::nullopt;
    } catch (const AccessibilityError& error) {
        return error;
    }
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
    const AXUIElement window(m_platform.accessibility(), element);
    if (minimized)
        if (const auto button = absentOnFailure([&] { return window.minimizeButton(); }))
            return unanswered([&] { button->performAction(QStringLiteral("AXPress")); });
    return unanswered([&] { window.setAttribute(QStringLiteral("AXMinimized"), minimized); });
}

std::optional<WindowOperationError>
WindowManipulation::setHiddenAttribute(const platform::AccessibilityElement& application, bool hidden) {
    const AXUIElement app(m_platform.accessibility(), application);
    return unanswered([&] { app.setAttribute(QStringLiteral("AXHidden"), hidden); });
}

void WindowManipulation::close(const CapturedWindow& window, Done done) {
    runOffMain(
        [this, window]() -> std::optional<WindowOperationError> {
            platform::Accessibility& ax = m_platform.accessibility();
            std::optional<AXUIElement> button;
            if (window.closeButton) button = AXUIElement(ax, *window.closeButton);
            if (!button) {
                try {
                    button = AXUIElement(ax, window.axElement).closeButton();
                } catch (const AccessibilityError& error) {
                    return error;
                }
            }
            if (!button) return WindowManipulationError(WindowManipulationError::Code::closeButtonNotFound);
            return unanswered([&] { button->performAction(QStringLiteral("AXPress")); });
        },
        std::move(done));
}

void WindowManipulation::restore(const CapturedWindow& window, Done done) {
    runOffMain(
        [this, window] {
            const AXUIElement element(m_platform.accessibility(), window.axElement);
            return unanswered([&] { element.setAttribute(QStringLiteral("AXMinimized"), false); });
        },
        std::move(done));
}

std::optional<WindowOperationError> WindowManipulation::raiseAndFocus(const CapturedWindow& window) {
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    const AXUIElement application(m_platform.accessibility(), window.appAxElement);
    return unanswered([&] {
        element.performAction(QStringLiteral("AXRaise"));
        element.setAttribute(QStringLiteral("AXMain"), true);
        application.setAttribute(QStringLiteral("AXFrontmost"), true);
    });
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
            const AXUIElement element(m_platform.accessibility(), window.axElement);
            if (auto failed = unanswered([&] { element.setAttribute(QStringLiteral("AXMinimized"), false); }))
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
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    try {
        if (element.isFullScreen() == fullScreen) return std::nullopt;
    } catch (const AccessibilityError& error) {
        return error;
    }
    if (const auto zoom = absentOnFailure([&] { return element.zoomButton(); }))
        return unanswered([&] { zoom->performAction(QStringLiteral("AXPress")); });
    return unanswered([&] { element.setAttribute(QStringLiteral("AXFullScreen"), fullScreen); });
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
            const AXUIElement element(m_platform.accessibility(), window.axElement);
            return unanswered([&] { element.setAttribute(QStringLiteral("AXPosition"), origin); });
        },
        std::move(done));
}

} // namespace paneforge
