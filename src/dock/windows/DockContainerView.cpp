/*
 * Places one dock bar in its window, moves it with the auto-hide slide and draws the background
 * behind it. Changes of settings, bar size or screen end in relayout, which registers the resting
 * frame and then calls placeBar; a slide tick calls placeBar alone. placeBar fixes m_frameTime,
 * and the background, the crest, the window's shape and paintEvent work from that one time, so
 * they agree within a frame. The controller decides about hiding and reaches back through the
 * hooks that makeEnvironment fills in. An opaque window is also cut to the pixels drawn.
 */
#include "dock/windows/DockContainerView.h"

#include "widgets/framework/WidgetVisibilityView.h"

#include "core/ScreenIdentity.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/DockSettingsHolder.h"
#include "dock/DockWorkItem.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/DockShelfHook.h"
#include "dock/bar/DockView.h"
#include "dock/cells/FileTrayDragEndObserver.h"
#include "dock/cells/FileTrayState.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/DockEdgeAnchor.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/IconEffectTracks.h"
#include "dock/magnification/LiquidCrestDockBackground.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationLayerHostView.h"
#include "dock/magnification/MagnificationPauses.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "dock/windows/AutoHideOverlay.h"
#include "dock/windows/DockEdgeSensorPanel.h"
#include "dock/windows/DockEdgeStrip.h"
#include "dock/windows/DockFrameReporter.h"
#include "dock/windows/DockFrameStore.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/ElasticDockBackground.h"
#include "dock/windows/ExpansionStateObserver.h"
#include "dock/windows/FileTrayDropActivationOverlay.h"
#include "dock/windows/FullscreenPresenceReader.h"
#include "dock/windows/FullscreenStepAside.h"
#include "dock/windows/LateralPaddingModifier.h"
#include "dock/windows/MissionControlPresenceReader.h"
#include "kit/DockBackgroundConfiguration.h"
#include "kit/DockBackgroundView.h"
#include "kit/LiquidGlass.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {

// Compares just the fields listed here, and settingsChanged starts the structural slide on a
// difference in one of them. A field that moves cells along the row but has no term here would
// change without that slide.
bool changesRowLayout(const DockSettings& a, const DockSettings& b) {
    const auto sameSize = [](double x, double y) { return x == y; }; // not a number is never the same
    return !sameSize(a.iconSize, b.iconSize) || a.reflectiveShelf != b.reflectiveShelf ||
           a.forceIdealIconSize != b.forceIdealIconSize || a.iconSpacing != b.iconSpacing ||
           a.iconRowOuterPadding != b.iconRowOuterPadding || a.widgetGap != b.widgetGap ||
           a.showSettingsIcon != b.showSettingsIcon || a.showProfileButton != b.showProfileButton ||
           a.compactProfileButton != b.compactProfileButton ||
           a.profileButtonIconStyling != b.profileButtonIconStyling || a.showWidgets != b.showWidgets ||
           a.showDockEndTrash != b.showDockEndTrash ||
           a.showSeparatorAfterLeadingWidgets != b.showSeparatorAfterLeadingWidgets ||
           a.showSeparatorBeforeTrailingWidgets != b.showSeparatorBeforeTrailingWidgets ||
           a.showDockSeparators != b.showDockSeparators || a.enableHandoff != b.enableHandoff;
}

// Sets a hook when the caller left it empty. A hook that came in through Inputs::environment
// therefore wins over the container's own.
template <class Hook, class Fallback> void fill(Hook& hook, Fallback fallback) {
    if (!hook) hook = std::move(fallback);
}

// Whether an icon under `root` is bouncing or wiggling (or waiting to wiggle) at `now`.
bool effectsPlaying(const DockNode& root, double now) {
    // The first playing icon ends the search. A node that is not an icon, or an icon at rest,
    // falls through to its children, so icons nested in groups are found too.
    if (const auto* icon = dynamic_cast<const DockIcon*>(&root))
        if (icon->effects().hasBounce(now) || icon->effects().hasWiggle(now)) return true;
    for (const std::unique_ptr<DockNode>& child : root.children())
        if (effectsPlaying(*child, now)) return true;
    return false;
}

// The rows of whole points that a rectangle with rounded corners (radii `rx` along, `ry` across the rows) covers any
// part of, each as wide as the shape reaches within it; rows of one width make one rectangle.
QList<QRectF> coveredRows(const QRectF& rect, double rx, double ry) {
    // Walks down the rectangle one row of points at a time and works out how far the corner curve
    // cuts into each row. An empty rectangle gives an empty list.
    QList<QRectF> rows;
    if (rect.isEmpty()) return rows;
    // A radius is held to half its side, so that the curves of two corners meet at most in the
    // middle and the straight part between them does not get a negative length.
    rx = std::clamp(rx, 0.0, rect.width() / 2);
    ry = std::clamp(ry, 0.0, rect.height() / 2);
    const double straightTop = rect.top() + ry;
    const double straightBottom = rect.bottom() - ry;
    // Rows that the rectangle covers in part count as well. From 2.3 to 5.5 the loop runs over y
    // 2, 3, 4 and 5, with the first row starting at 2.3 and the last one ending at 5.5.
    for (int y = int(std::floor(rect.top())); y < int(std::ceil(rect.bottom())); ++y) {
        const double top = std::max(double(y), rect.top());
        const double bottom = std::min(double(y + 1), rect.bottom());
        // Where the row comes nearest the straight sides, the shape is widest in it.
        const double off = std::max({0.0, straightTop - bottom, top - straightBottom});
        // The share of the corner's height that lies between this row and the straight side, put
        // into the circle equation. With top 0, height 10 and both radii 4, row 0 has off 3, d
        // 0.75 and an inset of about 1.35; rows 3 to 6 have inset 0.
        const double d = ry > 0 ? std::min(1.0, off / ry) : 0;
        const double inset = rx * (1 - std::sqrt(1 - d * d));
        const QRectF row(QPointF(rect.left() + inset, top), QPointF(rect.right() - inset, bottom));
        // Between the corners the inset is exactly 0, so those rows compare equal and grow into
        // one rectangle. The last test makes sure that the two really touch.
        if (!rows.isEmpty() && rows.back().left() == row.left() && rows.back().right() == row.right() &&
            rows.back().bottom() == row.top())
            rows.back().setBottom(row.bottom());
        else
            rows.append(row);
    }
    return rows;
}

// The points of an area `size` points large, drawn into `image` at `ratio` pixels per point, whose middle pixel is
// at least half opaque. A run of them along a row is one rectangle, and rows that repeat the one above make one
// band with it, so that a shape stays a few rectangles.
QRegion opaquePoints(const QImage& image, const QSize& size, double ratio) {
    // band holds the opaque runs of the rows since bandTop, runs those of the row being read. A
    // rectangle is written when a row differs from the band above it, not row by row.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band, runs;
    int bandTop = 0;
    // Turns the open band into one rectangle for each run, down to and including row bottom. An
    // empty band writes nothing, which is why the call with bottom -1 at the first row does no
    // harm.
    const auto close = [&](int bottom) {
        for (const auto& [left, right] : band)
            rects.emplace_back(QPoint(left, bandTop), QPoint(right, bottom));
    };
    // Picks the pixel under the middle of a point. At ratio 2, point 3 reads pixel 7; at ratio 1.5
    // it reads pixel 5, from 5.25. The limit keeps the last point inside the image when rounding
    // would carry it over the end.
    const auto pixel = [ratio](int point, int limit) { return std::min(int((point + 0.5) * ratio), limit - 1); };
    for (int y = 0; y < size.height(); ++y) {
        runs.clear();
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(pixel(y, image.height())));
        // Alpha is the same number whether the colours are premultiplied or not, so it can be read
        // straight from the pixel. 128 of 255 is the first value at or above half.
        const auto opaque = [&](int x) { return qAlpha(line[pixel(x, image.width())]) >= 128; };
        for (int x = 0; x < size.width();) {
            if (!opaque(x)) {
                ++x;
                continue;
            }
            // The inner loop stops at the first point that is not opaque or at the row's end, so
            // the run goes from start to x - 1, both included.
            const int start = x;
            while (x < size.width() && opaque(x))
                ++x;
            runs.emplace_back(start, x - 1);
        }
        // The same runs as the row above: the band simply gets one row taller. If rows 0 to 2 hold
        // the run 4 to 9 and row 3 holds 2 to 11, the first rectangle is written at row 3 and
        // covers rows 0 to 2.
        if (runs == band) continue;
        close(y - 1);
        band.swap(runs);
        bandTop = y;
    }
    // The last band has no differing row below it to close it, so it is closed at the bottom of
    // the area.
    close(size.height() - 1);
    QRegion region;
    // setRects takes the list as it stands, so the rectangles must come sorted by row and then
    // from left to right, without overlap and with one height in a band. The scan order gives just
    // that; rectangles added in another order would break the region.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

// Layout.

QRectF DockContainerView::dockArea(const platform::DisplayInfo& screen, const DockSettings& settings) {
    // The taskbar, and a dock shown while the native one is disabled, gets the whole frame below
    // the menu bar. Other docks stay inside the display's visible frame.
    if (settings.dockStyle == DockStyle::taskbar || settings.nativeDockDisabled)
        return ScreenIdentity::frameBelowMenuBar(screen);
    return screen.visibleFrame;
}

