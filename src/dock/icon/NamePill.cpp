/*
 * Measures, lays out and draws the text pill of a dock item. measure takes the text's ideal
 * single-line size and hands it to setMeasuredTooltipTextSize; until that width is above zero,
 * painting draws nothing and size gives a placeholder. Afterwards the capped width decides the
 * line breaks, these decide the height, and the padded result is cached until the measurement
 * changes. Painting may use another width while the owner animates, but the height still follows
 * the measured one. Two static caches shared by all pills spare repeated text shaping.
 */
#include "dock/icon/NamePill.h"

#include "dock/UpdateSizeBinding.h"
#include "dock/icon/DockAdornmentFont.h"
#include "kit/DockBackgroundView.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr double mediaLineSpacing = 2;

// Breaks the text into at most `maxLines` lines of `width`, the last one cut at the tail when text remains.
QStringList breakLines(const QString& text, const QFont& font, double width, int maxLines) {
    const QFontMetricsF metrics(font);
    // The extra half point keeps text that was measured at this very width from being cut over a
    // rounding difference. A negative width counts as 0.
    if (maxLines <= 1 || width <= 0) return {metrics.elidedText(text, Qt::ElideRight, std::max(width, 0.0) + 0.5)};
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The last permitted line is given all the remaining text, not just what the layout put on
        // it, so the ellipsis appears only when something is really left over.
        if (lines.size() == maxLines - 1) {
            lines.append(metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width + 0.5));
            break;
        }
        // A broken line keeps the space it was broken at, which would push centred text off its
        // middle.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// The text on one line of `width`: whole when it fits, else with `part` (found in it) cut at its tail and the
// rest whole, or cut at its tail when even the rest is too wide.
QString fittedLine(const QString& text, const QString& part, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width + 0.5) return text;
    // The part must occur in the text. Callers pass one only when keepsOneLine has confirmed that.
    const qsizetype at = text.indexOf(part);
    const QString before = text.left(at);
    const QString after = text.mid(at + part.size());
    // Shaping across the joins can add a fraction of a point: the room narrows until the whole line fits.
    for (double room = width - metrics.horizontalAdvance(before + after); room > 0; room -= 1) {
        const QString line = before + metrics.elidedText(part, Qt::ElideRight, room) + after;
        if (metrics.horizontalAdvance(line) <= width + 0.5) return line;
    }
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0.0) + 0.5);
}

// The same, remembered: a pill asks for its lines to size itself and again to draw them, and every icon's pill
// is made anew each time the pointer comes to it. Main thread; emptied whole once full. With a part, one line.
QStringList layoutLines(const QString& text, const QFont& font, double width, int maxLines, const QString& part = {}) {
    static QHash<QString, QStringList> layouts;
    // Seventeen digits tell any two different widths apart. The part's length stands before it, so
    // a line break inside the part or the text cannot make two different pairs share a key.
    const QString key = font.key() + QChar(u'\n') + QString::number(width, 'g', 17) + QChar(u'\n') +
                        QString::number(maxLines) + QChar(u'\n') + QString::number(part.size()) + QChar(u'\n') +
                        part + QChar(u'\n') + text;
    if (const auto found = layouts.constFind(key); found != layouts.cend()) return *found;
    // Emptied before the insertion, so the entry just added survives. Callers get a copy that a
    // later clearing leaves intact.
    if (layouts.size() >= 256) layouts.clear();
    return *layouts.insert(key, part.isEmpty() ? breakLines(text, font, width, maxLines)
                                               : QStringList{fittedLine(text, part, font, width)});
}

// A text's single-line width in a font, remembered: every icon's pill is measured anew each time the pointer
// comes to it, and shaping the name costs more than the rest of the pill. Main thread; emptied whole once full.
double singleLineWidth(const QFont& font, const QString& text) {
    static QHash<QString, double> widths;
    const QString key = font.key() + QChar(u'\n') + text;
    if (const auto found = widths.constFind(key); found != widths.cend()) return *found;
    if (widths.size() >= 256) widths.clear();
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

QColor textColor(platform::ColorScheme scheme, bool secondary) {
    QColor colour = scheme == platform::ColorScheme::dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    colour.setAlphaF(secondary ? 0.55f : 0.88f);
    return colour;
}

} // namespace

NamePill::NamePill(Inputs inputs)
    : m_inputs(std::move(inputs)) {}

double NamePill::labelHeight(double textSize) {
    // Size 9 or less gives 12, which the minimum lifts to 14; size 12 gives 15; from 18 up it
    // stays at 21.
    const double line = textSize <= 9 ? 12 : std::ceil(std::min(textSize, 18.0) + 3);
    return std::max(14.0, line);
}

