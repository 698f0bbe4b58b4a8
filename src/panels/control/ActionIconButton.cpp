/*
 * Draws and drives an icon button that can show a card behind its symbol, swap the symbol for a
 * count on hover and carry a pin in its corner. Mouse events set the hovered and pressed flags,
 * whose setters start three animations (swap, scale and hover), and each animation step repaints
 * from the current values. The pin is usually a sibling widget, so the button has to copy its own
 * position, visibility and enabled state to it and delete it at the end. Hover counts for button
 * and pin together.
 */
#include "panels/control/ActionIconButton.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SpringValueAnimation.h"
#include "kit/DockAccentColor.h"
#include "kit/DockCardBackground.h"
#include "kit/EasedValueAnimation.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/ActionButtonLayoutKeys.h"
#include "settings/store/SettingsStore.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// In each pair the response passes through scaledResponse() and the damping goes to animateTo() as
// it is; the press reacts faster than the hover.
constexpr double hoverResponse = 0.3;
constexpr double hoverDamping = 0.75;
constexpr double pressResponse = 0.1;
constexpr double pressDamping = 0.85;

// The two faint shadows every layer of the button carries.
void drawShadowed(QPainter& painter, const std::function<void(QPainter&, QPointF offset, const QColor&)>& draw,
                  const QColor& colour) {
    QColor shadow(0, 0, 0);
    for (const auto& [alpha, radius] : {std::pair{0.15, 1.0}, std::pair{0.3, 0.5}}) {
        // The shadow fades with the colour it belongs to: at alpha 0.5 the two layers get 0.075
        // and 0.15.
        shadow.setAlphaF(float(alpha * colour.alphaF()));
        for (const QPointF offset : {QPointF(radius, 0), QPointF(-radius, 0), QPointF(0, radius), QPointF(0, -radius)})
            draw(painter, offset, shadow);
    }
    // Drawn last, so it covers the eight shadow copies beneath it.
    draw(painter, {}, colour);
}

} // namespace

// The pin in the button's corner: "pin" or "pin.slash.fill" over a faint circle, stronger while hovered. It
// reaches past the button's edge, so it is the button's sibling (a child would be clipped) and follows it.
class ActionIconButton::PinToggle final : public QAbstractButton {
public:
    // Without a parent to share, the pin becomes a child of the button and is clipped at its edge.
    PinToggle(ActionIconButton* owner)
        : QAbstractButton(owner->parentWidget() ? owner->parentWidget() : owner)
        , m_owner(owner) {
        setFixedSize(13, 13);
        setCursor(Qt::ArrowCursor);
        setToolTip(m_owner->m_inputs.isPinned ? QCoreApplication::translate("ActionIconButton", "Unpin from dock")
                                              : QCoreApplication::translate("ActionIconButton", "Pin to dock"));
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_owner->m_inputs.onTogglePin) m_owner->m_inputs.onTogglePin();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The look depends on the owner's hover, not on the pin's own, so setHovered() has to
        // repaint the pin too.
        const bool hovered = m_owner->isHovered();
        const bool pinned = m_owner->m_inputs.isPinned;
        QColor circle = palette().color(QPalette::WindowText);
        circle.setAlphaF(hovered ? 0.12f : 0.06f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(circle);
        painter.drawEllipse(QRectF(rect()));
        QColor symbol = widgetForeground(palette(), pinned ? WidgetForeground::primary : WidgetForeground::secondary);
        // Multiplies the alpha the palette colour already has, so a secondary colour stays fainter
        // than a primary one.
        symbol.setAlphaF(symbol.alphaF() * (hovered ? 0.7f : 0.3f));
        // The 3-point inset leaves a 7 by 7 symbol inside the 13 by 13 circle.
        PanelSymbol::paint(painter, pinned ? QStringLiteral("pin.slash.fill") : QStringLiteral("pin"),
                           QRectF(rect()).adjusted(3, 3, -3, -3), symbol);
    }

    // The pointer on the pin still hovers its button.
    void enterEvent(QEnterEvent*) override { m_owner->setPointerOnPin(true); }
    void leaveEvent(QEvent*) override { m_owner->setPointerOnPin(false); }

private:
    // A bare pointer that every handler uses, so the pin must not outlive its button.
    ActionIconButton* m_owner;
};

