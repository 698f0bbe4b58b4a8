/*
 * Lays out one content widget by hand and paints a background behind it that follows the shell's
 * inputs. The inputs map to a resting look, and a change blends from the look on screen to the new
 * one as the spring runs from 0 to 1. The content's geometry and rounded mask are computed
 * together, on a resize, a layout request or a change of dock position. Colours and corner radius
 * are looked up when needed and not stored.
 */
#include "panels/shelf/FooterZoneSectionShell.h"

#include "core/SpringValueAnimation.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>

namespace quayline {

namespace {

// Replaces the colour's alpha and does not multiply it, so an already translucent colour ends at
// exactly this opacity.
QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

// The progress starts at 1, the resting end, so the first paint shows the look of the given inputs
// without a transition.
FooterZoneSectionShell::FooterZoneSectionShell(Inputs inputs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_content(content)
    , m_progress(new SpringValueAnimation(1, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_content) m_content->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, isVertical() ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    connect(m_progress, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

FooterZoneSectionShell::~FooterZoneSectionShell() = default;

bool FooterZoneSectionShell::isVertical() const {
    return m_inputs.dockPosition == DockPosition::left || m_inputs.dockPosition == DockPosition::right;
}

void FooterZoneSectionShell::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs) return;
    // Must be taken before the inputs are replaced, since it is blended towards their resting
    // look. Taken in the middle of a change, it lets the next one start from what is on screen and
    // avoids a jump.
    const std::optional<DockZoneBackground> shown = shownBackground();
    const bool positionChanged = inputs.dockPosition != m_inputs.dockPosition;
    m_inputs = inputs;
    // The size policy and the content's place depend on the dock position alone among the inputs,
    // so other changes skip the layout work.
    if (positionChanged) {
        setSizePolicy(QSizePolicy::Expanding, isVertical() ? QSizePolicy::Expanding : QSizePolicy::Preferred);
        layoutContent();
        updateGeometry();
    }
    if (shown == restingBackground()) return;
    // Start look and progress belong together: at progress 0 the shell draws m_from, which is what
    // it drew just before.
    m_from = shown;
    m_progress->jumpTo(0);
    m_progress->animateTo(1, SpringValueAnimation::scaledResponse(springResponse), 1);
    update();
}

// The order of the tests is the priority: confirmation, then targeting, then the idle outline. A
// targeted shell under confirmation stays green and takes 2 instead of 1 as its third value. With
// no flag set there is no background.
std::optional<DockZoneBackground> FooterZoneSectionShell::restingBackground(const Inputs& inputs, const QColor& accent,
                                                                            const QColor& primary) {
    const QColor green(0x34, 0xc7, 0x59);
    if (inputs.confirmationActive)
        return DockZoneBackground{withOpacity(green, 0.18), withOpacity(green, 0.7), inputs.isTargeted ? 2.0 : 1.0, {}};
    if (inputs.isTargeted) return DockZoneBackground{withOpacity(accent, 0.16), withOpacity(accent, 0.7), 2, {}};
    if (inputs.showsBackground)
        return DockZoneBackground{withOpacity(primary, 0.07), withOpacity(primary, 0.3), 1, {6, 4}};
    return std::nullopt;
}

// Reads the palette on each call, so new palette colours appear with the next paint.
std::optional<DockZoneBackground> FooterZoneSectionShell::restingBackground() const {
    return restingBackground(m_inputs, dockAccentColor(palette()),
                             widgetForeground(palette(), WidgetForeground::primary));
}

std::optional<DockZoneBackground> FooterZoneSectionShell::shownBackground() const {
    return DockZoneBackground::blend(m_from, restingBackground(), m_progress->value());
}

double FooterZoneSectionShell::cornerRadius() {
    return std::max(0.0, SettingsStore::read(SettingsKeys::dockBackgroundRadius()));
}

// Starts from the shell's size, capped by the content's maximum, then limits each direction with a
// Fixed policy to the hint. On a bottom dock, a 300 by 60 shell with content fixed at 180 by 40
// gives a rectangle at (0, 10) of 180 by 40.
QRect FooterZoneSectionShell::contentGeometry() const {
    if (!m_content) return {};
    // A content of fixed length (a strip sized for its slots) keeps it and sits at the leading end or the top.
    const QSizePolicy policy = m_content->sizePolicy();
    // The minimum size wins over a smaller hint, so a Fixed content is not cut below its own
    // minimum unless the shell itself is smaller.
    const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSize());
    QSize size = rect().size().boundedTo(m_content->maximumSize());
    if (policy.horizontalPolicy() == QSizePolicy::Fixed) size.setWidth(std::min(size.width(), hint.width()));
    if (policy.verticalPolicy() == QSizePolicy::Fixed) size.setHeight(std::min(size.height(), hint.height()));
    if (isVertical()) return QRect(QPoint((width() - size.width()) / 2, 0), size);
    return QRect(QPoint(0, (height() - size.height()) / 2), size);
}

void FooterZoneSectionShell::layoutContent() {
    if (!m_content) return;
    const QRect geometry = contentGeometry();
    m_content->setGeometry(geometry);
    // Clipped to the shell's rounded shape, in the content's own coordinates.
    const double radius = cornerRadius();
    QPainterPath shape;
    // With the content at (0, 10), the shell's rectangle starts at (0, -10) here, so the corners
    // cut are the shell's and not the content's.
    shape.addRoundedRect(QRectF(rect()).translated(-geometry.topLeft()), radius, radius);
    // The mask also limits where the content takes mouse events. It depends on the shell's size
    // and the content's offset, so it has to be renewed whenever either changes.
    m_content->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

QSize FooterZoneSectionShell::sizeHint() const {
    return m_content ? m_content->sizeHint() : QSize();
}

QSize FooterZoneSectionShell::minimumSizeHint() const {
    return m_content ? m_content->minimumSizeHint() : QSize();
}

void FooterZoneSectionShell::paintEvent(QPaintEvent*) {
    const std::optional<DockZoneBackground> background = shownBackground();
    if (!background) return;
    QPainter painter(this);
    background->paint(painter, QRectF(rect()), cornerRadius());
}

void FooterZoneSectionShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

bool FooterZoneSectionShell::event(QEvent* event) {
    // The shell has no QLayout, so Qt posts this event to it when the visible content's size hint
    // or policy changes. Without this the content would keep its old geometry until the next
    // resize.
    if (event->type() == QEvent::LayoutRequest) layoutContent();
    return QWidget::event(event);
}

} // namespace quayline
