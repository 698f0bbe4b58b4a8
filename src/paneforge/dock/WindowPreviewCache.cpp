/*
 * Holds window pictures within a count limit and a byte limit. Each take or insert stamps its
 * entry from one rising counter, and eviction removes the lowest stamp. m_bytes has to follow
 * every change to m_entries, or the byte limit no longer holds.
 */
#include "paneforge/dock/WindowPreviewCache.h"

#include <algorithm>

namespace paneforge {

// Limits below 1 are raised to 1, so a count of 0 still leaves room for one picture.
WindowPreviewCache::WindowPreviewCache(int maxCount, qsizetype maxBytes)
    : m_maxCount(std::max(1, maxCount))
    , m_maxBytes(std::max<qsizetype>(1, maxBytes)) {}

std::optional<QImage> WindowPreviewCache::take(platform::WindowId window) {
    const auto found = m_entries.find(window);
    if (found == m_entries.end()) return std::nullopt;
    found->lastUse = ++m_uses;
    return found->image;
}

void WindowPreviewCache::insert(platform::WindowId window, const QImage& image) {
    // The old picture leaves first, so a replacement does not count its bytes twice.
    if (const auto old = m_entries.constFind(window); old != m_entries.cend()) {
        m_bytes -= old->image.sizeInBytes();
        m_entries.erase(old);
    }
    // A picture larger than the whole bound is not kept, and costs the others nothing.
    if (image.sizeInBytes() > m_maxBytes) {
        m_dropped.insert(window);
        return;
    }
    m_entries.insert(window, Entry{image, ++m_uses});
    m_bytes += image.sizeInBytes();
    m_dropped.remove(window);
    // The new entry has the highest stamp and fits the byte limit alone, so the loop ends before
    // it would be dropped.
    while (m_entries.size() > m_maxCount || m_bytes > m_maxBytes)
        dropLeastRecentlyUsed();
}

void WindowPreviewCache::dropLeastRecentlyUsed() {
    const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    m_bytes -= oldest->image.sizeInBytes();
    m_dropped.insert(oldest.key());
    m_entries.erase(oldest);
}

void WindowPreviewCache::keepOnly(const QSet<platform::WindowId>& windows) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (windows.contains(it.key())) {
            ++it;
            continue;
        }
        m_bytes -= it->image.sizeInBytes();
        it = m_entries.erase(it);
    }
    m_dropped.intersect(windows);
}

void WindowPreviewCache::clear() {
    m_entries.clear();
    m_dropped.clear();
    m_bytes = 0;
}

} // namespace paneforge
