/*
 * Follows the media service and paints its artwork with a crossfade between the old image and the
 * new. After appear(), a change in the service runs mediaChanged(), which compares track, source
 * and picture with what was last seen and hands the outcome to setArtwork(). That moves the
 * displayed image and its cached layers to the previous slot and notes when the fade began.
 * Painting works out the opacity from the clock each time, so the scheduler serves only the
 * clean-up and the wait for late artwork.
 */
#include "widgets/media/AnimatedNowPlayingArtwork.h"

#include "core/ScaledAnimations.h"
#include "core/TimingCurve.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "widgets/media/MediaServiceProtocol.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {

// A floating-point duration does not convert to whole nanoseconds implicitly, hence the cast; it
// drops what is left below one nanosecond.
std::chrono::nanoseconds after(double seconds) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

double densityOf(const QPainter& painter) {
    // The determinant is the factor by which areas grow, so its root is one linear scale: 2 by 2
    // gives 4, then 2, and on a device ratio of 1.5 the density is 3. The absolute value covers
    // mirrored painters, whose determinant is negative.
    const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return (scale > 0 ? scale : 1.0) * ratio;
}

// A soft blur: down to a few pixels per radius and smoothly back up.
QImage softened(const QImage& image, double radiusPixels) {
    // Negated so that NaN returns here too.
    if (!(radiusPixels > 0.5)) return image;
    // A radius of 6 pixels gives a factor of 4: an image 200 wide shrinks to 50 and is stretched
    // back. The lower bound of 1 keeps tiny images from scaling to nothing.
    const double factor = std::max(1.0, radiusPixels / 1.5);
    const QSize small(std::max(1, int(image.width() / factor)), std::max(1, int(image.height() / factor)));
    QImage soft = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    soft.setDevicePixelRatio(image.devicePixelRatio());
    return soft;
}

// Equal pictures count as the same artwork even when the service hands out a new image each time.
bool samePicture(const AnimatedNowPlayingArtwork::Image& a, const AnimatedNowPlayingArtwork::Image& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // Images that share their data have one cache key, so the costly pixel comparison is left for
    // separately made images of equal size.
    if (a->cacheKey() == b->cacheKey()) return true;
    return a->size() == b->size() && *a == *b;
}

} // namespace

