#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

class EasedValueAnimation;
class SettingsObservation;
class SpringValueAnimation;

// A square (or full-width) symbol button of the Control Center: over the pointer it may show a number in place
// of its symbol, it may carry a small pin toggle in its corner, and it sits on the dock's card while the user
// wants button backgrounds (`showActionButtonBackgrounds`, followed while it lives). Without an action it is a
// passive tile that only shows hover.
class ActionIconButton : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString icon;                 // empty: "questionmark"
        std::optional<double> size{}; // none: the full width at a height of 36
        std::optional<double> cornerRadiusOverride{};
        std::optional<qint64> infoCount{}; // shown in place of the symbol while hovered
        std::function<void()> action{};
        bool isPinned = false;
        std::function<void()> onTogglePin{}; // none: no pin toggle
        std::optional<QColor> tint{};
        double iconScale = 1;
    };

    static constexpr double fullWidthHeight = 36;
    static constexpr double pressScale = 0.92;
    static constexpr double swapDuration = 0.15;

    explicit ActionIconButton(Inputs inputs, QWidget* parent = nullptr);
    ~ActionIconButton() override;

    const Inputs& inputs() const { return m_inputs; }
    // The symbol drawn: the icon, or "questionmark" for an empty one.
    QString symbolName() const;
    // The card's corner radius: the override, else max(4, 0.18 × size), else 12.
    static double cornerRadius(std::optional<double> override, std::optional<double> size);
    // The content's scale: size / 18 below 18 points, else 1.
    static double contentScale(std::optional<double> size);

    bool isHovered() const { return m_isHovered; }
    bool isPressed() const { return m_isPressed; }
    bool showBackgrounds() const { return m_showBackgrounds; }
    // The number shows (at rest, or heading there).
    bool showsCount() const { return m_isHovered && m_inputs.infoCount.has_value(); }
    // The opacity of the symbol layer now (the count's is 1 minus it while a count is given).
    double symbolOpacity() const;
    // The card is focused and hovered while the pointer is over a button with an action or a count.
    bool cardIsFocused() const;
    // The focused card's share now: it fades in and out on a spring.
    double cardFocus() const;
    QColor iconColor() const;
    // The pin toggle, or null. It is the button's sibling, drawn whole past the button's corner.
    QWidget* pinToggle() const { return m_pinToggle; }
    // As a click does.
    void trigger();
    void setHovered(bool hovered);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class PinToggle;

    void setPressed(bool pressed);
    void placePinToggle();
    void setPointerOnPin(bool on);

    Inputs m_inputs;
    bool m_showBackgrounds = true;
    bool m_isHovered = false;
    bool m_isPressed = false;
    EasedValueAnimation* m_swap = nullptr;
    SpringValueAnimation* m_scale = nullptr;
    SpringValueAnimation* m_hover = nullptr; // 1 while the card shows focused
    QPointer<QWidget> m_pinToggle;
    bool m_pointerOnPin = false;
    std::unique_ptr<SettingsObservation> m_backgroundsObservation;
};

} // namespace quayline
