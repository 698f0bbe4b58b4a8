#include "paneforge/tracking/WindowDiscovery.h"

#include "paneforge/BruteForceWindowSweep.h"
#include "paneforge/Logger.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/tracking/WindowRepository.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"

namespace paneforge {

namespace {
QString boundsText(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

void WindowDiscovery::discover(const platform::RunningApp& app, CancelToken cancel, std::function<void(Result)> done,
                               Scan scan) const {
    const std::int32_t pid = app.pid;
    auto accessibilityRoad = [this, app, pid, cancel, done, scan](Result result) {
        QSet<std::uint32_t> known;
        for (const CapturedWindow& window : result.windows)
            known.insert(window.id);
        collectAXCandidates(
            app, known, cancel,
            [this, app, pid, cancel, done, result](QList<Candidate> candidates) {
                makeWindows(candidates, app, cancel, [pid, done, result](QList<CapturedWindow> found) mutable {
                    Logger::debug(QStringLiteral("AX discovery complete"),
                                  QStringLiteral("pid=%1, found=%2").arg(pid).arg(found.size()));
                    result.windows.append(found);
                    done(std::move(result));
                });
            },
            scan);
    };
    if (!mayUseScreenCapture()) return accessibilityRoad({});
    discoverFromShareableContent(app, {}, cancel, [pid, accessibilityRoad](std::optional<Result> fromContent) {
        Result result;
        if (fromContent) {
            Logger::debug(QStringLiteral("SCK discovery complete"),
                          QStringLiteral("pid=%1, found=%2").arg(pid).arg(fromContent->windows.size()));
            result = std::move(*fromContent);
        }
        accessibilityRoad(std::move(result));
    });
}

void WindowDiscovery::discoverNew(const platform::RunningApp& app, CancelToken cancel,
                                  std::function<void(QList<CapturedWindow>)> done) const {
    const std::int32_t pid = app.pid;
    QSet<std::uint32_t> cached;
    for (const CapturedWindow& window : m_repository->windows(pid))
        cached.insert(window.id);
    const QSet<std::uint32_t> eligible = eligibleWindowIDs(m_enumerator.windowDescriptors(pid));
    if (!eligible.isEmpty() && cached.contains(eligible)) {
        Logger::debug(QStringLiteral("discoverNew fast-path: no uncached eligible CG IDs"),
                      QStringLiteral("pid=%1, cached=%2").arg(pid).arg(cached.size()));
        return done({});
    }
    collectAXCandidates(app, cached, cancel, [this, app, pid, cached, cancel, done](QList<Candidate> candidates) {
        if (candidates.isEmpty()) {
            Logger::debug(QStringLiteral("discoverNew fast-path: no uncached AX windows"),
                          QStringLiteral("pid=%1, cached=%2").arg(pid).arg(cached.size()));
            return done({});
        }
        makeWindows(candidates, app, cancel, [pid, done](QList<CapturedWindow> windows) {
            Logger::debug(QStringLiteral("AX new-window discovery complete"),
                          QStringLiteral("pid=%1, found=%2").arg(pid).arg(windows.size()));
            done(std::move(windows));
        });
    });
}

void WindowDiscovery::collectAXCandidates(const platform::RunningApp& app, const QSet<std::uint32_t>& leaveOut,
                                          CancelToken cancel, std::function<void(QList<Candidate>)> done,
                                          Scan scan) const {
    const std::int32_t pid = app.pid;
    // One job for the whole list, bounded by the time limit: an application that stops answering
    // gives up its place on the queue at the limit.
    withTimeout<QList<Candidate>>(
        timeLimit, cancel,
        [this, app, pid, leaveOut, scan](CancelToken token,
                                         std::function<void(std::optional<QList<Candidate>>)> finish) {
            onAXQueue<QList<Candidate>>(
                pid, token,
                [this, app, pid, leaveOut, token, scan]() -> QList<Candidate> {
                    // An application that does not answer is given up on at once, before the sweep asks it
                    // element by element.
                    platform::Accessibility& accessibility = m_platform->accessibility();
                    try {
                        AXUIElement::application(accessibility, pid).windows();
                    } catch (const AccessibilityError&) {
                        Logger::debug(QStringLiteral("Application not answering, discovery gives up"),
                                      QStringLiteral("pid=%1").arg(pid));
                        return {};
                    }
                    const QList<CGWindowDescriptor> descriptors =
                        scan ? scan->windowDescriptors(pid) : m_enumerator.windowDescriptors(pid);
                    // Read once for the list: asking each window's level in turn holds the X connection.
                    const QSet<std::uint32_t> eligible = eligibleWindowIDs(descriptors);
                    const QSet<std::uint32_t> wanted = eligible - leaveOut;
                    const QList<AXUIElement> elements = m_sweep->windowElementsIncludingSweep(pid, wanted);
                    if (elements.isEmpty()) return {};
                    const QSet<std::int64_t> visible =
                        scan ? scan->visibleSpaceIDs() : WindowSpaces::visibleSpaceIDs(*m_platform);
                    QSet<std::uint32_t> allIDs;
                    for (const CGWindowDescriptor& d : descriptors)
                        allIDs.insert(d.windowID);
                    const SpaceMap spaces = spaceMap(allIDs);
                    QSet<std::uint32_t> seen = leaveOut;
                    QList<Candidate> result;
                    for (const AXUIElement& element : elements) {
                        if (token->isCancelled()) break;
                        if (!m_enumerator.isWindowElement(element)) continue;
                        const auto resolved = m_enumerator.resolveWindowID(element, descriptors, seen);
                        if (!resolved || seen.contains(resolved->windowID)) continue;
                        const CGWindowDescriptor* descriptor = nullptr;
                        for (const CGWindowDescriptor& d : descriptors)
                            if (d.windowID == resolved->windowID) {
                                descriptor = &d;
                                break;
                            }
                        if (!descriptor || !eligible.contains(descriptor->windowID)) continue;
                        std::optional<QSet<std::int64_t>> windowSpaces;
                        if (auto it = spaces.constFind(resolved->windowID); it != spaces.cend()) {
                            windowSpaces.emplace();
                            for (std::uint64_t space : *it)
                                windowSpaces->insert(std::int64_t(space));
                        }
                        if (!m_enumerator.accepts(element, resolved->windowID, resolved->isAuthoritative, *descriptor,
                                                  app, visible, false, windowSpaces))
                            continue;
                        Logger::debug(QStringLiteral("AX window accepted"), QStringLiteral("pid=%1, id=%2, bounds=%3")
                                                                                .arg(pid)
                                                                                .arg(resolved->windowID)
                                                                                .arg(boundsText(descriptor->bounds)));
                        seen.insert(resolved->windowID);
                        result.append({element.element(), resolved->windowID, *descriptor});
                    }
                    return result;
                },
                std::move(finish));
        },
        [done](std::optional<QList<Candidate>> candidates) { done(candidates.value_or(QList<Candidate>{})); });
}

void WindowDiscovery::makeWindows(const QList<Candidate>& candidates, const platform::RunningApp& app,
                                  CancelToken cancel, std::function<void(QList<CapturedWindow>)> done) const {
    if (candidates.isEmpty()) return done({});
    const platform::AccessibilityElement appElement = m_platform->accessibility().applicationElement(app.pid);
    QSet<std::uint32_t> ids;
    for (const Candidate& candidate : candidates)
        ids.insert(candidate.windowID);
    const SpaceMap spaces = spaceMap(ids);
    withTimeout<QList<CapturedWindow>>(
        timeLimit, cancel,
        [this, candidates, app, appElement, spaces](CancelToken token,
                                                    std::function<void(std::optional<QList<CapturedWindow>>)> finish) {
            concurrentCompactMap<Candidate, CapturedWindow>(
                candidates, concurrency, token,
                [this, token, app, appElement, spaces](const Candidate& candidate,
                                                       std::function<void(std::optional<CapturedWindow>)> one) {
                    onAXQueue<CapturedWindow>(
                        app.pid, token, [=, this] { return makeWindow(candidate, appElement, app, spaces); },
                        std::move(one));
                },
                [finish](QList<CapturedWindow> windows) { finish(std::move(windows)); });
        },
        [done](std::optional<QList<CapturedWindow>> windows) { done(windows.value_or(QList<CapturedWindow>{})); });
}

CapturedWindow WindowDiscovery::makeWindow(const Candidate& candidate, const platform::AccessibilityElement& appElement,
                                           const platform::RunningApp& app, const SpaceMap& spaces) const {
    RecordReads read;
    const AXUIElement element(m_platform->accessibility(), candidate.element);
    CapturedWindow window;
    window.id = candidate.windowID;
    window.title = read([&] { return element.title(); });
    if (!window.title) window.title = WindowServerQueries::mainWindowTitle(m_platform->windowServer(), window.id);
    if (!app.bundleIdentifier.isEmpty()) window.ownerBundleID = app.bundleIdentifier;
    window.ownerPID = app.pid;
    window.bounds = candidate.descriptor.bounds;
    window.isMinimized = read([&] { return element.isMinimized(); }).value_or(false);
    window.isFullscreen = read([&] { return element.isFullScreen(); }).value_or(false);
    window.isOwnerHidden = app.isHidden;
    window.isVisible = candidate.descriptor.isOnScreen;
    window.owningDisplayID = resolveOwningDisplay(window.bounds);
    window.desktopSpace = resolveDesktopSpace(window.id, spaces);
    const CarriedOver carried = carriedOver(window.ownerPID, window.id, candidate.element);
    window.lastInteractionTime = carried.lastInteractionTime;
    window.creationTime = carried.creationTime;
    window.cachedPreview = carried.cachedPreview;
    window.previewTimestamp = carried.previewTimestamp;
    window.axElement = candidate.element;
    window.appAxElement = appElement;
    if (const auto button = read([&] { return element.closeButton(); })) window.closeButton = button->element();
    window.subrole = read([&] { return element.subrole(); });
    return window;
}

void WindowDiscovery::discoverWindow(std::uint32_t windowID,
                                     std::function<void(std::optional<CapturedWindow>)> done) const {
    const auto descriptor = WindowServerQueries::cgWindowDescriptor(m_platform->windowServer(), windowID);
    if (!descriptor) return done(std::nullopt);
    const std::int32_t pid = descriptor->ownerPID;
    if (m_repository->isIgnoredOrExcluded(pid)) return done(std::nullopt);
    const auto app = RunningApplicationResolver::lookupApplication(*m_platform, pid);
    if (!app) return done(std::nullopt);
    withTimeout<CapturedWindow>(
        timeLimit, TaskCancellation::make(),
        [this, windowID, descriptor, app, pid](CancelToken token,
                                               std::function<void(std::optional<CapturedWindow>)> finish) {
            queue(pid)->async([this, windowID, descriptor, app, pid, token, finish = std::move(finish)] {
                if (token->isCancelled()) return finish(std::nullopt);
                const platform::AccessibilityElement appElement = m_platform->accessibility().applicationElement(pid);
                for (const AXUIElement& element : m_sweep->windowElementsIncludingSweep(pid, {windowID})) {
                    if (WindowServerQueries::windowIDOfElement(m_platform->accessibility(), element.element()) !=
                        windowID)
                        continue;
                    return finish(
                        makeWindow(Candidate{element.element(), windowID, *descriptor}, appElement, *app, {}));
                }
                finish(std::nullopt);
            });
        },
        std::move(done));
}

} // namespace paneforge
