#pragma once

#include <QObject>

namespace quayline {

// The anchor centre's offset from the panel centre along the dock, in the content's coordinates (x right, y
// down), so content can point towards its anchor; notifies only on a change.
class PanelAnchorProjection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    double crossAxisShift() const { return m_crossAxisShift; }
    void setCrossAxisShift(double shift) {
        if (shift == m_crossAxisShift) return;
        m_crossAxisShift = shift;
        Q_EMIT crossAxisShiftChanged();
    }

Q_SIGNALS:
    void crossAxisShiftChanged();

private:
    double m_crossAxisShift = 0;
};

} // namespace quayline
