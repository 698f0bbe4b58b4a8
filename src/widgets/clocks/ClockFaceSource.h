#pragma once

#include "widgets/clocks/LoopedSceneSource.h"

namespace quayline {

// The analog clock face as a looping scene: sixty frames, one per second, each with the second hand at its second
// and the hour and minute hands advanced to match. Frames are drawn again only when the hour or minute changes;
// the second only places playback.
class ClockFaceSource final : public LoopedSceneSource {
public:
    ClockFaceSource(int hour, int minute, int second)
        : m_hour(hour)
        , m_minute(minute)
        , m_second(second) {}

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }

    int fps() const override { return 1; }
    double loopDuration() const override { return 60; }
    double maxPixelSize() const override { return 160; }
    double phase() const override { return m_second; }
    void draw(QPainter& painter, QSizeF size, double time, double progress) const override;
    bool drawsSameFrames(const LoopedSceneSource& other) const override;

    // The second hand's second at a point of the loop: progress × 60 rounded, halves away from zero, modulo 60.
    static int secondAt(double progress);

private:
    int m_hour;
    int m_minute;
    int m_second;
};

} // namespace quayline
