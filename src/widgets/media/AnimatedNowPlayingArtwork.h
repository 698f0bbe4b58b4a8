#pragma once

#include "widgets/media/MediaInfo.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class MediaServiceProtocol;

// The artwork of the media that plays, rounded and cropped to its area over a fallback its user draws. A new image
// crossfades in over the old one; a new track keeps the old artwork up to 5 s while its own artwork arrives. The
// rounded images are kept, so a frame of the crossfade only composes two cached images; the owner repaints on its
// frame clock while `isCrossfading`. Main thread.
class AnimatedNowPlayingArtwork : public QObject {
    Q_OBJECT
public:
    using Image = std::shared_ptr<const QImage>;

    static constexpr double blurRadius = 3;
    static constexpr double cleanUpSlack = 0.05; // seconds after a crossfade before the old image goes
    static constexpr double artworkWait = 5;     // seconds a new track waits for its artwork

    struct Inputs {
        std::optional<double> size; // a square frame; none: the area it is given
        double cornerRadius = 0;
        bool isBlurred = false;
        double crossfadeDuration = 0.3;
        // Told every time an artwork (or none) is put on screen.
        std::function<void(const Image&)> onDisplayedArtworkChange;
    };

    AnimatedNowPlayingArtwork(MediaServiceProtocol& mediaService, const platform::Clock& clock,
                              platform::Scheduler& scheduler, Inputs inputs, QObject* parent = nullptr);
    ~AnimatedNowPlayingArtwork() override;

    // Source, title and artist joined by U+001F; empty texts stand for what is missing.
    static QString trackKey(const std::optional<MediaInfo>& media);

    // Shows the current artwork without animation and starts following the service.
    void appear();

    const Image& displayedArtwork() const { return m_displayed; }
    const Image& previousArtwork() const { return m_previous; }
    double incomingOpacity() const;
    bool isCrossfading() const { return incomingOpacity() < 1; }
    int crossfadeToken() const { return m_token; }
    bool isAwaitingArtwork() const { return m_awaiting; }

    void setCornerRadius(double radius);
    // How much of the 3-point blur shows, 0 to 1: the blurred images are drawn over the sharp ones at that share,
    // so an owner can fade the blur in on its own clock. Starts at 1 when `isBlurred`, else 0.
    void setBlurAmount(double amount);
    double blurAmount() const { return m_blurAmount; }

    // The area drawn in `rect`: the frame of `size` centred in it, else all of it.
    QRectF frame(const QRectF& rect) const;
    // Fallback, then the old image, then the new one at its opacity.
    void paint(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&, const QRectF&)>& fallback);

    // How often a rounded image was made (benchmarks and tests: a crossfade's frames make none).
    quint64 layerRenders() const { return m_layerRenders; }

Q_SIGNALS:
    // Something on screen changed; a crossfade in progress changes on every frame without it.
    void changed();

private:
    struct Layer {
        Image source;
        QSize pixels;
        double radius = 0;
        bool blurred = false;
        QImage image;
    };

    void mediaChanged();
    void setArtwork(const Image& image, bool animated);
    void beginAwaitingArtwork();
    void finishAwaitingArtwork();
    // The sharp and the blurred rounded image of one artwork.
    struct Layers {
        Layer sharp;
        Layer soft;
    };
    const QImage& layer(Layer& cache, const Image& source, const QRectF& area, double density, bool blurred) const;
    void paintLayers(QPainter& painter, Layers& layers, const Image& source, const QRectF& area, double density,
                     double opacity) const;

    MediaServiceProtocol& m_service;
    const platform::Clock& m_clock;
    platform::Scheduler& m_scheduler;
    Inputs m_inputs;

    Image m_displayed;
    Image m_previous;
    int m_token = 0;
    bool m_awaiting = false;
    // The crossfade: from 0 at `m_fadeStart` to 1 over `m_fadeLength` seconds, eased in and out.
    double m_fadeStart = 0;
    double m_fadeLength = 0;
    bool m_fading = false;

    // What the observers last saw.
    QString m_lastKey;
    std::optional<QString> m_lastSource;
    Image m_lastArtwork;
    bool m_appeared = false;

    double m_blurAmount = 0;
    mutable Layers m_displayedLayer;
    mutable Layers m_previousLayer;
    mutable quint64 m_layerRenders = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
