#pragma once

#include "dock/DockAppHooks.h"
#include "dock/DockSettings.h"
#include "dock/magnification/DockAfterFrame.h"
#include "dock/windows/AutoHideController.h"
#include "dock/windows/DockAppearTransitionModifier.h"
#include "dock/windows/ExpansionStateObserver.h"
#include "platform/Displays.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class GlobalDragMonitor;
class Platform;
} // namespace platform

namespace quayline {

class DockFrameTicker;

class DockWorkItem;

class AutoHideOverlay;
class DockEdgeStrip;
class DockExpansionController;
class DockFrameReporter;
class DockScrollRouter;
class DockSelectionState;
class DockIntellihideMonitor;
class DockNavController;
class DockPresenceMonitor;
class DockSettingsHolder;
class DockView;
class ElasticDockBackground;
class FileTrayDragEndObserver;
class FileTrayDropActivationOverlay;
class FileTrayState;
class TrashStatusMonitor;
class AudioDeviceServiceProtocol;
class MediaServiceProtocol;
class WidgetPagingStore;
class FullscreenPresenceReader;
class LiquidCrestDockBackground;
class MagnificationCoordinator;
class MissionControlPresenceReader;
class PanelCoordinator;
class MinimizeGenieTargets;
class QuaylineService;

// The root view of one dock window: lays out the dock bar of its display with its background, slides it
// away and back (auto-hide, edge reveal, stepping aside for full screen), places the reveal and drop strips
// at the screen edge and tells the rest of the application where the dock is. Fills the window (its
// coordinates are the window's). The policy lives in its AutoHideController; this view only draws and
// forwards. The slides and the appear transition tick on the display's frame clock, only while they move.
// Main thread.
class DockContainerView final : public QWidget {
    Q_OBJECT
public:
    // How long the magnification holds still while the row slides to a new layout, seconds at speed 1.
    static constexpr double structuralSlideDuration = 0.45;

    struct Inputs {
        platform::DisplayInfo screen;
        QString screenIdentifier;
        DockNavController* dockNavController = nullptr;
        DockPresenceMonitor* presenceMonitor = nullptr;
        DockIntellihideMonitor* intellihideMonitor = nullptr;
        DockExpansionController* expansionController = nullptr; // the display's shelf state
        QuaylineService* quaylineService = nullptr;
        PanelCoordinator* panelCoordinator = nullptr;
        MinimizeGenieTargets* genieTargets = nullptr;
        TrashStatusMonitor* trashMonitor = nullptr;
        // For the widget stack tiles of the bar and its shelf; each may be none.
        MediaServiceProtocol* mediaService = nullptr;
        AudioDeviceServiceProtocol* audioService = nullptr;
        WidgetPagingStore* widgetPagingStore = nullptr;
        DockAppHooks appHooks;
        // Hooks to neighbours the container does not know itself (shelf, scroll router, magnification…);
        // the container fills in the ones it can answer.
        DockVisibilityEnvironment environment;
    };

    DockContainerView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~DockContainerView() override;

    // Derived values of the layout.
    // The area that bounds the dock (bottom-left origin): below the menu bar for a taskbar or without the
    // native Dock, else the visible frame.
    static QRectF dockArea(const platform::DisplayInfo& screen, const DockSettings& settings);
    static double effectivePinOffset(const DockSettings& settings, const QString& screenIdentifier, double extent);
    static double availableRowLength(const DockSettings& settings, const QString& screenIdentifier, double extent);
    // Where the dock layer sits in the window.
    static Qt::Alignment dockAlignment(const DockSettings& settings, DockPosition position);
    // The bar's resting rectangle in a container of the given rectangle (y down).
    static QRectF restingBarRect(const QRectF& container, const QSizeF& barSize, const DockSettings& settings,
                                 const QString& screenIdentifier);

    AutoHideController& controller() const { return *m_controller; }
    // The file tray's drag state of this dock; the end of a drag out of the tray lets an idle dock hide.
    FileTrayState& fileTrayState() const { return *m_fileTrayState; }
    // The bar's shelf pager; none without an installed shelf factory.
    QObject* shelfPager() const { return m_shelfPager; }
    DockFrameReporter& frameReporter() const { return *m_frameReporter; }
    DockView& dockView() const { return *m_dockView; }
    DockScrollRouter& scrollRouter() const { return *m_scrollRouter; }
    DockSelectionState& dockSelectionState() const { return *m_dockSelectionState; }
    const QString& screenIdentifier() const { return m_inputs.screenIdentifier; }
    const DockSettings& dockSettings() const;

    QRectF restingBarRect() const;
    // Where the bar is drawn now, slides included.
    QRectF dockBarGeometry() const;
    // The one-pixel reveal strip at the screen edge; none while the dock does not hide.
    std::optional<QRectF> hoverStripRect() const;
    bool isSlideTicking() const;
    // The background drawn while the crest does not apply; it stretches with the magnified row.
    ElasticDockBackground& elasticBackground() const { return *m_background; }
    // The crest background drawn in place of the ordinary one; none while it does not apply.
    LiquidCrestDockBackground* crestBackground() const { return m_crest.get(); }

