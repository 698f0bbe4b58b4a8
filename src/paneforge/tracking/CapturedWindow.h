#pragma once

#include "platform/Accessibility.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace paneforge {

class WindowTracker;

// One window of another application as the package knows it. Identity: the hash is the window id
// alone; two records are equal when id, owner pid and Accessibility element agree, so a record with
// another element or pid is a distinct member of a set.
struct CapturedWindow {
    std::uint32_t id = 0;
    std::optional<QString> title;
    std::optional<QString> ownerBundleID;
    std::int32_t ownerPID = 0;
    QRectF bounds; // window-server coordinates: global, origin at the top-left of the primary screen
    bool isMinimized = false;
    bool isFullscreen = false;
    bool isOwnerHidden = false;
    bool isVisible = false;
    std::optional<std::uint32_t> owningDisplayID;
    std::optional<std::int64_t> desktopSpace;
    QDateTime lastInteractionTime;
    QDateTime creationTime;
    std::optional<QImage> cachedPreview;
    std::optional<QDateTime> previewTimestamp;
    platform::AccessibilityElement axElement;
    platform::AccessibilityElement appAxElement;
    std::optional<platform::AccessibilityElement> closeButton;
    std::optional<QString> subrole;

    // The same record with another title and first-capture time; the preview stays.
    CapturedWindow withTitle(std::optional<QString> newTitle, const QDateTime& newCreationTime) const {
        CapturedWindow copy = *this;
        copy.title = std::move(newTitle);
        copy.creationTime = newCreationTime;
        return copy;
    }

    bool operator==(const CapturedWindow& other) const {
        return id == other.id && ownerPID == other.ownerPID && axElement == other.axElement;
    }
};

inline size_t qHash(const CapturedWindow& window, size_t seed = 0) {
    return ::qHash(window.id, seed);
}

// A set of records under the identity rules above, kept in insertion order.
using WindowSet = QList<CapturedWindow>;

namespace windowset {
// Inserts unless an equal record is already there; true when inserted.
bool insert(WindowSet& set, const CapturedWindow& window);
// Removes the record equal to `window`; true when one was there.
bool remove(WindowSet& set, const CapturedWindow& window);
// Removes every record with the id; the number removed.
int removeID(WindowSet& set, std::uint32_t id);
const CapturedWindow* findID(const WindowSet& set, std::uint32_t id);
WindowSet fromList(const QList<CapturedWindow>& windows);
QSet<std::uint32_t> ids(const WindowSet& set);
} // namespace windowset

} // namespace paneforge
