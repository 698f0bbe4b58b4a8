#pragma once

#include "platform/Scheduler.h"
#include "widgets/clocks/LoopFrames.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>

namespace platform {
class Clock;
}

namespace quayline {

class WidgetVisibilityView;

// Plays a drawn loop: the frame on screen follows the clock from the offset the phase gives, flipped by a timer at
// the loop's rate that runs only while the face can be seen and the loop has more than one frame. A flip only
// changes which cached image is current.
class LoopedFrameAnimationView : public QObject {
    Q_OBJECT
    // No change signal: `frameChanged` asks for a repaint whenever it moves.
    Q_PROPERTY(int frameIndex READ frameIndex)

public:
    // What was installed last; the same frames (by identity), rate and phase are not installed again.
    struct AnimationSignature {
        std::size_t frameCount = 0;
        qint64 firstFrame = 0; // image identities
        qint64 lastFrame = 0;
        int fps = 1;
        double phase = 0;
        bool operator==(const AnimationSignature&) const = default;
    };

    LoopedFrameAnimationView(const platform::Clock& clock, platform::Scheduler& scheduler,
                             WidgetVisibilityView& visibility, QObject* parent = nullptr);
    ~LoopedFrameAnimationView() override;

    // Empty frames clear the player.
    void setFrames(std::shared_ptr<const LoopFrames> frames, int fps, double phase);

    // The frame to draw now; null without frames.
    const QImage* currentFrame() const;
    int frameIndex() const { return m_index; }
    bool isPlaying() const { return m_timer != 0; }
    const std::optional<AnimationSignature>& signature() const { return m_signature; }
    // How often an animation was (re)built.
    quint64 installCount() const { return m_installs; }

    // The index shown at an offset of `offset` seconds into a loop of `count` frames at `fps`: the offset wrapped
    // into the loop (a negative one from its end).
    static int frameAt(double offset, std::size_t count, int fps);

Q_SIGNALS:
    void frameChanged();

private:
    void updateTimer();
    void flip();
    double loopDuration() const;

    const platform::Clock& m_clock;
    platform::Scheduler& m_scheduler;
    WidgetVisibilityView& m_visibility;
    std::shared_ptr<const LoopFrames> m_frames;
    std::optional<AnimationSignature> m_signature;
    int m_fps = 1;
    double m_startOffset = 0;  // seconds into the loop at m_startTime
    double m_startTime = 0;    // monotonic seconds
    int m_index = 0;
    platform::Scheduler::Token m_timer = 0;
    quint64 m_installs = 0;
};

} // namespace quayline
