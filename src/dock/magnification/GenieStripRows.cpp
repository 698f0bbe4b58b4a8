#include "dock/magnification/GenieStripRows.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace quayline {

namespace {

// The shadow: black at 0.65 with a radius of 26 points, shaped as a fill of half that opacity with four
// widening rings of a tenth of it around the outline, softened as much as a blur over a few points would.
// Its opacity depends only on the distance from the outline, so one table of it serves every frame.
constexpr double reach = 20; // points from the outline, either side, where the shadow still changes
constexpr int perPoint = 2;  // samples of the profile per point
constexpr int samples = int(2 * reach * perPoint);
constexpr double fillAlpha = int(255 * 0.65 * 0.5) / 255.0;
constexpr double ringAlpha = int(255 * 0.65 / 10) / 255.0;

// Opacity at a signed distance from the outline (outside positive), before softening.
double hardProfile(double distance) {
    int rings = 0;
    for (int ring = 1; ring <= 4; ++ring)
        if (std::abs(distance) < 26.0 * ring / 8) ++rings;
    const double inside = distance < 0 ? 1 - fillAlpha : 1;
    return 1 - inside * std::pow(1 - ringAlpha, rings);
}

// Softened by a box of four points and a tent of four either side, both sampled every quarter point: one
// kernel of their 47 combined taps.
double softProfile(double distance) {
    constexpr double step = 0.25;
    constexpr int boxTaps = 16;
    constexpr int tentTaps = 32;
    static const auto kernel = [] {
        std::array<double, boxTaps + tentTaps - 1> taps{};
        for (int box = 0; box < boxTaps; ++box)
            for (int tent = 0; tent < tentTaps; ++tent)
                taps[std::size_t(box + tent)] += 4 - std::abs(-4 + step / 2 + tent * step);
        return taps;
    }();
    double sum = 0;
    double weights = 0;
    for (std::size_t tap = 0; tap < kernel.size(); ++tap) {
        sum += kernel[tap] * hardProfile(distance - (-6 + step + double(tap) * step));
        weights += kernel[tap];
    }
    return sum / weights;
}

double sampleDistance(int index) {
    return (index + 0.5) / perPoint - reach;
}

// Row j, column i: the opacity at (column distance, row distance) from the corner of a quarter plane, each
// negative inside it. Its first row is the profile across a straight side.
struct ShadowProfile {
    QImage outward; // the distance grows with the column
    QImage inward;  // mirrored: the distance falls with the column
    QColor interior;