AnimatedNowPlayingArtwork::AnimatedNowPlayingArtwork(MediaServiceProtocol& mediaService, const platform::Clock& clock,
                                                     platform::Scheduler& scheduler, Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_service(mediaService)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_inputs(std::move(inputs))
    , m_blurAmount(m_inputs.isBlurred ? 1 : 0) {}

// Scheduled callbacks hold their own reference to this flag. Once it is false they return without
// touching the members, which may be gone by then.
AnimatedNowPlayingArtwork::~AnimatedNowPlayingArtwork() {
    *m_alive = false;
}

QString AnimatedNowPlayingArtwork::trackKey(const std::optional<MediaInfo>& media) {
    // No media gives the same key as media without source, title and artist, so going from one to
    // the other is no track change.
    if (!media) return QStringList{QString(), QString(), QString()}.join(QChar(0x1F));
    const QString source = media->appBundleIdentifier.value_or(media->appName.value_or(QString()));
    return QStringList{source, media->title.value_or(QString()), media->artist.value_or(QString())}.join(QChar(0x1F));
}

void AnimatedNowPlayingArtwork::appear() {
    const MediaInfo media = m_service.currentMedia();
    // The last-seen values are set before the connection is made, so the first notification is
    // compared with what is already on screen.
    m_lastKey = trackKey(media.hasMedia() ? std::optional<MediaInfo>(media) : std::nullopt);
    m_lastSource = media.appBundleIdentifier;
    m_lastArtwork = media.artwork;
    setArtwork(media.artwork, false);
    // A repeated call refreshes the artwork but must not connect again, or each notification would
    // run mediaChanged() twice.
    if (!m_appeared) connect(&m_service, &MediaServiceProtocol::currentMediaChanged, this, [this] { mediaChanged(); });
    m_appeared = true;
}

double AnimatedNowPlayingArtwork::incomingOpacity() const {
    // This also guards the division: without a fade the length may be 0. The flag stays set after
    // a fade has run out, and the progress test below then gives 1.
    if (!m_fading) return 1;
    const double progress = (m_clock.monotonicSeconds() - m_fadeStart) / m_fadeLength;
    if (progress >= 1) return 1;
    return easeInOutCurve.value(std::clamp(progress, 0.0, 1.0));
}

void AnimatedNowPlayingArtwork::setCornerRadius(double radius) {
    // The radius is part of what layer() compares, so the rounded images are made again on the
    // next paint.
    if (radius == m_inputs.cornerRadius) return;
    m_inputs.cornerRadius = radius;
    Q_EMIT changed();
}

void AnimatedNowPlayingArtwork::setBlurAmount(double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    if (amount == m_blurAmount) return;
    m_blurAmount = amount;
    Q_EMIT changed();
}

void AnimatedNowPlayingArtwork::mediaChanged() {
    const MediaInfo media = m_service.currentMedia();
    const std::optional<MediaInfo> current = media.hasMedia() ? std::optional<MediaInfo>(media) : std::nullopt;
    // In the order the observers are attached: the track, its source, its artwork.
    const QString key = trackKey(current);
    if (key != m_lastKey) {
        m_lastKey = key;
        // Only a track with a title waits for its artwork; without one the display is cleared at
        // once.
        if (media.title) {
            beginAwaitingArtwork();
        } else {
            setArtwork(nullptr, false);
            m_awaiting = false;
        }
    }
    // A new source ends the wait, and its artwork is passed on even when null, which clears the
    // display.
    if (media.appBundleIdentifier != m_lastSource) {
        m_lastSource = media.appBundleIdentifier;
        m_awaiting = false;
        setArtwork(media.artwork, true);
    }
    if (!samePicture(media.artwork, m_lastArtwork)) {
        // Remembered even when null, so the same picture coming back later counts as new and ends
        // the wait.
        m_lastArtwork = media.artwork;
        // A lost artwork leaves the last one on screen.
        if (media.artwork) {
            m_awaiting = false;
            setArtwork(media.artwork, true);
        }
    }
}

void AnimatedNowPlayingArtwork::setArtwork(const Image& image, bool animated) {
    // Told before any member changes, and also when the image is null or the one already shown.
    if (m_inputs.onDisplayedArtworkChange) m_inputs.onDisplayedArtworkChange(image);
    // Pointers are compared here, not pixels. A null, unanimated or identical image takes the
    // other branch, which switches at once and drops the old image.
    if (image && animated && m_displayed != image) {
        m_previous = m_displayed;
        // The cached layers move along with their image, so the outgoing artwork need not be
        // rendered again.
        m_previousLayer = std::move(m_displayedLayer);
        m_displayedLayer = {};
        m_displayed = image;
        const std::optional<double> length =
            ScaledAnimations::scaledByGlobalSpeed(m_inputs.crossfadeDuration, ScaledAnimations::currentSpeed());
        // With no length or a length of 0 the new image shows at full opacity straight away.
        m_fading = length && *length > 0;
        m_fadeStart = m_clock.monotonicSeconds();
        m_fadeLength = length.value_or(0);
        // If a second crossfade starts before the first clean-up, that one holds 1 against a
        // current 2 and leaves the newer previous image alone. The plain switch needs no new
        // token, as it empties the slot itself.
        const int token = ++m_token;
        // The clean-up keeps its design time whatever the speed, and only the latest crossfade's acts.
        m_scheduler.scheduleAfter(after(m_inputs.crossfadeDuration + cleanUpSlack), [this, token, alive = m_alive] {
            // The flag has to be tested first, since reading m_token already needs a living
            // object.
            if (!*alive || token != m_token) return;
            m_previous = nullptr;
            m_previousLayer = {};
            Q_EMIT changed();
        });
    } else {
        m_previous = nullptr;
        m_previousLayer = {};
        m_fading = false;
        m_displayed = image;
    }
    Q_EMIT changed();
}

void AnimatedNowPlayingArtwork::beginAwaitingArtwork() {
    m_awaiting = true;
    m_scheduler.scheduleAfter(after(artworkWait), [this, alive = m_alive] {
        if (*alive) finishAwaitingArtwork();
    });
}

void AnimatedNowPlayingArtwork::finishAwaitingArtwork() {
    if (!m_awaiting) return;
    // Asks the service again instead of using a remembered image. If there is still none, the null
    // clears the old artwork and the fallback is left.
    setArtwork(m_service.currentMedia().artwork, true);
    m_awaiting = false;
}

QRectF AnimatedNowPlayingArtwork::frame(const QRectF& rect) const {
    if (!m_inputs.size) return rect;
    const QSizeF side(*m_inputs.size, *m_inputs.size);
    // A size of 60 in a 100 by 80 area at the origin gives a square at 20,10.
    return QRectF(rect.center() - QPointF(side.width() / 2, side.height() / 2), side);
}

const QImage& AnimatedNowPlayingArtwork::layer(Layer& cache, const Image& source, const QRectF& area, double density,
                                               bool blurred) const {
    const QSize pixels(std::max(1, int(std::ceil(area.width() * density))),
                       std::max(1, int(std::ceil(area.height() * density))));
    // Everything that shapes the result is compared, and the null test catches a cache never
    // filled. The returned reference holds only until this cache is rewritten.
    if (cache.source == source && cache.pixels == pixels && cache.radius == m_inputs.cornerRadius &&
        cache.blurred == blurred && !cache.image.isNull())
        return cache.image;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter below works in points, so area and corner radius need no
    // conversion.
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own scope because it must finish before the image is blurred or
        // stored.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(QPointF(0, 0), area.size());
        QPainterPath clip;
        clip.addRoundedRect(box, m_inputs.cornerRadius, m_inputs.cornerRadius);
        painter.setClipPath(clip);
        // Filled, aspect kept, the overflow cropped.
        const QSizeF natural = source->size().isEmpty() ? box.size() : QSizeF(source->size());
        // A 1600 by 900 picture in a 100 by 100 box becomes about 178 by 100; centred, it loses
        // some 39 on either side to the clip.
        const QSizeF filled = natural.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), *source);
    }
    // Blurred after clipping, so the rounded edge softens too. The radius is in points: 3 at a
    // density of 2 is 6 pixels.
    if (blurred) image = softened(image, blurRadius * density);
    cache = Layer{source, pixels, m_inputs.cornerRadius, blurred, image};
    ++m_layerRenders;
    return cache.image;
}

