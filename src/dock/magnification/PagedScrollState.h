#pragma once

#include <QObject>

namespace quayline {

// The paging state of a control that scrolls through items: a fractional position in items, damped past
// either end unless it wraps around. Main thread.
class PagedScrollState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY isActiveChanged)
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
public:
    explicit PagedScrollState(QObject* parent = nullptr)
        : QObject(parent) {}

    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    double position() const { return m_position; }
    void setPosition(double position);

    int lastSnappedIndex = 0;
    int itemCount = 0;
    bool wrapsAround = false;
    double rubberBandConstant = 0.55;
    double deadZone = 0.45;
    double maxVelocity = 0.35;
    double snapCooldown = 0.3; // seconds

    // 0 without items; else the rounded position, wrapped or limited to the items.
    int currentIndex() const;
    // Moves by `delta` items: wrapped into −0.5 … count − 0.5, or damped past the ends.
    void addDelta(double delta);
    // The position shown for a raw one: an overshoot x past an end is shown as x·m·0.55 / (x·0.55 + m).
    double displayedPosition(double raw) const;

Q_SIGNALS:
    void isActiveChanged();
    void positionChanged();

private:
    bool m_isActive = false;
    double m_position = 0;
    double m_raw = 0; // undamped, so that scrolling back retraces the overshoot
};

} // namespace quayline
