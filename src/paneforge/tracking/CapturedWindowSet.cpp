/*
 * Treats a plain list of window records as an insertion-ordered set. Equal records are refused on
 * insert, yet unequal ones may share an id, so removeID may drop several while findID yields the
 * first.
 */
#include "paneforge/tracking/CapturedWindow.h"

#include <QSet>

namespace paneforge::windowset {

bool insert(WindowSet& set, const CapturedWindow& window) {
    if (set.contains(window)) return false;
    set.append(window);
    return true;
}

bool remove(WindowSet& set, const CapturedWindow& window) {
    return set.removeOne(window);
}

int removeID(WindowSet& set, std::uint32_t id) {
    return int(set.removeIf([id](const CapturedWindow& window) { return window.id == id; }));
}

// The pointer refers into the set itself, so it must not be used after the set changes or ends.
const CapturedWindow* findID(const WindowSet& set, std::uint32_t id) {
    for (const CapturedWindow& window : set)
        if (window.id == id) return &window;
    return nullptr;
}

WindowSet fromList(const QList<CapturedWindow>& windows) {
    WindowSet set;
    for (const CapturedWindow& window : windows)
        insert(set, window);
    return set;
}

QSet<std::uint32_t> ids(const WindowSet& set) {
    QSet<std::uint32_t> result;
    for (const CapturedWindow& window : set)
        result.insert(window.id);
    return result;
}

} // namespace paneforge::windowset
