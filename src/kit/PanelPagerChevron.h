#pragma once

#include "kit/DockCardBackground.h"
#include "kit/PressableButtonStyle.h"

#include <QAbstractButton>

#include <functional>

namespace quayline {

class SpringValueAnimation;

// A chevron button of the pager strip on a small card that lights up while hovered; it shrinks a little while
// pressed and dims while disabled.
class PanelPagerChevron : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QSize frameSize{26, 20};
    static constexpr double cornerRadius = 7;
    static constexpr double pressScale = 0.92;
    static constexpr double disabledOpacity = 0.35;

    // `symbol` is "chevron.left" or "chevron.right"; `action` runs on a click.
    PanelPagerChevron(const QString& symbol, const QString& accessibilityLabel, std::function<void()> action,
                      QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    // The pointer is over the button (reported whatever the enabled state).
    bool isHovered() const { return m_style.hovered(); }
    // The card as it is drawn at rest in the current hover and enabled state.
    DockCardBackground::Inputs cardInputs() const;

    QSize sizeHint() const override { return frameSize; }
    QSize minimumSizeHint() const override { return frameSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void feed(DockPointerEvent::Kind kind, const QPointF& position, Qt::MouseButton button = Qt::NoButton);
    void styleChanged();
    bool lit() const { return m_style.hovered() && isEnabled(); }

    QString m_symbol;
    PressableButtonStyle m_style;
    SpringValueAnimation* m_scale;
    SpringValueAnimation* m_hover; // 0 at rest, 1 lit
};

} // namespace quayline
