#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace quayline {

// A sample app icon of the settings window's mock dock: a symbol in white on a vertical gradient of its colour.
class MockAppIcon : public QWidget {
    Q_OBJECT
public:
    MockAppIcon(const QColor& color, const QString& symbol, double slot, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QString m_symbol;
    double m_slot;
};

} // namespace quayline