ActionIconButton::ActionIconButton(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_showBackgrounds(SettingsStore::read(SettingsKeys::showActionButtonBackgrounds())) {
    setAttribute(Qt::WA_Hover);
    setAccessibleName(symbolName());
    // Resting values: swap 1 shows the symbol (0 would show the count), scale 1 is unpressed, and
    // hover 0 is the idle card.
    m_swap = new EasedValueAnimation(1, easeInOutCurve, this);
    m_scale = new SpringValueAnimation(1, this);
    m_hover = new SpringValueAnimation(0, this);
    connect(m_hover, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_swap, &EasedValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_scale, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // A given size fixes both sides, rounded to whole points (35.5 becomes 36); without one the
    // button takes the width it is offered.
    if (m_inputs.size) {
        const int side = int(std::lround(*m_inputs.size));
        setFixedSize(side, side);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(fullWidthHeight));
    }
    // Created without a position: the resize, move, show and change handlers place it.
    if (m_inputs.onTogglePin) m_pinToggle = new PinToggle(this);
    // A change may come from another thread.
    m_backgroundsObservation = SettingsStore::observe(
        SettingsKeys::showActionButtonBackgrounds(), {}, [this](const SettingsKeyChange<bool>& change) {
            // Runs at once on the button's own thread and is queued to it from another. The new
            // value is captured by copy, since the change may be gone by then.
            QMetaObject::invokeMethod(this, [this, shows = change.newValue] {
                m_showBackgrounds = shows;
                update();
            });
        });
}

ActionIconButton::~ActionIconButton() {
    // A sibling pin is not deleted with the button.
    if (m_pinToggle && m_pinToggle->parentWidget() != this) delete m_pinToggle.data();
}

void ActionIconButton::placePinToggle() {
    if (!m_pinToggle) return;
    QWidget* host = parentWidget();
    // Follows the button to a new parent. setParent() hides a widget, so the visibility is set
    // again below.
    if (m_pinToggle->parentWidget() != (host ? host : this)) m_pinToggle->setParent(host ? host : this);
    // Centred 3 points in from the bottom-trailing corner, then moved 3 right and 3 down.
    const QPoint inButton(width() - m_pinToggle->width() + 3, height() - m_pinToggle->height() + 3);
    // A sibling is placed in the parent's coordinates: for a 40 by 40 button at (100, 50),
    // inButton is (30, 30) and the pin goes to (130, 80).
    m_pinToggle->move(host ? mapToParent(inButton) : inButton);
    // A sibling does not inherit the button's enabled state.
    m_pinToggle->setEnabled(isEnabled());
    m_pinToggle->setVisible(host ? isVisible() : true);
    // Keeps the pin above the button it overlaps and above siblings added later.
    m_pinToggle->raise();
}

void ActionIconButton::setPointerOnPin(bool on) {
    m_pointerOnPin = on;
    // On leaving the pin, underMouse() keeps the hover if the pointer went back onto the button.
    setHovered(on || underMouse());
}

QString ActionIconButton::symbolName() const {
    return m_inputs.icon.isEmpty() ? QStringLiteral("questionmark") : m_inputs.icon;
}

// An override wins over everything. Otherwise a size of 48 gives 8.64, a size of 16 gives 2.88,
// raised to 4, and a full-width button gets 12.
double ActionIconButton::cornerRadius(std::optional<double> override, std::optional<double> size) {
    if (override) return *override;
    if (size) return std::max(4.0, 0.18 * *size);
    return 12;
}

// Shrinks the content of buttons under 18 points: a size of 12 gives about 0.67, while 18 and
// above, or no size, gives 1.
double ActionIconButton::contentScale(std::optional<double> size) {
    return size && *size < 18 ? *size / 18 : 1.0;
}

double ActionIconButton::symbolOpacity() const {
    // Without a count the symbol stays fully opaque, whatever the swap animation holds.
    return m_inputs.infoCount ? m_swap->value() : 1.0;
}

bool ActionIconButton::cardIsFocused() const {
    // A button with neither an action nor a count does not light up. The count is tested for
    // presence, so a count of 0 qualifies.
    return m_isHovered && (m_inputs.action || m_inputs.infoCount);
}

double ActionIconButton::cardFocus() const {
    // The spring can swing past its target, and the value is used as an opacity.
    return std::clamp(m_hover->value(), 0.0, 1.0);
}

QColor ActionIconButton::iconColor() const {
    // Without cards the accent colour is the sign of hover, so it comes before the tint; with
    // cards the focused card shows it.
    if (!m_showBackgrounds && m_isHovered && m_inputs.action) return dockAccentColor(palette());
    if (m_inputs.tint) return *m_inputs.tint;
    return widgetForeground(palette(), m_inputs.isPinned ? WidgetForeground::primary : WidgetForeground::secondary);
}

void ActionIconButton::trigger() {
    if (isEnabled() && m_inputs.action) m_inputs.action();
}

void ActionIconButton::setHovered(bool hovered) {
    if (hovered == m_isHovered) return;
    // Taken before the flag changes, so the swap animation starts only if the hover really changes
    // what is shown.
    const bool showedCount = showsCount();
    m_isHovered = hovered;
    m_hover->animateTo(cardIsFocused() ? 1.0 : 0.0, SpringValueAnimation::scaledResponse(hoverResponse), hoverDamping);
    if (showsCount() != showedCount)
        m_swap->animateTo(showsCount() ? 0.0 : 1.0, EasedValueAnimation::scaledDuration(swapDuration));
    if (m_pinToggle) m_pinToggle->update();
    update();
}

void ActionIconButton::setPressed(bool pressed) {
    if (pressed == m_isPressed) return;
    m_isPressed = pressed;
    m_scale->animateTo(pressed ? pressScale : 1.0, SpringValueAnimation::scaledResponse(pressResponse), pressDamping);
}

void ActionIconButton::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void ActionIconButton::leaveEvent(QEvent*) {
    setPressed(false);
    // Moving onto the pin leaves the button's own rectangle but not the button.
    const bool ontoPin = m_pinToggle && m_pinToggle->isVisible() &&
                         m_pinToggle->rect().contains(m_pinToggle->mapFromGlobal(QCursor::pos()));
    // Keeping the hover here avoids an off-and-on flicker before the pin's own enter event
    // arrives.
    setHovered(ontoPin || m_pointerOnPin);
}

void ActionIconButton::mousePressEvent(QMouseEvent* event) {
    // Passing the event to QWidget leaves it ignored, so a click on a button without an action can
    // reach the parent.
    if (event->button() != Qt::LeftButton || !m_inputs.action || !isEnabled()) return QWidget::mousePressEvent(event);
    setPressed(true);
}

void ActionIconButton::mouseReleaseEvent(QMouseEvent* event) {
    // A leave has already cleared m_isPressed, so a release after it does not trigger.
    if (event->button() != Qt::LeftButton || !m_isPressed) return QWidget::mouseReleaseEvent(event);
    setPressed(false);
    // Releasing outside the button cancels the click. The action comes last, so nothing here
    // touches the button after it has run.
    if (rect().contains(event->position().toPoint())) trigger();
}

void ActionIconButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePinToggle();
}

