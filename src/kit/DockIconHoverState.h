/*
 * Holds one hover flag and signals when a write changes it.
 */
#pragma once

#include <QObject>

namespace quayline {

// Whether the pointer is over one dock icon.
class DockIconHoverState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isHovered READ isHovered WRITE setHovered NOTIFY isHoveredChanged)
public:
    using QObject::QObject;

    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered) {
        if (hovered == m_isHovered) return;
        // Stored before the signal, so a slot that calls isHovered() already reads the new value.
        m_isHovered = hovered;
        Q_EMIT isHoveredChanged(hovered);
    }

Q_SIGNALS:
    void isHoveredChanged(bool isHovered);

private:
    bool m_isHovered = false;
};

} // namespace quayline