double DockContainerView::effectivePinOffset(const DockSettings& settings, const QString& screenIdentifier,
                                             double extent) {
    // An offset stored for this display goes before the general one. The result lies between 0 and
    // half the extent: at an extent of 1000, an offset of 700 becomes 500. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    const auto found = settings.displayDockPinOffsetMapping.find(screenIdentifier);
    const double offset = found != settings.displayDockPinOffsetMapping.end() ? found->second : settings.pinOffset;
    return std::clamp(offset, 0.0, std::max(0.0, extent / 2));
}

double DockContainerView::availableRowLength(const DockSettings& settings, const QString& screenIdentifier,
                                             double extent) {
    // The taskbar is tested first, so pinning has no say in its length. A pinned dock loses its
    // offset at one end and the edge padding at the other: 1000 with an offset of 100 and a
    // padding of 8 leaves 892. A dock that is not pinned loses the screen margin at both ends.
    if (settings.dockStyle == DockStyle::taskbar) return extent - 2 * settings.edgePadding;
    if (settings.pinEnabled)
        return std::max(0.0, extent - effectivePinOffset(settings, screenIdentifier, extent) - settings.edgePadding);
    return extent - 2 * settings.screenMargin;
}

Qt::Alignment DockContainerView::dockAlignment(const DockSettings& settings, DockPosition position) {
    // Pinning moves the bar to one end of its edge and is ignored for the taskbar. For the left
    // and right positions the footer end is the bottom; otherwise it is the right.
    const bool pinned = settings.pinEnabled && settings.dockStyle != DockStyle::taskbar;
    const bool footer = settings.pinEnd == DockPinEnd::footer;
    switch (position) {
    case DockPosition::left:
        if (pinned) return footer ? Qt::AlignBottom | Qt::AlignLeft : Qt::AlignTop | Qt::AlignLeft;
        return Qt::AlignVCenter | Qt::AlignLeft;
    case DockPosition::right:
        if (pinned) return footer ? Qt::AlignBottom | Qt::AlignRight : Qt::AlignTop | Qt::AlignRight;
        return Qt::AlignVCenter | Qt::AlignRight;
    case DockPosition::bottom:
    case DockPosition::top:
        break;
    }
    if (pinned) return footer ? Qt::AlignBottom | Qt::AlignRight : Qt::AlignBottom | Qt::AlignLeft;
    return Qt::AlignBottom | Qt::AlignHCenter;
}

QRectF DockContainerView::restingBarRect(const QRectF& container, const QSizeF& barSize, const DockSettings& settings,
                                         const QString& screenIdentifier) {
    // Works inwards from the container: the padding on the dock's edge first, then the insets
    // along the row, then the alignment inside what is left. The slide is not part of the result;
    // barGeometryAt adds it.
    const DockPosition position = settings.effectiveDockPosition(screenIdentifier);
    const bool horizontal = isHorizontal(position);
    // The length along the row, as in availableRowLength. Both must pass the same extent to
    // effectivePinOffset, or the bar would be placed with another offset than the one its length
    // was worked out for.
    const double extent = horizontal ? container.width() : container.height();
    // Padding on the dock's edge, then the lateral insets.
    QRectF area = container;
    if (position == DockPosition::left)
        area.setLeft(area.left() + settings.edgePadding);
    else if (position == DockPosition::right)
        area.setRight(area.right() - settings.edgePadding);
    else
        area.setBottom(area.bottom() - settings.edgePadding);
    const LateralPaddingModifier lateral{.dockPosition = position,
                                         .isTaskbarMode = settings.dockStyle == DockStyle::taskbar,
                                         .pinEnabled = settings.pinEnabled,
                                         .pinEnd = settings.pinEnd,
                                         .pinOffset = effectivePinOffset(settings, screenIdentifier, extent),
                                         .screenMargin = settings.screenMargin,
                                         .edgePadding = settings.edgePadding};
    area = area.marginsRemoved(lateral.insets());
    const Qt::Alignment alignment = dockAlignment(settings, position);
    // The bar starts at the origin with its full size and is then moved, one axis at a time. The
    // move calls keep the size, where setLeft or setTop would stretch it. Centred in an area 1001
    // wide, a bar of 400 starts 300 in, not 300.5.
    QRectF bar(QPointF(), barSize);
    if (alignment & Qt::AlignLeft)
        bar.moveLeft(area.left());
    else if (alignment & Qt::AlignRight)
        bar.moveRight(area.right());
    else // centred on a whole pixel: the window is cut to the bar
        bar.moveLeft(area.left() + std::floor((area.width() - barSize.width()) / 2));
    if (alignment & Qt::AlignTop)
        bar.moveTop(area.top());
    else if (alignment & Qt::AlignBottom)
        bar.moveBottom(area.bottom());
    else
        bar.moveTop(area.top() + std::floor((area.height() - barSize.height()) / 2));
    return bar;
}

// Construction.

