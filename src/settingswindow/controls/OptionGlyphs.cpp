/*
 * Paints small previews of appearance options with plain painter calls. OptionGlyph's paint event
 * opens an antialiased painter and hands it to the subclass's draw(), which works in coordinates
 * fixed by the size given to the constructor, so the numbers in both places must change together.
 * Shared helpers at the top fill, outline and centre the shapes. MiniDock also offers its
 * measuring and painting as static functions, which DockStyleGlyph uses to put a bar on its
 * wallpaper without creating a second widget.
 */
#include "settingswindow/controls/OptionGlyphs.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QPainter>

#include <cmath>

namespace quayline {

namespace {

const QColor darkSwatch = QColor::fromRgbF(0.12f, 0.12f, 0.12f);

QColor primary(const QWidget& view, double opacity) {
    return tunewell::primaryColor(view.palette(), opacity);
}

QColor white(double opacity) {
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

// The stand-in for an app icon or a widget: system blue to system purple, top-leading to bottom-trailing.
QLinearGradient iconGradient(const QRectF& bounds) {
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
    gradient.setColorAt(0, QColor(0x00, 0x7a, 0xff));
    gradient.setColorAt(1, QColor(0xaf, 0x52, 0xde));
    return gradient;
}

// A 38 by 38 size centred in a 50 by 50 square at the origin starts at (6, 6).
QRectF centred(const QRectF& within, QSizeF size) {
    return QRectF(within.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// Leaves the painter without a pen and with this brush set. Callers that draw an ellipse next rely
// on the missing pen and change just the brush.
void fillRounded(QPainter& painter, const QRectF& bounds, double radius, const QBrush& brush) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(bounds, radius, radius);
}

// A line of `width` inside the rounded rectangle's edge.
void strokeInside(QPainter& painter, const QRectF& bounds, double radius, double width, const QColor& colour) {
    // A pen of width 0 would still draw a one-pixel line in Qt, so no border has to mean no
    // drawing.
    if (width <= 0 || colour.alpha() == 0) return;
    // A pen is centred on its path, so the path moves in by half the width to keep the whole line
    // inside. With width 2 and radius 8 the rectangle shrinks by 1 on each side and the radius
    // becomes 7.
    const double inset = width / 2;
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), qMax(0.0, radius - inset),
                            qMax(0.0, radius - inset));
}

// The desktop's translucent materials over the wallpaper, as the dock draws them here.
QColor ultraThinMaterial() {
    return white(0.28);
}
QColor regularMaterial() {
    return white(0.55);
}

} // namespace

QPainterPath systemSchemeDiagonalShape(const QRectF& bounds) {
    QPainterPath path(bounds.topLeft());
    path.lineTo(bounds.bottomRight());
    path.lineTo(bounds.bottomLeft());
    path.closeSubpath();
    return path;
}

QLinearGradient glyphWallpaperGradient(const QRectF& bounds) {
    static const QGradientStops stops{{0, QColor::fromRgbF(0.30f, 0.42f, 0.60f)},
                                      {1, QColor::fromRgbF(0.58f, 0.66f, 0.74f)}};
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setStops(stops);
    return gradient;
}

OptionGlyph::OptionGlyph(QSize size, bool expands, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    // Clicks and hovering pass through to the widget below, so a glyph doesn't block the control
    // it sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size policy is also the record of this choice: expands() reads it back, and
    // minimumSizeHint() depends on that. Changing the policy later changes both.
    if (expands) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        resize(size);
    }
}

void OptionGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
}

ColorSchemeGlyph::ColorSchemeGlyph(AppColorSchemeOverride scheme, QWidget* parent)
    : OptionGlyph({46, 30}, false, parent)
    , m_scheme(scheme) {}

void ColorSchemeGlyph::draw(QPainter& painter) const {
    const QRectF bounds(0, 0, 46, 30);
    QPainterPath clip;
    clip.addRoundedRect(bounds, 6, 6);
    // The clip rounds the swatch's corners and is undone before the outline, which follows the
    // same rounded edge by itself.
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(bounds, m_scheme == AppColorSchemeOverride::dark ? darkSwatch : QColor(Qt::white));
    // The system option shows both schemes: white is already down, and the dark half goes over it.
    if (m_scheme == AppColorSchemeOverride::system) painter.fillPath(systemSchemeDiagonalShape(bounds), darkSwatch);
    painter.restore();
    strokeInside(painter, bounds, 6, 1, primary(*this, 0.18));
}

