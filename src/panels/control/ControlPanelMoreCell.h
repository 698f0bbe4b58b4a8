#pragma once

#include <QWidget>

#include <functional>

namespace quayline {

class SpringValueAnimation;

// The last place of the quick actions strip when not every action fits: "+" and the number of hidden actions
// on a card, focused while hovered; a click opens the actions page.
class ControlPanelMoreCell : public QWidget {
    Q_OBJECT
public:
    static constexpr double height = 36;
    static constexpr double cornerRadius = 10;
    static constexpr double pressScale = 0.92;

    ControlPanelMoreCell(int hiddenCount, std::function<void()> action, QWidget* parent = nullptr);

    int hiddenCount() const { return m_hiddenCount; }
    // "+" and the count.
    QString label() const;
    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);
    void trigger();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_hiddenCount;
    std::function<void()> m_action;
    bool m_isHovered = false;
    bool m_isPressed = false;
    SpringValueAnimation* m_scale = nullptr;
};

} // namespace quayline
