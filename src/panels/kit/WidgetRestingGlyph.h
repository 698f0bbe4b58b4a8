#pragma once

#include "panels/kit/WidgetTextStyle.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace quayline {

// One symbol drawn as a widget glyph: fitted into a size × size square, filled with the live tint when there is
// one and in the secondary foreground otherwise. A symbol that cannot be found draws nothing.
struct WidgetRestingGlyph {
    QString name;
    double size = 0;
    std::optional<double> variableValue; // picks the picture; a change shows at once
    std::optional<QColor> liveTint;

    // The square it occupies, centred in `rect`.
    QRectF frame(const QRectF& rect) const;
    // `brighten` lifts the colour's red, green and blue by that much (0 for none).
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette, double brighten = 0) const;

    // The one place widget symbols are looked up: the icon theme's picture for that symbol name (the theme names
    // ThemeIcon gives for it, else its "-symbolic" form), in one colour, fitted into `pixels` × `pixels`; null when
    // the theme has none of them.
    static QImage symbolImage(const QString& name, int pixels, const QColor& colour,
                              std::optional<double> variableValue = std::nullopt);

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
