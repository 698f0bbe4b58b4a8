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
    QImage outward;                      // the distance grows with the column
    QImage inward;                       // mirrored: the distance falls with the column
    std::array<quint32, samples> flat{}; // the opacity inside the outline, by row of the profile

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
        for (int j = 0; j < samples; ++j)
            flat[std::size_t(j)] = quint32(qAlpha(outward.pixel(0, j)));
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

// Premultiplied pixels: x * a / 255 in every channel, rounded.
quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// a + (b - a) * weight / 256 in every channel, weight 0 to 256: the one blend of the picture's pixels.
inline quint32 interpolate(quint32 a, quint32 b, quint32 weight) {
    const quint32 rest = 256 - weight;
    const quint32 redBlue = (((a & 0xff00ff) * rest + (b & 0xff00ff) * weight) >> 8) & 0xff00ff;
    const quint32 alphaGreen = (((a >> 8) & 0xff00ff) * rest + ((b >> 8) & 0xff00ff) * weight) & 0xff00ff00;
    return redBlue | alphaGreen;
}

} // namespace

void GenieStripRows::transpose(const quint32* from, qsizetype fromLine, quint32* to, qsizetype toLine, int lines,
                               int length) {
    // In tiles of 8 × 8, whole ones unrolled: each side is walked a cache line at a time.
    constexpr int tile = 8;
    for (int line = 0; line < lines; line += tile)
        for (int along = 0; along < length; along += tile) {
            const quint32* source = from + line * fromLine + along;
            quint32* target = to + along * toLine + line;
            if (line + tile <= lines && along + tile <= length) {
                for (int i = 0; i < tile; ++i)
                    for (int j = 0; j < tile; ++j)
                        target[j * toLine + i] = source[i * fromLine + j];
                continue;
            }
            for (int i = 0; i < std::min(tile, lines - line); ++i)
                for (int j = 0; j < std::min(tile, length - along); ++j)
                    target[j * toLine + i] = source[i * fromLine + j];
        }
}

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
            if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(local)) continue;
            Row& row = m_rows[std::size_t(y - m_top)];
            row = Row{int(i),      left,        right, strip.imageRect.y() + local * strip.imageRect.height() / height,
                      leftStretch, rightStretch};
        }
        m_firstRow = std::min(m_firstRow, first);
        m_lastRow = std::max(m_lastRow, last);
    }
    if (m_lastRow < m_firstRow) m_firstRow = 0, m_lastRow = -1;
}

void GenieStripRows::render(const Target& target, const QImage& picture, const std::vector<Strip>& strips, double scale,
                            QPointF shadowOffset) const {
    if (m_firstRow > m_lastRow) return;
    const double reachRows = reach * scale;
    const int first = std::min(m_firstRow, int(std::floor(m_funnelTop + shadowOffset.y() - reachRows)));
    const int last = std::max(m_lastRow, int(std::ceil(m_funnelBottom + shadowOffset.y() + reachRows)));
    if (target.xStep != 1 && target.yStep == 1)
        return renderAcross(target, first, last, picture, strips, scale, shadowOffset);
    for (int i = 0; i < target.clipCount; ++i) {
        const QRect clip = target.clip[i] & target.bounds;
        if (clip.isEmpty()) continue;
        const int from = clip.left();
        const int to = clip.right() + 1;
        for (int y = std::max(first, clip.top()); y <= std::min(last, clip.bottom()); ++y) {
            // The shadow first, the strips over it: each pixel is written while it is at hand.
            renderShadowRow(target, y, from, to, scale, shadowOffset);
            renderStripRow(target, y, from, to, picture, strips);
        }
    }
}

