#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quayline {

// A colour swatch that opens the colour panel when clicked and reports the colour picked there, opaque. It
// keeps no colour of its own beyond the one its owner shows with setColor (which emits nothing).
class SettingsColorWell : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsColorWell(QString panelTitle, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Opens the panel as a click does.
    void choose();

    QSize sizeHint() const override { return {44, 24}; }

Q_SIGNALS:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_panelTitle;
    QColor m_color;
};

} // namespace quayline
