/*
 * Builds a row of icon, name and remove button, and fades the button between two opacities as the
 * pointer enters and leaves. The full name stays in m_info, while the label holds a copy shortened
 * to its width at each resize. A click on the button only runs the callback handed in; the row
 * does not remove itself.
 */
#include "settingswindow/LinkedAppRow.h"

#include "core/SafeLocalizedFormat.h"
#include "core/ThemeFileIcon.h"
#include "tunewell/ScaledAnimation.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QVariantAnimation>

using namespace std::chrono_literals;

namespace quayline {

namespace {
// The secondary and quaternary styles of the remove symbol.
constexpr double hoveredOpacity = 0.75;
constexpr double restingOpacity = 0.35;
} // namespace

LinkedAppRow::LinkedAppRow(LinkedAppInfo info, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , m_info(std::move(info))
    , m_name(new QLabel)
    , m_remove(new QToolButton)
    , m_removeOpacity(new QGraphicsOpacityEffect(this))
    , m_hoverAnimation(new QVariantAnimation(this)) {
    // The whole rectangle takes the pointer, gaps included.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground);
    auto* icon = new QLabel;
    icon->setFixedSize(26, 26);
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap::fromImage(m_info.icon));
    m_name->setText(m_info.name);
    m_name->setMinimumWidth(0);
    // With the Ignored policy the layout disregards the label's text width. Otherwise a long name
    // would hold the row wide, and each elided text would change the size it was cut for.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_remove->setAutoRaise(true);
    m_remove->setIcon(
        ThemeFileIcon::fromTheme(QStringLiteral("window-close"), style()->standardIcon(QStyle::SP_DialogCloseButton)));
    //: Accessibility label of the button that unlinks an app; %@ is the app's name
    m_remove->setAccessibleName(SafeLocalizedFormat::format("Remove %@", m_info.name));
    m_removeOpacity->setOpacity(restingOpacity);
    m_remove->setGraphicsEffect(m_removeOpacity);
    // The connection keeps the callback for as long as it exists; an empty function makes the
    // click do nothing.
    connect(m_remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove) onRemove();
    });
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_removeOpacity->setOpacity(value.toDouble()); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    layout->addWidget(icon);
    // The stretching name keeps the spacing (more than 8 points) before the button.
    layout->addWidget(m_name, 1);
    layout->addWidget(m_remove);
}

QString LinkedAppRow::displayedName() const {
    // Gives the text as drawn, which may be shortened; info().name has the whole name.
    return m_name->text();
}

void LinkedAppRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovering(true);
}

void LinkedAppRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovering(false);
}

void LinkedAppRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideName();
}

void LinkedAppRow::elideName() {
    // Cuts from the full name, not from the label's present text, so a row that widens gets its
    // letters back. Qt lets the layout handle a resize before the widget's own handler, so the
    // label already has its new width here.
    m_name->setText(m_name->fontMetrics().elidedText(m_info.name, Qt::ElideMiddle, std::max(0, m_name->width())));
}

void LinkedAppRow::setHovering(bool hovering) {
    if (hovering == m_isHovering) return;
    m_isHovering = hovering;
    const double target = hovering ? hoveredOpacity : restingOpacity;
    // Stopping first keeps the old run from writing further opacities over the new target.
    m_hoverAnimation->stop();
    // A quick spring: 0.15 s, settling without overshoot.
    const auto duration = tunewell::scaledAnimationDuration(150ms);
    // With no duration, or one of zero, the button takes its final opacity at once.
    if (!duration || duration->count() <= 0) {
        m_removeOpacity->setOpacity(target);
        return;
    }
    // Starts from the opacity now on screen. A pointer that leaves when the fade has reached 0.6
    // makes it run from 0.6 to 0.35, without a jump to 0.75 first.
    m_hoverAnimation->setStartValue(m_removeOpacity->opacity());
    m_hoverAnimation->setEndValue(target);
    m_hoverAnimation->setDuration(int(duration->count()));
    m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_hoverAnimation->start();
}

} // namespace quayline
