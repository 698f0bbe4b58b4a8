#pragma once

#include "model/IconImage.h"
#include "platform/Scheduler.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

// A picture that fades from the one it showed to a new one when what it stands for (`identity`) changes: given
// another picture object then, it keeps the old one beneath, fades the new one in with an ease-in-out over the
// duration at the animation speed, and lets the old one go `duration` + a margin later (not scaled by the speed)
// unless another fade started in between. The same picture object, or none, shows at once; a new picture under
// the same identity waits for the next change of identity. How a picture is drawn is its owner's. Main thread.
class CrossfadeImage {
public:
    using Image = std::shared_ptr<const IconImage>;
    using Content = std::function<void(QPainter&, const QRectF&, const Image&)>;

    // After the fade, the old picture is kept this much longer.
    static constexpr double dropMargin = 0.05; // seconds

    struct Inputs {
        Image image;
        QString identity;
        // 0 shows a new picture at once.
        double duration = 0;
        Content content;
        // globalAnimationSpeed: from 3.99 on the new picture is opaque at once; otherwise the fade runs this many
        // times as fast.
        double animationSpeed = 1;
    };

    CrossfadeImage(platform::Platform& platform, Inputs inputs);
    ~CrossfadeImage();
    CrossfadeImage(const CrossfadeImage&) = delete;
    CrossfadeImage& operator=(const CrossfadeImage&) = delete;

    // A change of identity with a different picture object starts a fade from what is shown.
    void setInputs(Inputs inputs);
    // The view comes on screen (again): it shows its picture at once.
    void appear();
    const Inputs& inputs() const { return m_inputs; }

    const Image& displayed() const { return m_displayed; }
    // The picture fading out; none once it was let go.
    const Image& previous() const { return m_previous; }
    // The new picture's opacity now: 1 when no fade runs.
    double incomingOpacity() const;
    bool isFading() const;
    // Counts the fades; a late drop acts only for the latest.
    int crossfadeToken() const { return m_crossfadeToken; }

    // The old picture fading out beneath the new one fading in.
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    double now() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    Image m_displayed;
    Image m_previous;
    double m_fadeStart = 0;
    double m_fadeDuration = 0;
    int m_crossfadeToken = 0;
    std::optional<platform::Scheduler::Token> m_drop;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
