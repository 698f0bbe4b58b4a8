#pragma once

#include "paneforge/windowserver/CGWindowDescriptor.h"
#include "paneforge/windowserver/CaptureOptions.h"
#include "platform/Accessibility.h"
#include "platform/Spaces.h"
#include "platform/WindowCapture.h"
#include "platform/WindowServer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace paneforge {

// Thin, stateless reads of the window server. Each reader asks the server once; nothing is cached.
// Every failure gives the neutral result (an empty list or map, nothing, level 0). Any thread.
class WindowServerQueries {
public:
    WindowServerQueries() = delete;

    // The process's windows at layer 0, desktop elements left out, front to back.
    static QList<CGWindowDescriptor> cgWindowDescriptors(const platform::WindowServer& server, int32_t pid);
    // On-screen windows of every layer, or of the one given.
    static QList<CGWindowDescriptor> onScreenWindowDescriptors(const platform::WindowServer& server,
                                                               std::optional<int64_t> layer, bool includeDesktop);
    static std::optional<CGWindowDescriptor> cgWindowDescriptor(const platform::WindowServer& server, uint32_t id);

    static std::optional<bool> isWindowOrderedIn(const platform::WindowServer& server, uint32_t id);
    // 0 when the window is unknown.
    static int32_t mainWindowLevel(const platform::WindowServer& server, uint32_t id);
    static bool isAtOrAboveNormalLevel(const platform::WindowServer& server, uint32_t id);
    // The levels of the windows the server knows, asked together.
    static QHash<uint32_t, int32_t> mainWindowLevels(const platform::WindowServer& server, const QList<uint32_t>& ids);
    static std::optional<int32_t> windowOwnerPID(const platform::WindowServer& server, uint32_t id);
    static std::optional<QString> mainWindowTitle(const platform::WindowServer& server, uint32_t id);
    static std::optional<uint32_t> windowIDOfElement(platform::Accessibility& accessibility,
                                                     const platform::AccessibilityElement& element);
    static std::optional<platform::AccessibilityElement> remoteTokenElement(platform::Accessibility& accessibility,
                                                                            int32_t pid, uint64_t elementID);
    // One image per window, in order; nothing for an empty list or when any window gives no image.
    static std::optional<QList<QImage>> captureWindowImages(platform::WindowCapture& capture,
                                                            const QList<uint32_t>& ids, CaptureOptions options);

    // The spaces that hold the window, possibly none.
    static QList<int64_t> mainSpaceIDs(const platform::Spaces& spaces, uint32_t id);
    // For each window of the set, the given spaces that hold it, in the order of `spaceIDs`.
    static QHash<uint32_t, QList<uint64_t>> windowSpaceMembership(const platform::Spaces& spaces,
                                                                  const QList<uint64_t>& spaceIDs,
                                                                  const QSet<uint32_t>& windows);
    static void showSpaces(platform::Spaces& spaces, const QList<uint64_t>& ids);
    static void addWindowsToSpace(platform::Spaces& spaces, uint64_t space, const QList<uint32_t>& ids);

    static std::optional<uint32_t> probeLatestWindowID(const platform::WindowServer& server);
    static std::optional<QRectF> nativeDockFrame(const platform::WindowServer& server);

    static platform::AccessibilityValue axPointValue(const QPointF& point) { return point; }
    static platform::AccessibilityValue axSizeValue(const QSizeF& size) { return size; }
    static platform::AccessibilityValue axRectValue(const QRectF& rect) { return rect; }
};

} // namespace paneforge