    // The window's mouse tracker reports the pointer entering or leaving the dock's region.
    void hoverChanged(bool hovering);
    // The screen coordinator moved the display (geometry refresh).
    void setScreen(const platform::DisplayInfo& screen);

Q_SIGNALS:
    // The bar moved (a slide step or a new layout).
    void dockBarGeometryChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    DockVisibilityEnvironment makeEnvironment(DockVisibilityEnvironment given);
    void settingsChanged();
    // Another profile shows on this display: the magnification starts over from rest.
    void profileChanged();
    // A full-screen window on this display has the dock stepped aside (not revealed over it).
    bool isSteppedAsideForFullscreen() const;
    void relayout();
    // Places the bar and what is drawn with it at the time of this frame (frameTime).
    void placeBar();
    QRectF barGeometryAt(double now) const;
    bool drawsOpaque() const;
    // The crest needs glass, magnification that does not bounce, and a window that blends.
    bool crestApplies() const;
    void readCrestProfile();
    void updateCrestBackground();
    // The elastic background's inputs and size from the settings and where the bar is drawn now.
    void updateElasticBackground();
    // Where the background is drawn at the given time (appear scale included); empty while faded out.
    QRectF paintedBarRect(double now) const;
    // The same, faded or not.
    QRectF appearingBarRect(double now) const;
    QRectF wholePixels(const QRectF& bar) const;
    // Where the ordinary background is drawn stretched with the magnified row, as it is painted; empty while it
    // rests or the crest is drawn instead.
    QRectF stretchedBackgroundRect() const;
    // Its shape as it is drawn there, row by row: without a compositing manager the window's rounded cut at that
    // size, else the layer drawn at rest stretched, its rounded ends with it.
    QList<QRectF> stretchedBackgroundShape() const;
    // Hands that, in the window, to the tracker: clicks on it past the row's ends are the dock's.
    void updateDrawnBackground();
    void updateContentShape();
    // The pixels the bar draws (at least half opaque) within `area`, in window coordinates; the bar stands at
    // `barAt` in the window. Drawn again only when the bar, its place or the area changed.
    QRegion drawnPixels(const QRegion& area, const QPoint& barAt);
    void translucencyChanged();
    // The same once after the bar's frame, with everything the frame moved: at most one shape per frame.
    void scheduleContentShape();
    // The edge strips that are shown and take the pointer.
    QList<DockEdgeStrip*> hitStrips() const;
    void applyOverlays();
    void updateRevealRegion();
    void startTicking();
    bool tick();
    void setUp();
    void disappeared();
    void updateWindowCovering();
    bool applyContentHidden(bool hidden);
    double now() const;
    PanelCoordinator* panelCoordinator() const;
    // The bar's magnification; none before the bar exists.
    MagnificationCoordinator* magnification() const;
    // What the shelf's changes ask of the bar's magnification.
    ExpansionStateObserver::Magnification expansionMagnification();

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::unique_ptr<DockSettingsHolder> m_settingsHolder;
    std::unique_ptr<DockFrameReporter> m_frameReporter;
    std::unique_ptr<DockScrollRouter> m_scrollRouter;
    std::unique_ptr<DockSelectionState> m_dockSelectionState;
    std::unique_ptr<FileTrayState> m_fileTrayState;
    std::unique_ptr<FileTrayDragEndObserver> m_fileTrayDragEndObserver;
    std::unique_ptr<ExpansionStateObserver> m_expansionObserver;
    std::unique_ptr<AutoHideController> m_controller;
    DockView* m_dockView = nullptr;
    QPointer<QObject> m_shelfPager;
    std::unique_ptr<AutoHideOverlay> m_autoHideOverlay;
    std::unique_ptr<FileTrayDropActivationOverlay> m_dropActivationOverlay;
    std::unique_ptr<FullscreenPresenceReader> m_fullscreenReader;
    std::unique_ptr<MissionControlPresenceReader> m_missionControlReader;
    DockAppearTransitionModifier m_appear;
    // When the bar was last placed: painting and the window's shape show that moment, read once per frame.
    double m_frameTime = 0;
    std::unique_ptr<LiquidCrestDockBackground> m_crest;
    std::unique_ptr<ElasticDockBackground> m_background;
    // The background's own coordinates (its resting rectangle at 0, 0) to the view's: where the bar stands, and
    // while it appears the scale onto the growing bar.
    QTransform m_backgroundPlacement;
    // The background image of the profile shown on this display.
    struct CrestImage {
        std::optional<QString> path;
        double opacity = 0;
        double scale = 1;
    } m_crestImage;
    // The slides and the appear transition, on the display's frames.
    std::unique_ptr<DockFrameTicker> m_slideTicker;
    QSize m_shapeSize; // of the cached window shape, drawn at the origin
    // Once per frame at most: the shape follows icons magnified or bounced past the bar.
    std::unique_ptr<DockWorkItem> m_magnifiedShapeWork;
    // Follows layers that spring back on their own, once a frame.
    std::unique_ptr<DockFrameTicker> m_magnifiedShapeTicker;
    // The shape's update for what a frame changed, after the frame.
    DockAfterFrame m_contentShapeWork{[this] { updateContentShape(); }};
    std::vector<QRectF> m_displacedLayers;
    double m_shapeRadius = -1;
    QRegion m_shapeAtOrigin;
    QRegion m_contentShape; // as last given to the window
    // The last picture of what the bar draws past its background, kept for the next frame.
    struct DrawnPixels {
        QImage image; // at least as large as the area, reused
        QRegion area;
        QPoint barAt;
        quint64 generation = 0;
        QRegion pixels;
    } m_drawn;
    std::unique_ptr<platform::GlobalDragMonitor> m_dragMonitor; // while the controller needs it
    QPointer<QWidget> m_hostWindow;
    double m_effectiveIconSize = 0;
    bool m_keyboardShortcutsEnabled = false;
    // The snapshot the bar was last laid out with.
    DockSettings m_appliedSettings;
    bool m_setUp = false;
    bool m_disappeared = false;
};

} // namespace quayline