// The dot style's 48 points of height are the 38-point icon, a gap of 4 and a dot of 6; draw()
// places them by the same sums.
IndicatorGlyph::IndicatorGlyph(RunningAppIndicatorStyle style, QWidget* parent)
    : OptionGlyph(style == RunningAppIndicatorStyle::card  ? QSize(50, 50)
                  : style == RunningAppIndicatorStyle::dot ? QSize(38, 48)
                                                           : QSize(38, 38),
                  false, parent)
    , m_style(style) {}

void IndicatorGlyph::draw(QPainter& painter) const {
    const double groupSide = m_style == RunningAppIndicatorStyle::card ? 50 : 38;
    const QRectF group((width() - groupSide) / 2, 0, groupSide, groupSide);
    if (m_style == RunningAppIndicatorStyle::card)
        fillRounded(painter, group, 10, tunewell::accentColor(palette(), 0.22));
    // On a card the icon leaves a margin of 6 all round; in the other styles the group is 38 wide
    // too, so the icon fills it.
    const QRectF icon = centred(group, {38, 38});
    fillRounded(painter, icon, 9, iconGradient(icon));
    if (m_style == RunningAppIndicatorStyle::dot) {
        painter.setBrush(primary(*this, 0.6));
        painter.drawEllipse(QRectF((width() - 6) / 2.0, group.bottom() + 4, 6, 6));
    }
}

FolderViewGlyph::FolderViewGlyph(FolderViewStyle style, QWidget* parent)
    : OptionGlyph({40, 30}, false, parent)
    , m_style(style) {}

void FolderViewGlyph::draw(QPainter& painter) const {
    const QRectF frame(0, 0, 40, 30);
    const QColor ink = primary(*this, 0.35);
    switch (m_style) {
    case FolderViewStyle::list: {
        // Three bars of 4 and two gaps of 4 make 20, which leaves 5 above and below: the bars
        // start at 5, 13 and 21.
        const double top = (30 - (3 * 4 + 2 * 4)) / 2.0;
        for (int i = 0; i < 3; ++i)
            fillRounded(painter, QRectF(5, top + i * 8, 30, 4), 2, ink);
        break;
    }
    case FolderViewStyle::grid: {
        // Two cells and a gap of 3 fill the frame exactly: cells are 18.5 by 13.5, and the second
        // column runs from 21.5 to 40.
        const double cellWidth = (40 - 3) / 2.0;
        const double cellHeight = (30 - 3) / 2.0;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                fillRounded(painter, QRectF(column * (cellWidth + 3), row * (cellHeight + 3), cellWidth, cellHeight), 2,
                            ink);
        break;
    }
    case FolderViewStyle::accordion:
        for (int i = 0; i < 3; ++i) {
            painter.save();
            // Moving before rotating turns each tile about its own centre. The three tiles sit at
            // offsets (-8, 5), (0, 0) and (8, -5), turned by -9, 0 and 9 degrees, with opacities
            // 0.35, 0.27 and 0.19.
            painter.translate(frame.center() + QPointF(8 * i - 8, 5 - 5 * i));
            painter.rotate(9 * i - 9);
            fillRounded(painter, QRectF(-5.5, -5.5, 11, 11), 2.5, primary(*this, 0.35 - 0.08 * i));
            painter.restore();
        }
        break;
    }
}

WidgetStyleGlyph::WidgetStyleGlyph(bool card, QWidget* parent)
    : OptionGlyph(card ? QSize(56, 36) : QSize(36, 39), false, parent)
    , m_card(card) {}

void WidgetStyleGlyph::draw(QPainter& painter) const {
    // Without a card the tile is 30 high and the dot takes 34 to 39, which is why that widget is
    // 39 high.
    const QRectF tile = m_card ? QRectF(0, 0, 56, 36) : QRectF(0, 0, 36, 30);
    fillRounded(painter, tile, 9, primary(*this, 0.1));
    const QRectF inner = centred(tile, m_card ? QSizeF(40, 20) : QSizeF(24, 20));
    fillRounded(painter, inner, 5, iconGradient(inner));
    if (!m_card) {
        painter.setBrush(primary(*this, 0.6));
        painter.drawEllipse(QRectF((36 - 5) / 2.0, 34, 5, 5));
    }
}

MagnificationModeGlyph::MagnificationModeGlyph(const QString& systemName, bool active, QWidget* parent)
    : OptionGlyph({30, 30}, false, parent)
    , m_systemName(systemName)
    , m_active(active) {}

