#pragma once

#include "paneforge/AXUIElement.h"
#include "paneforge/windowserver/CGWindowDescriptor.h"
#include "platform/RunningApp.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// Rules that bridge the window server's list and the Accessibility windows of an application: the
// window number of an element, which elements are user windows, which listed windows are real and
// whether a known window is gone. No state; any thread (calls may block on a slow application).
class WindowEnumerator {
public:
    struct ResolvedWindowID {
        uint32_t windowID = 0;
        bool isAuthoritative = false; // from the element itself, not inferred by matching
        bool operator==(const ResolvedWindowID&) const = default;
    };

    static constexpr double minimumWindowSize = 100;
    static constexpr double minimumAlpha = 0.01;
    static constexpr double matchTolerance = 2;
    static constexpr double titleWordOverlap = 0.9;

    explicit WindowEnumerator(platform::Platform& platform)
        : m_platform(&platform) {}

    // The process's layer-0 windows, desktop elements left out.
    QList<CGWindowDescriptor> windowDescriptors(int32_t pid) const;
    bool isPlausibleWindow(uint32_t windowID, const CGWindowDescriptor& descriptor) const;
    // The ids of the plausible windows among `descriptors`, their levels asked together.
    QSet<uint32_t> plausibleWindowIDs(const QList<CGWindowDescriptor>& descriptors) const;
    std::optional<ResolvedWindowID> resolveWindowID(const AXUIElement& element,
                                                    const QList<CGWindowDescriptor>& descriptors,
                                                    const QSet<uint32_t>& claimed) const;
    std::optional<uint32_t> matchWindowID(const AXUIElement& element, const QList<CGWindowDescriptor>& descriptors,
                                          const QSet<uint32_t>& claimed) const;
    bool isWindowElement(const AXUIElement& element) const;
    bool isRemoteHostedSystemDialog(const AXUIElement& element) const;
    bool accepts(const AXUIElement& element, uint32_t windowID, bool isAuthoritative,
                 const CGWindowDescriptor& descriptor, const platform::RunningApp& application,
                 const QSet<int64_t>& visibleSpaces, bool acceptOffscreen,
                 const std::optional<QSet<int64_t>>& windowSpaces) const;
    bool isStrandedWindow(uint32_t windowID, const AXUIElement& element, bool skip) const;
    // true gone, false alive, nothing when the application did not answer.
    std::optional<bool> isWindowGone(const AXUIElement& element, bool isMinimized, bool isOwnerHidden) const;
    bool isWindowAlive(const AXUIElement& element, bool isMinimized, bool isOwnerHidden) const {
        return isWindowGone(element, isMinimized, isOwnerHidden) == false;
    }
    static bool titlesMatch(const QString& a, const QString& b);

private:
    QSet<int64_t> spacesOf(uint32_t windowID) const;

    platform::Platform* m_platform;
};

} // namespace paneforge
