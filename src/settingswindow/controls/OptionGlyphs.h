#pragma once

#include "settings/store/AppColorSchemeOverride.h"
#include "settings/store/DockBackgroundStyle.h"
#include "settings/store/DockStyle.h"
#include "settings/store/FolderViewStyle.h"
#include "settings/store/RunningAppIndicatorStyle.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>

class QPainter;

namespace quayline {

// The small drawings that depict one option of an appearance setting, as the previews of choice cards. They
// keep no state and take no input; they draw in the palette's primary colour (so they follow light and dark),
// a few fixed colours and the palette's accent. The family shares this file: each is a few lines of drawing.

// The lower-left half of `bounds`: from the top-left corner to the bottom-right one, then to the bottom-left.
QPainterPath systemSchemeDiagonalShape(const QRectF& bounds);
// The desktop picture behind dock glyphs: a vertical blend from a slate blue at the top to a pale grey-blue.
QLinearGradient glyphWallpaperGradient(const QRectF& bounds);

// A drawing of a fixed size (or, expanding, of the size it is given) that paints itself through draw().
class OptionGlyph : public QWidget {
    Q_OBJECT
public:
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return expands() ? QSize(0, 0) : m_size; }
    bool expands() const { return sizePolicy().horizontalPolicy() == QSizePolicy::Expanding; }

protected:
    OptionGlyph(QSize size, bool expands, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    virtual void draw(QPainter& painter) const = 0;

private:
    QSize m_size;
};

class ColorSchemeGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit ColorSchemeGlyph(AppColorSchemeOverride scheme, QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) const override;

private:
    AppColorSchemeOverride m_scheme;
};

class IndicatorGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit IndicatorGlyph(RunningAppIndicatorStyle style, QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) const override;

private:
    RunningAppIndicatorStyle m_style;
};

class FolderViewGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit FolderViewGlyph(FolderViewStyle style, QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) const override;

private:
    FolderViewStyle m_style;
};

// `card` true: the card style of widget stacks; false: the dot style.
class WidgetStyleGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit WidgetStyleGlyph(bool card, QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) const override;

private:
    bool m_card;
};

// A symbol at 26 points, in the accent while the mode magnifies, else in the primary colour at 0.56.
class MagnificationModeGlyph : public OptionGlyph {
    Q_OBJECT
public:
    MagnificationModeGlyph(const QString& systemName, bool active, QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) const override;

private:
    QString m_systemName;
    bool m_active;
};

// Three squares `spacing` × 1.1 apart (never closer than 1): the glyph widens with the spacing it shows.
class SpacingSampleGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit SpacingSampleGlyph(double spacing, QWidget* parent = nullptr);
    static double gap(double spacing) { return qMax(spacing * 1.1, 1.0); }

protected:
    void draw(QPainter& painter) const override;

private:
    double m_gap;
};

// A tile rounded by `radius` at 40 % scale, never rounder than 15.
class RadiusSampleGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit RadiusSampleGlyph(double radius, QWidget* parent = nullptr);
    static double drawnRadius(double radius) { return qMin(radius * 0.4, 15.0); }

protected:
    void draw(QPainter& painter) const override;

private:
    double m_radius;
};

// A tile with an inner border `width` wide in the primary colour at `opacity`.
class BorderSampleGlyph : public OptionGlyph {
    Q_OBJECT
public:
    BorderSampleGlyph(double opacity, double width, QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) const override;

private:
    double m_opacity;
    double m_width;
};

class BackgroundStyleGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit BackgroundStyleGlyph(DockBackgroundStyle style, QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) const override;

private:
    DockBackgroundStyle m_style;
};

// A miniature dock bar: an optional profile button (accent-filled while highlighted), a separator after it on a
// floating bar, and `iconCount` icons, all scaled by `iconScale`; the paddings do not scale. A floating bar hugs
// its content, a taskbar takes the width it is given.
class MiniDock : public OptionGlyph {
    Q_OBJECT
public:
    struct Shape {
        DockStyle style = DockStyle::floating;
        double iconScale = 1;
        int iconCount = 4; // not negative
        bool showProfileButton = false;
        bool highlightProfileButton = false;
    };

    explicit MiniDock(const Shape& shape, QWidget* parent = nullptr);

    // The bar's size when it hugs its content (a taskbar's height).
    static QSizeF contentSize(const Shape& shape);
    // Draws the bar into `bounds`.
    static void paintShape(QPainter& painter, const Shape& shape, const QRectF& bounds, const QPalette& palette);

protected:
    void draw(QPainter& painter) const override;

private:
    Shape m_shape;
};

// The dock's shape on the desktop: the wallpaper filling the card's preview area, a four-icon mini dock at the
// bottom, raised 6 points when floating and flush when a taskbar. A taller area grows only the wallpaper.
class DockStyleGlyph : public OptionGlyph {
    Q_OBJECT
public:
    explicit DockStyleGlyph(DockStyle style, QWidget* parent = nullptr);
    // Where the mini dock lies in `bounds`.
    static QRectF dockFrame(DockStyle style, const QRectF& bounds);

protected:
    void draw(QPainter& painter) const override;

private:
    DockStyle m_style;
};

} // namespace quayline
