/*
 * Paints a section's title together with the name of the hovered item, and animates between the
 * two states. A change of the hover state sets a new target on the animation and starts the
 * ticker, whose callback repaints for as long as the animation moves. What is drawn is rebuilt on
 * each call from the title and the hover state, so painting, sizing and the animation's target
 * work from the same values. Times come from the platform's clock.
 */
#include "panels/shelf/FooterZoneSectionLabel.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "platform/Platform.h"

#include <QPainter>

#include <cmath>

namespace quayline {

FooterZoneSectionLabel::FooterZoneSectionLabel(platform::Platform& platform, QString title,
                                               DockHoverStatusState* hoverState, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_title(std::move(title))
    , m_hoverState(hoverState)
    , m_ticker(platform, [this] {
        // The repaint is requested before the check, so the tick on which the movement ends is
        // still drawn.
        update();
        return m_active.isMoving(now());
    }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(DockHoverStatusLabel::height));
    // Takes over the state at construction, because the signal connected below reports just later
    // changes.
    m_active.setActive(label().isActive, now(), DockAnimationSpeed::dropThreshold);
    if (m_hoverState)
        connect(m_hoverState, &DockHoverStatusState::itemNameChanged, this, &FooterZoneSectionLabel::hoverChanged);
}

double FooterZoneSectionLabel::now() const {
    return m_platform.clock().monotonicSeconds();
}

void FooterZoneSectionLabel::setTitle(const QString& title) {
    if (title == m_title) return;
    m_title = title;
    update();
}

// Without a hover state, or after it has been destroyed, the value is empty and the label
// inactive.
DockHoverStatusLabel FooterZoneSectionLabel::label() const {
    DockHoverStatusLabel label;
    label.title = m_title;
    label.value = m_hoverState ? m_hoverState->itemName() : std::nullopt;
    label.placeholder = std::nullopt;
    label.isActive = label.value.has_value();
    label.reservesValueSpace = false;
    return label;
}

double FooterZoneSectionLabel::activeProgress() const {
    return m_active.progress(now());
}

void FooterZoneSectionLabel::hoverChanged() {
    m_active.setActive(label().isActive, now(), DockAnimationSpeed::current());
    // The ticker runs just for a real transition. A change from one hovered name to another may
    // need no movement, and the update below still shows the new name.
    if (m_active.isMoving(now())) m_ticker.start();
    update();
}

QSize FooterZoneSectionLabel::sizeHint() const {
    // Whole points up: a title a fraction of a point short of its width is cut at its last letters.
    return QSize(int(std::ceil(label().width(400))), int(DockHoverStatusLabel::height));
}

void FooterZoneSectionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    label().paint(painter, QRectF(rect()), activeProgress());
}

} // namespace quayline
