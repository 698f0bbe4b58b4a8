#pragma once

#include <QHash>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

// The rectangles, in the dock window's coordinates (origin top left), of the tiles of one dock bar that take
// drops themselves, so that the bar's own drop receivers leave them alone. One per bar; observers are told
// only of real changes. Main thread.
class DropReceiverExclusionStore {
public:
    const QHash<QString, QRectF>& globalRects() const { return m_globalRects; }

    // Registers, moves or (without a rectangle) removes one tile's rectangle; observers hear of changes only.
    void setRect(const std::optional<QRectF>& rect, const QString& id);
    // One callback per owner; a second one replaces the first.
    void addObserver(const void* owner, std::function<void()> callback);
    void removeObserver(const void* owner);

private:
    QHash<QString, QRectF> m_globalRects;
    QHash<const void*, std::function<void()>> m_observers;
};

// How one drop receiver relates to a bar's exclusion store: its main axis and how to make a stored rectangle
// local to it (none: the rectangle does not apply to this receiver).
struct DropReceiverExclusion {
    DropReceiverExclusionStore* store = nullptr;
    bool isHorizontal = true;
    std::function<std::optional<QRectF>(const QRectF&)> localFrame;
};

} // namespace quayline