    ShadowProfile()
        : outward(samples, samples, QImage::Format_ARGB32_Premultiplied) {
        std::array<double, 4 * samples> profile{};
        const auto opacityAt = [&](double distance) {
            // Tabled at quarter samples: the corners ask for distances between the samples.
            const double at = (distance + reach) * perPoint * 2;
            const int index = std::clamp(int(std::lround(at)), 0, int(profile.size()) - 1);
            return profile[std::size_t(index)];
        };
        for (std::size_t i = 0; i < profile.size(); ++i)
            profile[i] = softProfile(double(i) / (perPoint * 2) - reach);
        for (int j = 0; j < samples; ++j) {
            auto* line = reinterpret_cast<QRgb*>(outward.scanLine(j));
            const double dy = sampleDistance(j);
            for (int i = 0; i < samples; ++i) {
                const double dx = sampleDistance(i);
                const double distance = dx > 0 && dy > 0 ? std::hypot(dx, dy) : std::max(dx, dy);
                line[i] = qRgba(0, 0, 0, std::clamp(int(std::lround(255 * opacityAt(distance))), 0, 255));
            }
        }
        inward = outward.mirrored(true, false);
        interior = QColor(0, 0, 0, qAlpha(outward.pixel(0, 0)));
    }
};

const ShadowProfile& shadowProfile() {
    static const ShadowProfile profile;
    return profile;
}

// Whether the map keeps rows: each row of the strip lands on one row, so y depends on the strip's y alone.
bool keepsRows(const QTransform& map) {
    const double size = std::abs(map.m11()) + std::abs(map.m22()) + std::abs(map.m21()) + 1;
    return std::abs(map.m12()) <= 1e-9 * size && std::abs(map.m13()) <= 1e-12 * size;
}

double rowOf(const QTransform& map, double y) {
    return (map.m22() * y + map.dy()) / (map.m23() * y + map.m33());
}

bool isWhole(double value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

const GenieStripRows::Row* GenieStripRows::rowAt(int y) const {
    const int index = y - m_top;
    if (index < 0 || index >= int(m_rows.size())) return nullptr;
    return &m_rows[std::size_t(index)];
}

void GenieStripRows::layOut(const std::vector<Strip>& strips) {
    m_projective.clear();
    m_firstRow = 0;
    m_lastRow = -1;
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (const Strip& strip : strips) {
        if (!keepsRows(strip.toRows)) continue;
        const double a = rowOf(strip.toRows, 0);
        const double b = rowOf(strip.toRows, strip.size.height());
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        top = std::min({top, a, b});
        bottom = std::max({bottom, a, b});
    }
    // Qt draws nothing beyond this many pixels either way; far-flung geometry costs no more rows than that.
    constexpr double rowLimit = 32767;
    top = std::max(top, -rowLimit);
    bottom = std::min(bottom, rowLimit);
    m_funnelTop = top;
    m_funnelBottom = bottom;
    if (!(bottom > top) || !std::isfinite(top) || !std::isfinite(bottom)) {
        m_rows.clear();
        for (std::size_t i = 0; i < strips.size(); ++i)
            if (!keepsRows(strips[i].toRows)) m_projective.push_back(int(i));
        return;
    }
    m_top = int(std::floor(top));
    m_rows.assign(std::size_t(int(std::ceil(bottom)) - m_top + 1), Row{});
    m_firstRow = std::numeric_limits<int>::max();
    m_lastRow = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const Strip& strip = strips[i];
        const QTransform& map = strip.toRows;
        if (!keepsRows(map)) {
            m_projective.push_back(int(i));
            continue;
        }
        const double height = strip.size.height();
        const double a = rowOf(map, 0);
        const double b = rowOf(map, height);
        // A row is the strip's when its centre line is, so neighbours share their sides without a seam. Each
        // strip's map puts the shared side a rounding error apart: a centre line on it goes to both, not neither.
        constexpr double slack = 1e-6;
        if (!std::isfinite(a) || !std::isfinite(b) || !(std::abs(b - a) > slack)) continue; // collapsed
        const int first = int(std::ceil(std::max(std::min(a, b), top) - 0.5 - slack));
        const int last = int(std::ceil(std::min(std::max(a, b), bottom) - 0.5 + slack)) - 1;
        if (last < first) continue;
        const auto ends = [&](double y) {
            const double w = map.m23() * y + map.m33();
            const double left = (map.m21() * y + map.dx()) / w;
            const double right = (map.m11() * strip.size.width() + map.m21() * y + map.dx()) / w;
            return std::pair(std::min(left, right), std::max(left, right));
        };
        const auto [left0, right0] = ends(0);
        const auto [left1, right1] = ends(height);
        const double across = b - a;
        const double leftStretch = std::hypot(1.0, (left1 - left0) / across);
        const double rightStretch = std::hypot(1.0, (right1 - right0) / across);
        for (int y = first; y <= last; ++y) {
            const double centre = y + 0.5;
            const double local = (centre * map.m33() - map.dy()) / (map.m22() - centre * map.m23());
            const auto [left, right] = ends(local);
            Row& row = m_rows[std::size_t(y - m_top)];
            row = Row{int(i),      left,        right, strip.imageRect.y() + local * strip.imageRect.height() / height,
                      leftStretch, rightStretch};
        }
        m_firstRow = std::min(m_firstRow, first);
        m_lastRow = std::max(m_lastRow, last);
    }
    if (m_lastRow < m_firstRow) m_firstRow = 0, m_lastRow = -1;
}

void GenieStripRows::paintStrips(QPainter& painter, const QImage& picture, const std::vector<Strip>& strips) const {
    bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    const auto draw = [&](const QRectF& target, const QRectF& source) {
        // A copy pixel for pixel needs no filtering, and is far cheaper without.
        const bool exact = std::abs(target.width() - source.width()) < 1e-6 &&
                           std::abs(target.height() - source.height()) < 1e-6 && isWhole(target.x()) &&
                           isWhole(target.y()) && isWhole(source.x()) && isWhole(source.y());
        if (smooth == exact) painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth = !exact);
        painter.drawImage(target, picture, source);
    };
    for (int y = m_firstRow; y <= m_lastRow; ++y) {
        const Row& row = m_rows[std::size_t(y - m_top)];
        if (row.strip < 0) continue;
        const Strip& strip = strips[std::size_t(row.strip)];
        const QTransform& map = strip.toRows;
        if (map.m23() == 0 && map.m21() == 0) {
            // Only scaled and moved: its rows in one go.
            int last = y;
            while (last < m_lastRow && m_rows[std::size_t(last + 1 - m_top)].strip == row.strip)
                ++last;
            const double scale = strip.imageRect.height() / strip.size.height();
            const double from = (y - map.dy()) / map.m22() * scale;
            const double to = (last + 1 - map.dy()) / map.m22() * scale;
            draw(QRectF(row.left, y, row.right - row.left, last + 1 - y),
                 QRectF(strip.imageRect.x(), strip.imageRect.y() + from, strip.imageRect.width(), to - from));
            y = last;
            continue;
        }
        // The sample at the row's centre line is the picture row's, as the projective map would take it.
        draw(QRectF(row.left, y, row.right - row.left, 1),
             QRectF(strip.imageRect.x(), row.sourceY - 0.5, strip.imageRect.width(), 1));
    }
    for (const int index : m_projective) {
        const Strip& strip = strips[std::size_t(index)];
        painter.save();
        painter.setTransform(strip.toRows * painter.transform());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(QPointF(0, 0), strip.size), picture, strip.imageRect);
        painter.restore();
    }
}

