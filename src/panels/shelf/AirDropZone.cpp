/*
 * Paints a tile with a symbol above a label, and tints and animates it while it is targeted. The
 * targeted flag drives the motion: setting it registers a frame callback that does nothing but
 * request repaints, and clearing it removes the callback. Painting works out every phase from the
 * monotonic clock, so no animation state is kept between frames. Geometry, from the clip to the
 * label's scale, is computed afresh from the current size on each paint.
 */
#include "panels/shelf/AirDropZone.h"

#include "core/SymbolCatalog.h"
#include "dock/icon/DockAdornmentFont.h"
#include "platform/Clock.h"
#include "platform/FrameClock.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr const char* symbolName = "antenna.radiowaves.left.and.right";
constexpr double stackSpacing = 4;
constexpr double sidePadding = 4;

QString labelText() {
    return QCoreApplication::translate("Quayline", "AirDrop");
}

// Multiplies the colour's own alpha instead of replacing it, so a translucent colour stays
// translucent: 0.5 applied to a colour at 0.5 gives 0.25.
QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0) * colour.alphaF()));
    return colour;
}

// The symbol where the catalogue lacks it: a mast with two waves on each side; `lit` (0...1 each) runs along
// the waves while the zone is targeted.
void paintAntenna(QPainter& painter, const QRectF& box, const QColor& colour, double inner, double outer) {
    const QPointF centre = box.center();
    // The figure is laid out on a grid 16 units wide. In a box 16 wide a unit is 1, and the outer
    // wave reaches 7 plus half of the 1.4 pen, 7.7, just inside the half width of 8.
    const double unit = box.width() / 16;
    QPen pen(colour, 1.4 * unit, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, 1.6 * unit, 1.6 * unit);
    const auto waves = [&](double radius, double opacity) {
        pen.setColor(withAlpha(colour, opacity));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF arc(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this one spans -40 to 40 degrees on the right, the next 140 to 220 on the left.
        painter.drawArc(arc, -40 * 16, 80 * 16);
        painter.drawArc(arc, 140 * 16, 80 * 16);
    };
    waves(4 * unit, inner);
    waves(7 * unit, outer);
}

} // namespace

QList<RippleRings::Ring> RippleRings::rings(double seconds, const QSizeF& size) {
    // In a tile of 100 by 60 a ring grows to a radius of 80, beyond the tile's edges, so the
    // caller has to clip.
    const double largest = 0.8 * std::max(size.width(), size.height());
    QList<Ring> result;
    for (double offset : {0.0, 0.33, 0.66}) {
        const double cycle = rate * seconds + offset;
        // The fraction of the cycle is the ring's progress. At 1 s the cycles are 0.8, 1.13 and
        // 1.46, so p is 0.8, 0.13 and 0.46; the first ring then has 0.8 of the largest radius and
        // an opacity of 0.07. Opacity nears zero as p nears 1, which hides the jump back to the
        // centre.
        const double p = cycle - std::floor(cycle);
        result.append({largest * p, (1 - p) * 0.35});
    }
    return result;
}

void RippleRings::paint(QPainter& painter, const QRectF& rect, double seconds) const {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const Ring& ring : rings(seconds, rect.size())) {
        painter.setPen(QPen(withAlpha(color, ring.opacity), strokeWidth));
        painter.drawEllipse(rect.center(), ring.radius, ring.radius);
    }
    painter.restore();
}

