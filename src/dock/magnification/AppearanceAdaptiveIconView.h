#pragma once

#include "dock/magnification/MagnificationRenderDensityAdjustable.h"
#include "dock/magnification/MagnifiedDensityHold.h"
#include "model/DockItemIconPresentation.h"
#include "platform/Appearance.h"
#include "platform/Scheduler.h"

#include <QColor>
#include <QMetaObject>
#include <QPixmap>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

// How a picture fills its frame: whole inside it, or covering it and cut to it.
enum class IconContentMode { fit, fill };

// A dock picture as its element shows it. It follows the colour scheme it is given (the one where it is shown,
// which may differ from the application's): a symbolic picture, which the desktop means to be drawn in the
// foreground colour, takes that scheme's foreground, and the picture is drawn again when the scheme changes.
// While its element is magnified it draws from a picture as much denser as the element is boosted, and lets the
// denser picture go half a second after the magnification ends, so that a pointer moving between neighbours
// does not drop and raise it again and again. Main thread.
class AppearanceAdaptiveIconView final : public MagnificationRenderDensityAdjustable {
public:
    static constexpr double densityReleaseDelay = MagnifiedDensityHold::releaseDelay;
    // Aspect changes up to this count as none.
    static constexpr double aspectTolerance = 0.0001;

    struct Inputs {
        SharedIconImage image;
        IconContentMode contentMode = IconContentMode::fit;
        // None: the application's scheme.
        std::optional<platform::ColorScheme> colorScheme;
    };

    // Shows nothing, fitted, in the application's scheme, until it is updated.
    explicit AppearanceAdaptiveIconView(platform::Platform& platform);
    ~AppearanceAdaptiveIconView() override;
    AppearanceAdaptiveIconView(const AppearanceAdaptiveIconView&) = delete;
    AppearanceAdaptiveIconView& operator=(const AppearanceAdaptiveIconView&) = delete;

    // The mode, the picture and the scheme, in this order.
    void update(const Inputs& inputs);
    // The same for an owner that is building what it shows: it is not told, and gets the picture to draw.
    SharedIconImage updated(const Inputs& inputs);
    void setContentMode(IconContentMode mode);
    void setImage(SharedIconImage image);
    void applyColorScheme(std::optional<platform::ColorScheme> scheme);

    void beginMagnifiedDensity(double pixelsPerPoint) override;
    void endMagnifiedDensity() override;
    // Entering an element that is magnified now starts at its density: max(1, boost) × its device pixel ratio
    // (2 when it is on no screen yet).
    void enterHost(bool hostRenderSyncActive, double hostContentsScaleBoost,
                   std::optional<double> hostDevicePixelRatio);

    // Where the picture goes in a frame of `size` (its own coordinates): the whole frame to fit in, or the
    // centred rectangle of the picture's aspect that covers it.
    static QRectF imageRect(IconContentMode mode, double imageAspect, const QSizeF& size);
    // How many times denser than the device the picture is drawn now: max(1, target / ratio) while magnified.
    double densityFactor(double devicePixelRatio) const;

    // Pictures named "...-symbolic" in the icon theme are drawn in the foreground colour of the scheme, when they
    // are one grey (a full-colour picture the theme gave for the name keeps its colours).
    static bool isSymbolic(const IconImage& image);
    static QColor symbolicForeground(platform::ColorScheme scheme);
    // The scheme the picture is drawn for: the applied one, else the application's.
    platform::ColorScheme effectiveColorScheme() const;
    // The picture for a scheme: the image itself, or for a symbolic one its shape in the scheme's foreground
    // (the same object while picture and scheme stay). Main thread.
    static SharedIconImage forScheme(const SharedIconImage& image, platform::ColorScheme scheme);
    // The picture for the scheme the view draws for.
    SharedIconImage displayImage() const { return forScheme(m_image, effectiveColorScheme()); }
    // The pixels drawn in a frame of `size` on a device of that pixel ratio.
    QPixmap pixmap(const QSizeF& size, double devicePixelRatio) const;
    void paint(QPainter& painter, const QRectF& frame) const;

    // Told when what the view draws changed, so that its owner repaints.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    const SharedIconImage& image() const { return m_image; }
    IconContentMode contentMode() const { return m_contentMode; }
    double imageAspect() const { return m_imageAspect; }
    std::optional<platform::ColorScheme> appliedColorScheme() const { return m_appliedColorScheme; }
    bool hasAppliedColorScheme() const { return m_schemeApplied; }
    double magnifiedDensityTarget() const { return m_density.target(); }
    bool hasPendingDensityRelease() const { return m_density.isReleasePending(); }
    // How often the view was laid out and redrawn: what its owner had to repaint for.
    int layoutCount() const { return m_layouts; }
    int displayCount() const { return m_displays; }

private:
    void setNeedsLayout();
    void setNeedsDisplay();

    platform::Platform& m_platform;
    SharedIconImage m_image;
    bool m_schemeApplied = false;
    std::optional<platform::ColorScheme> m_appliedColorScheme;
    IconContentMode m_contentMode = IconContentMode::fit;
    double m_imageAspect = 1;
    MagnifiedDensityHold m_density;
    std::function<void()> m_onChange;
    QMetaObject::Connection m_appearanceConnection;
    int m_layouts = 0;
    int m_displays = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