void ActionIconButton::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A sibling pin does not move along with the button.
    placePinToggle();
}

void ActionIconButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placePinToggle();
}

void ActionIconButton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A child pin disappears with the button; a sibling has to be hidden explicitly, and
    // showEvent() brings it back.
    if (m_pinToggle && m_pinToggle->parentWidget() != this) m_pinToggle->hide();
}

void ActionIconButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Covers the two changes that reach the pin without a move or resize: a new parent and a new
    // enabled state.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::EnabledChange) placePinToggle();
}

QSize ActionIconButton::sizeHint() const {
    if (m_inputs.size) return QSize(int(std::lround(*m_inputs.size)), int(std::lround(*m_inputs.size)));
    return QSize(int(fullWidthHeight), int(fullWidthHeight));
}

QSize ActionIconButton::minimumSizeHint() const {
    // A full-width button may be squeezed to any width, but a sized one never goes below its size.
    return m_inputs.size ? sizeHint() : QSize(0, int(fullWidthHeight));
}

void ActionIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Combines the small-size factor with the press animation and scales card, symbol and count
    // together about the centre.
    const double scale = contentScale(m_inputs.size) * m_scale->value();
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    if (m_showBackgrounds) {
        // The idle card, with the focused one fading in over it.
        DockCardBackground::Inputs card;
        card.cornerRadius = cornerRadius(m_inputs.cornerRadiusOverride, m_inputs.size);
        const DockCardBackground::Colors colors = DockCardBackground::Colors::of(palette());
        const double focus = cardFocus();
        // The idle card is skipped once the focused one is fully opaque. At a focus of 0.4 the
        // idle card is painted whole, then the focused one at 40 percent over it.
        if (focus < 1) DockCardBackground::paintCached(painter, bounds, card, colors);
        if (focus > 0) {
            card.state = DockCardState::focused;
            card.isHovered = true;
            painter.save();
            painter.setOpacity(focus);
            DockCardBackground::paintCached(painter, bounds, card, colors);
            painter.restore();
        }
    }
    const QColor colour = iconColor();
    const double symbolLayer = symbolOpacity();
    const double side = widgetTextSize(WidgetTextStyle::body) * m_inputs.iconScale;
    QRectF symbolBox(0, 0, side, side);
    symbolBox.moveCenter(bounds.center());
    if (symbolLayer > 0) {
        painter.setOpacity(symbolLayer);
        const QString name = symbolName();
        drawShadowed(
            painter,
            [&](QPainter& p, QPointF offset, const QColor& c) {
                PanelSymbol::paint(p, name, symbolBox.translated(offset), c);
            },
            colour);
    }
    if (m_inputs.infoCount && symbolLayer < 1) {
        // The count takes what the symbol gives up: at a symbol opacity of 0.25 it gets 0.75.
        // setOpacity() replaces the earlier value rather than multiplying it.
        painter.setOpacity(1 - symbolLayer);
        QFont font = widgetFont(WidgetTextStyle::caption2, QFont::Bold, this->font());
        font.setStyleHint(QFont::Monospace);
        painter.setFont(font);
        const QString text = SafeLocalizedFormat::format("%lld", *m_inputs.infoCount);
        drawShadowed(
            painter,
            [&](QPainter& p, QPointF offset, const QColor& c) {
                p.setPen(c);
                p.drawText(bounds.translated(offset), Qt::AlignCenter, text);
            },
            colour);
    }
}

} // namespace quayline
