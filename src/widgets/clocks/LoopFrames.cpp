#include "widgets/clocks/LoopFrames.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

int loopFrameCount(double loopDuration, int fps) {
    const double product = std::ceil(loopDuration * std::max(fps, 1));
    if (!std::isfinite(product) || product > double(std::numeric_limits<int>::max())) return 1;
    return std::max(1, int(product));
}

double loopFrameScale(QSizeF size, double scale, double maxPixelSize) {
    const double longer = std::max(size.width(), size.height());
    if (longer > 0 && scale * longer > maxPixelSize) return maxPixelSize / longer;
    return scale;
}

LoopFrames renderLoopFrames(const LoopedSceneSource& source, QSizeF size, double scale,
                            const std::atomic<bool>* cancelled) {
    const double w = size.width();
    const double h = size.height();
    if (!(w > 0) || !(h > 0)) return {};
    scale = loopFrameScale(size, scale, source.maxPixelSize());
    const int f = std::max(source.fps(), 1);
    const int n = loopFrameCount(source.loopDuration(), f);
    const double pw = w * scale;
    const double ph = h * scale;
    if (!(pw >= 1 && ph >= 1) || pw > 1e5 || ph > 1e5) return {};
    const QSize pixels{int(pw), int(ph)};

    // Every frame is drawn on one canvas and kept as a copy: an image a painter has drawn on keeps its paint engine
    // (some kilobytes) as long as it lives, which a loop of a hundred frames would hold a hundred times.
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return {};
    LoopFrames frames;
    frames.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        if (cancelled && cancelled->load(std::memory_order_relaxed)) return {};
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            painter.scale(scale, scale);
            painter.setRenderHint(QPainter::Antialiasing);
            source.draw(painter, size, 100.0 + double(i) / f, double(i) / n);
        }
        QImage frame = canvas.copy();
        if (frame.isNull()) continue;
        frame.setDevicePixelRatio(scale);
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace quayline
