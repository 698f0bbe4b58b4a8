#include "paneforge/windowserver/WindowServerQueries.h"

namespace paneforge {

QList<CGWindowDescriptor> WindowServerQueries::cgWindowDescriptors(const platform::WindowServer& server, int32_t pid) {
    QList<CGWindowDescriptor> result;
    const QList<platform::WindowInfo> windows = server.windows();
    for (const platform::WindowInfo& window : windows) {
        if (window.isDesktopElement) continue;
        const std::optional<CGWindowDescriptor> descriptor = CGWindowDescriptor::fromWindowInfo(window);
        if (descriptor && descriptor->ownerPID == pid && descriptor->layer == 0) result.append(*descriptor);
    }
    return result;
}

QList<CGWindowDescriptor> WindowServerQueries::onScreenWindowDescriptors(const platform::WindowServer& server,
                                                                         std::optional<int64_t> layer,
                                                                         bool includeDesktop) {
    const QList<platform::WindowInfo> windows = server.windows();
    QList<CGWindowDescriptor> result;
    result.reserve(windows.size());
    for (const platform::WindowInfo& window : windows) {
        if (!window.isOnScreen) continue;
        if (window.isDesktopElement && !includeDesktop) continue;
        const std::optional<CGWindowDescriptor> descriptor = CGWindowDescriptor::fromWindowInfo(window);
        if (descriptor && (!layer || descriptor->layer == *layer)) result.append(*descriptor);
    }
    return result;
}

std::optional<CGWindowDescriptor> WindowServerQueries::cgWindowDescriptor(const platform::WindowServer& server,
                                                                          uint32_t id) {
    const std::optional<platform::WindowInfo> window = server.window(id);
    if (!window || window->id != id) return std::nullopt;
    return CGWindowDescriptor::fromWindowInfo(*window);
}

std::optional<bool> WindowServerQueries::isWindowOrderedIn(const platform::WindowServer& server, uint32_t id) {
    return server.isOrderedIn(id);
}

int32_t WindowServerQueries::mainWindowLevel(const platform::WindowServer& server, uint32_t id) {
    return server.level(id).value_or(0);
}

QHash<uint32_t, int32_t> WindowServerQueries::mainWindowLevels(const platform::WindowServer& server,
                                                               const QList<uint32_t>& ids) {
    return server.levels(ids);
}

bool WindowServerQueries::isAtOrAboveNormalLevel(const platform::WindowServer& server, uint32_t id) {
    return mainWindowLevel(server, id) >= platform::WindowLevel::normal;
}

std::optional<int32_t> WindowServerQueries::windowOwnerPID(const platform::WindowServer& server, uint32_t id) {
    const std::optional<pid_t> pid = server.ownerPid(id);
    if (!pid || *pid == 0) return std::nullopt;
    return int32_t(*pid);
}

std::optional<QString> WindowServerQueries::mainWindowTitle(const platform::WindowServer& server, uint32_t id) {
    return server.title(id);
}

std::optional<uint32_t> WindowServerQueries::windowIDOfElement(platform::Accessibility& accessibility,
                                                               const platform::AccessibilityElement& element) {
    uint32_t id = 0;
    if (accessibility.windowID(element, &id) != platform::AccessibilityResult::success || id == 0) return std::nullopt;
    return id;
}

std::optional<platform::AccessibilityElement>
WindowServerQueries::remoteTokenElement(platform::Accessibility& accessibility, int32_t pid, uint64_t elementID) {
    return accessibility.elementWithIdentifier(pid_t(pid), elementID);
}

std::optional<QList<QImage>> WindowServerQueries::captureWindowImages(platform::WindowCapture& capture,
                                                                      const QList<uint32_t>& ids,
                                                                      CaptureOptions options) {
    if (ids.isEmpty()) return std::nullopt;
    const auto resolution = options.contains(CaptureOptions::bestResolution())
                                ? platform::WindowCapture::Resolution::best
                                : platform::WindowCapture::Resolution::nominal;
    QList<QImage> images;
    images.reserve(ids.size());
    for (uint32_t id : ids) {
        std::optional<QImage> image = capture.captureWindow(id, resolution);
        if (!image) return std::nullopt;
        images.append(std::move(*image));
    }
    return images;
}

QList<int64_t> WindowServerQueries::mainSpaceIDs(const platform::Spaces& spaces, uint32_t id) {
    QList<int64_t> result;
    for (platform::SpaceId space : spaces.spacesOfWindow(id))
        result.append(int64_t(space));
    return result;
}

QHash<uint32_t, QList<uint64_t>> WindowServerQueries::windowSpaceMembership(const platform::Spaces& spaces,
                                                                            const QList<uint64_t>& spaceIDs,
                                                                            const QSet<uint32_t>& windows) {
    QHash<uint32_t, QList<uint64_t>> membership;
    if (windows.isEmpty() || spaceIDs.isEmpty()) return membership;
    for (uint64_t space : spaceIDs)
        for (platform::WindowId window : spaces.windowsInSpace(space))
            if (windows.contains(window)) membership[window].append(space);
    return membership;
}

void WindowServerQueries::showSpaces(platform::Spaces& spaces, const QList<uint64_t>& ids) {
    spaces.showSpaces(ids);
}

void WindowServerQueries::addWindowsToSpace(platform::Spaces& spaces, uint64_t space, const QList<uint32_t>& ids) {
    spaces.moveWindows(ids, space);
}

std::optional<uint32_t> WindowServerQueries::probeLatestWindowID(const platform::WindowServer& server) {
    return server.probeLatestWindowId();
}

std::optional<QRectF> WindowServerQueries::nativeDockFrame(const platform::WindowServer& server) {
    const std::optional<QRectF> frame = server.nativeDockFrame();
    if (!frame || frame->isNull()) return std::nullopt;
    return frame;
}

} // namespace paneforge
