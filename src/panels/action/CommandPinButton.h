#pragma once

#include "core/SpringValueAnimation.h"

#include <QWidget>

#include <functional>

namespace quayline {

// The pin of a command row: "pin" or "pin.fill", in the accent colour while pinned, with a faint circle behind it
// while hovered. The whole 20 × 20 square takes the click.
class CommandPinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 20;
    static constexpr double hoverResponse = 0.15;
    static constexpr double hoverDampingFraction = 0.85;

    CommandPinButton(bool isPinned, std::function<void()> onToggle, QWidget* parent = nullptr);

    bool isPinned() const { return m_isPinned; }
    // The stored pins changed: the owner asks them again.
    void setPinned(bool pinned);
    QString symbolName() const;
    bool isHovered() const { return m_isHovered; }
    // 0 without hover, 1 hovered; between while the spring moves.
    double hoverProgress() const { return m_hover.value(); }
    void setHovered(bool hovered);
    // As a click does.
    void toggle();

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateToolTip();

    bool m_isPinned = false;
    bool m_isHovered = false;
    std::function<void()> m_onToggle;
    SpringValueAnimation m_hover;
};

} // namespace quayline