DockContainerView::DockContainerView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_settingsHolder(std::make_unique<DockSettingsHolder>())
    , m_scrollRouter(std::make_unique<DockScrollRouter>(platform.clock()))
    , m_dockSelectionState(std::make_unique<DockSelectionState>())
    , m_fileTrayState(std::make_unique<FileTrayState>(&platform)) {
    // paintEvent draws what belongs behind the bar, so Qt must not fill the widget first; a fill
    // would show around the rounded corners.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setLayoutDirection(Qt::LeftToRight);
    // Moves over the magnified faces beyond the bar go on to the bar.
    setMouseTracking(true);
    const QString screenId = m_inputs.screenIdentifier;

    // The reporter is built before the controller and the bar, so hooks that need one of these
    // test the pointer first. Until both exist they answer with false or null.
    DockFrameReporter::Inputs reporterInputs;
    reporterInputs.screenIdentifier = screenId;
    reporterInputs.screen = m_inputs.screen;
    reporterInputs.magnificationCoordinator = [this]() -> QObject* {
        return m_dockView ? m_dockView->magnificationCoordinator() : nullptr;
    };
    reporterInputs.barDrawsAt = [this](QPointF windowPoint) {
        return m_dockView && window() && m_dockView->drawsAt(mapFrom(window(), windowPoint));
    };
    reporterInputs.isSlidOffscreen = [this] { return m_controller && m_controller->isSlidOffscreen(); };
    reporterInputs.isFullscreenOnThisDisplay = [this] {
        return m_controller && m_controller->isFullscreenOnThisDisplay();
    };
    reporterInputs.isFullscreenHidden = [this] { return m_controller && isSteppedAsideForFullscreen(); };
    reporterInputs.isShelfOpen = [this] {
        return m_controller && m_controller->environment().isShelfOpen && m_controller->environment().isShelfOpen();
    };
    reporterInputs.isShelfTransitioning = [this] {
        return m_inputs.expansionController && m_inputs.expansionController->isTransitioning();
    };
    reporterInputs.isStructuralSlideActive = [this] {
        const MagnificationCoordinator* magnification = m_dockView ? m_dockView->magnificationCoordinator() : nullptr;
        return magnification && magnification->isStructuralSlideActive();
    };
    reporterInputs.autoHideSlideGate = [this] { return m_controller && m_controller->isSlideGateClosed(); };
    reporterInputs.shouldAutoHide = [this] { return m_controller && m_controller->shouldAutoHide(); };
    reporterInputs.isManuallyHidden = [this] { return m_controller && m_controller->isManuallyHidden(); };
    reporterInputs.hasOpenPopover = [this] {
        return m_controller && m_controller->environment().hasOpenPopover &&
               m_controller->environment().hasOpenPopover();
    };
    reporterInputs.effectiveIconSize = [this] { return m_effectiveIconSize; };
    reporterInputs.iconSize = [this] { return dockSettings().iconSize; };
    // The size the bar last reported goes before the setting. With a setting of 48 and a reported
    // 36 this gives 36; as long as the reported size is 0, it gives 48.
    reporterInputs.magnificationIconSize = [this] {
        return m_effectiveIconSize > 0 ? m_effectiveIconSize : dockSettings().iconSize;
    };
    reporterInputs.edgePadding = [this] { return dockSettings().edgePadding; };
    reporterInputs.position = [this] { return dockSettings().effectiveDockPosition(m_inputs.screenIdentifier); };
    reporterInputs.hoverState = [this] { return m_controller && m_controller->hoverState(); };
    reporterInputs.hoverChanged = [this](bool hovering) { hoverChanged(hovering); };
    reporterInputs.onHostWindowRebound = [this] {
        if (!m_controller) return;
        // The new window gets the current fade first, then the full-screen state.
        applyContentHidden(m_controller->fullscreen().isContentHidden());
        m_controller->fullscreen().windowRebind();
        updateWindowCovering();
    };
    DockFrameReporter::Services services{.intellihideMonitor = m_inputs.intellihideMonitor,
                                         .quaylineService = m_inputs.quaylineService,
                                         .panelCoordinator = panelCoordinator()};
    m_frameReporter = std::make_unique<DockFrameReporter>(platform, std::move(reporterInputs), services);
    // The shown panel follows its anchor's registered frame.
    m_frameReporter->frameRegistry().setAnchoredPanelHost(panelCoordinator());

    // Built after the reporter, because the hooks from makeEnvironment read it. That call runs
    // before m_controller is set, so the hooks look things up when they are called and not when
    // they are made.
    m_controller = std::make_unique<AutoHideController>(platform, m_inputs.screen, screenId, dockSettings(),
                                                        makeEnvironment(std::move(m_inputs.environment)));
    // The hooks have been moved out. An empty environment in their place leaves nothing of what
    // the caller captured behind in m_inputs.
    m_inputs.environment = {};
    // The faces drawn in the window stop their ticks while the bar is slid off the screen.
    const auto publishSlidOffscreen = [this] {
        if (QWindow* handle = window() ? window()->windowHandle() : nullptr)
            handle->setProperty(WidgetVisibilityView::dockSlidOffscreenProperty, m_controller->isSlidOffscreen());
    };
    connect(&m_controller->autoHideState(), &AutoHideState::isVisibleChanged, this, publishSlidOffscreen);
    // The values settingsChanged compares with: it acts on the shortcuts when they go from off to
    // on, and on the row when a layout setting differs from m_appliedSettings.
    m_keyboardShortcutsEnabled = dockSettings().enableKeyboardShortcuts;
    m_appliedSettings = dockSettings();

    const DockPosition position = dockSettings().effectiveDockPosition(screenId);
    const QRectF area = dockArea(m_inputs.screen, dockSettings());
    // These callbacks use the reporter and the controller without testing them, so the bar has to
    // be created after both.
    DockView::Callbacks callbacks;
    callbacks.onIconsFrameChange = [this](const QRectF& rect) { m_frameReporter->iconsFrameChanged(rect); };
    callbacks.onEffectiveIconSizeChange = [this](double size) {
        // The same size again reports nothing. A new one is stored before the report, because the
        // reporter reads it back through its effectiveIconSize hook.
        if (size == m_effectiveIconSize) return;
        m_effectiveIconSize = size;
        m_frameReporter->reportDockFrames();
    };
    callbacks.isDockHovered = [this] { return m_frameReporter->isPointerInDockRegion(); };
    callbacks.setDockDropActive = [this](bool active) { m_controller->setDockViewDropActive(active); };
    callbacks.onProfileChanged = [this] { profileChanged(); };
    callbacks.shouldSlideOffscreen = [this] { return m_controller->isSlidOffscreen(); };
    callbacks.isContentFaded = [this] {
        return m_controller->fullscreen().isContentHidden() || isSteppedAsideForFullscreen();
    };
    // Without a compositing manager the window is cut to what the bar draws, on the frame it draws it.
    callbacks.onFrameRepainted = [this] {
        // The background is created after the bar, so a repaint that comes in between finds none
        // and leaves the shape alone.
        if (m_background && drawsOpaque()) updateContentShape();
    };
    // A child widget: Qt deletes it with the container, after the container's own members have
    // gone. That is why the destructor has to cut the bar's connections itself.
    m_dockView = new DockView(
        dockSettings(), screenId,
        availableRowLength(dockSettings(), screenId, isHorizontal(position) ? area.width() : area.height()),
        std::move(callbacks), this);
    // The bar's shelf pager starts on the file tray page alone; it goes with the bar.
    if (DockShelfFactory* shelves = DockShelfFactory::installed()) {
        // The smart pointer gives up ownership here, and the bar takes it as parent on the next
        // line.
        m_shelfPager = shelves->makePager().release();
        m_shelfPager->setParent(m_dockView);
    }
    m_dockView->setServices(DockView::Services{.platform = &m_platform,
                                               .keyboardNavController = m_inputs.dockNavController,
                                               .expansionController = m_inputs.expansionController,
                                               .scrollRouter = m_scrollRouter.get(),
                                               .dockSelectionState = m_dockSelectionState.get(),
                                               .quaylineService = m_inputs.quaylineService,
                                               .frameRegistry = &m_frameReporter->frameRegistry(),
                                               .dockFrameStore = &m_frameReporter->dockFrameStore(),
                                               .genieTargets = m_inputs.genieTargets,
                                               .appHooks = m_inputs.appHooks,
                                               .panelScreen = m_inputs.screen,
                                               .displayName = m_inputs.screen.name,
                                               .trashMonitor = m_inputs.trashMonitor,
                                               .shelfPager = m_shelfPager,
                                               .fileTrayState = m_fileTrayState.get(),
                                               .presenceMonitor = m_inputs.presenceMonitor,
                                               .mediaService = m_inputs.mediaService,
                                               .audioService = m_inputs.audioService,
                                               .widgetPagingStore = m_inputs.widgetPagingStore});

    // The profile's background image is kept in m_crestImage. A profile change refreshes a crest
    // that is up; without one, just the stored values change, and the ordinary background takes
    // them at its next update.
    if (DockProfileManager* profiles = m_dockView->profileManager()) {
        const auto profileChanged = [this] {
            readCrestProfile();
            if (m_crest) updateCrestBackground();
        };
        connect(profiles, &DockProfileManager::profilesChanged, this, profileChanged);
        connect(profiles, &DockProfileManager::activeProfileIdChanged, this, profileChanged);
    }
    // The signals above tell of later changes, so the profile that is active now is read once by
    // hand.
    readCrestProfile();
    // A stretch of the background is drawn anew: it takes its clicks where it is drawn then.
    m_background = std::make_unique<ElasticDockBackground>(m_platform, [this](const QRectF& area) {
        // The area is in the background's own coordinates, at its resting size. The placement
        // carries it over to the container, including the scale of the appear transition.
        update(DockNode::repaintRect(m_backgroundPlacement.mapRect(area)));
        updateDrawnBackground();
    });
    connect(&m_platform.appearance(), &platform::Appearance::colorSchemeChanged, this,
            [this] { updateElasticBackground(); });

    m_autoHideOverlay = std::make_unique<AutoHideOverlay>(this);
    m_dropActivationOverlay = std::make_unique<FileTrayDropActivationOverlay>(this);
    // A drag out of the file tray keeps the dock through the isDraggingFromFileTray hook. Its end
    // is the moment to try again whether the dock may hide.
    m_fileTrayDragEndObserver = std::make_unique<FileTrayDragEndObserver>(*m_fileTrayState, [this] {
        if (m_controller) m_controller->hideIfIdle();
    });

    // Runs on the frame clock of the display the dock stands on. The value that tick returns says
    // whether another frame is needed.
    m_slideTicker =
        std::make_unique<DockFrameTicker>(platform.frameClock(m_inputs.screen.name), [this] { return tick(); });
    connect(m_controller.get(), &AutoHideController::slideStarted, this, &DockContainerView::startTicking);
    // The name pill goes with the bar that slides away or fades.
    connect(&m_controller->autoHideState(), &AutoHideState::isVisibleChanged, m_dockView,
            &DockView::tooltipConditionsChanged);
    connect(m_controller.get(), &AutoHideController::presentationChanged, this, [this] {
        m_dockView->tooltipConditionsChanged();
        placeBar();
        applyOverlays();
        updateWindowCovering();
    });
    // The overlays take the dock frame from the same store, so they are set up again whenever it
    // changes, once the controller knows the new frame.
    connect(&m_frameReporter->dockFrameStore(), &DockFrameStore::frameChanged, this, [this] {
        m_controller->dockFrameChanged(m_frameReporter->dockFrameStore().frame());
        applyOverlays();
    });
    connect(m_settingsHolder.get(), &DockSettingsHolder::settingsChanged, this, &DockContainerView::settingsChanged);

    // Navigation, shelf, window overlap and presence monitor are all optional. A null pointer
    // leaves out its connections here and, except for the presence monitor, its hooks in
    // makeEnvironment.
    if (DockNavController* nav = m_inputs.dockNavController) {
        connect(nav, &DockNavController::isDockManuallyHiddenChanged, this,
                [this] { m_controller->manualHideChanged(); });
        connect(nav, &DockNavController::isActiveChanged, this,
                [this, nav] { m_controller->navigationActiveChanged(nav->isActive()); });
    }
    if (DockExpansionController* shelf = m_inputs.expansionController) {
        ExpansionStateObserver::Handlers handlers;
        handlers.hidePanelAnimated = [this] {
            if (PanelCoordinator* panels = panelCoordinator()) panels->hide(true, false);
        };
        handlers.pointerLocation = [this]() -> std::optional<QPointF> { return m_platform.input().pointerPosition(); };
        handlers.onPopoverDismissed = [this] { m_controller->hideIfIdle(); };
        handlers.onExpansionChanged = [this] { m_frameReporter->updateMouseTrackerRegions(); };
        handlers.onTransitionEnded = [this] { m_frameReporter->syncDockFrameStore(); };
        m_expansionObserver = std::make_unique<ExpansionStateObserver>(expansionMagnification(), std::move(handlers));
        connect(shelf, &DockExpansionController::stateChanged, this,
                [this](DockExpansionController::ExpansionState state) {
                    // Only superExpanded counts as open; the observer is told false for any other
                    // state. The speed is read at the moment of the change, so a new animation
                    // speed applies from the next opening or closing.
                    m_expansionObserver->stateChanged(state == DockExpansionController::ExpansionState::superExpanded,
                                                      DockAnimationSpeed::current());
                    applyOverlays();
                });
        connect(shelf, &DockExpansionController::isTransitioningChanged, this,
                [this](bool transitioning) { m_expansionObserver->transitioningChanged(transitioning); });
        connect(shelf, &DockExpansionController::isGestureActiveChanged, this,
                [this](bool active) { m_expansionObserver->gestureActiveChanged(active); });
        connect(shelf, &DockExpansionController::hasOpenPopoverChanged, this,
                [this](bool open) { m_expansionObserver->hasOpenPopoverChanged(open); });
    }
    if (DockIntellihideMonitor* intellihide = m_inputs.intellihideMonitor)
        connect(intellihide, &DockIntellihideMonitor::overlapByScreenChanged, this,
                [this] { m_controller->inputsChanged(); });
    if (DockPresenceMonitor* presence = m_inputs.presenceMonitor) {
        // Built with the current settings but begun through appear, which setUp calls the first
        // time the container is shown.
        m_fullscreenReader = std::make_unique<FullscreenPresenceReader>(
            *presence, screenId, dockSettings().hideInFullscreen, dockSettings().hideInFullscreenMaximizedWindows);
        connect(m_fullscreenReader.get(), &FullscreenPresenceReader::isFullscreenChanged, this,
                [this](bool fullscreen) { m_controller->setFullscreenOnThisDisplay(fullscreen); });
        m_missionControlReader = std::make_unique<MissionControlPresenceReader>(*presence);
        connect(m_missionControlReader.get(), &MissionControlPresenceReader::isActiveChanged, this,
                [this](bool active) { m_controller->setMissionControlActive(active); });
    }
    // New cells change the bar's length: it is placed again.
    connect(m_dockView, &DockView::barSizeChanged, this, &DockContainerView::relayout);
    // The pill is drawn outside the bar, so an opaque window needs a new shape whenever it moves,
    // or it would be cut off.
    connect(m_dockView, &DockView::tooltipPillRectChanged, this, &DockContainerView::scheduleContentShape);
    if (MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator()) {
        // settingsChanged begins this slide with a fixed duration. The reporter's
        // isStructuralSlideActive hook answers true while it runs, and the frame store is brought
        // up to date when it ends.
        magnification->setOnStructuralSlideEnded([this] { m_frameReporter->syncDockFrameStore(); });
        // Springs of the magnified icons, and the bounces and wiggles added on top of them.
        const auto moving = [this] {
            const DockNode& content = m_dockView->contentNode();
            return MagnificationLayerHostView::anyAnimating(content) || m_background->isAnimating() ||
                   effectsPlaying(content, m_platform.clock().monotonicSeconds());
        };
        // Shape updates come in two stages. A signal schedules one piece of work, and if something
        // still moves once that has run, the ticker takes over frame by frame until all is at
        // rest.
        m_magnifiedShapeWork = std::make_unique<DockWorkItem>(platform.scheduler());
        // Only a window without a compositing manager has a shape to follow the icons with.
        m_magnifiedShapeTicker = std::make_unique<DockFrameTicker>(magnification->frameClock(), [this, moving] {
            // Ends the ticker as soon as the window becomes translucent: updateContentShape has
            // nothing to do for such a window.
            if (!drawsOpaque()) return false;
            scheduleContentShape();
            return moving();
        });
        const auto follow = [this, moving] {
            // Several of the signals below can arrive for one pointer move. While the work is
            // pending or the ticker runs, an update is on its way already, so further signals add
            // nothing.
            if (!drawsOpaque() || m_magnifiedShapeTicker->isRunning() || m_magnifiedShapeWork->isPending()) return;
            // With a delay of 0 the shape is not worked out inside the signal, where the sender
            // may still be in the middle of changing its icons.
            m_magnifiedShapeWork->schedule(0, [this, moving] {
                updateContentShape();
                if (moving()) m_magnifiedShapeTicker->start();
            });
        };
        const DockMagnificationState* state = &magnification->state();
        connect(state, &DockMagnificationState::nearestScaleChanged, this, follow);
        connect(state, &DockMagnificationState::isMagnifyingChanged, this, follow);
        connect(state, &DockMagnificationState::contentPositionChanged, this, follow);
        // Every frame that grows, eases back or bounces an icon.
        connect(magnification, &MagnificationCoordinator::displayedIconsChanged, this, follow);
        connect(&IconEffectStarts::instance(), &IconEffectStarts::started, this, follow);
    }
    // Comes last because it uses the reporter, the controller, the bar, the background and both
    // overlays.
    relayout();
}

