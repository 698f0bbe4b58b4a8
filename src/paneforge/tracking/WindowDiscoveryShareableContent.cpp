#include "paneforge/tracking/WindowDiscovery.h"

#include "paneforge/Logger.h"
#include "paneforge/tracking/WindowRepository.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "platform/Platform.h"

#include <cmath>

namespace paneforge {

namespace {
constexpr double matchTolerance = 10.0;

QString frameText(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

bool WindowDiscovery::isEligibleShareableWindow(const platform::ShareableWindow& window) {
    const bool eligible =
        window.isOnScreen && window.layer == 0 && window.frame.width() >= 100 && window.frame.height() >= 100;
    const QString owner = window.ownerPID > 0 ? QString::number(window.ownerPID) : QStringLiteral("?");
    Logger::debug(eligible ? QStringLiteral("SCK window accepted") : QStringLiteral("SCK window rejected"),
                  QStringLiteral("id=%1, app=%2, pid=%3, title=%4, onScreen=%5, layer=%6, frame=%7")
                      .arg(window.windowID)
                      .arg(window.ownerBundleIdentifier.isEmpty() ? QStringLiteral("?") : window.ownerBundleIdentifier)
                      .arg(owner)
                      .arg(window.title.isNull() ? QStringLiteral("nil") : window.title)
                      .arg(window.isOnScreen ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(window.layer)
                      .arg(frameText(window.frame)));
    return eligible;
}

void WindowDiscovery::discoverFromShareableContent(const platform::RunningApp& app, const QSet<std::uint32_t>& leaveOut,
                                                   CancelToken cancel,
                                                   std::function<void(std::optional<Result>)> done) const {
    auto withWindows = [this, app, leaveOut, cancel, done](const QList<platform::ShareableWindow>& windows) {
        QList<platform::ShareableWindow> accepted;
        for (const platform::ShareableWindow& window : windows) {
            if (window.ownerPID != app.pid || leaveOut.contains(window.windowID)) continue;
            if (isEligibleShareableWindow(window)) accepted.append(window);
        }
        QSet<std::uint32_t> numbers;
        for (const platform::ShareableWindow& window : accepted)
            numbers.insert(window.windowID);
        if (accepted.isEmpty()) return done(Result{{}, numbers});
        const SpaceMap spaces = spaceMap(numbers);
        withTimeout<QList<CapturedWindow>>(
            timeLimit, cancel,
            [this, accepted, app, spaces](CancelToken token,
                                          std::function<void(std::optional<QList<CapturedWindow>>)> finish) {
                concurrentCompactMap<platform::ShareableWindow, CapturedWindow>(
                    accepted, concurrency, token,
                    [this, token, app, spaces](const platform::ShareableWindow& window,
                                               std::function<void(std::optional<CapturedWindow>)> one) {
                        onAXQueue<std::optional<CapturedWindow>>(
                            app.pid, token,
                            [=, this] {
                                bool silent = false;
                                auto record = makeWindow(window, app, spaces, &silent);
                                if (silent) token->cancel(); // the rest of the batch would wait the same way
                                return record;
                            },
                            [one](std::optional<std::optional<CapturedWindow>> record) {
                                one(record ? *record : std::nullopt);
                            });
                    },
                    [finish](QList<CapturedWindow> windows) { finish(std::move(windows)); });
            },
            [done, numbers](std::optional<QList<CapturedWindow>> windows) {
                done(Result{windows.value_or(QList<CapturedWindow>{}), numbers});
            });
    };
    {
        // A full scan's content, already split by owner: each application reads only its own windows.
        std::unique_lock lock(m_sharedContent->lock);
        if (m_sharedContent->content) {
            const QList<platform::ShareableWindow> windows = m_sharedContent->byOwner.value(app.pid);
            lock.unlock();
            return withWindows(windows);
        }
    }
    // Outside a full scan each discovery asks for itself and keeps the answer to itself.
    requestContent(cancel, [withWindows, done](std::optional<platform::ShareableContent> content) {
        if (!content) return done(std::nullopt);
        withWindows(content->windows);
    });
}

std::optional<CapturedWindow> WindowDiscovery::makeWindow(const platform::ShareableWindow& shareable,
                                                          const platform::RunningApp& app, const SpaceMap& spaces,
                                                          bool* silent) const {
    RecordReads read;
    const AXUIElement appElement = AXUIElement::application(m_platform->accessibility(), app.pid);
    const auto windows = read([&] { return appElement.windows(); });
    if (silent) *silent = read.silent();
    if (!windows || windows->isEmpty()) return std::nullopt;
    const auto matched = matchingAXWindow(shareable, *windows);
    if (!matched) return std::nullopt;
    const AXUIElement element(m_platform->accessibility(), *matched);
    const auto closeButton = absentWhenUnanswered([&] { return element.closeButton(); });
    const auto minimizeButton = absentWhenUnanswered([&] { return element.minimizeButton(); });
    const auto role = absentWhenUnanswered([&] { return element.role(); });
    const auto subrole = absentWhenUnanswered([&] { return element.subrole(); });
    Logger::debug(QStringLiteral("SCK→AX match details"),
                  QStringLiteral("id=%1, role=%2, subrole=%3, closeBtn=%4, minBtn=%5")
                      .arg(shareable.windowID)
                      .arg(role.value_or(QStringLiteral("nil")))
                      .arg(subrole.value_or(QStringLiteral("nil")))
                      .arg(closeButton ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(minimizeButton ? QStringLiteral("true") : QStringLiteral("false")));
    if (!closeButton && !minimizeButton) return std::nullopt;

    CapturedWindow window;
    window.id = shareable.windowID;
    if (!shareable.title.isNull()) window.title = shareable.title;
    if (!app.bundleIdentifier.isEmpty()) window.ownerBundleID = app.bundleIdentifier;
    window.ownerPID = app.pid;
    window.bounds = shareable.frame;
    window.isMinimized = absentWhenUnanswered([&] { return element.isMinimized(); }).value_or(false);
    window.isFullscreen = absentWhenUnanswered([&] { return element.isFullScreen(); }).value_or(false);
    window.isOwnerHidden = app.isHidden;
    window.isVisible = shareable.isOnScreen;
    window.owningDisplayID = resolveOwningDisplay(shareable.frame);
    window.desktopSpace = resolveDesktopSpace(window.id, spaces);
    const CarriedOver carried = carriedOver(window.ownerPID, window.id, *matched);
    window.lastInteractionTime = carried.lastInteractionTime;
    window.creationTime = carried.creationTime;
    window.cachedPreview = carried.cachedPreview;
    window.previewTimestamp = carried.previewTimestamp;
    window.axElement = *matched;
    window.appAxElement = appElement.element();
    if (closeButton) window.closeButton = closeButton->element();
    window.subrole = subrole;
    return window;
}

std::optional<platform::AccessibilityElement>
WindowDiscovery::matchingAXWindow(const platform::ShareableWindow& window, const QList<AXUIElement>& elements) const {
    platform::Accessibility& accessibility = m_platform->accessibility();
    for (const AXUIElement& element : elements)
        if (WindowServerQueries::windowIDOfElement(accessibility, element.element()) == window.windowID)
            return element.element();
    for (const AXUIElement& element : elements) {
        if (!window.title.isEmpty()) {
            const auto title = absentWhenUnanswered([&] { return element.title(); });
            if (title && WindowEnumerator::titlesMatch(window.title, *title)) return element.element();
        }
        const auto position = absentWhenUnanswered([&] { return element.position(); });
        const auto size = absentWhenUnanswered([&] { return element.size(); });
        if (!position || !size) continue;
        const QRectF& frame = window.frame;
        if (std::abs(position->x() - frame.x()) <= matchTolerance &&
            std::abs(position->y() - frame.y()) <= matchTolerance &&
            std::abs(size->width() - frame.width()) <= matchTolerance &&
            std::abs(size->height() - frame.height()) <= matchTolerance)
            return element.element();
    }
    return std::nullopt;
}

} // namespace paneforge
