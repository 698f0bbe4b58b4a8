#pragma once

// What tracking uses of the rest of the package and of the platform, gathered in one place.

#include "paneforge/Logger.h"
#include "paneforge/windowserver/CGWindowDescriptor.h"
#include "platform/Accessibility.h"
#include "platform/RunningApp.h"
#include "platform/WindowServer.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

class BruteForceWindowSweep;

using RunningApplication = platform::RunningApp;

// The running application of a pid, also for a process that re-executed in place.
std::optional<RunningApplication> lookUpApplication(platform::Platform& platform, std::int32_t pid);
bool isRegular(const RunningApplication& app);
// The regular running applications, processes that re-executed in place resolved.
QList<RunningApplication> runningRegularApplications(platform::Platform& platform);

// One Accessibility read under the package's convention: `noAnswer` when the other application did
// not answer (the value is then absent); any other failure is just no value.
template <class T> struct AXAnswer {
    std::optional<T> value;
    bool noAnswer = false;
};

class AXReads {
public:
    explicit AXReads(platform::Accessibility& accessibility)
        : m_accessibility(accessibility) {}

    AXAnswer<QString> string(const platform::AccessibilityElement& element, const QString& attribute) const;
    AXAnswer<bool> boolean(const platform::AccessibilityElement& element, const QString& attribute) const;
    AXAnswer<platform::AccessibilityElement> element(const platform::AccessibilityElement& element,
                                                     const QString& attribute) const;
    AXAnswer<QList<platform::AccessibilityElement>> elements(const platform::AccessibilityElement& element,
                                                             const QString& attribute) const;
    AXAnswer<QPointF> point(const platform::AccessibilityElement& element, const QString& attribute) const;
    AXAnswer<QSizeF> size(const platform::AccessibilityElement& element, const QString& attribute) const;
    AXAnswer<std::uint32_t> windowID(const platform::AccessibilityElement& element) const;
    // Writes and actions: true unless the application did not answer.
    bool set(const platform::AccessibilityElement& element, const QString& attribute,
             const platform::AccessibilityValue& value) const;
    bool perform(const platform::AccessibilityElement& element, const QString& action) const;

private:
    platform::Accessibility& m_accessibility;
};

// A window of the window server's list, as discovery reads it.
using WindowDescriptor = CGWindowDescriptor;

// The layer-0 windows of a process, desktop elements left out, in window-list order.
QList<WindowDescriptor> windowDescriptors(platform::Platform& platform, std::int32_t pid);
std::optional<WindowDescriptor> windowDescriptor(platform::Platform& platform, std::uint32_t windowID);
// The spaces that hold one window; empty when none or unknown.
QList<std::int64_t> spaceIDsOfWindow(platform::Platform& platform, std::uint32_t windowID);
// The spaces currently shown, or those of the on-screen windows when the desktop has no spaces.
QSet<std::int64_t> visibleSpaceIDs(platform::Platform& platform);
// Every space id of the managed displays, display by display; nothing when they cannot be read.
std::optional<QList<std::int64_t>> managedSpaceIDs(platform::Platform& platform);
QList<std::uint32_t> windowsInSpace(platform::Platform& platform, std::int64_t space);
// The display that holds the rectangle (window-server coordinates); nothing when none does.
std::optional<std::uint32_t> displayContaining(platform::Platform& platform, const QRectF& bounds);
bool isScreenCaptureAllowed(platform::Platform& platform);

// Window acceptance rules.
struct ResolvedWindowID {
    std::uint32_t windowID = 0;
    bool isAuthoritative = false;
};
bool isPlausibleWindow(platform::Platform& platform, const WindowDescriptor& descriptor);
bool isWindowElement(platform::Platform& platform, const platform::AccessibilityElement& element);
std::optional<ResolvedWindowID> resolveWindowID(platform::Platform& platform,
                                                const platform::AccessibilityElement& element,
                                                const QList<WindowDescriptor>& descriptors,
                                                const QSet<std::uint32_t>& claimed);
bool acceptsWindow(platform::Platform& platform, const platform::AccessibilityElement& element, std::uint32_t windowID,
                   bool isAuthoritative, const WindowDescriptor& descriptor, const RunningApplication& app,
                   const QSet<std::int64_t>& visibleSpaces, bool acceptOffscreen,
                   const std::optional<QSet<std::int64_t>>& windowSpaces);
// true gone, false alive, nothing when the application does not answer.
std::optional<bool> isWindowGone(platform::Platform& platform, const platform::AccessibilityElement& element,
                                 bool isMinimized, bool isOwnerHidden);
bool isStrandedWindow(platform::Platform& platform, std::uint32_t windowID,
                      const platform::AccessibilityElement& element, bool skip);
bool titlesMatch(const QString& a, const QString& b);
// The application's window elements, completed with elements found for wanted numbers its list lacks.
QList<platform::AccessibilityElement> windowElementsIncludingSweep(BruteForceWindowSweep& sweep, std::int32_t pid,
                                                                   const QSet<std::uint32_t>& wantedIDs);

} // namespace paneforge
