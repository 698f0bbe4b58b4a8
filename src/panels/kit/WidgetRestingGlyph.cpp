/*
 * Turns a symbol name into a one-colour picture and draws it as a glyph. symbolImage asks the
 * pixmap cache, then the symbol catalogue, then the icon theme, and caches what the last two find.
 * WidgetRestingGlyph::paint chooses the colour and pixel size for it, and WidgetSymbolView builds
 * such a glyph at each paint. QPixmapCache belongs to the application's main thread, so
 * symbolImage has to be called there.
 */
#include "panels/kit/WidgetRestingGlyph.h"

#include "core/SymbolCatalog.h"
#include "model/ThemeIcon.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace quayline {

QRectF WidgetRestingGlyph::frame(const QRectF& rect) const {
    // A negative size counts as zero; the empty square that results makes paint() return early.
    const double edge = std::max(0.0, size);
    return QRectF(rect.center() - QPointF(edge / 2, edge / 2), QSizeF(edge, edge));
}

void WidgetRestingGlyph::paint(QPainter& painter, const QRectF& rect, const QPalette& palette, double brighten) const {
    const QRectF square = frame(rect);
    if (square.isEmpty() || name.isEmpty()) return;
    QColor colour = liveTint.value_or(widgetForeground(palette, WidgetForeground::secondary));
    if (brighten > 0) {
        // Each channel stops at 1: a red of 0.95 lifted by 0.1 gives 1, not 1.05. The alpha is
        // kept.
        const float lift = float(brighten);
        colour.setRgbF(std::min(1.0f, colour.redF() + lift), std::min(1.0f, colour.greenF() + lift),
                       std::min(1.0f, colour.blueF() + lift), colour.alphaF());
    }
    // The picture is made in device pixels and drawn into the logical square, so it stays sharp on
    // dense screens: an edge of 13 at a ratio of 1.5 asks for 20 pixels, 19.5 rounded up.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage image = symbolImage(name, int(std::ceil(square.width() * ratio)), colour, variableValue);
    if (image.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, image);
    painter.restore();
}

QImage WidgetRestingGlyph::symbolImage(const QString& name, int pixels, const QColor& colour,
                                       std::optional<double> variableValue) {
    if (name.isEmpty() || pixels <= 0) return {};
    // Whatever changes the picture has to be part of the key, or one glyph would be given
    // another's cached image. The colour goes in as hexadecimal ARGB, so two tints that differ
    // only in alpha are kept apart.
    const QString key = QStringLiteral("quayline.symbol|%1|%2|%3|%4")
                            .arg(name)
                            .arg(pixels)
                            .arg(colour.rgba(), 8, 16)
                            .arg(variableValue ? QString::number(*variableValue) : QString());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached.toImage();
    // The symbol catalogue first; other names are looked up in the icon theme.
    if (const QImage symbol = SymbolCatalog::render(name, QSize(pixels, pixels), colour); !symbol.isNull()) {
        QPixmapCache::insert(key, QPixmap::fromImage(symbol));
        return symbol;
    }
    QStringList themeNames = ThemeIcon::namesForSymbol(name);
    themeNames.append(name + QStringLiteral("-symbolic"));
    QIcon icon;
    // The first name the theme knows wins. When it knows none, the last lookup leaves the icon
    // null and nothing is cached, so the next call searches again.
    for (const QString& themeName : themeNames) {
        icon = QIcon::fromTheme(themeName);
        if (!icon.isNull()) break;
    }
    if (icon.isNull()) return {};
    // Fitted into the square, centred, whatever shape the theme's picture has.
    const QPixmap picture = icon.pixmap(QSize(pixels, pixels));
    if (picture.isNull()) return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the SourceIn fill below would colour whatever alpha
    // they happened to have.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has ended before the image is copied into
        // the cache.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 32 × 16 picture fitted into 24 pixels becomes 24 × 12, with 6 empty pixels above and
        // below.
        const QSizeF fitted = QSizeF(picture.size()).scaled(QSizeF(pixels, pixels), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(QPointF((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2), fitted),
                           picture, QRectF(picture.rect()));
        // One colour: the picture's coverage, filled.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
    }
    QPixmapCache::insert(key, QPixmap::fromImage(image));
    return image;
}

WidgetSymbolView::WidgetSymbolView(const QString& name, std::optional<WidgetTextStyle> style, WidgetForeground level,
                                   QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_style(style)
    , m_level(level) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WidgetSymbolView::setStyle(std::optional<WidgetTextStyle> style, WidgetForeground level) {
    if (style == m_style && level == m_level) return;
    m_style = style;
    m_level = level;
    // The size hint depends on the text style, so the layout has to ask for it again; a repaint
    // alone would keep the old size.
    updateGeometry();
    update();
}

double WidgetSymbolView::edge() const {
    // A symbol stands as tall as a line of its text style.
    return std::ceil(QFontMetricsF(m_style ? widgetFont(*m_style, QFont::Medium, font()) : font()).height());
}

QSize WidgetSymbolView::sizeHint() const {
    const int e = int(edge());
    return {e, e};
}

void WidgetSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const WidgetRestingGlyph glyph{m_name, edge(), std::nullopt, widgetForeground(palette(), m_level)};
    glyph.paint(painter, QRectF(rect()), palette());
}

} // namespace quayline
