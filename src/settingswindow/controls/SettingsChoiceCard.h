#pragma once

#include "core/SpringValueAnimation.h"

#include <QAbstractButton>

class QLabel;

namespace quayline {

// One card of a choice-card row: the option's drawing in a rounded preview area of a fixed height, its title
// under it, on a rounded fill with a border that becomes the accent ring while the card is selected. The card
// keeps no choice of its own: its row tells it whether it is selected.
class SettingsChoiceCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 13;
    static constexpr double previewCornerRadius = 7;
    static constexpr int padding = 6;
    static constexpr int spacing = 6;
    static constexpr double titlePoints = 12;
    // The selection's spring.
    static constexpr double response = 0.18;
    static constexpr double dampingFraction = 0.85;

    // The card takes `preview`.
    SettingsChoiceCard(const QString& title, QWidget* preview, int previewHeight, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    // Moves fill, border and ring on the selection's spring (scaled by `globalAnimationSpeed`); the title's
    // weight changes at once.
    void setSelected(bool selected);
    // How far the drawing has moved towards the selected look, 0 to 1.
    double selectionAmount() const { return m_amount.value(); }
    QWidget* preview() const { return m_preview; }
    QLabel* titleLabel() const { return m_title; }
    QRect previewArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A click never changes the selection by itself: the row decides.
    void nextCheckState() override {}

private:
    class PreviewClip;

    void styleTitle();
    void place();

    QWidget* m_previewArea;
    QWidget* m_preview;
    QLabel* m_title;
    int m_previewHeight;
    bool m_selected = false;
    SpringValueAnimation m_amount;
};

} // namespace quayline
