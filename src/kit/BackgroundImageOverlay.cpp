#include "kit/BackgroundImageOverlay.h"

#include "kit/PainterPixelScale.h"
#include "platform/BlockingCallPool.h"
#include "platform/RegularFile.h"

#include "core/DebugLogger.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// One read at a time: a picture renamed in over and over waits in line rather than filling threads.
QThreadPool& backgroundImageReads() {
    static QThreadPool& pool = platform::BlockingCallPool::create(1);
    return pool;
}

void logNotLoaded(const QString& path, const QString& why) {
    DebugLogger::log(QStringLiteral("[Background] image not loaded"), path + QStringLiteral(": ") + why);
}

// Any thread. The header is looked at before anything is decoded.
QImage readBackgroundImage(const QString& path) {
    const std::unique_ptr<QFile> file = platform::openRegularFile(path);
    if (!file) {
        logNotLoaded(path, QStringLiteral("not a file"));
        return {};
    }
    // A file of any size could be renamed into the profile's place.
    if (file->size() > BackgroundImageOverlay::maximumFileSize) {
        logNotLoaded(path, QStringLiteral("larger than %1 MiB").arg(BackgroundImageOverlay::maximumFileSize >> 20));
        return {};
    }
    QImageReader header(file.get(), QFileInfo(path).suffix().toLower().toLatin1());
    const QSize natural = header.size();
    if (!natural.isValid() || qint64(natural.width()) * natural.height() > BackgroundImageOverlay::maximumPixels) {
        logNotLoaded(path, natural.isValid() ? QStringLiteral("%1 × %2 pixels").arg(natural.width()).arg(natural.height())
                                             : header.errorString());
        return {};
    }
    const QImage picture = platform::readPictureFile(path, BackgroundImageOverlay::drawnLongestSide);
    if (picture.isNull()) {
        logNotLoaded(path, QStringLiteral("not a picture"));
        return {};
    }
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

BackgroundImageOverlay::BackgroundImageOverlay() = default;
BackgroundImageOverlay::~BackgroundImageOverlay() = default;

void BackgroundImageOverlay::setPath(const std::optional<QString>& path) {
    if (path == m_path) return;
    m_path = path;
    m_image = {};
    m_resampled = {};
    const quint64 generation = ++m_generation;
    m_loading = path && !path->isEmpty();
    if (!m_loading) return;
    QThread* const owner = QThread::currentThread();
    backgroundImageReads().start([path = *path, generation, owner, alive = std::weak_ptr<Alive>(m_alive), this] {
        QImage picture = readBackgroundImage(path);
        auto* carrier = new QObject;
        carrier->moveToThread(owner);
        QMetaObject::invokeMethod(
            carrier,
            [carrier, picture = std::move(picture), generation, alive, this] {
                carrier->deleteLater();
                // The overlay lives on this thread: checked here, it cannot go while the picture is taken.
                if (alive.expired() || generation != m_generation) return;
                take(picture);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundImageOverlay::take(const QImage& picture) {
    m_loading = false;
    m_image = picture;
    m_resampled = {};
    if (m_loaded && !m_image.isNull()) m_loaded();
}

QRectF BackgroundImageOverlay::imageRect(const QRectF& frame) const {
    QSizeF covering = frame.size();
    if (!m_image.isNull() && !frame.isEmpty()) {
        const double cover = std::max(frame.width() / m_image.width(), frame.height() / m_image.height());
        covering = QSizeF(m_image.size()) * cover;
    }
    const QSizeF size = covering * m_scale;
    return QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void BackgroundImageOverlay::setScale(double scale) {
    m_scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

void BackgroundImageOverlay::paint(QPainter& painter, const QRectF& frame, const std::optional<QPainterPath>& clip) {
    if (m_image.isNull() || !(m_opacity > 0)) return;
    const QRectF target = imageRect(frame);
    if (!(target.width() > 0) || !(target.height() > 0)) return;
    // Larger pictures are reduced once, smoothly, to what covers the frame; smaller ones are stretched while
    // drawing.
    const double reduction = std::min(1.0, target.width() / m_scale * painterPixelScale(painter) / m_image.width());
    const QSize size(std::max(1, int(std::lround(m_image.width() * reduction))),
                     std::max(1, int(std::lround(m_image.height() * reduction))));
    if (m_resampled.size() != size)
        m_resampled =
            size == m_image.size() ? m_image : m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(1.0, m_opacity));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (clip) {
        // Filled rather than clipped: a clip path has hard edges.
        QBrush brush(m_resampled);
        brush.setTransform(QTransform::fromScale(target.width() / size.width(), target.height() / size.height()) *
                           QTransform::fromTranslate(target.left(), target.top()));
        QPainterPath area = *clip;
        if (!target.contains(clip->boundingRect())) {
            QPainterPath bounds;
            bounds.addRect(target);
            area = clip->intersected(bounds);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(area, brush);
    } else {
        painter.drawImage(target, m_resampled);
    }
    painter.restore();
}

} // namespace quayline