DockContainerView::~DockContainerView() {
    // The bar goes after the members: its magnification tells nothing more.
    if (MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator()) {
        disconnect(&magnification->state(), nullptr, this, nullptr);
        disconnect(magnification, nullptr, this, nullptr);
    }
    // The bar is destroyed after the container's members. A signal it sent on the way would run
    // lambdas that reach into them.
    disconnect(m_dockView, nullptr, this, nullptr);
    // Needs the controller alive, since it tells it that the dock has gone. It does nothing if the
    // container had disappeared before.
    disappeared();
    m_slideTicker->stop();
    // The controller's hooks read the reporter: the controller goes first.
    m_controller.reset();
}

const DockSettings& DockContainerView::dockSettings() const {
    return m_settingsHolder->settings();
}

// Takes the caller's hooks and fills the gaps with the container's own parts. Hooks whose source
// is missing stay empty, so the controller has to cope with an empty one.
DockVisibilityEnvironment DockContainerView::makeEnvironment(DockVisibilityEnvironment env) {
    DockNavController* nav = m_inputs.dockNavController;
    if (nav) {
        fill(env.isDockManuallyHidden, [nav] { return nav->isDockManuallyHidden(); });
        fill(env.isNavigationActive, [nav] { return nav->isActive(); });
        fill(env.navigationHasFocus, [nav] { return nav->focusIndex().has_value(); });
        fill(env.isActiveNavigationScreen, [this, nav] { return nav->isActiveScreen(m_inputs.screen); });
        fill(env.stopNavigation, [nav] { nav->stopNavigation(); });
        fill(env.setDockHovered, [nav](bool hovered) { nav->setDockHovered(hovered); });
    }
    // A screen without an entry in the map counts as not overlapped.
    if (DockIntellihideMonitor* intellihide = m_inputs.intellihideMonitor)
        fill(env.windowOverlapsDock,
             [this, intellihide] { return intellihide->overlapByScreen().value(m_inputs.screenIdentifier, false); });
    if (DockExpansionController* shelf = m_inputs.expansionController) {
        using State = DockExpansionController::ExpansionState;
        fill(env.hasOpenPopover, [shelf] { return shelf->hasOpenPopover(); });
        fill(env.isShelfGestureActive, [shelf] { return shelf->isGestureActive(); });
        fill(env.isShelfOpen, [shelf] { return shelf->state() == State::superExpanded; });
        fill(env.lastActivationTime, [shelf]() -> std::optional<double> {
            // Zero or less is passed on as no time at all, not as a moment at the start of the
            // clock.
            if (shelf->lastActivationTime <= 0) return std::nullopt;
            return shelf->lastActivationTime;
        });
        fill(env.collapseShelfImmediately, [shelf] { shelf->collapseImmediately(); });
        fill(env.expandShelfToFileTray, [shelf] { shelf->expand(true); });
    }
    fill(env.scrollRouterHasOverlay, [this] { return m_scrollRouter->hasOverlay(); });
    fill(env.magnificationHasMotion, [this] {
        const MagnificationCoordinator* m = magnification();
        return m && m->hasVisualActivity();
    });
    // The slide has a pause reason of its own, apart from the open file tray and the expansion
    // gesture, which pause the same coordinator through expansionMagnification.
    fill(env.setMagnificationSlidePause, [this](bool paused) {
        MagnificationCoordinator* m = magnification();
        if (!m) return;
        if (paused)
            m->pauses().beginAutoHideSlide();
        else
            m->resume(MagnificationCoordinator::PauseReason::autoHideSlide);
    });
    fill(env.setMagnificationRevealDelay, [this](double seconds) {
        if (MagnificationCoordinator* m = magnification()) m->pauses().scheduleRevealSeed(seconds);
    });
    // The window's tray: a drag out of it keeps the dock, and a hide leaves nothing selected.
    fill(env.isDraggingFromFileTray, [this] { return m_fileTrayState->holdsDockForDrag(); });
    fill(env.clearFileTraySelection, [this] { m_fileTrayState->resetInteraction(); });
    fill(env.clearIconSelection, [this] { m_dockSelectionState->clearSelection(); });
    fill(env.hidePanelImmediately, [this] {
        if (PanelCoordinator* panels = panelCoordinator()) panels->hide(false, false);
    });
    fill(env.isPointerInDockRegion, [this] { return m_frameReporter->isPointerInDockRegion(); });
    fill(env.dockFrame, [this] { return m_frameReporter->dockFrameStore().frame(); });
    fill(env.reportDockFrames, [this] { m_frameReporter->reportDockFrames(); });
    fill(env.updateMouseTrackerRegions, [this] { m_frameReporter->updateMouseTrackerRegions(); });
    fill(env.syncDockFrameStore, [this] { m_frameReporter->syncDockFrameStore(); });
    // Takes away this display's entries alone, from the service and from the panels. Both maps are
    // keyed by screen, so docks on other displays keep theirs.
    fill(env.clearPublishedDockFrames, [this] {
        if (m_inputs.quaylineService) m_inputs.quaylineService->dockScreenFrames.erase(m_inputs.screenIdentifier);
        if (PanelCoordinator* panels = panelCoordinator())
            panels->dockBackgroundFrames.erase(m_inputs.screenIdentifier);
    });
    fill(env.applyContentHidden, [this](bool hidden) { return applyContentHidden(hidden); });
    fill(env.setDragMonitorInstalled, [this](bool installed) {
        if (!installed) {
            m_dragMonitor.reset();
            return;
        }
        // Installing twice keeps the monitor that is there; a second one would report each drag
        // twice to the controller. Removing destroys it and its connections with it.
        if (m_dragMonitor) return;
        m_dragMonitor = m_platform.input().addGlobalDragMonitor();
        connect(m_dragMonitor.get(), &platform::GlobalDragMonitor::leftMouseDragged, this,
                [this] { m_controller->globalMouseDragged(); });
        connect(m_dragMonitor.get(), &platform::GlobalDragMonitor::leftMouseUp, this,
                [this] { m_controller->globalMouseUp(); });
    });
    // The caller owns what it gets: when it drops the object, the sensor panel goes too. The
    // callbacks are set before the panel is brought to the front, so that a pointer already on the
    // edge is not missed.
    fill(env.createEdgeSensor,
         [this](const QRectF& rect, std::function<void()> entered,
                std::function<void()> exited) -> std::unique_ptr<QObject> {
             auto sensor = std::make_unique<DockEdgeSensorPanel>(m_platform, rect);
             sensor->onEdgeEntered = std::move(entered);
             sensor->onEdgeExited = std::move(exited);
             sensor->orderFrontRegardless();
             return sensor;
         });
    return env;
}