void GenieStripRows::paintShadow(QPainter& painter, double scale, QPointF offset) const {
    if (m_firstRow > m_lastRow) return;
    const ShadowProfile& profile = shadowProfile();
    const double reachRows = reach * scale;
    const double top = m_funnelTop + offset.y();
    const double bottom = m_funnelBottom + offset.y();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int firstRow = int(std::floor(top - reachRows));
    const int lastRow = int(std::ceil(bottom + reachRows));
    for (int y = firstRow; y <= lastRow; ++y) {
        const double centre = y + 0.5;
        const double across = std::max(top - centre, centre - bottom) / scale;
        if (across >= reach) continue;
        const int sampleRow = std::clamp(int((across + reach) * perPoint), 0, samples - 1);
        // The outline the shadow follows on this row: the strips' one offset rows away, or their end rows.
        const int source = std::clamp(int(std::floor(centre - offset.y())), m_firstRow, m_lastRow);
        const Row* core = rowAt(source);
        if (!core || core->strip < 0) continue;
        const double left = core->left + offset.x();
        const double right = core->right + offset.x();
        const Row* own = rowAt(y);
        const bool covered = own && own->strip >= 0;
        // Draws [from, to) of the row, less the pixels that the strips cover whole; `column` maps a position to
        // the profile. In whole pixels, so that the pieces meet without seams and the strips' soft ends lie on it.
        const auto piece = [&](double from, double to, const QImage* image, auto column) {
            const auto draw = [&](double a, double b) {
                a = std::round(a);
                b = std::round(b);
                if (!(b > a)) return;
                if (image)
                    painter.drawImage(QRectF(a, y, b - a, 1), *image,
                                      QRectF(column(a), sampleRow, column(b) - column(a), 1));
                else
                    painter.fillRect(QRectF(a, y, b - a, 1),
                                     QColor(0, 0, 0, qAlpha(profile.outward.pixel(0, sampleRow))));
            };
            if (!covered) return draw(from, to);
            draw(from, std::min(to, std::ceil(own->left)));
            draw(std::max(from, std::floor(own->right)), to);
        };
        const double leftReach = reachRows * core->leftStretch;
        const double rightReach = reachRows * core->rightStretch;
        const double middle = (left + right) / 2;
        const double leftInner = std::min(left + leftReach, middle);
        const double rightInner = std::max(right - rightReach, middle);
        piece(left - leftReach, leftInner, &profile.inward,
              [&](double x) { return (x - (left - leftReach)) / core->leftStretch / scale * perPoint; });
        piece(leftInner, rightInner, nullptr, [](double) { return 0.0; });
        piece(rightInner, right + rightReach, &profile.outward,
              [&](double x) { return (x - (right - rightReach)) / core->rightStretch / scale * perPoint; });
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace quayline
