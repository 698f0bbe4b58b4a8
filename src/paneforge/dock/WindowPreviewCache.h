#pragma once

#include "platform/WindowServer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>

#include <cstdint>
#include <optional>

namespace paneforge {

// The stored pictures of windows, bounded by count and by bytes: storing past either bound drops the least
// recently used pictures first. A window whose picture was dropped is remembered as such (until it is forgotten),
// so that its owner lists it without a picture instead of capturing it again and dropping another.
class WindowPreviewCache {
public:
    static constexpr int defaultMaxCount = 48;
    static constexpr qsizetype defaultMaxBytes = qsizetype(96) * 1024 * 1024;

    explicit WindowPreviewCache(int maxCount = defaultMaxCount, qsizetype maxBytes = defaultMaxBytes);

    // The picture of `window`, which counts as a use.
    std::optional<QImage> take(platform::WindowId window);
    bool contains(platform::WindowId window) const { return m_entries.contains(window); }
    bool wasDropped(platform::WindowId window) const { return m_dropped.contains(window); }
    void insert(platform::WindowId window, const QImage& image);
    // Keeps only the pictures (and the drops) of these windows.
    void keepOnly(const QSet<platform::WindowId>& windows);
    void clear();

    int count() const { return int(m_entries.size()); }
    qsizetype bytes() const { return m_bytes; }

private:
    struct Entry {
        QImage image;
        std::uint64_t lastUse = 0;
    };
    void dropLeastRecentlyUsed();

    int m_maxCount;
    qsizetype m_maxBytes;
    QHash<platform::WindowId, Entry> m_entries;
    QSet<platform::WindowId> m_dropped;
    qsizetype m_bytes = 0;
    std::uint64_t m_uses = 0;
};

} // namespace paneforge