MagnificationCoordinator* DockContainerView::magnification() const {
    return m_dockView ? m_dockView->magnificationCoordinator() : nullptr;
}

// Translates the shelf's events into pauses of the magnification. The hooks fetch the coordinator
// at each call and do nothing while there is none.
ExpansionStateObserver::Magnification DockContainerView::expansionMagnification() {
    using Reason = MagnificationCoordinator::PauseReason;
    ExpansionStateObserver::Magnification hooks;
    hooks.setEdgeZoneDisabled = [this](bool disabled) {
        if (MagnificationCoordinator* m = magnification()) m->pointerInput().setEdgeZoneDisabled(disabled);
    };
    // The spring only times the shelf's own motion; the pause runs on the animation speed.
    hooks.beginExpansionAnimation = [this](double seconds, std::optional<double>) {
        if (MagnificationCoordinator* m = magnification()) m->pauses().beginExpansionAnimation(seconds);
    };
    hooks.setFileTrayOpenPause = [this](bool paused) {
        MagnificationCoordinator* m = magnification();
        if (!m) return;
        if (paused)
            m->pause(Reason::fileTrayOpen);
        else
            m->resume(Reason::fileTrayOpen);
    };
    // The engine records where the gesture began and marks itself paused.
    hooks.setExpansionGesturePause = [this](bool paused) {
        MagnificationCoordinator* m = magnification();
        if (!m) return;
        if (paused)
            m->pauses().beginExpansionGesture();
        else
            m->resume(Reason::expansionGesture);
    };
    return hooks;
}

// A coordinator given in the inputs goes before the shared one. The result can be null, and the
// callers here that use it directly test for that.
PanelCoordinator* DockContainerView::panelCoordinator() const {
    return m_inputs.panelCoordinator ? m_inputs.panelCoordinator : PanelCoordinator::shared();
}

// The slide and the appear transition are both timed on the controller's clock, so one value of
// m_frameTime serves both.
double DockContainerView::now() const {
    return m_controller->now();
}

// Layout and drawing.

QRectF DockContainerView::restingBarRect() const {
    return restingBarRect(QRectF(rect()), m_dockView->barSize(), dockSettings(), m_inputs.screenIdentifier);
}

QRectF DockContainerView::dockBarGeometry() const {
    return barGeometryAt(now());
}

QRectF DockContainerView::barGeometryAt(double now) const {
    // The slide is added to the resting place. A bar resting at y 840 with an offset of (0, 80)
    // stands at 920, while its registered frame stays at 840.
    return restingBarRect().translated(m_controller->slideOffset(now));
}

std::optional<QRectF> DockContainerView::hoverStripRect() const {
    // No rectangle while hiding does not apply: the overlay then holds a strip of no length, which
    // is not a place to hover.
    if (!m_controller->hidingApplies() || !m_autoHideOverlay->hoverStrip().isVisible()) return std::nullopt;
    return m_autoHideOverlay->hoverStripGeometry();
}

// Just a fully revealed dock counts as back over a full-screen window. updateWindowCovering draws
// its line elsewhere: there every phase but hidden counts, so during a reveal the window already
// stands above while the dock still counts as stepped aside.
bool DockContainerView::isSteppedAsideForFullscreen() const {
    return m_controller->isFullscreenOnThisDisplay() &&
           m_controller->fullscreen().phase() != FullscreenDockPhase::revealed;
}

// The full path after a change of settings, size or screen. Slide frames go through placeBar
// alone, because the resting frame stays the same while the bar slides.
void DockContainerView::relayout() {
    const DockSettings& settings = dockSettings();
    const QString& screenId = m_inputs.screenIdentifier;
    const DockPosition position = settings.effectiveDockPosition(screenId);
    const QRectF area = dockArea(m_inputs.screen, settings);
    // The bar gets its settings and its room first. The resting rectangle below is built from
    // barSize, which would otherwise still belong to the old settings.
    m_dockView->setSettings(
        settings, availableRowLength(settings, screenId, isHorizontal(position) ? area.width() : area.height()));
    // Window coordinates; the slides move the bar but not its registered frame.
    const QRectF resting = restingBarRect().translated(mapTo(window(), QPoint(0, 0)));
    // The same rectangle goes to the registry, the bar and the reporter, so that they all measure
    // from one resting frame. The bar is then placed with its slide on top.
    m_frameReporter->frameRegistry().setFrame(QString::fromLatin1(DockFrameReporter::dockFrameId), resting);
    m_dockView->setRestingFrame(resting);
    m_frameReporter->dockGeometryChanged(resting);
    placeBar();
    applyOverlays();
}

void DockContainerView::placeBar() {
    // The one time for this frame. Reading the clock again further down would put the background,
    // the crest and the window's shape at slightly different points of the slide.
    m_frameTime = now();
    const QRectF bar = barGeometryAt(m_frameTime);
    // Widened to whole points, so that nothing of a bar at a fraction is cut off: from 10.4 to
    // 50.2 becomes from 10 to 51.
    m_dockView->setGeometry(bar.toAlignedRect());
    m_dockView->setAttribute(Qt::WA_TransparentForMouseEvents, !m_controller->slideTakesHits());
    // The order matters: the ordinary background stretches only when there is no crest, so the
    // crest is settled first, and the shape reads both backgrounds and comes after them.
    updateCrestBackground();
    updateElasticBackground();
    updateContentShape();
    update();
    Q_EMIT dockBarGeometryChanged();
}

bool DockContainerView::drawsOpaque() const {
    // A host that is not a FloatingNSWindow, or no host yet, counts as translucent. No shape is
    // cut for it then.
    const auto* floating = qobject_cast<const FloatingNSWindow*>(window());
    return floating && !floating->isTranslucent();
}

bool DockContainerView::crestApplies() const {
    // Asked anew each time updateCrestBackground runs, so a crest comes and goes with the
    // settings, the magnification and the window's translucency, with no state of its own to keep
    // in step.
    const DockSettings& settings = dockSettings();
    // Opaque drawing would blacken the glass, and the window's shape would cut the crest off.
    return m_dockView->magnificationCoordinator() && settings.dockLiquidCrestEnabled && settings.enableMagnification &&
           settings.magnificationStyle != MagnificationStyle::bounce &&
           settings.dockBackgroundStyle == DockBackgroundStyle::liquidGlass && !drawsOpaque() &&
           LiquidGlass::glass(settings.dockLiquidGlassFlavor, false).has_value();
}

void DockContainerView::readCrestProfile() {
    // Starts from an empty image, so that without a profile manager nothing of an earlier profile
    // stays. The profile is looked up through the display mapping, which is why settingsChanged
    // calls this too.
    CrestImage image;
    if (DockProfileManager* profiles = m_dockView->profileManager()) {
        const DockProfile profile =
            profiles->profileForDisplay(m_inputs.screenIdentifier, dockSettings().displayProfileMapping);
        image = CrestImage{profile.backgroundImagePath, profile.backgroundImageOpacity, profile.backgroundImageScale};
    }
    m_crestImage = std::move(image);
}