void GenieStripRows::renderAcross(const Target& target, int first, int last, const QImage& picture,
                                  const std::vector<Strip>& strips, double scale, QPointF shadowOffset) const {
    const double reachRows = reach * scale;
    // Where a row draws: its strip, and the shadow of the row one offset away (the end rows beyond them).
    const auto shown = [](const Row* row) {
        return row && row->strip >= 0 && std::isfinite(row->left) && std::isfinite(row->right);
    };
    const auto widen = [&](int y, double& low, double& high) {
        if (const Row* own = rowAt(y); y >= m_firstRow && y <= m_lastRow && shown(own)) {
            low = std::min(low, own->left);
            high = std::max(high, own->right);
        }
        const int source = std::clamp(int(std::floor(y + 0.5 - shadowOffset.y())), m_firstRow, m_lastRow);
        if (const Row* core = rowAt(source); shown(core)) {
            low = std::min(low, core->left + shadowOffset.x() - reachRows * core->leftStretch);
            high = std::max(high, core->right + shadowOffset.x() + reachRows * core->rightStretch);
        }
    };
    // A band of rows at a time, as far along as they draw: its columns are short runs in the target, its rows
    // whole in a scratch that stays in the cache while they are drawn. Every pixel goes back as it was or drawn.
    constexpr int bandRows = 32;
    const QRect& pixels = target.bounds;
    for (int i = 0; i < target.clipCount; ++i) {
        const QRect area = target.clip[i] & pixels & QRect(QPoint(pixels.left(), first), QPoint(pixels.right(), last));
        for (int top = area.top(); top <= area.bottom(); top += bandRows) {
            const int rows = std::min(bandRows, area.bottom() + 1 - top);
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            for (int y = top; y < top + rows; ++y)
                widen(y, low, high);
            if (!(high >= low)) continue;
            const auto column = [&](double x) {
                return std::clamp(x, double(area.left() - 1), double(area.right() + 1));
            };
            const int left = std::max(area.left(), int(std::floor(column(low))) - 1);
            const int right = std::min(area.right(), int(std::ceil(column(high))) + 1);
            if (right < left) continue;
            const int width = right - left + 1;
            if (m_band.size() < std::size_t(width) * bandRows) m_band.resize(std::size_t(width) * bandRows);
            quint32* band = m_band.data();
            quint32* const start =
                target.pixels + (left - target.origin.x()) * target.xStep + (top - target.origin.y()) * target.yStep;
            // What every row of the band covers with an opaque picture is written without being read: it is
            // not copied in.
            int coveredFrom = right + 1;
            int coveredTo = right + 1;
            bool covered = picture.format() == QImage::Format_RGB32;
            double inner = -std::numeric_limits<double>::infinity();
            double outer = -inner;
            for (int y = top; y < top + rows && covered; ++y) {
                const Row* row = y >= m_firstRow && y <= m_lastRow ? rowAt(y) : nullptr;
                covered = shown(row) && row->right - row->left > 1e-9;
                if (!covered) break;
                inner = std::max(inner, std::ceil(row->left));
                outer = std::min(outer, std::floor(row->right));
            }
            if (covered && inner < outer) {
                coveredFrom = int(std::clamp(inner, double(left), double(right + 1)));
                coveredTo = std::max(coveredFrom, int(std::clamp(outer, double(left), double(right + 1))));
            }
            transpose(start, target.xStep, band, width, coveredFrom - left, rows);
            transpose(start + (coveredTo - left) * target.xStep, target.xStep, band + (coveredTo - left), width,
                      right + 1 - coveredTo, rows);
            const QRect drawn(left, top, width, rows);
            render({band, 1, width, drawn.topLeft(), &drawn, 1, pixels}, picture, strips, scale, shadowOffset);
            transpose(band, width, start, target.xStep, rows, width);
        }
    }
}

