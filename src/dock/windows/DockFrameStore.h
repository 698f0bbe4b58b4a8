#pragma once

#include <QObject>
#include <QRectF>

namespace quayline {

// The dock bar's resting frame in window coordinates: `frame` is observed by the slide pieces and changes only
// when the rectangle differs; `latest` is every value written, unobserved. Zero until the first layout.
class DockFrameStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
public:
    explicit DockFrameStore(QObject* parent = nullptr)
        : QObject(parent) {}

    QRectF frame() const { return m_frame; }
    QRectF latest() const { return m_latest; }
    // Always the latest; the observed frame only when it differs.
    void update(const QRectF& rect) {
        m_latest = rect;
        if (rect == m_frame) return;
        m_frame = rect;
        Q_EMIT frameChanged();
    }

Q_SIGNALS:
    void frameChanged();

private:
    QRectF m_frame;
    QRectF m_latest;
};

} // namespace quayline
