/*
 * Answers a window cycler's requests by window number, looking each number up in the window
 * package's store and passing the window on to the service or the package. A number alone says
 * nothing about whether its window still exists, so each focus or centring call looks it up
 * afresh. Failures reach the caller as text, and success as nullopt.
 */
#include "app/AppWindowCycling.h"

#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/QuaylineService.h"

#include <algorithm>

namespace quayline {

namespace {

// Adapts a text completion to the typed error callback. An empty completion is allowed and
// ignored.
QuaylineService::ActionDone passError(WindowCyclingProtocol::FocusCompletion completion) {
    return [completion = std::move(completion)](const std::optional<paneforge::WindowOperationError>& error) {
        if (!completion) return;
        completion(error ? std::optional<QString>(paneforge::describe(*error)) : std::nullopt);
    };
}

} // namespace

AppWindowCycling::AppWindowCycling(platform::Platform& platform, paneforge::Paneforge& facade, QuaylineService& service)
    : m_platform(platform)
    , m_facade(facade)
    , m_service(service) {}

QList<quint32> AppWindowCycling::windowsOfApp(const platform::RunningApp& app) {
    QList<paneforge::CapturedWindow> windows = m_facade.windowsForApplication(app);
    // Most recent first; the stable sort keeps the package's order for ties. Times 10, 30, 30 for
    // windows 1, 2, 3 give 2, 3, 1.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a.lastInteractionTime > b.lastInteractionTime; });
    QList<quint32> numbers;
    numbers.reserve(windows.size());
    for (const paneforge::CapturedWindow& window : windows)
        numbers.append(window.id);
    return numbers;
}

// An untracked number is reported before this method returns; otherwise the service decides when
// to answer.
void AppWindowCycling::focusWindow(quint32 windowNumber, FocusCompletion completion) {
    const auto window = m_facade.storedWindow(windowNumber);
    if (!window) {
        if (completion) completion(QStringLiteral("window %1 is not tracked").arg(windowNumber));
        return;
    }
    m_service.focusWindow(*window, passError(std::move(completion)));
}

// Asks the package through a callback instead of reading its store, unlike the methods that use
// storedWindow.
void AppWindowCycling::findWindow(quint32 windowNumber, std::function<void(bool found)> completion) {
    m_facade.window(windowNumber, [completion = std::move(completion)](std::optional<paneforge::CapturedWindow> found) {
        if (completion) completion(found.has_value());
    });
}

bool AppWindowCycling::isWindowOffAllSpaces(quint32 windowNumber) {
    return paneforge::WindowSpaces::isWindowOffAllSpaces(m_platform, windowNumber);
}

void AppWindowCycling::restoreStashedWindow(quint32 windowNumber) {
    ActiveWindowHider::restoreWindow(m_platform, windowNumber);
}

void AppWindowCycling::focusFoundWindow(quint32 windowNumber, FocusCompletion completion) {
    const auto window = m_facade.storedWindow(windowNumber);
    if (!window) {
        if (completion) completion(QStringLiteral("window %1 is not tracked").arg(windowNumber));
        return;
    }
    // Goes straight to the package, bypassing the service that focusWindow uses.
    m_facade.focus(*window, passError(std::move(completion)));
}

// Does nothing for an untracked window.
void AppWindowCycling::centerMouseInWindow(quint32 windowNumber) {
    if (const auto window = m_facade.storedWindow(windowNumber)) m_service.centerMouseInWindow(*window);
}

} // namespace quayline
