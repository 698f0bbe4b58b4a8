#pragma once

#include "core/SpringValueAnimation.h"

#include <QAbstractButton>
#include <QString>

#include <functional>

namespace quayline {

// A square symbol button of the widgets and panels: the symbol faded until hovered, over a faint rounded square
// under the pointer; an active button shows its symbol in the accent colour and a stronger square at all times. A
// press shrinks it a little; a disabled one is faded as a whole and takes no clicks.
class WidgetIconButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { small, medium, large };

    WidgetIconButton(QString systemName, Size size, bool isActive, bool isDisabled, std::function<void()> action,
                     QWidget* parent = nullptr);

    static constexpr double cornerRadius = 10;
    static constexpr double pressScale = 0.92;

    // The side of the square, and of the symbol inside it (the size of its text style).
    static double side(Size size);
    static double symbolSide(Size size);

    const QString& systemName() const { return m_systemName; }
    void setSystemName(QString systemName);
    Size buttonSize() const { return m_size; }
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    bool isHovered() const { return m_isHovered; }
    // The drawing's scale about the centre: below 1 while pressed.
    double contentScale() const { return m_scale.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_systemName;
    Size m_size;
    bool m_isActive;
    bool m_isHovered = false;
    SpringValueAnimation m_scale{1};
};

} // namespace quayline
