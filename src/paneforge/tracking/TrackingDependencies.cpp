/*
 * Adapts the platform services and the package's own helpers to the small functions and value
 * types that tracking calls. Accessibility reads pass through one template that separates an
 * application that did not answer from a value that is merely absent. Space, display and window
 * queries convert platform ids to plain integers, and the acceptance rules are handed to a
 * WindowEnumerator built for the call. Nothing is cached here, so repeated calls ask again.
 */
#include "paneforge/tracking/TrackingDependencies.h"

#include "paneforge/BruteForceWindowSweep.h"
#include "paneforge/HeadlessMode.h"
#include "paneforge/ProcessWatcher.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/WindowEnumerator.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

namespace paneforge {

using platform::AccessibilityElement;
using platform::AccessibilityResult;
using platform::AccessibilityValue;

std::optional<RunningApplication> lookUpApplication(platform::Platform& platform, std::int32_t pid) {
    return RunningApplicationResolver::lookupApplication(platform, pid);
}

bool isRegular(const RunningApplication& app) {
    return app.activationPolicy == platform::ActivationPolicy::regular;
}

QList<RunningApplication> runningRegularApplications(platform::Platform& platform) {
    return ProcessWatcher::runningRegularApplications(platform);
}

namespace {
// Folds three outcomes into one answer. A value of type T comes back with noAnswer false;
// cannotComplete gives no value with noAnswer true; another error, or a value of a different type,
// gives no value with noAnswer false. Callers must therefore look at noAnswer before taking an
// absent value as a fact about the element.
template <class T>
AXAnswer<T> read(platform::Accessibility& accessibility, const AccessibilityElement& element,
                 const QString& attribute) {
    AccessibilityValue value;
    const AccessibilityResult result = accessibility.copyAttribute(element, attribute, &value);
    if (result == AccessibilityResult::cannotComplete) return {std::nullopt, true};
    if (result != AccessibilityResult::success) return {};
    // get_if yields null when the variant holds another type, so asking for a bool where the
    // attribute is a string ends as no value instead of throwing.
    if (const T* typed = std::get_if<T>(&value)) return {*typed, false};
    return {};
}
} // namespace

AXAnswer<QString> AXReads::string(const AccessibilityElement& element, const QString& attribute) const {
    return read<QString>(m_accessibility, element, attribute);
}
AXAnswer<bool> AXReads::boolean(const AccessibilityElement& element, const QString& attribute) const {
    return read<bool>(m_accessibility, element, attribute);
}
AXAnswer<AccessibilityElement> AXReads::element(const AccessibilityElement& element, const QString& attribute) const {
    return read<AccessibilityElement>(m_accessibility, element, attribute);
}
AXAnswer<QList<AccessibilityElement>> AXReads::elements(const AccessibilityElement& element,
                                                        const QString& attribute) const {
    return read<QList<AccessibilityElement>>(m_accessibility, element, attribute);
}
AXAnswer<QPointF> AXReads::point(const AccessibilityElement& element, const QString& attribute) const {
    return read<QPointF>(m_accessibility, element, attribute);
}
AXAnswer<QSizeF> AXReads::size(const AccessibilityElement& element, const QString& attribute) const {
    return read<QSizeF>(m_accessibility, element, attribute);
}
// Follows the same three outcomes as read(), written out because the number comes from a call of
// its own and not from an attribute. On failure the local id is dropped, so its initial 0 is not
// passed on as a window number.
AXAnswer<std::uint32_t> AXReads::windowID(const AccessibilityElement& element) const {
    std::uint32_t id = 0;
    const AccessibilityResult result = m_accessibility.windowID(element, &id);
    if (result == AccessibilityResult::cannotComplete) return {std::nullopt, true};
    if (result != AccessibilityResult::success) return {};
    return {id, false};
}
// True does not mean the write took effect: an error other than cannotComplete, such as a refused
// attribute, also returns true. A caller that needs the new value has to read it back.
bool AXReads::set(const AccessibilityElement& element, const QString& attribute,
                  const AccessibilityValue& value) const {
    return m_accessibility.setAttribute(element, attribute, value) != AccessibilityResult::cannotComplete;
}
bool AXReads::perform(const AccessibilityElement& element, const QString& action) const {
    return m_accessibility.performAction(element, action) != AccessibilityResult::cannotComplete;
}

QList<WindowDescriptor> windowDescriptors(platform::Platform& platform, std::int32_t pid) {
    return WindowEnumerator(platform).windowDescriptors(pid);
}

std::optional<WindowDescriptor> windowDescriptor(platform::Platform& platform, std::uint32_t windowID) {
    if (auto info = platform.windowServer().window(windowID)) return CGWindowDescriptor::fromWindowInfo(*info);
    return std::nullopt;
}

// Space ids are cast to signed 64-bit here and in the functions below, so that ids from different
// queries compare equal in one set.
QList<std::int64_t> spaceIDsOfWindow(platform::Platform& platform, std::uint32_t windowID) {
    QList<std::int64_t> result;
    for (platform::SpaceId space : platform.spaces().spacesOfWindow(windowID))
        result.append(std::int64_t(space));
    return result;
}

// An absent result means the displays could not be read, while an empty list means they were read
// and held no spaces; callers should keep the two apart.
std::optional<QList<std::int64_t>> managedSpaceIDs(platform::Platform& platform) {
    auto displays = platform.spaces().managedDisplays();
    if (!displays) return std::nullopt;
    QList<std::int64_t> result;
    for (const platform::DisplaySpaces& display : *displays)
        for (const platform::SpaceInfo& space : display.spaces)
            result.append(std::int64_t(space.id));
    return result;
}

// Asks the managed displays first and falls back to the windows on screen when that yields no
// space at all.
QSet<std::int64_t> visibleSpaceIDs(platform::Platform& platform) {
    QSet<std::int64_t> result;
    if (auto displays = platform.spaces().managedDisplays()) {
        // An id of 0 counts as no current space. With displays reporting 4 and 0 the result is
        // {4}; with 0 and 0 it stays empty and the fallback below runs.
        for (const platform::DisplaySpaces& display : *displays)
            if (display.currentSpaceId != 0) result.insert(std::int64_t(display.currentSpaceId));
        if (!result.isEmpty()) return result;
    }
    for (const platform::WindowInfo& info : platform.windowServer().windows()) {
        // Windows off screen or above the normal level are skipped, as their spaces need not be
        // the ones shown. Each remaining window costs a query of its own, and the set merges
        // spaces that several windows share.
        if (!info.isOnScreen || info.level != platform::WindowLevel::normal) continue;
        for (std::int64_t space : spaceIDsOfWindow(platform, info.id))
            result.insert(space);
    }
    return result;
}

QList<std::uint32_t> windowsInSpace(platform::Platform& platform, std::int64_t space) {
    QList<std::uint32_t> result;
    for (platform::WindowId id : platform.spaces().windowsInSpace(platform::SpaceId(space)))
        result.append(id);
    return result;
}

// Returns the first display in list order that the rectangle overlaps, not the one with the
// largest overlap, so a window straddling two displays goes to the earlier one.
std::optional<std::uint32_t> displayContaining(platform::Platform& platform, const QRectF& bounds) {
    // Display frames are bottom-left origin; window bounds top-left of the primary screen.
    const QList<platform::DisplayInfo> displays = platform.displays().displays();
    if (displays.isEmpty()) return std::nullopt;
    // The first display's height stands in when none is marked main. The flip needs the primary
    // height for every display: with a primary 900 high, a display 600 high whose bottom edge is
    // at 900 gets its top at 900 - (900 + 600) = -600.
    qreal primaryHeight = displays.first().frame.height();
    for (const platform::DisplayInfo& display : displays)
        if (display.isMain) primaryHeight = display.frame.height();
    for (const platform::DisplayInfo& display : displays) {
        if (platform::toTopLeftOrigin(display.frame, primaryHeight).intersects(bounds)) return display.displayID;
    }
    return std::nullopt;
}

// The headless test comes first, so the permission is not queried at all in that mode.
bool isScreenCaptureAllowed(platform::Platform& platform) {
    return !HeadlessMode::isActive() && platform.permissions().isScreenCaptureAllowed();
}

bool isPlausibleWindow(platform::Platform& platform, const WindowDescriptor& descriptor) {
    return WindowEnumerator(platform).isPlausibleWindow(descriptor.windowID, descriptor);
}

bool isWindowElement(platform::Platform& platform, const AccessibilityElement& element) {
    return WindowEnumerator(platform).isWindowElement(AXUIElement(platform.accessibility(), element));
}

std::optional<ResolvedWindowID> resolveWindowID(platform::Platform& platform, const AccessibilityElement& element,
                                                const QList<WindowDescriptor>& descriptors,
                                                const QSet<std::uint32_t>& claimed) {
    // Descriptors and claimed ids are passed through unchanged. The element is wrapped with the
    // platform's accessibility service because the enumerator takes an AXUIElement and not the
    // bare platform element.
    const auto resolved = WindowEnumerator(platform).resolveWindowID(AXUIElement(platform.accessibility(), element),
                                                                     descriptors, claimed);
    if (!resolved) return std::nullopt;
    return ResolvedWindowID{resolved->windowID, resolved->isAuthoritative};
}

bool acceptsWindow(platform::Platform& platform, const AccessibilityElement& element, std::uint32_t windowID,
                   bool isAuthoritative, const WindowDescriptor& descriptor, const RunningApplication& app,
                   const QSet<std::int64_t>& visibleSpaces, bool acceptOffscreen,
                   const std::optional<QSet<std::int64_t>>& windowSpaces) {
    return WindowEnumerator(platform).accepts(AXUIElement(platform.accessibility(), element), windowID, isAuthoritative,
                                              descriptor, app, visibleSpaces, acceptOffscreen, windowSpaces);
}

std::optional<bool> isWindowGone(platform::Platform& platform, const AccessibilityElement& element, bool isMinimized,
                                 bool isOwnerHidden) {
    return WindowEnumerator(platform).isWindowGone(AXUIElement(platform.accessibility(), element), isMinimized,
                                                   isOwnerHidden);
}

bool isStrandedWindow(platform::Platform& platform, std::uint32_t windowID, const AccessibilityElement& element,
                      bool skip) {
    return WindowEnumerator(platform).isStrandedWindow(windowID, AXUIElement(platform.accessibility(), element), skip);
}

bool titlesMatch(const QString& a, const QString& b) {
    return WindowEnumerator::titlesMatch(a, b);
}

// The sweep belongs to the caller and is used by reference. Its results are unwrapped to bare
// platform elements in the order they arrive.
QList<AccessibilityElement> windowElementsIncludingSweep(BruteForceWindowSweep& sweep, std::int32_t pid,
                                                         const QSet<std::uint32_t>& wantedIDs) {
    QList<AccessibilityElement> elements;
    for (const AXUIElement& element : sweep.windowElementsIncludingSweep(pid, wantedIDs))
        elements.append(element.element());
    return elements;
}

} // namespace paneforge
