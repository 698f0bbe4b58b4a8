#pragma once

#include "core/SpringValueAnimation.h"
#include "kit/PressableButtonStyle.h"

#include <QAbstractButton>

#include <functional>
#include <memory>

namespace quayline {

class HoverNamePillSource;

// A full-width symbol button on a darkened card (the control panel's lock, restart and shut-down): it shrinks
// while pressed, brightens its symbol while hovered, and shows its tooltip as help text and in the name pill.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int height = 36;
    static constexpr double pressScale = 0.95;

    CapsuleButton(QString systemName, QString tooltip, std::function<void()> action, QWidget* parent = nullptr);
    ~CapsuleButton() override;

    const QString& systemName() const { return m_systemName; }
    bool isHovered() const { return m_isHovered; }
    // The scale the label is drawn at now.
    double labelScale() const { return m_scale.value(); }
    HoverNamePillSource* namePillSource() const { return m_namePill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hitButton(const QPoint& position) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void feed(int kind, const QPointF& position, Qt::MouseButton button);

    QString m_systemName;
    std::function<void()> m_action;
    bool m_isHovered = false;
    std::unique_ptr<PressableButtonStyle> m_style;
    SpringValueAnimation m_scale{1};
    SpringValueAnimation m_hover{0};
    HoverNamePillSource* m_namePill = nullptr;
};

} // namespace quayline
