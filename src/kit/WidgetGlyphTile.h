#pragma once

#include "kit/EasedValueAnimation.h"
#include "kit/WidgetLayout.h"
#include "kit/WidgetRestingGlyph.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;
class QPalette;

namespace quayline {

// The face built-in widgets draw in their dock slot: a glyph, a title, an optional hint and an optional trailing
// accessory, arranged by the slot's shape. A value painted by its owner (a bar node or a widget), which makes it
// again whenever an input changes and keeps one DropFade for it, so the glyph's brightening fades in and out.
class WidgetGlyphTile {
public:
    enum class Arrangement { glyph, column, row };

    struct Trailing {
        QSizeF size;
        std::function<void(QPainter&, const QRectF&)> paint;
    };

    // What the slot's shape decides. m is the short side, L the extent along the dock.
    struct Metrics {
        Arrangement arrangement = Arrangement::glyph;
        double shortSide = 0;
        double extent = 0;
        bool roomy = false;
        double glyphSize = 0;
        double spacing = 0;
        double horizontalPadding = 0;
        bool showsTitle = false;
        bool showsHint = false;
        bool showsTrailing = false;
        int titleLines = 0;

        bool operator==(const Metrics&) const = default;
    };

    // One text as it is drawn: its lines, at a size shrunk to fit when needed (to 0.7 at most).
    struct Text {
        QStringList lines;
        QFont font;
        QRectF rect;
        Qt::Alignment alignment = Qt::AlignLeft;
        WidgetForeground level = WidgetForeground::primary;
    };

    struct Placement {
        Metrics metrics;
        QRectF glyph;
        std::optional<Text> title;
        std::optional<Text> hint;
        std::optional<QRectF> trailing;
    };

    static constexpr double dropFadeDuration = 0.15; // eased out, at the animation speed
    static constexpr double dropBrightness = 0.2;

    // The brightening of a drag over the widget, 0 to 1: it follows the `isDropTargeted` of each tile painted
    // with it, easing out over dropFadeDuration whenever that changes. `changed` runs on every step so the owner
    // can repaint.
    class DropFade {
    public:
        explicit DropFade(std::function<void()> changed);
        void follow(bool isDropTargeted);
        double progress() const { return m_progress.value(); }
        bool isRunning() const { return m_progress.isMoving(); }

    private:
        std::optional<bool> m_targeted;
        EasedValueAnimation m_progress;
    };

    QString symbol;
    QString title; // shown as it is
    std::optional<QString> hint;
    std::optional<double> variableValue;
    std::optional<QColor> liveTint;
    bool isDropTargeted = false;
    WidgetLayout layout;
    std::optional<Trailing> trailing;

    static Metrics metrics(const WidgetLayout& layout, bool hasHint, bool hasTrailing);
    Metrics metrics() const { return metrics(layout, hint.has_value(), trailing.has_value()); }
    // Where everything goes in a slot whose top left corner is `origin`; `base` gives the font family.
    Placement place(const QPointF& origin, const QFont& base = QFont()) const;
    // The settled look: brightened while `isDropTargeted`.
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const;
    // The look while `fade` follows `isDropTargeted`.
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette, DropFade& fade) const;

    // `text` broken into at most `maxLines` lines of `width`, shrinking the font down to 0.7 of its size before the
    // last line is cut short.
    static Text fit(const QString& text, const QFont& font, double width, int maxLines);
    static void paintText(QPainter& painter, const Text& text, const QPalette& palette);

private:
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette, double dropProgress) const;
};

} // namespace quayline
