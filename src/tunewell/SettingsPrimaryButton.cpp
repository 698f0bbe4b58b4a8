/*
 * Draws an accent-coloured button as a filled or an outlined shape. Title, action, hover and
 * loading state are left to the base class. The setters here change the size policy or ask for a
 * repaint, and painting reads the state as it is then.
 */
#include "tunewell/SettingsPrimaryButton.h"

#include <QPainter>
#include <QPainterPath>

namespace tunewell {

namespace {
constexpr double cornerRadius = 8;
} // namespace

SettingsPrimaryButton::SettingsPrimaryButton(const QString& title, std::function<void()> action, QWidget* parent)
    : SettingsActionButton(title, std::move(action), parent) {
    // In a dialog, Enter presses the default button.
    setDefault(true);
}

SettingsPrimaryButton::SettingsPrimaryButton(const QString& title, const std::optional<QString>& systemImage,
                                             bool isLoading, bool isDisabled, bool expand, ButtonStyle style,
                                             std::function<void()> action, QWidget* parent)
    : SettingsPrimaryButton(title, std::move(action), parent) {
    setSystemImage(systemImage);
    setLoading(isLoading);
    setEnabled(!isDisabled);
    setExpand(expand);
    setButtonStyle(style);
}

void SettingsPrimaryButton::setExpand(bool expand) {
    // Asking for the present value leaves the size policy alone, so a button that was never told
    // to expand keeps the one it had from its base class.
    if (m_expand == expand) return;
    m_expand = expand;
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsPrimaryButton::setButtonStyle(ButtonStyle style) {
    if (m_style == style) return;
    m_style = style;
    update();
}

void SettingsPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity covers all that is painted after it, the label included.
    painter.setOpacity(isDimmed() ? 0.6 : 1.0);
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setClipPath(shape);
    // The Active group is named so that the accent stays the same when the window loses focus.
    const QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    if (m_style == ButtonStyle::filled) {
        painter.fillPath(shape, accent);
        if (isHovered() && !isDimmed()) painter.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.1f));
    } else {
        if (isHovered()) {
            QColor wash = accent;
            wash.setAlphaF(0.1f);
            painter.fillPath(shape, wash);
        }
        // A 2-point line on the edge, of which the clip leaves the inner point.
        painter.strokePath(shape, QPen(accent, 2));
    }
    paintLabel(painter, bounds, m_style == ButtonStyle::filled ? QColor(Qt::white) : accent);
}

} // namespace tunewell
