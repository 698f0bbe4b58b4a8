#include "paneforge/tracking/WindowDiscovery.h"

#include "paneforge/tracking/WindowRepository.h"
#include "platform/Platform.h"

namespace paneforge {

namespace {
QString boundsText(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Reads of one record: once the application has not answered, the rest count as absent without
// asking it again.
class RecordReads {
public:
    explicit RecordReads(platform::Accessibility& accessibility)
        : m_ax(accessibility) {}

    template <class T> std::optional<T> take(AXAnswer<T> answer) {
        if (answer.noAnswer) m_silent = true;
        return answer.value;
    }
    std::optional<QString> string(const platform::AccessibilityElement& e, const QString& name) {
        return m_silent ? std::nullopt : take(m_ax.string(e, name));
    }
    std::optional<bool> boolean(const platform::AccessibilityElement& e, const QString& name) {
        return m_silent ? std::nullopt : take(m_ax.boolean(e, name));
    }
    std::optional<platform::AccessibilityElement> element(const platform::AccessibilityElement& e,
                                                          const QString& name) {
        return m_silent ? std::nullopt : take(m_ax.element(e, name));
    }
    bool silent() const { return m_silent; }

private:
    AXReads m_ax;
    bool m_silent = false;
};
} // namespace

void WindowDiscovery::discover(const RunningApplication& app, CancelToken cancel,
                               std::function<void(Result)> done) const {
    const std::int32_t pid = app.pid;
    auto accessibilityRoad = [this, app, pid, cancel, done](Result result) {
        QSet<std::uint32_t> known;
        for (const CapturedWindow& window : result.windows)
            known.insert(window.id);
        collectAXCandidates(app, known, cancel, [this, app, pid, cancel, done, result](QList<Candidate> candidates) {
            makeWindows(candidates, app, cancel, [pid, done, result](QList<CapturedWindow> found) mutable {
                Logger::debug(QStringLiteral("AX discovery complete"),
                              QStringLiteral("pid=%1, found=%2").arg(pid).arg(found.size()));
                result.windows.append(found);
                done(std::move(result));
            });
        });
    };
    if (m_screenshotService.headless || !isScreenCaptureAllowed(*m_platform)) return accessibilityRoad({});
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

void WindowDiscovery::discoverNew(const RunningApplication& app, CancelToken cancel,
                                  std::function<void(QList<CapturedWindow>)> done) const {
    const std::int32_t pid = app.pid;
    QSet<std::uint32_t> cached;
    for (const CapturedWindow& window : m_repository->windows(pid))
        cached.insert(window.id);
    const QSet<std::uint32_t> eligible = eligibleWindowIDs(windowDescriptors(*m_platform, pid));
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

void WindowDiscovery::collectAXCandidates(const RunningApplication& app, const QSet<std::uint32_t>& leaveOut,
                                          CancelToken cancel, std::function<void(QList<Candidate>)> done) const {
    const std::int32_t pid = app.pid;
    // One job for the whole list, bounded by the time limit: an application that stops answering
    // gives up its place on the queue at the limit.
    withTimeout<QList<Candidate>>(
        timeLimit, cancel,
        [this, app, pid, leaveOut](CancelToken token, std::function<void(std::optional<QList<Candidate>>)> finish) {
            onAXQueue<QList<Candidate>>(
                pid, token,
                [this, app, pid, leaveOut, token]() -> QList<Candidate> {
                    // An application that does not answer is given up on at once, before the sweep asks it
                    // element by element.
                    AXReads ax(m_platform->accessibility());
                    if (ax.elements(m_platform->accessibility().applicationElement(pid), QStringLiteral("AXWindows"))
                            .noAnswer) {
                        Logger::debug(QStringLiteral("Application not answering, discovery gives up"),
                                      QStringLiteral("pid=%1").arg(pid));
                        return {};
                    }
                    const QList<WindowDescriptor> descriptors = windowDescriptors(*m_platform, pid);
                    const QSet<std::uint32_t> wanted = eligibleWindowIDs(descriptors) - leaveOut;
                    const QList<platform::AccessibilityElement> elements =
                        windowElementsIncludingSweep(*m_sweep, pid, wanted);
                    if (elements.isEmpty()) return {};
                    const QSet<std::int64_t> visible = visibleSpaceIDs(*m_platform);
                    QSet<std::uint32_t> allIDs;
                    for (const WindowDescriptor& d : descriptors)
                        allIDs.insert(d.windowID);
                    const SpaceMap spaces = spaceMap(allIDs);
                    QSet<std::uint32_t> seen = leaveOut;
                    QList<Candidate> result;
                    for (const platform::AccessibilityElement& element : elements) {
                        if (token->isCancelled()) break;
                        if (!isWindowElement(*m_platform, element)) continue;
                        const auto resolved = resolveWindowID(*m_platform, element, descriptors, seen);
                        if (!resolved || seen.contains(resolved->windowID)) continue;
                        const WindowDescriptor* descriptor = nullptr;
                        for (const WindowDescriptor& d : descriptors)
                            if (d.windowID == resolved->windowID) {
                                descriptor = &d;
                                break;
                            }
                        if (!descriptor || !isPlausibleWindow(*m_platform, *descriptor)) continue;
                        std::optional<QSet<std::int64_t>> windowSpaces;
                        if (auto it = spaces.constFind(resolved->windowID); it != spaces.cend())
                            windowSpaces = QSet<std::int64_t>(it->begin(), it->end());
                        if (!acceptsWindow(*m_platform, element, resolved->windowID, resolved->isAuthoritative,
                                           *descriptor, app, visible, false, windowSpaces))
                            continue;
                        Logger::debug(QStringLiteral("AX window accepted"), QStringLiteral("pid=%1, id=%2, bounds=%3")
                                                                                .arg(pid)
                                                                                .arg(resolved->windowID)
                                                                                .arg(boundsText(descriptor->bounds)));
                        seen.insert(resolved->windowID);
                        result.append({element, resolved->windowID, *descriptor});
                    }
                    return result;
                },
                std::move(finish));
        },
        [done](std::optional<QList<Candidate>> candidates) { done(candidates.value_or(QList<Candidate>{})); });
}

void WindowDiscovery::makeWindows(const QList<Candidate>& candidates, const RunningApplication& app, CancelToken cancel,
                                  std::function<void(QList<CapturedWindow>)> done) const {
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
                                           const RunningApplication& app, const SpaceMap& spaces) const {
    RecordReads ax(m_platform->accessibility());
    const platform::AccessibilityElement& element = candidate.element;
    CapturedWindow window;
    window.id = candidate.windowID;
    window.title = ax.string(element, QStringLiteral("AXTitle"));
    if (!window.title) window.title = m_platform->windowServer().title(candidate.windowID);
    if (!app.bundleIdentifier.isEmpty()) window.ownerBundleID = app.bundleIdentifier;
    window.ownerPID = app.pid;
    window.bounds = candidate.descriptor.bounds;
    window.isMinimized = ax.boolean(element, QStringLiteral("AXMinimized")).value_or(false);
    window.isFullscreen = ax.boolean(element, QStringLiteral("AXFullScreen")).value_or(false);
    window.isOwnerHidden = app.isHidden;
    window.isVisible = candidate.descriptor.isOnScreen;
    window.owningDisplayID = resolveOwningDisplay(window.bounds);
    window.desktopSpace = resolveDesktopSpace(window.id, spaces);
    const CarriedOver carried = carriedOver(window.id, element);
    window.lastInteractionTime = carried.lastInteractionTime;
    window.creationTime = carried.creationTime;
    window.cachedPreview = carried.cachedPreview;
    window.previewTimestamp = carried.previewTimestamp;
    window.axElement = element;
    window.appAxElement = appElement;
    window.closeButton = ax.element(element, QStringLiteral("AXCloseButton"));
    window.subrole = ax.string(element, QStringLiteral("AXSubrole"));
    return window;
}

void WindowDiscovery::discoverWindow(std::uint32_t windowID,
                                     std::function<void(std::optional<CapturedWindow>)> done) const {
    const auto descriptor = windowDescriptor(*m_platform, windowID);
    if (!descriptor) return done(std::nullopt);
    const std::int32_t pid = descriptor->ownerPID;
    if (m_repository->isIgnoredOrExcluded(pid)) return done(std::nullopt);
    const auto app = lookUpApplication(*m_platform, pid);
    if (!app) return done(std::nullopt);
    withTimeout<CapturedWindow>(
        timeLimit, TaskCancellation::make(),
        [this, windowID, descriptor, app, pid](CancelToken token,
                                               std::function<void(std::optional<CapturedWindow>)> finish) {
            queue(pid)->async([this, windowID, descriptor, app, pid, token, finish = std::move(finish)] {
                if (token->isCancelled()) return finish(std::nullopt);
                AXReads ax(m_platform->accessibility());
                const platform::AccessibilityElement appElement = m_platform->accessibility().applicationElement(pid);
                for (const platform::AccessibilityElement& element :
                     windowElementsIncludingSweep(*m_sweep, pid, {windowID})) {
                    if (ax.windowID(element).value != windowID) continue;
                    return finish(makeWindow(Candidate{element, windowID, *descriptor}, appElement, *app, {}));
                }
                finish(std::nullopt);
            });
        },
        std::move(done));
}

} // namespace paneforge
