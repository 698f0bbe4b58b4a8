/*
 * Pairs the window server's list with an application's accessibility elements and judges which
 * pairs are real user windows and whether a known one still exists. Most questions to an element
 * go through absentWhenUnanswered, and an empty answer gets a default. Where a failed call must
 * stay distinct from an answer, AccessibilityError is caught instead. An id found by
 * resolveWindowID carries a flag for its origin, and accepts trusts an inferred id less than the
 * element's own.
 */
#include "paneforge/WindowEnumerator.h"

#include "paneforge/Logger.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "platform/Platform.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace paneforge {

namespace {

QString trimmed(const QString& text) {
    return text.trimmed();
}

QString spaceList(const QSet<int64_t>& spaces) {
    // A QSet has no fixed order; sorting keeps the log text stable, so {7, 3} gives "[3, 7]".
    QList<int64_t> sorted(spaces.cbegin(), spaces.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (int64_t space : sorted)
        parts.append(QString::number(space));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QList<CGWindowDescriptor> WindowEnumerator::windowDescriptors(int32_t pid) const {
    return WindowServerQueries::cgWindowDescriptors(m_platform->windowServer(), pid);
}

namespace {
bool hasPlausibleShape(const CGWindowDescriptor& descriptor) {
    // The size limit is inclusive and the alpha limit is not: 100 by 100 passes at alpha 0.02 but
    // fails at 0.01.
    return descriptor.bounds.width() >= WindowEnumerator::minimumWindowSize &&
           descriptor.bounds.height() >= WindowEnumerator::minimumWindowSize &&
           descriptor.alpha > WindowEnumerator::minimumAlpha;
}
} // namespace

bool WindowEnumerator::isPlausibleWindow(uint32_t windowID, const CGWindowDescriptor& descriptor) const {
    // The shape test uses data already at hand, so the server is asked for a level only when it
    // passes.
    return hasPlausibleShape(descriptor) &&
           WindowServerQueries::isAtOrAboveNormalLevel(m_platform->windowServer(), windowID);
}

QSet<uint32_t> WindowEnumerator::plausibleWindowIDs(const QList<CGWindowDescriptor>& descriptors) const {
    QList<uint32_t> shaped;
    for (const CGWindowDescriptor& descriptor : descriptors)
        if (hasPlausibleShape(descriptor)) shaped.append(descriptor.windowID);
    const QHash<uint32_t, int32_t> levels = WindowServerQueries::mainWindowLevels(m_platform->windowServer(), shaped);
    QSet<uint32_t> ids;
    for (uint32_t id : shaped)
        if (levels.value(id, 0) >= platform::WindowLevel::normal) ids.insert(id); // unknown: level 0, as one by one
    return ids;
}

std::optional<WindowEnumerator::ResolvedWindowID>
WindowEnumerator::resolveWindowID(const AXUIElement& element, const QList<CGWindowDescriptor>& descriptors,
                                  const QSet<uint32_t>& claimed) const {
    const auto own = absentWhenUnanswered([&] { return element.windowID(); });
    // A number of 0 counts as no number. claimed limits only the matching below: an element's own
    // number is returned even when it is in that set.
    if (own && *own != 0) return ResolvedWindowID{*own, true};
    if (const auto matched = matchWindowID(element, descriptors, claimed)) return ResolvedWindowID{*matched, false};
    return std::nullopt;
}

// Makes up to three passes, from strict to loose: equal title, close bounds, contained title. Each
// pass sees every unclaimed candidate before the next starts, so an equal title late in the list
// beats close bounds early in it. Within a pass the first candidate in list order wins.
std::optional<uint32_t> WindowEnumerator::matchWindowID(const AXUIElement& element,
                                                        const QList<CGWindowDescriptor>& descriptors,
                                                        const QSet<uint32_t>& claimed) const {
    const QString title = trimmed(absentWhenUnanswered([&] { return element.title(); }).value_or(QString()));
    const auto position = absentWhenUnanswered([&] { return element.position(); });
    const auto size = absentWhenUnanswered([&] { return element.size(); });

    QList<CGWindowDescriptor> candidates;
    for (const CGWindowDescriptor& descriptor : descriptors)
        if (!claimed.contains(descriptor.windowID)) candidates.append(descriptor);

    if (!title.isEmpty()) {
        for (const CGWindowDescriptor& candidate : candidates)
            if (candidate.title && trimmed(*candidate.title) == title) return candidate.windowID;
    }
    // A size of 0 by 0 says nothing about the window, so it skips this pass. All four values must
    // agree within 2, limits included: an element at x 100 fits a candidate at 102 but not one at
    // 102.5.
    if (position && size && !(size->width() == 0 && size->height() == 0)) {
        for (const CGWindowDescriptor& candidate : candidates) {
            const QRectF& b = candidate.bounds;
            if (std::abs(b.x() - position->x()) <= matchTolerance &&
                std::abs(b.y() - position->y()) <= matchTolerance &&
                std::abs(b.width() - size->width()) <= matchTolerance &&
                std::abs(b.height() - size->height()) <= matchTolerance)
                return candidate.windowID;
        }
    }
    if (!title.isEmpty()) {
        const QString lower = title.toLower();
        // Works one way only: an element titled "Notes" fits a listed "My notes", but an element
        // titled "My notes" does not fit a listed "Notes".
        for (const CGWindowDescriptor& candidate : candidates)
            if (candidate.title && candidate.title->toLower().contains(lower)) return candidate.windowID;
    }
    return std::nullopt;
}

bool WindowEnumerator::isWindowElement(const AXUIElement& element) const {
    const auto role = absentWhenUnanswered([&] { return element.role(); });
    // A missing role compares unequal and rejects the element, while a missing subrole or size
    // below only skips its own test.
    if (role != QLatin1String("AXWindow")) return false;
    const auto subrole = absentWhenUnanswered([&] { return element.subrole(); });
    if (subrole) {
        if (*subrole != QLatin1String("AXStandardWindow") && *subrole != QLatin1String("AXDialog")) return false;
        if (*subrole == QLatin1String("AXDialog") && isRemoteHostedSystemDialog(element)) {
            const int32_t pid = absentWhenUnanswered([&] { return element.pid(); }).value_or(0);
            Logger::debug(QStringLiteral("Rejecting remote-hosted system dialog"), QStringLiteral("pid=%1").arg(pid));
            return false;
        }
    }
    if (const auto size = absentWhenUnanswered([&] { return element.size(); })) {
        if (size->width() < minimumWindowSize || size->height() < minimumWindowSize) return false;
    }
    std::optional<QPointF> position;
    try {
        position = element.position();
    } catch (const AccessibilityError&) {
        // A failed read accepts the element, as an absent position does; only a reported position
        // that is infinite or not a number rejects it.
        return true;
    }
    if (position && (!std::isfinite(position->x()) || !std::isfinite(position->y()))) return false;
    return true;
}

// Needs three signs together: no close button, no title and a direct child with the hosting
// subrole. A missing close button or title counts as a sign, but missing children answer false.
bool WindowEnumerator::isRemoteHostedSystemDialog(const AXUIElement& element) const {
    if (absentWhenUnanswered([&] { return element.closeButton(); })) return false;
    const auto title = absentWhenUnanswered([&] { return element.title(); });
    if (title && !title->isEmpty()) return false;
    const auto children = absentWhenUnanswered([&] { return element.children(); });
    if (!children) return false;
    for (const AXUIElement& child : *children) {
        if (absentWhenUnanswered([&] { return child.subrole(); }) == QLatin1String("AXHostingView")) return true;
    }
    return false;
}

QSet<int64_t> WindowEnumerator::spacesOf(uint32_t windowID) const {
    const QList<int64_t> spaces = WindowServerQueries::mainSpaceIDs(m_platform->spaces(), windowID);
    return QSet<int64_t>(spaces.cbegin(), spaces.cend());
}

bool WindowEnumerator::accepts(const AXUIElement& element, uint32_t windowID, bool isAuthoritative,
                               const CGWindowDescriptor& descriptor, const platform::RunningApp& application,
                               const QSet<int64_t>& visibleSpaces, bool acceptOffscreen,
                               const std::optional<QSet<int64_t>>& windowSpaces) const {
    const bool onScreen = descriptor.isOnScreen;
    const bool fullScreen = absentWhenUnanswered([&] { return element.isFullScreen(); }).value_or(false);
    const bool minimized = absentWhenUnanswered([&] { return element.isMinimized(); }).value_or(false);
    // A set passed by the caller is used as it is, even when empty; only an absent one costs a
    // query.
    const QSet<int64_t> spaces = windowSpaces ? *windowSpaces : spacesOf(windowID);
    const bool hidden = application.isHidden;
    const QString app = application.name.isEmpty() ? QStringLiteral("?") : application.name;
    const QString details = QStringLiteral("id=%1, app=%2").arg(windowID).arg(app);

    // A window on a visible space should be on screen unless it is minimized, full screen or
    // hidden. This test comes first, so neither acceptOffscreen nor an authoritative id can save a
    // ghost: spaces {3} with {3, 5} visible and onScreen false is rejected.
    if (!spaces.isEmpty() && spaces.intersects(visibleSpaces) && !onScreen && !minimized && !fullScreen && !hidden) {
        Logger::debug(QStringLiteral("Rejecting ghost window"), details);
        return false;
    }
    if (onScreen || acceptOffscreen || hidden || fullScreen || minimized) return true;
    if (spaces.isEmpty()) {
        // Only a definite false rejects; an unknown order state goes on to the tests below.
        if (WindowServerQueries::isWindowOrderedIn(m_platform->windowServer(), windowID) == false) {
            Logger::debug(QStringLiteral("Rejecting never-shown window"), details);
            return false;
        }
    }
    // With spaces {7} and only {3} visible, a window known by its own number is accepted here,
    // while one found by matching is rejected just below.
    if (isAuthoritative) return true;
    if (!spaces.isEmpty() && !spaces.intersects(visibleSpaces)) {
        Logger::debug(QStringLiteral("Rejecting ghost window with stale space ID"), details);
        return false;
    }
    // Only windows without any known space get this far, since the tests above have settled the
    // others. Being the application's main window is the last thing that can admit them.
    if (absentWhenUnanswered([&] { return element.isMain(); }).value_or(false)) return true;
    Logger::debug(QStringLiteral("Window rejected by acceptance criteria"),
                  QStringLiteral("id=%1, onScreen=false, spaces=%2").arg(windowID).arg(spaceList(spaces)));
    return false;
}

// True only when every sign agrees: no space, definitely not ordered in, neither minimized nor
// full screen. Any doubt gives false.
bool WindowEnumerator::isStrandedWindow(uint32_t windowID, const AXUIElement& element, bool skip) const {
    if (skip) return false;
    if (!spacesOf(windowID).isEmpty()) return false;
    if (WindowServerQueries::isWindowOrderedIn(m_platform->windowServer(), windowID) != false) return false;
    try {
        const auto minimized = element.isMinimized();
        const auto fullScreen = element.isFullScreen();
        return !minimized.value_or(false) && !fullScreen.value_or(false);
    } catch (const AccessibilityError&) {
        // Caught here and not turned into a default, because an application that does not answer
        // would otherwise pass for one whose window is neither minimized nor full screen.
        return false;
    }
}

// Asks in steps and stops at the first clear answer: position and size together mean alive, then
// the process id and the application's window list decide. An error in any of these reads gives
// unknown, so a slow application does not lose its windows.
std::optional<bool> WindowEnumerator::isWindowGone(const AXUIElement& element, bool isMinimized,
                                                   bool isOwnerHidden) const {
    // Reported alive without asking the element at all.
    if (isMinimized || isOwnerHidden) return false;
    try {
        if (element.position()) {
            if (element.size()) return false;
        }
    } catch (const AccessibilityError&) {
        return std::nullopt;
    }
    std::optional<int32_t> pid;
    try {
        pid = element.pid();
    } catch (const AccessibilityError& error) {
        Logger::debug(QStringLiteral("Window liveness unknown, app unresponsive"), error.message());
        return std::nullopt;
    }
    // The read succeeded but gave no process id, which counts as gone; so does a missing window
    // list below.
    if (!pid) return true;
    std::optional<QList<AXUIElement>> windows;
    try {
        windows = AXUIElement::application(*element.accessibility(), *pid).windows();
    } catch (const AccessibilityError& error) {
        Logger::debug(QStringLiteral("Window liveness unknown, app unresponsive"), error.message());
        return std::nullopt;
    }
    if (!windows) return true;
    const auto number = absentWhenUnanswered([&] { return element.windowID(); });
    if (number && *number != 0) {
        // Equal numbers prove the window alive, but no equal number proves nothing yet: a listed
        // window may not give its number, so the elements themselves are compared next.
        for (const AXUIElement& window : *windows)
            if (absentWhenUnanswered([&] { return window.windowID(); }) == number) return false;
    }
    if (windows->contains(element)) return false;
    return true;
}

// Compares the titles as sets of lower-case words, so order and repeats do not matter. The shared
// words are measured against the larger set: 9 of 10 gives 0.9 and matches, 8 of 9 gives about
// 0.89 and does not.
bool WindowEnumerator::titlesMatch(const QString& a, const QString& b) {
    const QString lowerA = a.toLower();
    const QString lowerB = b.toLower();
    const QStringList wordsA = lowerA.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList wordsB = lowerB.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QSet<QString> setA(wordsA.cbegin(), wordsA.cend());
    const QSet<QString> setB(wordsB.cbegin(), wordsB.cend());
    // A title without words matches nothing, not even another empty one. Without this return the
    // containment test would let an empty title match every other.
    if (setA.isEmpty() || setB.isEmpty()) return false;
    const qsizetype common = QSet<QString>(setA).intersect(setB).size();
    if (double(common) / double(std::max(setA.size(), setB.size())) >= titleWordOverlap) return true;
    // Catches shortened titles that the overlap misses: "report" and "report draft" share 1 word
    // of 2, yet one contains the other.
    return lowerA.contains(lowerB) || lowerB.contains(lowerA);
}

} // namespace paneforge