double NamePill::maxContentWidth(double visibleFrameWidth, double textSize) {
    // With text size 12, a frame 1440 wide gives min(864, 264) = 264, while one 400 wide gives
    // 240.
    return std::min(0.6 * visibleFrameWidth, std::max(200.0, 22 * textSize));
}

QFont NamePill::nameFont() const {
    return adornmentFont(m_inputs.isFocused ? DockAdornmentFontWeight::semibold : DockAdornmentFontWeight::regular,
                         m_inputs.textSize);
}

std::optional<QString> NamePill::infoLine() const {
    if (!m_inputs.mediaInfo) return std::nullopt;
    QStringList parts;
    if (m_inputs.mediaInfo->duration) parts.append(*m_inputs.mediaInfo->duration);
    if (m_inputs.mediaInfo->appName) parts.append(*m_inputs.mediaInfo->appName);
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" \u00b7 "));
}

std::vector<NamePill::MediaLine> NamePill::mediaLines() const {
    std::vector<MediaLine> lines;
    if (!m_inputs.mediaInfo) return lines;
    const double size = m_inputs.textSize;
    // The measured width is that of the widest line, so a long artist also allows the title two
    // lines; a title that fits still takes one. Before measuring this is false, which does not
    // matter to measure, as it ignores the line limits.
    const bool wraps = m_inputs.maxContentWidth && m_measuredTooltipTextSize.width() > 0 &&
                       std::ceil(m_measuredTooltipTextSize.width()) > *m_inputs.maxContentWidth;
    if (m_inputs.mediaInfo->title)
        lines.push_back(
            {*m_inputs.mediaInfo->title, adornmentFont(DockAdornmentFontWeight::semibold, size), wraps ? 2 : 1});
    if (m_inputs.mediaInfo->artist)
        lines.push_back({*m_inputs.mediaInfo->artist, adornmentFont(DockAdornmentFontWeight::regular, size), 1});
    if (const std::optional<QString> info = infoLine())
        lines.push_back({*info, adornmentFont(DockAdornmentFontWeight::regular, size), 1});
    return lines;
}

bool NamePill::setMeasuredTooltipTextSize(const QSizeF& size) {
    if (!updateSizeBinding(m_measuredTooltipTextSize, size)) return false;
    // The cached size was built from the old measurement and must go with it.
    m_size.reset();
    // Set once a usable width has arrived and not cleared again, even if a later measurement is
    // empty.
    if (measuredWidth()) m_hasMeasuredWidth = true;
    return true;
}

void NamePill::measure() {
    QSizeF ideal;
    if (!m_inputs.mediaInfo) {
        const QFont font = nameFont();
        ideal = QSizeF(singleLineWidth(font, m_inputs.name), QFontMetricsF(font).height());
    } else {
        const std::vector<MediaLine> lines = mediaLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            const QFontMetricsF metrics(lines[i].font);
            // Each line counts at its full single-line width, without regard to the maximum.
            // lineLimit and mediaLines compare this uncapped width with the maximum to decide on
            // wrapping.
            ideal.setWidth(std::max(ideal.width(), singleLineWidth(lines[i].font, lines[i].text)));
            ideal.setHeight(ideal.height() + metrics.height() + (i > 0 ? mediaLineSpacing : 0));
        }
    }
    setMeasuredTooltipTextSize(ideal);
}

std::optional<double> NamePill::measuredWidth() const {
    // Written as a negation so that a width that is not a number also counts as unmeasured.
    if (!(m_measuredTooltipTextSize.width() > 0)) return std::nullopt;
    const double width = std::ceil(m_measuredTooltipTextSize.width());
    return m_inputs.maxContentWidth ? std::min(width, *m_inputs.maxContentWidth) : width;
}

bool NamePill::keepsOneLine() const {
    return !m_inputs.elidablePart.isEmpty() && m_inputs.name.contains(m_inputs.elidablePart);
}

int NamePill::lineLimit() const {
    if (keepsOneLine() || !m_inputs.maxContentWidth || !(m_measuredTooltipTextSize.width() > 0)) return 1;
    // A name 300.4 wide against a maximum of 264 rounds up to 301 and may take three lines; one of
    // exactly 264 stays on one.
    return std::ceil(m_measuredTooltipTextSize.width()) > *m_inputs.maxContentWidth ? 3 : 1;
}

QStringList NamePill::visibleLines() const {
    const std::optional<double> width = measuredWidth();
    if (!width) return {};
    return layoutLines(m_inputs.name, nameFont(), *width, lineLimit(),
                       keepsOneLine() ? m_inputs.elidablePart : QString());
}