void MagnificationModeGlyph::draw(QPainter& painter) const {
    const QColor colour = m_active ? tunewell::accentColor(palette()) : primary(*this, 0.56);
    SymbolCatalog::icon(m_systemName, colour).paint(&painter, centred(rect(), {26, 26}).toRect());
}

// The 45 is three squares of 11 and two margins of 6. A spacing of 8 gives a gap of 8.8 and a
// content width of 62.6, and the widget rounds up to 63 so the last margin isn't cut.
SpacingSampleGlyph::SpacingSampleGlyph(double spacing, QWidget* parent)
    : OptionGlyph({int(std::ceil(45 + 2 * gap(spacing))), 27}, false, parent)
    , m_gap(gap(spacing)) {}

void SpacingSampleGlyph::draw(QPainter& painter) const {
    const QRectF bounds(0, 0, 45 + 2 * m_gap, 27);
    fillRounded(painter, bounds, 6, primary(*this, 0.06));
    for (int i = 0; i < 3; ++i)
        fillRounded(painter, QRectF(6 + i * (11 + m_gap), 8, 11, 11), 3, primary(*this, 0.3));
}

// The radius is converted once here: 20 is drawn as 8, while 40 would give 16 and is held at 15.
RadiusSampleGlyph::RadiusSampleGlyph(double radius, QWidget* parent)
    : OptionGlyph({48, 30}, false, parent)
    , m_radius(drawnRadius(radius)) {}

void RadiusSampleGlyph::draw(QPainter& painter) const {
    fillRounded(painter, QRectF(0, 0, 48, 30), m_radius, primary(*this, 0.14));
}

BorderSampleGlyph::BorderSampleGlyph(double opacity, double width, QWidget* parent)
    : OptionGlyph({48, 30}, false, parent)
    , m_opacity(opacity)
    , m_width(width) {}

void BorderSampleGlyph::draw(QPainter& painter) const {
    const QRectF bounds(0, 0, 48, 30);
    fillRounded(painter, bounds, 8, primary(*this, 0.1));
    strokeInside(painter, bounds, 8, m_width, primary(*this, m_opacity));
}

BackgroundStyleGlyph::BackgroundStyleGlyph(DockBackgroundStyle style, QWidget* parent)
    : OptionGlyph({48, 30}, false, parent)
    , m_style(style) {}

void BackgroundStyleGlyph::draw(QPainter& painter) const {
    const QRectF bounds(0, 0, 48, 30);
    QPainterPath clip;
    clip.addRoundedRect(bounds, 7, 7);
    // This clip stays on for the rest of the drawing; the painter lives for one paint event, so
    // nothing has to restore it.
    painter.setClipPath(clip);
    painter.fillRect(bounds, glyphWallpaperGradient(bounds));
    const QRectF bar = centred(bounds, {34, 18});
    switch (m_style) {
    case DockBackgroundStyle::liquidGlass:
        fillRounded(painter, bar, 5, ultraThinMaterial());
        break;
    case DockBackgroundStyle::frostedMaterial:
        fillRounded(painter, bar, 5, regularMaterial());
        break;
    case DockBackgroundStyle::solidColor:
        fillRounded(painter, bar, 5, QColor::fromRgbF(0.18f, 0.18f, 0.18f));
        break;
    // The clear style has no fill, so the wallpaper shows through and an outline alone marks the
    // bar.
    case DockBackgroundStyle::clear:
        strokeInside(painter, bar, 5, 1, white(0.55));
        break;
    }
}

// Just a taskbar expands; a floating bar keeps its content size, rounded to whole points.
MiniDock::MiniDock(const Shape& shape, QWidget* parent)
    : OptionGlyph(contentSize(shape).toSize(), shape.style == DockStyle::taskbar, parent)
    , m_shape(shape) {}

// Adds up the widths of the parts, then one scaled gap of 3 between neighbours, then fixed
// paddings of 7 at each side and 4 above and below. A floating bar at scale 1 with a profile
// button and four icons has 9 + 1 + 28 = 38 for six parts, 15 for five gaps and 14 of padding: 67
// wide and 17 high.
QSizeF MiniDock::contentSize(const Shape& shape) {
    const double s = shape.iconScale;
    const int icons = qMax(0, shape.iconCount);
    double width = 0;
    int parts = 0;
    if (shape.showProfileButton) {
        width += 9 * s;
        ++parts;
        // The separator counts as a part, so it gets a gap on both sides; its own width of 1 does
        // not scale.
        if (shape.style == DockStyle::floating) {
            width += 1;
            ++parts;
        }
    }
    width += icons * 7 * s;
    parts += icons;
    if (parts > 1) width += (parts - 1) * 3 * s;
    const double height = (shape.showProfileButton ? 9 * s : icons > 0 ? 7 * s : 0);
    return {width + 14, height + 8};
}

