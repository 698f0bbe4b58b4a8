#pragma once

#include "settings/store/DockPosition.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QWidget>

namespace platform {
class Clock;
class FrameClock;
} // namespace platform

namespace quayline {

// The rings that spread from the zone's centre while a drag is over it: three at a third of a cycle apart,
// each growing from the centre and fading as it widens.
struct RippleRings {
    struct Ring {
        double radius;
        double opacity;
    };
    static constexpr double rate = 0.8; // cycles a second: 1.25 s a ring
    static constexpr double strokeWidth = 1.5;

    QColor color;

    // The rings at `seconds` in a canvas of `size`.
    static QList<Ring> rings(double seconds, const QSizeF& size);
    void paint(QPainter& painter, const QRectF& rect, double seconds) const;
};

// The tile beside the file tray that shares what is dropped on it: the nearby-sharing symbol and its label on a
// dashed resting background, lit with a solid edge and the rings while a drag is over it. It takes no drop
// itself: its owner's drop target sets `isTargeted`. Frames are asked for only while it is targeted.
class AirDropZone : public QWidget {
public:
    AirDropZone(platform::FrameClock& frames, const platform::Clock& clock, QWidget* parent = nullptr);
    ~AirDropZone() override;

    static constexpr double labelFontSize = 9;
    static constexpr double labelMinimumScale = 0.7;
    static constexpr double symbolSize = 16;

    bool isTargeted() const { return m_isTargeted; }
    void setTargeted(bool targeted);
    bool showBackground() const { return m_showBackground; }
    void setShowBackground(bool show);
    DockPosition dockPosition() const { return m_dockPosition; }
    void setDockPosition(DockPosition position); // the zone looks the same on every edge
    const QColor& accentBlue() const { return m_accent; }
    void setAccentBlue(const QColor& colour);

    // The label's font size for a tile of `width`: 9 points, shrunk as far as 0.7 of that to fit, then cut.
    static double labelFontSizeFor(double width);
    bool wantsFrames() const { return m_frameClient != 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFrames();

    platform::FrameClock& m_frames;
    const platform::Clock& m_clock;
    bool m_isTargeted = false;
    bool m_showBackground = true;
    DockPosition m_dockPosition = DockPosition::bottom;
    QColor m_accent{0x00, 0x7a, 0xff};
    quint64 m_frameClient = 0;
};

} // namespace quayline