void GenieStripRows::renderShadowRow(const Target& target, int y, int from, int to, double scale,
                                     QPointF offset) const {
    const ShadowProfile& profile = shadowProfile();
    const auto& interior = profile.flat;
    const double reachRows = reach * scale;
    const double top = m_funnelTop + offset.y();
    const double bottom = m_funnelBottom + offset.y();
    const double centre = y + 0.5;
    const double across = std::max(top - centre, centre - bottom) / scale;
    if (across >= reach) return;
    const int sampleRow = std::clamp(int((across + reach) * perPoint), 0, samples - 1);
    // The outline the shadow follows on this row: the strips' one offset rows away, or their end rows.
    const int source = std::clamp(int(std::floor(centre - offset.y())), m_firstRow, m_lastRow);
    const Row* core = rowAt(source);
    if (!core || core->strip < 0 || !std::isfinite(core->left) || !std::isfinite(core->right)) return;
    const double left = core->left + offset.x();
    const double right = core->right + offset.x();
    const Row* own = rowAt(y);
    const bool covered = own && own->strip >= 0;
    quint32* line = target.pixels + (y - target.origin.y()) * target.yStep;
    // Fills [from, to) of the row, less the pixels that the strips cover whole; `column` maps a position to the
    // profile. In whole pixels, so that the pieces meet without seams and the strips' soft ends lie on it.
    const auto piece = [&](double a, double b, const QImage* image, auto column) {
        const auto fill = [&](double begin, double end) {
            const int x0 = int(std::round(std::clamp(begin, double(from), double(to))));
            const int x1 = int(std::round(std::clamp(end, double(from), double(to))));
            if (x0 >= x1) return;
            const auto darken = [&](int x, quint32 alpha) {
                quint32& pixel = line[(x - target.origin.x()) * target.xStep];
                pixel = byteMul(pixel, 255 - alpha) + (alpha << 24);
            };
            if (!image) {
                const quint32 flat = interior[sampleRow];
                if (flat)
                    for (int x = x0; x < x1; ++x)
                        darken(x, flat);
                return;
            }
            // Each pixel's centre mapped onto the profile, which is tabled at whole samples.
            const auto* profileRow = reinterpret_cast<const QRgb*>(image->constScanLine(sampleRow));
            const double at = column(x0 + 0.5);
            const double step = column(x0 + 1.5) - at;
            for (int x = x0; x < x1; ++x) {
                const double sample = at + (x - x0) * step;
                const quint32 alpha = qAlpha(profileRow[std::clamp(int(std::floor(sample)), 0, samples - 1)]);
                if (alpha) darken(x, alpha);
            }
        };
        if (!covered) return fill(a, b);
        fill(a, std::min(b, std::ceil(own->left)));
        fill(std::max(a, std::floor(own->right)), b);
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

void GenieStripRows::renderStripRow(const Target& target, int y, int from, int to, const QImage& picture,
                                    const std::vector<Strip>& strips) const {
    if (y < m_firstRow || y > m_lastRow) return;
    const Row& row = m_rows[std::size_t(y - m_top)];
    if (row.strip < 0 || !std::isfinite(row.left) || !std::isfinite(row.right) || !(row.right - row.left > 1e-9))
        return;
    const QRectF& band = strips[std::size_t(row.strip)].imageRect;
    // Cut to the pixels drawn before turning into whole pixels: a row may reach any distance off them.
    const auto within = [&](double x) { return std::clamp(x, double(from), double(to)); };
    const int x0 = int(std::floor(within(row.left)));
    const int x1 = int(std::ceil(within(row.right)));
    if (x0 >= x1 || picture.isNull()) return;
    // The sample at the row's centre line is the picture row's, as the projective map would take it: between the
    // two picture rows about it, and along the row between the two columns about each pixel's centre.
    const double fy = std::clamp(row.sourceY - 0.5, -1.0, double(picture.height()));
    int y0 = int(std::floor(fy));
    quint32 wy = quint32(std::lround((fy - y0) * 256));
    if (wy == 256) ++y0, wy = 0;
    const int r0 = std::clamp(y0, 0, picture.height() - 1);
    const int r1 = std::clamp(y0 + 1, 0, picture.height() - 1);
    if (r0 == r1) wy = 0;
    const auto* upper = reinterpret_cast<const quint32*>(picture.constScanLine(r0));
    const int lo = std::clamp(int(std::floor(band.left())), 0, picture.width() - 1);
    const int hi = std::clamp(int(std::ceil(band.right())) - 1, lo, picture.width() - 1);
    // Columns in 16.16 fixed point.
    const double step = band.width() / (row.right - row.left);
    constexpr double one = 65536;
    const qint64 du = qint64(std::llround(std::min(step, 1e9) * one));
    // Stepped from where the row enters the pixels, not from where the cut begins: a cut paint draws exactly
    // what an uncut one does.
    const QRect& pixels = target.bounds;
    const int entry = int(std::floor(std::clamp(row.left, double(pixels.left()), double(pixels.right() + 1))));
    const qint64 u0 =
        qint64(std::llround((band.left() + (entry + 0.5 - row.left) * step - 0.5) * one)) + du * (x0 - entry);
    const int first = int(std::clamp<qint64>(u0 >> 16, lo, hi));
    const int last = int(std::clamp<qint64>(((u0 + du * (x1 - 1 - x0)) >> 16) + 1, lo, hi));
    // The two picture rows weighed once for the columns the row reads, then sampled along the row; a row that
    // squeezes many columns into few pixels weighs only the columns it samples.
    const quint32* source = upper;
    const quint32* lower = nullptr;
    if (wy) {
        lower = reinterpret_cast<const quint32*>(picture.constScanLine(r1));
        if (last - first < 2 * (x1 - x0)) {
            if (m_blended.size() < std::size_t(picture.width())) m_blended.resize(std::size_t(picture.width()));
            quint32* blended = m_blended.data();
            for (int c = first; c <= last; ++c)
                blended[c] = interpolate(upper[c], lower[c], wy);
            source = blended;
            lower = nullptr;
        }
    }
    const bool whole = du == qint64(one) && (u0 & 0xffff) == 0;
    quint32* line = target.pixels + (y - target.origin.y()) * target.yStep;
    const qsizetype xStep = target.xStep;
    const int inner0 = std::max(x0, int(std::ceil(within(row.left))));
    const int inner1 = std::min(x1, int(std::floor(within(row.right))));
    const auto at = [&](qint64 column) {
        return lower ? interpolate(source[column], lower[column], wy) : source[column];
    };
    // Between a column and the next, of one picture row or two.
    const auto alongOne = [&](qint64 column, quint32 wx) {
        return interpolate(source[column], source[column + 1], wx);
    };
    const auto alongTwo = [&](qint64 column, quint32 wx) {
        return interpolate(interpolate(source[column], lower[column], wy),
                           interpolate(source[column + 1], lower[column + 1], wy), wx);
    };
    const auto sampleAt = [&](qint64 u) {
        const qint64 column = u >> 16;
        if (column < lo) return at(lo);
        if (column >= hi) return at(hi);
        const quint32 wx = quint32(u >> 8) & 0xff;
        return lower ? alongTwo(column, wx) : alongOne(column, wx);
    };
    const auto put = [](quint32& pixel, quint32 sample) {
        const quint32 alpha = sample >> 24;
        pixel = alpha == 255 ? sample : sample + byteMul(pixel, 255 - alpha);
    };
    // Its soft ends: as much of the pixel as the row covers.
    const auto end = [&](int x) {
        const double cover = std::min(x + 1.0, row.right) - std::max(double(x), row.left);
        const int coverage = int(std::lround(std::clamp(cover, 0.0, 1.0) * 255));
        if (coverage)
            put(line[(x - target.origin.x()) * xStep], byteMul(sampleAt(u0 + du * (x - x0)), quint32(coverage)));
    };
    for (int x = x0; x < std::min(inner0, x1); ++x)
        end(x);
    quint32* pixel = line + (inner0 - target.origin.x()) * xStep;
    if (whole) {
        // Pixel for pixel.
        const qint64 shift = (u0 >> 16) - x0;
        for (int x = inner0; x < inner1; ++x, pixel += xStep)
            put(*pixel, at(std::clamp<qint64>(x + shift, lo, hi)));
    } else {
        // The columns only grow along the row: the edge column before and after the band's, and between them
        // samples that need no cut.
        qint64 u = u0 + du * (inner0 - x0);
        int x = inner0;
        const auto run = [&](qint64 until, auto sample) {
            for (; x < inner1 && (u >> 16) < until; ++x, u += du, pixel += xStep)
                put(*pixel, sample(u >> 16, quint32(u >> 8) & 0xff));
        };
        run(lo, [&](qint64, quint32) { return at(lo); });
        if (lower)
            run(hi, alongTwo);
        else
            run(hi, alongOne);
        run(std::numeric_limits<qint64>::max(), [&](qint64, quint32) { return at(hi); });
    }
    for (int x = std::max(inner1, inner0); x < x1; ++x)
        end(x);
}

void GenieStripRows::paintProjective(QPainter& painter, const QImage& picture, const std::vector<Strip>& strips) const {
    for (const int index : m_projective) {
        const Strip& strip = strips[std::size_t(index)];
        painter.save();
        painter.setTransform(strip.toRows * painter.transform());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(QPointF(0, 0), strip.size), picture, strip.imageRect);
        painter.restore();
    }
}

} // namespace quayline