void DockContainerView::updateCrestBackground() {
    // Whether m_crest exists is the switch between the two backgrounds: paintEvent, the stretched
    // rectangle and updateElasticBackground all go by it.
    if (!crestApplies()) {
        if (m_crest) {
            // Dropped before the ordinary background is updated, because that one gets the
            // magnification coordinator back only once m_crest is null.
            m_crest.reset();
            // The ordinary background shows again and stretches with the row.
            if (m_background) updateElasticBackground();
            update();
        }
        return;
    }
    const DockSettings& settings = dockSettings();
    MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator();
    LiquidCrestDockBackground::Inputs inputs;
    inputs.position = settings.effectiveDockPosition(m_inputs.screenIdentifier);
    inputs.magnificationCoordinator = magnification;
    inputs.config = DockMagnificationConfig{magnification->iconSize(), magnification->maxScale(),
                                            magnification->isEnabled(), magnification->style()};
    inputs.cornerRadius = settings.dockBackgroundRadius;
    inputs.configuration = backgroundConfiguration(settings);
    inputs.backgroundImagePath = m_crestImage.path;
    inputs.backgroundImageOpacity = m_crestImage.opacity;
    inputs.backgroundImageScale = m_crestImage.scale;
    // A new coordinator is a new crest: its smoothing starts again.
    if (!m_crest || !m_crest->follows(magnification)) {
        const bool appears = !m_crest;
        m_crest = std::make_unique<LiquidCrestDockBackground>(std::move(inputs));
        // A crest that has just appeared takes the coordinator away from the ordinary background,
        // which stops stretching. When one crest replaces another, nothing changes for the
        // background.
        if (appears && m_background) updateElasticBackground();
        // The crest reports areas in the container's coordinates, so no placement is applied as
        // for the ordinary background. The connection ends with this crest.
        connect(m_crest.get(), &LiquidCrestDockBackground::redrawNeeded, this,
                [this](const QRectF& rect) { update(DockNode::repaintRect(rect)); });
    } else {
        m_crest->setInputs(std::move(inputs));
    }
    m_crest->setColorScheme(m_platform.appearance().colorScheme());
    // Also while faded out: the crest follows the pointer before the bar shows.
    if (const QRectF bar = appearingBarRect(m_frameTime); !bar.isEmpty())
        m_crest->setOfferedRect(bar, QPointF(mapTo(window(), QPoint(0, 0))));
}

// Gives the ordinary background its inputs and size and works out how it lies on the bar. It is
// drawn at the resting size and brought into place by m_backgroundPlacement, so the appear
// transition does not have to build it anew at each size.
void DockContainerView::updateElasticBackground() {
    const DockSettings& settings = dockSettings();
    MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator();
    ElasticDockBackground::Inputs inputs;
    inputs.position = settings.effectiveDockPosition(m_inputs.screenIdentifier);
    // The taskbar spans its edge and does not stretch; under the crest nothing of it shows.
    if (settings.dockStyle != DockStyle::taskbar && !m_crest) inputs.magnificationCoordinator = magnification;
    inputs.surface.cornerRadius = settings.dockBackgroundRadius;
    inputs.surface.configuration = backgroundConfiguration(settings);
    inputs.surface.colorScheme = m_platform.appearance().colorScheme();
    inputs.surface.drawingMode =
        drawsOpaque() ? DockBackgroundDrawingMode::opaque : DockBackgroundDrawingMode::translucent;
    inputs.backgroundImagePath = m_crestImage.path;
    inputs.backgroundImageOpacity = m_crestImage.opacity;
    inputs.backgroundImageScale = m_crestImage.scale;
    m_background->setInputs(inputs);
    // The appear transition scales the background's layer, drawn once at the resting size, onto the growing bar.
    const QRectF resting = wholePixels(barGeometryAt(m_frameTime));
    const QRectF bar = appearingBarRect(m_frameTime);
    // With equal sizes the placement is a plain move, which paintEvent recognises by isScaling
    // being false and draws without a transform.
    m_backgroundPlacement = QTransform::fromTranslate(bar.left(), bar.top());
    // QTransform applies the left factor first: scaled about the origin, then moved to the bar's
    // corner. The other way round, the move itself would be scaled. The test for an empty resting
    // rectangle keeps the division away from 0.
    if (bar.size() != resting.size() && !resting.isEmpty())
        m_backgroundPlacement = QTransform::fromScale(bar.width() / resting.width(), bar.height() / resting.height()) *
                                m_backgroundPlacement;
    m_background->setSize(resting.size());
    updateDrawnBackground();
}

QRectF DockContainerView::stretchedBackgroundRect() const {
    // Empty unless the ordinary background is really drawn longer than at rest; callers take that
    // as nothing to add. Otherwise it is the drawn rectangle in the container's coordinates.
    if (m_crest || !m_background || !m_background->isStretched()) return {};
    return m_backgroundPlacement.mapRect(m_background->displayedRect());
}

// Gives the stretched background as rows, so that the rounded ends do not count as covered right
// into their corners.
QList<QRectF> DockContainerView::stretchedBackgroundShape() const {
    const QRectF drawn = stretchedBackgroundRect();
    const QSizeF resting = m_background ? m_background->size() : QSizeF();
    if (drawn.isEmpty() || resting.isEmpty()) return {};
    // At most half the shorter side: at 400 by 60 a radius of 80 becomes 30. Both sides are above
    // 0 here, since an empty size has returned already.
    const double radius =
        std::clamp(dockSettings().dockBackgroundRadius, 0.0, std::min(resting.width(), resting.height()) / 2);
    // Opaque, it is the window's shape cut at that size (the pixels whose middle it covers).
    if (drawsOpaque()) {
        QList<QRectF> rows;
        for (const QRect& row : DockBackgroundView::shapeRegion(drawn.toRect(), dockSettings().dockBackgroundRadius))
            rows.append(QRectF(row));
        return rows;
    }
    // The corners stretch with the picture. With radius 16, a resting width of 400 drawn 440 wide
    // gives 17.6 along the row, while an unchanged height leaves 16 across it.
    return coveredRows(drawn, radius * drawn.width() / resting.width(), radius * drawn.height() / resting.height());
}

void DockContainerView::updateDrawnBackground() {
    // The reporter takes the rows in window coordinates. An empty list is passed on as well, so it
    // learns when a stretch has ended.
    if (!m_frameReporter) return;
    QList<QRectF> rows = stretchedBackgroundShape();
    const QPointF origin = window() != this ? QPointF(mapTo(window(), QPoint(0, 0))) : QPointF();
    for (QRectF& row : rows)
        row.translate(origin);
    m_frameReporter->drawnBackgroundChanged(rows);
}

QRectF DockContainerView::paintedBarRect(double now) const {
    // A bar that is wholly transparent counts as not there. paintEvent then draws no background,
    // and in an opaque window the bar adds nothing to the shape.
    if (m_controller->slideOpacity() * m_appear.opacity(now) <= 0) return {};
    return appearingBarRect(now);
}

QRectF DockContainerView::appearingBarRect(double now) const {
    QRectF bar = barGeometryAt(now);
    const double scale = m_appear.scale(now);
    if (scale != 1) {
        // Grows out of the dock edge.
        const QPointF anchor = dockEdgeAnchor(bar, dockSettings().effectiveDockPosition(m_inputs.screenIdentifier));
        // Corner and size shrink towards the anchor together. With the anchor at (300, 900), a bar
        // of 400 by 60 at (100, 840) and scale 0.92 start at (116, 844.8) with 368 by 55.2, so the
        // edge at y 900 stays where it is.
        bar = QRectF(anchor + (bar.topLeft() - anchor) * scale, bar.size() * scale);
    }
    return wholePixels(bar);
}

QRectF DockContainerView::wholePixels(const QRectF& bar) const {
    // Opaque drawing and the window's bounding shape must cover the same whole pixels.
    if (drawsOpaque()) return QRectF(bar.toRect());
    return bar;
}

void DockContainerView::scheduleContentShape() {
    MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator();
    // Without a coordinator there is no frame clock to wait for, so the shape is set at once.
    if (!magnification) return updateContentShape();
    m_contentShapeWork.request(magnification->frameClock());
}

// The connection to a former window is not cut when the container moves to another one, so a
// signal from a window it has left is ignored.
void DockContainerView::translucencyChanged() {
    // A compositing manager came or went under the window: the glass, the fills and the cut follow.
    if (sender() != window()) return;
    updateCrestBackground();
    updateElasticBackground();
    m_drawn = {}; // translucent, the window is drawn whole; opaque, it is drawn anew
    updateContentShape();
    update();
}

