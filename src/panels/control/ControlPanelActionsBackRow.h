#pragma once

#include <QWidget>

#include <functional>

namespace quayline {

// The top of the actions page opened from the more cell: a back chevron, "Quick Actions" and the number of
// actions, on a card focused while hovered; a click returns to the sections.
class ControlPanelActionsBackRow : public QWidget {
    Q_OBJECT
public:
    ControlPanelActionsBackRow(int count, std::function<void()> action, QWidget* parent = nullptr);

    int count() const { return m_count; }
    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);
    void trigger();
    // max(6, panelCornerRadius − 10), read now.
    static double cornerRadius();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_count;
    std::function<void()> m_action;
    bool m_isHovered = false;
};

} // namespace quayline
