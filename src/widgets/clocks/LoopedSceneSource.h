#pragma once

#include <QSizeF>

#include <memory>

class QPainter;

namespace quayline {

// A small picture that repeats forever, described so that any moment of one loop can be drawn. Sources are
// immutable values shared with the render threads: drawing touches nothing but the painter it is given.
class LoopedSceneSource {
public:
    virtual ~LoopedSceneSource() = default;

    // Frames per second of the loop; a value below 1 counts as 1.
    virtual int fps() const = 0;
    // Length of one loop in seconds.
    virtual double loopDuration() const = 0;
    // Upper bound for the pixel length of the longer side of a frame.
    virtual double maxPixelSize() const = 0;
    // The point in the loop, in seconds, that is on screen when the frames are installed.
    virtual double phase() const = 0;
    // Draws one frame in points, origin top left: `time` in seconds, `progress` through the loop in [0, 1).
    virtual void draw(QPainter& painter, QSizeF size, double time, double progress) const = 0;

    // Whether the two draw the same frames; what only moves the playback position (the phase) is left out, since
    // equality decides whether frames are drawn again.
    virtual bool drawsSameFrames(const LoopedSceneSource& other) const = 0;

protected:
    LoopedSceneSource() = default;
    LoopedSceneSource(const LoopedSceneSource&) = default;
    LoopedSceneSource& operator=(const LoopedSceneSource&) = default;
};

inline bool operator==(const LoopedSceneSource& a, const LoopedSceneSource& b) {
    return a.drawsSameFrames(b);
}

using SharedLoopedSceneSource = std::shared_ptr<const LoopedSceneSource>;

} // namespace quayline
