#pragma once

#include "kit/EasedValueAnimation.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace quayline {

// A small capsule in the destructive colour for actions that end something (quit, force quit, empty the Trash):
// a caption, else a symbol, on a faint wash that turns solid, with white text, while hovered.
class DangerCapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 3;
    static constexpr double hoverFadeDuration = 0.15; // eased out, at the animation speed

    DangerCapsuleButton(std::optional<QString> label, std::optional<QString> systemImage, std::function<void()> action,
                        QWidget* parent = nullptr);

    const std::optional<QString>& label() const { return m_label; }
    // The symbol shown: only without a label.
    std::optional<QString> shownSymbol() const { return m_label ? std::nullopt : m_systemImage; }
    bool isHovered() const { return m_isHovered; }
    // 0 at rest, 1 hovered; between while the colours cross-fade.
    double hoverAmount() const { return m_hoverFade.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    QSize contentSize() const;

    std::optional<QString> m_label;
    std::optional<QString> m_systemImage;
    std::function<void()> m_action;
    bool m_isHovered = false;
    EasedValueAnimation m_hoverFade;
};

} // namespace quayline
