#pragma once

#include <QRectF>
#include <QString>

#include <optional>

namespace quayline {

class DropReceiverExclusionStore;

// Keeps one tile's entry in its bar's exclusion store: the tile's frame (dock window coordinates) while the tile
// takes drops itself, nothing while it does not or once it is gone. The tile hands it its frame whenever it is
// laid out. Without a store it does nothing. Main thread.
class DropReceiverExclusionCapture {
public:
    DropReceiverExclusionCapture(DropReceiverExclusionStore* store, QString id);
    ~DropReceiverExclusionCapture();
    DropReceiverExclusionCapture(const DropReceiverExclusionCapture&) = delete;
    DropReceiverExclusionCapture& operator=(const DropReceiverExclusionCapture&) = delete;

    void update(const std::optional<QRectF>& windowFrame, bool isActive);

private:
    DropReceiverExclusionStore* m_store;
    QString m_id;
    std::optional<QRectF> m_watched;
    bool m_reported = false;
};

} // namespace quayline
