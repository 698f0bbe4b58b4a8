#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <optional>

namespace quayline {

class BooleanBinding;
class PanelDisclosureChevron;
class PanelSectionHeaderText;

// The header row of a section that expands and collapses: title, chevron and a hover wash over the whole row;
// a click toggles the caller's binding in an animated change.
class PanelSectionDisclosureHeader : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int minimumHeight = 22;
    static constexpr double response = 0.25;
    static constexpr double dampingFraction = 0.85;

    PanelSectionDisclosureHeader(QString title, BooleanBinding* isExpanded, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    BooleanBinding* binding() const { return m_isExpanded; }
    bool isHovered() const { return m_isHovered; }
    PanelDisclosureChevron* chevron() const { return m_chevron; }
    // The hover wash's corner radius: max(panelCornerRadius - 10, 6), read now.
    static double hoverCornerRadius();
    // The animation of a toggle at speed s: the spring passes the speed rule once and the change's animation
    // block once more, so it plays at s × s; none at 3.99 or more.
    static std::optional<double> toggleResponse(double speed);
    // The accessibility value: "Expanded" or "Collapsed", translated.
    QString accessibilityValue() const;
    // Toggles the binding; `animated` false is the accessibility action's toggle.
    void toggle(bool animated);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // Just before the binding changes: the animation the change plays with (none: at once).
    void willToggle(std::optional<double> response);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    QString m_title;
    QPointer<BooleanBinding> m_isExpanded;
    PanelSectionHeaderText* m_text = nullptr;
    PanelDisclosureChevron* m_chevron = nullptr;
    bool m_isHovered = false;
};

} // namespace quayline
