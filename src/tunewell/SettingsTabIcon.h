#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace tunewell {

// A symbol on a coloured rounded tile, as the sidebar draws a tab with a colour: white on the colour, or the
// colour on a nearly white tile while its row is selected.
void paintSettingsTabIcon(QPainter& painter, const QRectF& bounds, const QString& systemName, const QColor& color,
                          bool isSelected);

class SettingsTabIcon : public QWidget {
    Q_OBJECT
public:
    SettingsTabIcon(const QString& systemName, const QColor& color, double size, bool isSelected,
                    QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemName;
    QColor m_color;
    double m_size;
    bool m_isSelected;
};

} // namespace tunewell