void AnimatedNowPlayingArtwork::paintLayers(QPainter& painter, Layers& layers, const Image& source, const QRectF& area,
                                            double density, double opacity) const {
    const double saved = painter.opacity();
    // At either end of the blur range one of the two images is neither made nor drawn.
    if (m_blurAmount < 1) {
        painter.setOpacity(saved * opacity);
        painter.drawImage(area, layer(layers.sharp, source, area, density, false));
    }
    if (m_blurAmount > 0) {
        // setOpacity() replaces the old value, so the painter's own opacity is multiplied in: 1
        // with a fade of 0.5 and a blur of 0.4 gives 0.2.
        painter.setOpacity(saved * opacity * m_blurAmount);
        painter.drawImage(area, layer(layers.soft, source, area, density, true));
    }
    painter.setOpacity(saved);
}

void AnimatedNowPlayingArtwork::paint(QPainter& painter, const QRectF& rect,
                                      const std::function<void(QPainter&, const QRectF&)>& fallback) {
    const QRectF area = frame(rect);
    if (fallback) fallback(painter, area);
    const double density = densityOf(painter);
    // The old image stays at full opacity under the incoming one; fading both would let the
    // fallback show through midway.
    if (m_previous) paintLayers(painter, m_previousLayer, m_previous, area, density, 1);
    if (m_displayed) paintLayers(painter, m_displayedLayer, m_displayed, area, density, incomingOpacity());
}

} // namespace quayline
