#pragma once

#include <QObject>

#include <chrono>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// Page-by-page movement through a short list of items (the widgets of a stack, the pages of a control, the
// profiles, the shelf's pages) from wheel and trackpad input. While active it holds a fractional position in
// items that follows continuous scrolling through a dead zone, a speed limit and a rubber band at the ends (or
// wraps around), and snaps to a whole item when the rounded position names another one, with haptic feedback
// and a cooldown in which input is ignored. Main thread.
class PagedScrollState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(int lastSnappedIndex READ lastSnappedIndex NOTIFY lastSnappedIndexChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemCountChanged)
    Q_PROPERTY(bool wrapsAround READ wrapsAround WRITE setWrapsAround NOTIFY wrapsAroundChanged)
public:
    static constexpr double rubberBandConstant = 0.55;
    // Items of continuous input absorbed before the position starts to move.
    static constexpr double deadZone = 0.45;
    // The largest movement, in items, of one continuous event.
    static constexpr double maxVelocity = 0.35;
    static constexpr std::chrono::milliseconds snapCooldown{300};

    explicit PagedScrollState(platform::Platform& platform, QObject* parent = nullptr);

    bool isActive() const { return m_isActive; }
    // Items; fractions lie between items, values past either end are rubber-band overshoot.
    double position() const { return m_position; }
    int lastSnappedIndex() const { return m_lastSnappedIndex; }
    int itemCount() const { return m_itemCount; }
    bool wrapsAround() const { return m_wrapsAround; }
    void setWrapsAround(bool wraps);
    double deadZoneAccumulator() const { return m_deadZoneAccumulator; }
    bool deadZoneCleared() const { return m_deadZoneCleared; }
    const std::optional<std::chrono::nanoseconds>& snapTime() const { return m_snapTime; }

    // The item the position names.
    int currentIndex() const;

    void activate(int index, int itemCount);
    void deactivate();
    // One scroll event: a wheel step (`isDiscreteStep`) moves one item; continuous input moves `delta` points,
    // `itemExtent` of them an item. Positive goes towards higher indices. True when the item changed.
    bool handleScroll(bool isDiscreteStep, double delta, double itemExtent);

    bool applyDelta(double delta);
    bool stepWrapping(int index);
    bool stepClamped(int index);
    bool commitSnap();

    // For owners that preview while a gesture lasts and commit at its end: the position follows `delta` items
    // without snapping, wrapped, or damped past the ends like the rubber band (retracing it when going back).
    void addDelta(double delta);
    void setActive(bool active);
    void setPosition(double position);
    void setLastSnappedIndex(int index);
    void setItemCount(int count);

Q_SIGNALS:
    void isActiveChanged(bool value);
    void positionChanged(double value);
    void lastSnappedIndexChanged(int value);
    void itemCountChanged(int value);
    void wrapsAroundChanged(bool value);

private:
    platform::Platform& m_platform;
    bool m_isActive = false;
    double m_position = 0;
    int m_lastSnappedIndex = 0;
    int m_itemCount = 0;
    bool m_wrapsAround = false;
    double m_deadZoneAccumulator = 0;
    bool m_deadZoneCleared = false;
    std::optional<std::chrono::nanoseconds> m_snapTime;
    // Undamped, for addDelta.
    double m_raw = 0;
};

} // namespace quayline