void DockContainerView::updateContentShape() {
    // Builds the shape in steps: the rounded bar, then the drawn pixels of whatever stands out
    // past it, then a cut at the window's bounds. A translucent window needs none and returns
    // here.
    auto* floating = qobject_cast<FloatingNSWindow*>(window());
    if (!floating || floating->isTranslucent()) return;
    // Without a compositing manager only the rounded background is drawn: the window is cut to it, and it
    // follows the slides so that they show.
    const QPoint origin = mapTo(floating, QPoint(0, 0));
    QRect bar = paintedBarRect(m_frameTime).toRect().translated(origin);
    // The background stretched with the magnified row is drawn past the bar's ends: the shape takes it in.
    if (const QRectF stretched = stretchedBackgroundRect(); !bar.isEmpty() && !stretched.isEmpty())
        bar = stretched.translated(QPointF(origin)).toRect();
    // Slides move the bar without changing its size: the rounded region is drawn once per size and radius.
    const double radius = dockSettings().dockBackgroundRadius;
    // The radius is part of the key because a new corner setting changes the shape without
    // changing the bar's size. During a slide neither differs, and the stored region is just
    // moved.
    if (bar.size() != m_shapeSize || radius != m_shapeRadius) {
        m_shapeSize = bar.size();
        m_shapeRadius = radius;
        m_shapeAtOrigin = DockBackgroundView::shapeRegion(QRect(QPoint(0, 0), bar.size()), radius);
    }
    QRegion shape = m_shapeAtOrigin.translated(bar.topLeft());
    // Between its rounded ends the bar's shape is whole across it: what lies there adds nothing to the shape.
    const int ends = int(std::ceil(std::max(0.0, radius)));
    // Leaves the rounded ends off along the longer side. A bar of 400 by 60 with radius 16 has its
    // whole part from 16 to 384, over the full height.
    const QRect whole = bar.width() >= bar.height() ? bar.adjusted(ends, 0, -ends, 0) : bar.adjusted(0, ends, 0, -ends);
    QRect beyond;
    // Collects one bounding rectangle for all that sticks out. Something that lies wholly in the
    // bar's straight part is skipped, so a row at rest needs no drawing of pixels at all.
    const auto add = [&beyond, &whole](const QRect& rect) {
        if (!whole.contains(rect)) beyond |= rect;
    };
    // The name pill stands beside the bar: it must not be cut off.
    const QPoint barAt = m_dockView->pos() + origin;
    // The pill and the displaced layers are given in the bar's coordinates and move by barAt. The
    // icon rectangles are in the container's coordinates and move by origin; mixing the two would
    // shift them by the bar's position.
    if (const QRectF pill = m_dockView->tooltipPillRect(); !pill.isEmpty())
        add(pill.translated(QPointF(barAt)).toAlignedRect());
    // Nor the icons magnified or bounced past it, nor those that still spring back.
    if (const MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator())
        for (const QRectF& icon : magnification->pointerInput().displayedIconRects())
            add(icon.translated(QPointF(origin)).toAlignedRect());
    // The list is filled anew each time. It is a member, so its storage is used again from frame
    // to frame.
    m_displacedLayers.clear();
    MagnificationLayerHostView::collectDisplaced(m_dockView->contentNode(), m_displacedLayers);
    for (const QRectF& layer : m_displacedLayers)
        add(layer.translated(QPointF(barAt)).toAlignedRect());
    // There the shape takes in only the pixels drawn: their rectangles would show the window's colour about them.
    // The area reaches a little past the rectangles, for a badge on a grown icon.
    if (!beyond.isEmpty()) {
        // A quarter of the icon size: 48 gives 12 points, and 300 gives 64 instead of 75. The test
        // for more than 0 also turns away a size that is not a number, which must not reach the
        // conversion to int.
        const double quarter = dockSettings().iconSize / 4;
        const int margin = quarter > 0 ? int(std::ceil(std::min(quarter, 64.0))) : 0;
        const QRect area = beyond.adjusted(-margin, -margin, margin, margin) & floating->rect();
        // Only what the shape does not hold yet is looked at, so the bar's own surface is not
        // searched for opaque pixels.
        shape |= drawnPixels(QRegion(area) - shape, barAt);
    }
    shape &= floating->rect();
    // What the shape takes in anew shows whatever the window last held there: it is painted with the shape.
    if (const QRegion grown = shape - m_contentShape; !grown.isEmpty()) update(grown.translated(-origin));
    // Stored after the comparison above, which needs the shape of the last frame. paintEvent fills
    // this same region with the window colour.
    m_contentShape = shape;
    floating->setContentShape(shape);
}

// Paints the bar into an image and returns the opaque points within the area, in window
// coordinates. It is a second painting of the bar, so the result is kept in m_drawn and used again
// while nothing that goes into it has changed.
QRegion DockContainerView::drawnPixels(const QRegion& area, const QPoint& barAt) {
    if (area.isEmpty() || !m_dockView->isVisible()) return {};
    // At the window's own pixel ratio: the bar's layers keep their rasters at the density they are painted at.
    const double ratio = window()->devicePixelRatioF();
    DrawnPixels& drawn = m_drawn;
    // All four must match: the area, the bar's place, the pixel ratio and the bar's paint
    // generation. If one were left out, the shape could show pixels of an older frame.
    if (area == drawn.area && barAt == drawn.barAt && ratio == drawn.image.devicePixelRatio() &&
        m_dockView->paintGeneration() == drawn.generation)
        return drawn.pixels;
    const QRect bounds = area.boundingRect();
    // Rounded up, so that a point covered in part still has its pixels: 101 points at a ratio of
    // 1.5 need 152.
    const QSize pixels(int(std::ceil(bounds.width() * ratio)), int(std::ceil(bounds.height() * ratio)));
    // The image only grows: each side keeps the larger of old and new, so areas that change from
    // frame to frame do not each need a new one. It can be larger than the area, which is why
    // opaquePoints gets the size separately.
    if (drawn.image.width() < pixels.width() || drawn.image.height() < pixels.height())
        drawn.image = QImage(pixels.expandedTo(drawn.image.size()), QImage::Format_ARGB32_Premultiplied);
    drawn.image.setDevicePixelRatio(ratio);
    {
        // The painter lives in this block so that it has finished with the image before the pixels
        // are read.
        QPainter painter(&drawn.image);
        // In this mode the transparent fill replaces what is there. In the usual one it would
        // leave the last frame's pixels standing, and they would count as drawn.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), bounds.size()), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // As the bar's layer paints it; what lies outside the area is passed by.
        painter.setClipRegion(area.translated(-bounds.topLeft()));
        // Comes after the clip, which is given in the image's coordinates. From here on, the bar's
        // own origin lies at its place relative to the area.
        painter.translate(barAt - bounds.topLeft());
        m_dockView->paintBar(painter);
    }
    drawn.area = area;
    drawn.barAt = barAt;
    drawn.generation = m_dockView->paintGeneration();
    // Moved back from the image to the window, and cut to the area once more so that no point
    // outside it gets into the shape.
    drawn.pixels = opaquePoints(drawn.image, bounds.size(), ratio).translated(bounds.topLeft()) & area;
    return drawn.pixels;
}

// Sets up the strips at the edge from the controller's present state. Since they are configured
// anew as a whole, it can be called after any change, and it has to be called for the strips to
// notice one.
void DockContainerView::applyOverlays() {
    const DockSettings& settings = dockSettings();
    const DockPosition position = settings.effectiveDockPosition(m_inputs.screenIdentifier);
    AutoHideController& controller = *m_controller;
    AutoHideOverlay::Config config;
    if (controller.hidingApplies()) {
        config.isVisible = controller.autoHideState().isVisible();
        config.shouldAutoHide = true;
        config.blocksReveal = controller.isManuallyHidden();
        config.dockPosition = position;
        config.dockFrame = m_frameReporter->dockFrameStore().frame();
        // One device pixel in points: 0.5 at a ratio of 2, and 1 at a ratio of 1. A ratio below 1
        // is taken as 1, which also keeps 0 out of the division.
        config.proximityZoneSize = 1 / std::max(1.0, double(m_inputs.screen.devicePixelRatio));
        config.revealOnlyInDockArea = settings.autoHideRevealOnlyInDockArea;
        config.isDragActive = controller.isDragActive();
        config.setDropTargeted = [this](bool targeted) { m_controller->setDropTargeted(targeted); };
        config.onProximityChange = [this](bool inside) { m_controller->proximityChanged(inside); };
        config.onProximityHover = [](bool) {};
        m_autoHideOverlay->apply(std::move(config));
    } else {
        // No overlay: a strip of no length that reports nothing.
        config.blocksReveal = true;
        config.dockPosition = position;
        m_autoHideOverlay->apply(std::move(config));
    }
    // Applied whether or not hiding applies; the controller alone says whether a drop may activate
    // the tray.
    m_dropActivationOverlay->apply(controller.fileTrayDropActivationEnabled(), position, controller.isDragActive(),
                                   FileTrayDropActivationOverlay::defaultActivationDepth, [this](bool targeted) {
                                       // Before the shelf opens for it: a shelf the drag opened closes after it.
                                       if (targeted && m_dockView) m_dockView->dragReachedDockEdge();
                                       m_controller->setDropTargeted(targeted);
                                   });
    // Reads where the strips stand and whether they take hits, so it has to follow both apply
    // calls.
    updateRevealRegion();
    // In an opaque window paintEvent fills the strips, so a strip that has moved or appeared needs
    // painting.
    if (drawsOpaque()) update();
}

QList<DockEdgeStrip*> DockContainerView::hitStrips() const {
    QList<DockEdgeStrip*> strips;
    // Visibility is asked relative to the container, so the strips count even while the window
    // itself is not shown yet.
    for (DockEdgeStrip* strip :
         {&m_autoHideOverlay->hoverStrip(), &m_autoHideOverlay->dragZone(), &m_dropActivationOverlay->strip()})
        if (strip->isVisibleTo(this) && strip->takesHits()) strips.append(strip);
    return strips;
}

void DockContainerView::updateRevealRegion() {
    auto* floating = qobject_cast<FloatingNSWindow*>(window());
    if (!floating) return;
    // The strips must take the pointer even while the bar is away and the rest of the window lets it through.
    QRegion reveal;
    // With the content hidden the region stays empty. It is still handed to the window, so the
    // strips of an earlier state do not go on catching the pointer.
    if (!m_controller->fullscreen().isContentHidden()) {
        for (DockEdgeStrip* strip : hitStrips())
            reveal += QRect(strip->mapTo(floating, QPoint(0, 0)), strip->size());
    }
    floating->setRevealRegion(reveal);
}

bool DockContainerView::isSlideTicking() const {
    return m_slideTicker->isRunning();
}

void DockContainerView::startTicking() {
    m_slideTicker->start();
}

