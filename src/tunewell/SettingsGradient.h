#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

#include "core/SpringMotion.h"

namespace platform {
class Scheduler;
}

namespace tunewell {

// An animated gradient of soft radial colour blobs that drift to new random places, sizes and opacities every
// 1/speed seconds, with a second set ("highlights") blended over them in the overlay mode, softened by a blur
// of radius (smaller side)^blur. It moves on the kit's scheduler, and only while shown in a window that is not
// minimised, has not been deactivated since it last started, at a positive speed: no work otherwise.
class SettingsFluidGradient : public QWidget {
    Q_OBJECT
public:
    static constexpr double framesPerSecond = 30;

    struct Blob {
        QColor color;
        std::array<quayline::SpringMotion, 5> motion; // start x, start y, end x, end y, opacity
        // The blob's values at `now` (unit coordinates of the view).
        QPointF start(double now) const;
        QPointF end(double now) const;
        double opacity(double now) const;
    };

    SettingsFluidGradient(QList<QColor> blobs, QList<QColor> highlights, double speed, double blur,
                          QWidget* parent = nullptr);
    ~SettingsFluidGradient() override;

    // Equal lists change nothing; otherwise surplus blobs go from the end, kept ones are recoloured in place, new
    // ones start at random places, and the motion restarts.
    void setColors(const QList<QColor>& blobs, const QList<QColor>& highlights);
    // Taken on the next turn of the event loop; an equal speed changes nothing.
    void setSpeed(double speed);
    double speed() const { return m_speed; }

    const QList<Blob>& baseBlobs() const { return m_base; }
    const QList<Blob>& highlightBlobs() const { return m_highlights; }
    // The smaller side, as last reported after showing or resizing (0 before).
    double blurValue() const { return m_blurValue; }
    double blurRadius() const;
    bool isAnimating() const { return m_tick != 0; }
    // How many times the blobs have been given new targets.
    int retargets() const { return m_retargets; }
    double now() const { return m_now; }

    // The gradient as drawn now at `size`.
    QImage renderFrame(QSize size) const;
    // Drawn only where `source` draws, at `opacity` (the clip's overlay).
    void clipTo(QWidget* source, double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createBlobs(QList<Blob>& blobs, const QList<QColor>& colors);
    void startTimer();
    void stopTimer();
    void retarget();
    void reportBlurLater();
    QPointF randomEndOffset() const;

    QList<QColor> m_baseColors;
    QList<QColor> m_highlightColors;
    QList<Blob> m_base;
    QList<Blob> m_highlights;
    double m_speed;
    double m_blur;
    double m_blurValue = 0;
    double m_now = 0;
    int m_retargets = 0;
    platform::Scheduler* m_scheduler = nullptr;
    std::uint64_t m_tick = 0;
    std::uint64_t m_frames = 0;
    QPointer<QWidget> m_clipSource;
    double m_clipOpacity = 1;
};

// Any content drawn as it is, with a fluid gradient of its colours (each set a fresh shuffle) laid over it at
// `opacity`, cut to the content's own shape, so that the content looks filled with moving colour.
class SettingsGradientClip : public QWidget {
    Q_OBJECT
public:
    SettingsGradientClip(QWidget* content, const QList<QColor>& colors, double speed, double blur, double opacity,
                         QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    SettingsFluidGradient* gradient() const { return m_gradient; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    SettingsFluidGradient* m_gradient;
};

// Makes `view` the content of a SettingsGradientClip.
SettingsGradientClip* settingsGradientClip(QWidget* view, const QList<QColor>& colors, double speed, double blur,
                                           double opacity);

} // namespace tunewell
