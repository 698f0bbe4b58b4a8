#pragma once

#include <QPainterPath>
#include <QWidget>

namespace tunewell {

// The add row's label under a settings list: a symbol and a title side by side in 12.5-point semibold
// type, across the full width with 10 points above and below, over a dashed rounded outline (radius 7,
// 0.75 wide, 4-point dashes with 3-point gaps) and no fill.
class SettingsListAddLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 7;
    static constexpr double lineWidth = 0.75;
    static constexpr double dash = 4;
    static constexpr double gap = 3;
    static constexpr int verticalPadding = 10;
    static constexpr int spacing = 6;

    SettingsListAddLabel(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString systemImage() const { return m_systemImage; }
    // The rounded shape, all of which takes clicks.
    QPainterPath hitShape() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    int symbolSide() const;

    QString m_title;
    QString m_systemImage;
};

} // namespace tunewell
