#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace quayline {

// The coloured stand-in of a widget without a picture: its symbol and name in white on a gradient of a tint
// picked from its id, so one id always gets the same colour.
class WidgetTintedFace : public QWidget {
    Q_OBJECT
public:
    static constexpr int faceHeight = 44;
    static constexpr int horizontalInset = 12;
    static constexpr int symbolSide = 26;
    static constexpr int spacing = 8;
    static constexpr double cornerRadius = 10;

    WidgetTintedFace(const QString& id, const QString& name, const QString& symbol, QWidget* parent = nullptr);

    // The 64-bit FNV-1a hash of the id's UTF-8 bytes modulo the palette's 10 colours.
    static int tintIndex(const QString& id);
    static QColor tint(int index);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont nameFont() const;

    QString m_id;
    QString m_name;
    QString m_symbol;
};

} // namespace quayline
