/*
 * Draws a file's icon and cross-fades to its preview once one arrives. Showing the view or
 * changing its file starts a load, which may wait on the scheduler, then asks the cache, and ends
 * in a fade whose every step repaints. A generation number ties these asynchronous steps together:
 * starting or cancelling a load raises it, and a callback that carries an older number does
 * nothing.
 */
#include "panels/shelf/FileThumbnailView.h"

#include "panels/shelf/FileThumbnailCache.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QPointer>

#include <chrono>
#include <cmath>

namespace quayline {

namespace {

// `size` fitted into `bounds` with its aspect kept, centred.
QRectF fitted(QSizeF size, const QRectF& bounds) {
    // An empty size has no aspect to keep. Otherwise 200 by 100 in bounds of 64 by 64 becomes 64
    // by 32, placed 16 down.
    if (size.isEmpty()) return bounds;
    size.scale(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

// The inputs are declared before the fade, so they are already in place when its starting value is
// read from them: a preview given here starts at 1, without fading in.
FileThumbnailView::FileThumbnailView(platform::Platform& platform, Inputs inputs, FileThumbnailCache* cache,
                                     QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_cache(cache ? *cache : FileThumbnailCache::shared())
    , m_inputs(std::move(inputs))
    , m_fade(m_inputs.thumbnail && m_inputs.showsThumbnail ? 1.0 : 0.0) {
    connect(&m_fade, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

FileThumbnailView::~FileThumbnailView() {
    cancelLoading();
}

void FileThumbnailView::setURL(const QUrl& url) {
    if (url == m_inputs.url) return;
    // Comes before the new address is stored, so an answer for the earlier file cannot be taken
    // for the new one's.
    cancelLoading();
    m_inputs.url = url;
    m_inputs.thumbnail.reset();
    m_fade.jumpTo(0);
    // A hidden view only clears the flag; the next show event then starts the load.
    m_loadStarted = false;
    if (isVisible()) startLoading();
    Q_EMIT thumbnailChanged();
}

double FileThumbnailView::thumbnailOpacity() const {
    // Above 0 only while there is an image, which painting relies on when it dereferences the
    // optional.
    return m_inputs.showsThumbnail && m_inputs.thumbnail ? m_fade.value() : 0.0;
}

QSize FileThumbnailView::sizeHint() const {
    const int edge = int(std::ceil(m_inputs.size));
    return QSize(edge, edge);
}

void FileThumbnailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loadStarted) startLoading();
}

void FileThumbnailView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only a wait is undone here. A request already made to the cache runs on, and its answer is
    // accepted while the view is hidden.
    if (m_wait) {
        // Gone before the wait ended: nothing is asked, and it waits anew when shown again.
        cancelLoading();
        m_loadStarted = false;
    }
}

void FileThumbnailView::startLoading() {
    m_loadStarted = true;
    if (!m_inputs.showsThumbnail || m_inputs.thumbnail) return;
    const quint64 generation = ++m_generation;
    if (m_inputs.thumbnailLoadDelay <= 0) return request();
    const auto delay = std::chrono::milliseconds(std::llround(m_inputs.thumbnailLoadDelay * 1000));
    const QPointer<FileThumbnailView> view(this);
    m_wait = m_platform.scheduler().scheduleAfter(delay, [view, generation] {
        if (!view || view->m_generation != generation) return;
        // The wait is over, so its token is dropped before asking; otherwise hiding the view would
        // still treat the load as waiting and cancel it.
        view->m_wait.reset();
        view->request();
    });
}

void FileThumbnailView::cancelLoading() {
    // Raising the number also drops an answer the cache still owes, for which there is no token to
    // cancel.
    ++m_generation;
    if (m_wait) m_platform.scheduler().cancel(*m_wait);
    m_wait.reset();
}

void FileThumbnailView::request() {
    const QPointer<FileThumbnailView> view(this);
    const quint64 generation = m_generation;
    // Sharp on the screen this view is on, which need not be the main one.
    m_cache.thumbnail(
        m_inputs.url, m_inputs.size,
        [view, generation](const std::optional<QImage>& image) {
            if (view && view->m_generation == generation) view->received(image);
        },
        devicePixelRatioF());
}

void FileThumbnailView::received(const std::optional<QImage>& image) {
    // The load still counts as started, so showing the view again does not repeat the request.
    if (!image) return; // the icon stays
    m_inputs.thumbnail = image;
    m_fade.animateTo(1.0, SpringValueAnimation::scaledResponse(fadeResponse), fadeDampingFraction);
    update();
    Q_EMIT thumbnailChanged();
}

void FileThumbnailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    const double preview = thumbnailOpacity();
    if (preview < 1 && !m_inputs.fallbackIcon.isNull()) {
        // The two opacities add up to 1: at 0.3 the icon is drawn at 0.7 and the preview over it
        // at 0.3.
        painter.setOpacity(1 - preview);
        m_inputs.fallbackIcon.paint(&painter, bounds.toAlignedRect());
    }
    if (preview > 0) {
        const QImage& image = *m_inputs.thumbnail;
        painter.setOpacity(preview);
        painter.drawImage(fitted(image.deviceIndependentSize(), bounds), image);
    }
}

} // namespace quayline
