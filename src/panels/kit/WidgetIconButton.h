#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>

namespace quayline {

// A small round symbol button of the widgets and panels: the symbol over a faint disc under the pointer and a
// stronger one while pressed; an active button shows its disc in the accent colour at all times. A disabled one is
// dimmed and takes no clicks.
class WidgetIconButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { small, medium, large };

    WidgetIconButton(QString systemName, Size size, bool isActive, bool isDisabled, std::function<void()> action,
                     QWidget* parent = nullptr);

    // The side of the round button, and of the symbol inside it.
    static double side(Size size);
    static double symbolSide(Size size);

    const QString& systemName() const { return m_systemName; }
    void setSystemName(QString systemName);
    Size buttonSize() const { return m_size; }
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    bool isHovered() const { return m_isHovered; }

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
};

} // namespace quayline