QSizeF NamePill::contentSize() const {
    const std::optional<double> width = measuredWidth();
    // The placeholder before measuring: for text size 12 the content is 1 × 15, which size pads to
    // 21 × 27.
    if (!width) return {1, labelHeight(m_inputs.textSize)};
    double height = 0;
    if (!m_inputs.mediaInfo) {
        // An empty list of lines still takes the height of one.
        height = QFontMetricsF(nameFont()).height() * std::max<qsizetype>(1, visibleLines().size());
    } else {
        const std::vector<MediaLine> lines = mediaLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            const QFontMetricsF metrics(lines[i].font);
            const qsizetype count = layoutLines(lines[i].text, lines[i].font, *width, lines[i].lineLimit).size();
            height += metrics.height() * std::max<qsizetype>(1, count) + (i > 0 ? mediaLineSpacing : 0);
        }
    }
    return {*width, std::ceil(height)};
}

QSizeF NamePill::size() const {
    // The inputs are set only in the constructor, so a new measurement is the one thing that can
    // outdate this cache. A setter for them would have to reset it too.
    if (!m_size) {
        const QSizeF content = contentSize();
        m_size = QSizeF(content.width() + 2 * horizontalPadding, content.height() + 2 * verticalPadding);
    }
    return *m_size;
}

void NamePill::paint(QPainter& painter, platform::ColorScheme scheme, const QColor& accentColor,
                     std::optional<double> contentWidth, std::optional<double> focusAmount) const {
    paintFrame(painter, scheme, accentColor, contentWidth, focusAmount);
    paintText(painter, scheme, contentWidth);
}

void NamePill::paintFrame(QPainter& painter, platform::ColorScheme scheme, const QColor& accentColor,
                          std::optional<double> contentWidth, std::optional<double> focusAmount) const {
    const std::optional<double> measured = measuredWidth();
    if (!measured) return;
    const double width = std::max(1.0, contentWidth.value_or(*measured));
    // Clamped so that an animation running past its ends cannot push the alphas below 0 or above
    // their full 0.18 and 0.42.
    const double focus = std::clamp(focusAmount.value_or(m_inputs.isFocused ? 1.0 : 0.0), 0.0, 1.0);
    // Only the width follows the animation; the height is that of the finished layout.
    const QRectF rect(0, 0, width + 2 * horizontalPadding, size().height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DockBackgroundView background(cornerRadius, m_inputs.backgroundConfiguration, DockBackgroundSurface::panel);
    background.setEnvironmentColorScheme(scheme);
    background.paint(painter, rect);
    if (focus > 0) {
        const QPainterPath shape = DockBackgroundView::shape(rect, cornerRadius);
        QColor fill = accentColor;
        fill.setAlphaF(float(0.18 * focus));
        painter.fillPath(shape, fill);
        QColor border = accentColor;
        border.setAlphaF(float(0.42 * focus));
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        // The 1-point stroke is centred on its path, so moving the path in by half a point keeps
        // the border inside the pill. The radius shrinks by the same half to follow the outer
        // corner.
        painter.drawPath(DockBackgroundView::shape(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5));
    }
    painter.restore();
}

void NamePill::paintText(QPainter& painter, platform::ColorScheme scheme, std::optional<double> contentWidth) const {
    const std::optional<double> measured = measuredWidth();
    if (!measured) return;
    const double width = std::max(1.0, contentWidth.value_or(*measured));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    double y = verticalPadding;
    // Moves the shared y down by one line height per line, so consecutive calls stack their text.
    const auto drawLines = [&](const QStringList& lines, const QFont& font, const QColor& colour, bool shadow) {
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        for (const QString& line : lines) {
            const QRectF lineRect(horizontalPadding, y, width, metrics.height());
            if (shadow) {
                // The shadow goes first, half a point lower, so that the text covers it.
                painter.setPen(QColor(0, 0, 0, 115));
                painter.drawText(lineRect.translated(0, 0.5), Qt::AlignHCenter | Qt::AlignVCenter, line);
            }
            painter.setPen(colour);
            painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += metrics.height();
        }
    };
    if (!m_inputs.mediaInfo) {
        // The name keeps the line breaks of its measured width even during a width animation; only
        // the rectangle it is centred in changes.
        drawLines(visibleLines(), nameFont(), textColor(scheme, m_inputs.isSubdued), false);
    } else {
        const std::vector<MediaLine> lines = mediaLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) y += mediaLineSpacing;
            // Media lines are broken at the width being drawn, so their breaks can change during
            // an animation, while the pill's height was computed at the measured width.
            drawLines(layoutLines(lines[i].text, lines[i].font, width, lines[i].lineLimit), lines[i].font,
                      textColor(scheme, false), true);
        }
    }
    painter.restore();
}

} // namespace quayline
