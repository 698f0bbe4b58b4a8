#pragma once

#include <QAbstractButton>

namespace quayline {

// A small filled action button inside a settings row, drawn as its label: a white title with a white
// symbol before it, in 13-point semibold type, padded 12 points left and right and 6 above and below, on
// a rounded rectangle (radius 7) of the desktop's accent colour, in light and dark appearance alike.
class SettingsInlineActionLabel : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 6;
    static constexpr double cornerRadius = 7;
    static constexpr int spacing = 5;

    SettingsInlineActionLabel(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

    QString systemImage() const { return m_systemImage; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    int symbolSide() const;

    QString m_systemImage;
};

} // namespace quayline
