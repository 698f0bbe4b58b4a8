#pragma once

#include "core/SpringValueAnimation.h"
#include "kit/BackgroundImageOverlay.h"
#include "kit/DockIconHoverState.h"
#include "kit/WidgetTextStyle.h"
#include "model/CodableColor.h"
#include "platform/Appearance.h"
#include "settings/store/DockLiquidGlassFlavor.h"
#include "settings/store/WidgetCardBackgroundFill.h"

#include <QColor>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace quayline {

// The card behind a widget: a fill under the content, a hover tint, a hairline border and a glimmer over it, all
// inside one rounded rectangle that also clips the content. A painter that widget stacks on the dock (bar nodes)
// and widget panels call alike; it keeps only the loaded picture of the image fill.
class WidgetBacking {
public:
    struct Inputs {
        WidgetCardBackgroundFill fill = WidgetCardBackgroundFill::standard;
        double standardOpacity = 1; // the standard fill's, clamped to 0...1; also scales its border and glimmer
        DockLiquidGlassFlavor glassFlavor = DockLiquidGlassFlavor::clearGlass;
        bool refractiveGlass = false;
        CodableColor color{0.12, 0.12, 0.13}; // the solid fill, sRGB
        std::optional<QString> imagePath;
        double imageScale = 1;
        double customOpacity = 1; // of the solid and the image fill
        bool showStroke = true;
        bool showGlimmer = true;
        // The hover flag of the card's owner, which outlives the card's painting.
        QPointer<DockIconHoverState> hoverState;
        double cornerRadius = 0;

        // The widget card settings, read now, in field order; the hover state and radius as given.
        static Inputs fromSettings(DockIconHoverState* hoverState, double cornerRadius);
        bool operator==(const Inputs&) const = default;
    };

    enum class Fill { none, glass, material, solidColor, image };

    // What is drawn, apart from the painting.
    struct Plan {
        Fill fill = Fill::none;
        QColor fillColor;       // glass, material and solid colour, at full strength
        double fillOpacity = 0; // what the fill (image included) is drawn at
        double strokeOpacity = 0;
        double glimmerOpacity = 0;
        bool operator==(const Plan&) const = default;
    };

    static constexpr double hoverTintOpacity = 0.08;
    static constexpr double strokeOpacity = 0.18;
    static constexpr double glimmerOpacity = 0.28;
    static constexpr double hoverResponse = 0.15; // of the critically damped spring the tint fades with

    WidgetBacking() = default;
    explicit WidgetBacking(const Inputs& inputs);

    const Inputs& inputs() const { return m_inputs; }
    // Keeps the loaded picture unless the path changes.
    void setInputs(const Inputs& inputs);
    // Runs when the picture of the image fill arrives, so the owner can draw it.
    void setImageLoaded(std::function<void()> loaded) { m_image.setLoaded(std::move(loaded)); }

    // `imageLoaded`: whether the picture at the image path could be read.
    static Plan plan(const Inputs& inputs, platform::ColorScheme scheme, bool imageLoaded);
    // The picture of an image fill is read off the thread that draws: until it arrives, none is drawn.
    bool isLoadingImage() const { return m_image.isLoading(); }
    Plan plan(platform::ColorScheme scheme) const;
    static QPainterPath shape(const QRectF& rect, double cornerRadius);

    // The whole card: fill, the content (drawn by the callback, already clipped), tint and borders, clipped to
    // the card. `hoverProgress` is the tint's share, 0 to 1 (see HoverFade).
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette, double hoverProgress,
               const std::function<void(QPainter&)>& content = {});

    // The tint's progress, following the hover state with a spring of response 0.15 s through the animation-speed
    // rule (at once where animations are skipped). `changed` runs on every step so the owner can repaint.
    class HoverFade {
    public:
        HoverFade(DockIconHoverState* hoverState, std::function<void()> changed);
        double progress() const { return m_progress.value(); }
        bool isRunning() const { return m_progress.isMoving(); }

    private:
        SpringValueAnimation m_progress;
    };

private:
    Inputs m_inputs;
    BackgroundImageOverlay m_image;
};

} // namespace quayline