// Places the bar first and then asks about motion at that same time. The frame in which a movement
// ends is thus still placed before the ticking stops, and the bar does not halt just short of its
// goal.
bool DockContainerView::tick() {
    placeBar();
    return m_controller->isSliding(m_frameTime) || m_appear.isMoving(m_frameTime);
}

// Draws just what lies behind the icons. The bar's own content belongs to m_dockView, a child
// widget, which is painted over this afterwards.
void DockContainerView::paintEvent(QPaintEvent*) {
    // The frame as it was placed: the background, the crest and the window's shape all stand there.
    const double t = m_frameTime;
    const bool opaque = drawsOpaque();
    QPainter painter(this);
    if (opaque) {
        // Nothing blends without a compositing manager: the strips at the edge, which stay in the window's
        // shape, get the window colour rather than stale pixels.
        const QColor base = DockBackgroundView::windowBackgroundColor(m_platform.appearance().colorScheme());
        for (DockEdgeStrip* strip : hitStrips())
            painter.fillRect(QRect(strip->mapTo(this, QPoint(0, 0)), strip->size()), base);
        // So does all the shape shows: where the bar does not cover it (a rounded end stretched to a fraction of a
        // pixel) the window colour stands, not what the window held before. Past the bar the shape holds only the
        // pixels drawn there, which cover it but for their antialiased edges.
        for (const QRect& rect : m_contentShape.translated(-mapTo(window(), QPoint(0, 0))))
            painter.fillRect(rect, base);
    }
    // Comes after the fills above, because the strips of an opaque window need their colour even
    // while there is no bar to draw.
    const QRectF bar = paintedBarRect(t);
    if (bar.isEmpty()) return;
    // Opaque: fades would blend with whatever the window held before; the shape shows or hides the bar.
    if (!opaque) painter.setOpacity(m_controller->slideOpacity() * m_appear.opacity(t));
    // The crest stands in for the whole background and has its rectangle from
    // updateCrestBackground already, so no placement is applied here.
    if (m_crest) {
        m_crest->paint(painter);
        return;
    }
    if (m_backgroundPlacement.isScaling()) {
        const QTransform world = painter.worldTransform();
        // The placement goes first and the painter's own transform after it. Replacing that
        // transform instead of combining the two would lose the widget's offset and pixel ratio.
        painter.setWorldTransform(m_backgroundPlacement * world);
        m_background->paint(painter, QPointF());
        painter.setWorldTransform(world);
        return;
    }
    m_background->paint(painter, QPointF(m_backgroundPlacement.dx(), m_backgroundPlacement.dy()));
}

void DockContainerView::resizeEvent(QResizeEvent*) {
    relayout();
}

void DockContainerView::showEvent(QShowEvent*) {
    setUp();
}

void DockContainerView::hideEvent(QHideEvent*) {
    m_slideTicker->stop();
}

// Sends pointer events to the bar before the usual handling, and notices when the container gets
// another window.
bool DockContainerView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Magnified faces reach past the bar into the dock area: the bar takes the pointer over them.
        if (m_dockView && m_dockView->takePointerBeyondBar(static_cast<QMouseEvent&>(*event))) {
            // The bar has used the event, so it ends here. One it does not want goes on to QWidget
            // and may travel up to the parent.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // Without a parent the container is its own window, which counts as having no host.
        QWidget* host = window() != this ? window() : nullptr;
        // A show comes many times for the same window; the steps below run just when the host is
        // another one. disappeared clears m_hostWindow, so a container shown again binds its
        // window anew.
        if (host != m_hostWindow) {
            m_hostWindow = host;
            // An opaque dock window paints only its shape itself; a full-window palette fill would be wasted.
            if (auto* floating = qobject_cast<FloatingNSWindow*>(host)) {
                if (!floating->isTranslucent()) floating->setAttribute(Qt::WA_NoSystemBackground);
                connect(floating, &FloatingNSWindow::translucentChanged, this, &DockContainerView::translucencyChanged,
                        Qt::UniqueConnection);
            }
            m_frameReporter->windowChanged(host);
            // The new window may differ in translucency from the old one, and it has neither a
            // reveal region nor a shape from this container yet, so all three are worked out
            // again.
            updateCrestBackground();
            updateRevealRegion();
            updateContentShape();
        }
    }
    // QWidget calls showEvent from here. The window is therefore bound before setUp runs.
    return QWidget::event(event);
}

// Runs at each show. The controller is told and the layout renewed every time, while the readers
// and the appear transition begin just once.
void DockContainerView::setUp() {
    m_disappeared = false;
    m_controller->appeared();
    if (!m_setUp) {
        m_setUp = true;
        if (m_fullscreenReader) m_fullscreenReader->appear();
        if (m_missionControlReader) m_missionControlReader->appear();
        m_appear.contentShown(DockAnimationSpeed::current(), now());
        // When the speed rule leaves no animation, contentShown has jumped to the end and there is
        // nothing to tick for.
        if (m_appear.isMoving(now())) startTicking();
    }
    relayout();
}

void DockContainerView::disappeared() {
    // Runs once for each appearance: setUp clears the mark, and the destructor can call this again
    // without a second report.
    if (m_disappeared || !m_controller) return;
    m_disappeared = true;
    m_controller->disappeared();
    // The monitor must not go on comparing windows with the frame of a dock that is no longer
    // there.
    if (m_inputs.intellihideMonitor) m_inputs.intellihideMonitor->removeDockFrame(m_inputs.screenIdentifier);
    m_frameReporter->detachMouseTracker();
    m_hostWindow = nullptr;
}

void DockContainerView::settingsChanged() {
    const DockSettings& settings = dockSettings();
    // A change that lays the row out again holds the magnification still while the row slides.
    if (MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator();
        magnification && changesRowLayout(m_appliedSettings, settings))
        magnification->beginStructuralSlide(structuralSlideDuration);
    // Replaced after the comparison above, so that the next change is measured against these
    // settings.
    m_appliedSettings = settings;
    // Acts on a change from off to on, and installs the handler only if none is registered yet; a
    // settings change of another kind leaves the keyboard alone.
    if (settings.enableKeyboardShortcuts != m_keyboardShortcutsEnabled) {
        m_keyboardShortcutsEnabled = settings.enableKeyboardShortcuts;
        // Turning them off changes nothing here: the navigation drops its own handler.
        if (m_keyboardShortcutsEnabled && m_inputs.dockNavController &&
            !m_inputs.dockNavController->hasKeyboardRegistration())
            m_inputs.dockNavController->installKeyHandler();
    }
    if (m_fullscreenReader) {
        m_fullscreenReader->setHideInFullscreen(settings.hideInFullscreen);
        m_fullscreenReader->setIncludeMaximizedWindows(settings.hideInFullscreenMaximizedWindows);
    }
    // The controller gets the settings before relayout, which asks it for the slide offset and
    // whether hiding applies. In the other order the bar would be placed by the old rules.
    m_controller->setSettings(settings);
    readCrestProfile();
    relayout();
    update();
}

void DockContainerView::profileChanged() {
    MagnificationCoordinator* magnification = m_dockView->magnificationCoordinator();
    if (!magnification) return;
    // The new content starts from rest, with no edge gesture taken from the old one for a second.
    magnification->resetToRest();
    // Set back to 0, so the new profile's row does not open at a place scrolled to in the old one.
    magnification->setScrollOffset(0);
    magnification->pointerInput().setDeadZoneSuppressedUntil(magnification->now() + 1);
    // With the shelf open, the file tray pause is asked for again after the reset, so the new
    // content does not magnify beneath it.
    if (m_inputs.expansionController &&
        m_inputs.expansionController->state() == DockExpansionController::ExpansionState::superExpanded)
        magnification->pause(MagnificationCoordinator::PauseReason::fileTrayOpen);
}

void DockContainerView::hoverChanged(bool hovering) {
    m_controller->hoverChanged(hovering);
}

void DockContainerView::setScreen(const platform::DisplayInfo& screen) {
    // Stored first: dockArea, the overlays and the active screen test all read it from here.
    m_inputs.screen = screen;
    m_slideTicker->setClock(m_platform.frameClock(screen.name));
    m_controller->setScreen(screen);
    // Everything else that moves on the bar goes on at the new display's frames too.
    if (MagnificationCoordinator* magnification = m_dockView ? m_dockView->magnificationCoordinator() : nullptr) {
        magnification->setScreen(screen.name);
        // The clock is fetched after the coordinator has its new screen; fetched before, it could
        // still be the old display's.
        if (m_magnifiedShapeTicker) m_magnifiedShapeTicker->setClock(magnification->frameClock());
    }
    relayout();
}

bool DockContainerView::applyContentHidden(bool hidden) {
    // Returns false when there is no floating window to hide, so the caller can tell that nothing
    // was done. onHostWindowRebound applies the state again when a window arrives.
    auto* floating = qobject_cast<FloatingNSWindow*>(window());
    if (!floating) return false;
    floating->setContentHidden(hidden);
    return true;
}

void DockContainerView::updateWindowCovering() {
    // Over a full-screen window the dock must stand above it while it shows there.
    if (auto* floating = qobject_cast<FloatingNSWindow*>(window()))
        floating->setCoversFullScreen(m_controller->isFullscreenOnThisDisplay() &&
                                      m_controller->fullscreen().phase() != FullscreenDockPhase::hidden);
}

} // namespace quayline