// Walks the parts from left to right with the same widths and gaps that contentSize() adds up. A
// change to one needs the same change in the other, or the content no longer ends 7 before a
// floating bar's right edge.
void MiniDock::paintShape(QPainter& painter, const Shape& shape, const QRectF& bounds, const QPalette& palette) {
    const double s = shape.iconScale;
    const double radius = shape.style == DockStyle::floating ? 5 * s : 0;
    fillRounded(painter, bounds, radius, ultraThinMaterial());
    const QSizeF content = contentSize(shape) - QSizeF(14, 8);
    double x = bounds.left() + 7;
    // A taskbar is usually wider than its content, so the row is centred in it and doesn't start
    // at the padding.
    if (shape.style == DockStyle::taskbar) x = bounds.center().x() - content.width() / 2;
    const double middle = bounds.center().y();
    if (shape.showProfileButton) {
        const QRectF button(x, middle - 4.5 * s, 9 * s, 9 * s);
        fillRounded(painter, button, 2.5 * s,
                    shape.highlightProfileButton ? tunewell::accentColor(palette) : QBrush(white(0.92)));
        const QColor symbol = shape.highlightProfileButton ? QColor(Qt::white) : QColor(0, 0, 0, 140);
        SymbolCatalog::icon(QStringLiteral("square.grid.2x2.fill"), symbol)
            .paint(&painter, centred(button, {5 * s, 5 * s}).toAlignedRect());
        // In the floating example above the button starts at 7, the separator at 19 and the icons
        // at 23, 33, 43 and 53; the last ends at 60, leaving 7 of the 67.
        x += 9 * s + 3 * s;
        if (shape.style == DockStyle::floating) {
            fillRounded(painter, QRectF(x, middle - 3.5 * s, 1, 7 * s), 0.5, white(0.3));
            x += 1 + 3 * s;
        }
    }
    for (int i = 0; i < shape.iconCount; ++i) {
        fillRounded(painter, QRectF(x, middle - 3.5 * s, 7 * s, 7 * s), 2 * s, white(0.92));
        x += 7 * s + 3 * s;
    }
}

void MiniDock::draw(QPainter& painter) const {
    const QSizeF content = contentSize(m_shape);
    // A taskbar given extra height still draws a bar of its content height, at the top of the
    // widget.
    const QRectF bounds =
        m_shape.style == DockStyle::taskbar ? QRectF(0, 0, width(), content.height()) : QRectF(QPointF(0, 0), content);
    paintShape(painter, m_shape, bounds, palette());
}

DockStyleGlyph::DockStyleGlyph(DockStyle style, QWidget* parent)
    : OptionGlyph({60, 40}, true, parent)
    , m_style(style) {}

// Four icons without a profile button measure 51 by 15. In bounds of 60 by 40 a floating bar
// therefore lies at (4.5, 19) and ends 6 above the bottom, while a taskbar spans the full 60 from
// y = 25 to 40.
QRectF DockStyleGlyph::dockFrame(DockStyle style, const QRectF& bounds) {
    const QSizeF size = MiniDock::contentSize({style, 1, 4, false, false});
    if (style == DockStyle::taskbar)
        return QRectF(bounds.left(), bounds.bottom() - size.height(), bounds.width(), size.height());
    return QRectF(bounds.center().x() - size.width() / 2, bounds.bottom() - 6 - size.height(), size.width(),
                  size.height());
}

void DockStyleGlyph::draw(QPainter& painter) const {
    const QRectF bounds(rect());
    QPainterPath clip;
    clip.addRoundedRect(bounds, 7, 7);
    painter.setClipPath(clip);
    painter.fillRect(bounds, glyphWallpaperGradient(bounds));
    // The shape has to match the one measured in dockFrame(), or the icons won't fit the frame.
    MiniDock::paintShape(painter, {m_style, 1, 4, false, false}, dockFrame(m_style, bounds), palette());
}

} // namespace quayline
