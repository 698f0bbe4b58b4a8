#include "dock/bar/DropReceiverExclusionStore.h"

#include <vector>

namespace quayline {

void DropReceiverExclusionStore::setRect(const std::optional<QRectF>& rect, const QString& id) {
    if (!rect) {
        if (!m_globalRects.remove(id)) return;
    } else {
        const auto found = m_globalRects.constFind(id);
        if (found != m_globalRects.constEnd() && *found == *rect) return;
        m_globalRects.insert(id, *rect);
    }
    // A callback may add or remove observers.
    std::vector<std::function<void()>> callbacks;
    for (const auto& callback : std::as_const(m_observers))
        callbacks.push_back(callback);
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void DropReceiverExclusionStore::addObserver(const void* owner, std::function<void()> callback) {
    m_observers.insert(owner, std::move(callback));
}

void DropReceiverExclusionStore::removeObserver(const void* owner) {
    m_observers.remove(owner);
}

} // namespace quayline
