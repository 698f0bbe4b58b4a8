#include "dock/bar/DropReceiverExclusionCapture.h"

#include "dock/bar/DropReceiverExclusionStore.h"

namespace quayline {

DropReceiverExclusionCapture::DropReceiverExclusionCapture(DropReceiverExclusionStore* store, QString id)
    : m_store(store)
    , m_id(std::move(id)) {}

DropReceiverExclusionCapture::~DropReceiverExclusionCapture() {
    if (m_store) m_store->setRect(std::nullopt, m_id);
}

void DropReceiverExclusionCapture::update(const std::optional<QRectF>& windowFrame, bool isActive) {
    if (!m_store) return;
    const std::optional<QRectF> watched = isActive ? windowFrame : std::nullopt;
    if (m_reported && watched == m_watched) return;
    m_watched = watched;
    m_reported = true;
    m_store->setRect(watched, m_id);
}

} // namespace quayline
