#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace quayline {

// A widget type's catalogue symbol in white on a gradient of the accent colour: how the settings window shows a
// widget it draws no live face for (a stack row's miniature, a type the preview cannot draw).
class WidgetSymbolFace : public QWidget {
    Q_OBJECT
public:
    WidgetSymbolFace(const QString& typeId, QSize size, QWidget* parent = nullptr);

    // The first catalogue entry's symbol for the type, built-in before marketplace; "square.grid.2x2" for none.
    static QString symbolFor(const QString& typeId);
    // The symbol's square: 0.42 of the face's shorter side.
    static double symbolSide(const QSizeF& size);
    // The face drawn into `bounds`.
    static void paint(QPainter& painter, const QRectF& bounds, const QString& typeId, const QPalette& palette);

    QString typeId() const { return m_typeId; }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_typeId;
};

} // namespace quayline