AirDropZone::AirDropZone(platform::FrameClock& frames, const platform::Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_frames(frames)
    , m_clock(clock) {
    setAttribute(Qt::WA_TranslucentBackground);
}

AirDropZone::~AirDropZone() {
    // The frame callback captures this widget, so it must be removed before the widget goes.
    if (m_frameClient) m_frames.removeClient(m_frameClient);
}

void AirDropZone::setTargeted(bool targeted) {
    if (targeted == m_isTargeted) return;
    m_isTargeted = targeted;
    updateFrames();
    // Needed on leaving too: the frames have stopped by then, and nothing else here would bring
    // back the resting look.
    update();
}

void AirDropZone::setShowBackground(bool show) {
    if (show == m_showBackground) return;
    m_showBackground = show;
    update();
}

void AirDropZone::setDockPosition(DockPosition position) {
    // No repaint, because painting does not read the position.
    m_dockPosition = position;
}

void AirDropZone::setAccentBlue(const QColor& colour) {
    if (colour == m_accent) return;
    m_accent = colour;
    update();
}

void AirDropZone::updateFrames() {
    // A client id of 0 means none is registered. Testing it along with the flag keeps the zone to
    // one client, however often this is called.
    if (m_isTargeted && !m_frameClient) {
        m_frameClient = m_frames.addClient([this] { update(); });
    } else if (!m_isTargeted && m_frameClient) {
        m_frames.removeClient(m_frameClient);
        m_frameClient = 0;
    }
}

double AirDropZone::labelFontSizeFor(double width) {
    // A tile 40 wide leaves room for 32. A label 40 wide at full size gets 9 * 32 / 40 = 7.2
    // points; one 60 wide would need 4.8 and is held at 6.3, so painting has to cut it.
    const double room = std::max(0.0, width - 2 * sidePadding);
    const double natural = QFontMetricsF(adornmentFont(DockAdornmentFontWeight::semibold, labelFontSize))
                               .horizontalAdvance(labelText());
    if (natural <= room || natural <= 0) return labelFontSize;
    return std::max(labelFontSize * labelMinimumScale, labelFontSize * room / natural);
}

void AirDropZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // Read on every paint, so a changed setting shows at the next repaint; a negative radius
    // counts as 0.
    const double radius = std::max(0.0, SettingsStore::read(SettingsKeys::dockBackgroundRadius()));
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    // Rings and background never leave the tile.
    painter.setClipPath(shape);

    const double seconds = m_clock.monotonicSeconds();
    // The rings go down first, so the translucent fill, the edge and the label are painted over
    // them.
    if (m_isTargeted) RippleRings{m_accent}.paint(painter, bounds, seconds);
    if (m_isTargeted || m_showBackground) {
        // A stroke is centred on its path. Moving the path in by half the pen's width, 1 or 0.75,
        // keeps the whole edge inside the clip, and the corner radius shrinks by the same amount
        // to stay parallel to the tile's outline.
        const double half = (m_isTargeted ? 2 : 1.5) / 2;
        QPainterPath edge;
        const QRectF inset = bounds.adjusted(half, half, -half, -half);
        edge.addRoundedRect(inset, std::max(0.0, radius - half), std::max(0.0, radius - half));
        painter.fillPath(shape, withAlpha(m_accent, m_isTargeted ? 0.28 : 0.18));
        QPen pen(withAlpha(m_accent, m_isTargeted ? 0.75 : 0.55), m_isTargeted ? 2 : 1.5);
        // With the 1.5 pen this comes to dashes 6 long and gaps of 4.
        if (!m_isTargeted) pen.setDashPattern({6 / 1.5, 4 / 1.5}); // in units of the pen's width
        painter.strokePath(edge, pen);
    }

    const QColor primary = palette().color(QPalette::WindowText);
    // A narrow tile draws the label smaller, down to its least scale, then cuts it.
    const QFont font = adornmentFont(DockAdornmentFontWeight::semibold, labelFontSize);
    const QFontMetricsF metrics(font);
    // The font stays at full size and the painter is scaled instead, by a factor from 0.7 to 1.
    const double scale = labelFontSizeFor(bounds.width()) / labelFontSize;
    const double height = symbolSize + stackSpacing + metrics.height() * scale;
    const double top = bounds.center().y() - height / 2;
    const QRectF symbolBox(bounds.center().x() - symbolSize / 2, top, symbolSize, symbolSize);
    if (SymbolCatalog::has(QString::fromLatin1(symbolName))) {
        painter.drawImage(symbolBox, SymbolCatalog::render(QString::fromLatin1(symbolName),
                                                           QSize(int(symbolSize), int(symbolSize)), primary,
                                                           devicePixelRatioF()));
    } else {
        // The waves light one after the other while a drag is over the zone.
        double inner = 1, outer = 1;
        if (m_isTargeted) {
            // Three steps of half a second: inner waves lit, outer waves lit, both dim. At 0.7 s
            // the step is 1.4, so the outer ones are lit.
            const double step = std::fmod(seconds * 2, 3.0);
            inner = step < 1 ? 1 : 0.35;
            outer = step >= 1 && step < 2 ? 1 : 0.35;
        }
        paintAntenna(painter, symbolBox, primary, inner, outer);
    }
    painter.setFont(font);
    painter.setPen(primary);
    // The room is measured in the label's unscaled units, since the painter is scaled below: 32 at
    // a scale of 0.8 holds 40 units of text.
    const double room = std::max(0.0, bounds.width() - 2 * sidePadding) / scale;
    // The move comes before the scaling so that its offsets are in widget units; afterwards x 0 is
    // the tile's centre line and y 0 the label's top.
    painter.translate(bounds.center().x(), symbolBox.bottom() + stackSpacing);
    painter.scale(scale, scale);
    const QRectF labelBox(-room / 2, 0, room, metrics.height());
    painter.drawText(labelBox, Qt::AlignCenter, metrics.elidedText(labelText(), Qt::ElideRight, room));
}

} // namespace quayline
