#pragma once

#include "kit/WidgetTextStyle.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace quayline {

// One symbol drawn as a widget glyph: the symbol catalogue's picture fitted into a size × size square, filled with
// the live tint when there is one and in the secondary foreground otherwise. A name without a picture draws nothing.
struct WidgetRestingGlyph {
    QString name;
    double size = 0;
    std::optional<double> variableValue; // the catalogue's pictures do not vary with it
    std::optional<QColor> liveTint;

    // The square it occupies, centred in `rect`.
    QRectF frame(const QRectF& rect) const;
    // `brighten` lifts the colour's red, green and blue by that much (0 for none).
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette, double brighten = 0) const;

    bool operator==(const WidgetRestingGlyph&) const = default;
};

// A symbol as a widget of its own, in a foreground level, as tall as a line of a text style (none: of the font it
// inherits).
class WidgetSymbolView : public QWidget {
public:
    WidgetSymbolView(const QString& name, std::optional<WidgetTextStyle> style, WidgetForeground level,
                     QWidget* parent = nullptr);

    void setStyle(std::optional<WidgetTextStyle> style, WidgetForeground level);
    const QString& name() const { return m_name; }
    double edge() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    std::optional<WidgetTextStyle> m_style;
    WidgetForeground m_level;
};

} // namespace quayline
