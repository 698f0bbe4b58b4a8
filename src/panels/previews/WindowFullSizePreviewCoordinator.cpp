/*
 * Runs the peek in three stages: show() schedules a delayed task, the task asks the shared
 * Paneforge facade for the window, and the answer goes to present(), which works out the frame and
 * puts up a panel that ignores the mouse. Both later stages compare the serial number they were
 * started with to the current one, which show() and hide() raise, so an outdated answer does
 * nothing. The panel is made at the first present() and reused until hide() lets it go; hide()
 * also undoes the dimming of the source panel if it took place.
 */
#include "panels/previews/WindowFullSizePreviewCoordinator.h"

#include "paneforge/Paneforge.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/WindowFullSizePreviewContent.h"
#include "platform/Accessibility.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"
#include "platform/WindowServer.h"

#include <QRegion>

#include <chrono>
#include <cmath>

namespace quayline {

namespace {

WindowFullSizePreviewCoordinator* sharedInstance = nullptr;

// The frame less the window manager's decorations, in screen coordinates (y grows upwards). The frame as it was
// when they would leave nothing.
QRectF ownArea(const QRectF& frame, const QMarginsF& extents) {
    // The bottom margin moves the origin because y grows upwards: a frame at (100, 200) of 800 by
    // 600, with 30 on top and 5 on the other sides, becomes (105, 205) of 790 by 565.
    const QRectF own(frame.x() + extents.left(), frame.y() + extents.bottom(),
                     frame.width() - extents.left() - extents.right(),
                     frame.height() - extents.top() - extents.bottom());
    return own.width() > 0 && own.height() > 0 ? own : frame;
}

} // namespace

WindowFullSizePreviewCoordinator::WindowFullSizePreviewCoordinator(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

WindowFullSizePreviewCoordinator::~WindowFullSizePreviewCoordinator() {
    hide();
    // Cleared only while it still points here, so that destroying a replaced instance leaves its
    // successor registered.
    if (sharedInstance == this) sharedInstance = nullptr;
}

WindowFullSizePreviewCoordinator* WindowFullSizePreviewCoordinator::shared() {
    return sharedInstance;
}

void WindowFullSizePreviewCoordinator::setShared(WindowFullSizePreviewCoordinator* instance) {
    sharedInstance = instance;
}

void WindowFullSizePreviewCoordinator::show(const WindowPreview& preview, bool dimsSourcePanel, double delaySeconds) {
    if (preview.windowId < 0) {
        hide();
        return;
    }
    m_dimsSourcePanel = dimsSourcePanel;
    // The member is emptied before the token is cancelled, so isPending() does not go on reporting
    // a cancelled task.
    if (m_pendingTask) m_platform.scheduler().cancel(*std::exchange(m_pendingTask, std::nullopt));
    m_activePreviewID = preview.id;
    const std::uint64_t serial = ++m_taskSerial;
    // Cut to whole milliseconds: 0.2505 seconds waits 250. A zero or negative delay waits 0, but
    // still goes through the scheduler instead of presenting within this call.
    const auto delay = delaySeconds > 0 ? std::chrono::milliseconds(std::int64_t(std::trunc(delaySeconds * 1000)))
                                        : std::chrono::milliseconds(0);
    QPointer<WindowFullSizePreviewCoordinator> weak(this);
    // The task takes copies of the preview's id and image, since the reference passed to show()
    // need not outlive the delay.
    m_pendingTask = m_platform.scheduler().scheduleAfter(
        delay, [weak, serial, windowId = preview.windowId, id = preview.id, image = preview.image] {
            paneforge::Paneforge* facade = paneforge::Paneforge::shared();
            if (!weak || weak->m_taskSerial != serial || !facade) return;
            facade->window(std::uint32_t(windowId),
                           [weak, serial, id, image](std::optional<paneforge::CapturedWindow> window) {
                               // Superseded by a newer request or a hide while the look-up ran.
                               if (!weak || weak->m_taskSerial != serial || weak->m_activePreviewID != id) return;
                               // Cleared only once the answer is in, so isPending() covers the
                               // look-up as well as the delay.
                               weak->m_pendingTask.reset();
                               if (window) weak->present(*window, image);
                           });
        });
}

void WindowFullSizePreviewCoordinator::hide() {
    if (m_pendingTask) m_platform.scheduler().cancel(*std::exchange(m_pendingTask, std::nullopt));
    // Raised even with nothing scheduled: a look-up already under way has no token to cancel and
    // is turned away by this number alone.
    ++m_taskSerial;
    m_activePreviewID.reset();
    if (FloatingNSWindow* panel = m_panel) {
        panel->orderOut();
        // The overlay layer is told while the panel still has its window id; deleteLater()
        // destroys the panel only once control is back in the event loop.
        m_platform.overlayLayer().releasePanelWindow(platform::WindowId(panel->winId()));
        panel->deleteLater();
        // Reset by hand, since a QPointer empties itself only when its object is destroyed, and
        // the next present() must not reuse a panel that is about to go.
        m_panel = nullptr;
        m_hostingController = nullptr;
    }
    // Opacity is given back once and only if present() dimmed the panel, so a repeated hide() does
    // not touch it.
    if (std::exchange(m_didDimSourcePanel, false)) fadeSourcePanel(1.0);
}

void WindowFullSizePreviewCoordinator::fadeSourcePanel(double alpha) {
    PanelCoordinator* host = PanelCoordinator::shared();
    // Dropped when the host displays nothing, as there is then no preview panel to fade.
    if (host && host->currentlyDisplayedID()) host->fadeAlpha(alpha);
}

void WindowFullSizePreviewCoordinator::present(const paneforge::CapturedWindow& window,
                                               std::optional<QImage> fallback) {
    const std::optional<QRectF> frame = peekFrame(m_platform, window);
    // Without a usable frame nothing changes: no panel is made, and the source panel is not
    // dimmed.
    if (!frame) return;
    // The picture cached with the window is preferred; the one the preview carried when show() was
    // called stands in when there is none.
    std::optional<QImage> image = window.cachedPreview ? window.cachedPreview : std::move(fallback);
    if (image && image->isNull()) image.reset();
    auto* content = new WindowFullSizePreviewContent(image, frame->size());
    m_hostingController = content;
    if (!m_panel) {
        auto* panel = new FloatingNSWindow(m_platform, QRectF(), nullptr, FloatingNSWindow::Role::panel,
                                           platform::OverlayLayer::peekRank);
        panel->setIgnoresMouseEvents(true);
        if (PanelCoordinator* host = PanelCoordinator::shared()) panel->setOverlaySpace(host->overlaySpace());
        m_panel = panel;
    }
    // Without a compositing manager a clear area would come out black: nothing is drawn then.
    m_panel->setContentShape(image ? std::nullopt : std::optional<QRegion>(QRegion()));
    m_panel->setContentView(content);
    m_panel->setFrame(*frame, true);
    // Ordered front last, after shape, content and frame: a new panel starts with an empty
    // rectangle and should not appear with it.
    m_panel->orderFrontRegardless();
    if (m_dimsSourcePanel) {
        m_didDimSourcePanel = true;
        fadeSourcePanel(dimmedPanelAlpha);
    }
}

template <typename T>
std::optional<T> WindowFullSizePreviewCoordinator::axValue(platform::Accessibility& accessibility,
                                                           const platform::AccessibilityElement& element,
                                                           const QString& attribute) {
    platform::AccessibilityValue value;
    if (accessibility.copyAttribute(element, attribute, &value) != platform::AccessibilityResult::success)
        return std::nullopt;
    // The value is a variant, and get_if matches only the exact type held, so a size found where a
    // point is wanted comes back as none, just like a failed read.
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    return std::nullopt;
}

// The template's body is in this source file, so the types that other files use have to be
// instantiated here; a further type would fail to link there until it is added.
template std::optional<QPointF>
WindowFullSizePreviewCoordinator::axValue<QPointF>(platform::Accessibility&, const platform::AccessibilityElement&,
                                                   const QString&);
template std::optional<QSizeF> WindowFullSizePreviewCoordinator::axValue<QSizeF>(platform::Accessibility&,
                                                                                 const platform::AccessibilityElement&,
                                                                                 const QString&);

std::optional<platform::DisplayInfo>
WindowFullSizePreviewCoordinator::peekScreen(const platform::Displays& displays,
                                             std::optional<std::uint32_t> displayID) {
    if (displayID)
        for (const platform::DisplayInfo& screen : displays.displays())
            if (screen.displayID == *displayID) return screen;
    // Also reached when an id was given but no connected display carries it.
    if (auto under = displays.displayUnderPointer()) return under;
    return displays.mainDisplay();
}

std::optional<QRectF> WindowFullSizePreviewCoordinator::peekFrame(platform::Platform& platform,
                                                                  const paneforge::CapturedWindow& window) {
    const platform::Displays& displays = platform.displays();
    const QMarginsF extents = platform.windowServer().frameExtents(window.id);
    const std::optional<QSizeF> size =
        axValue<QSizeF>(platform.accessibility(), window.axElement, QStringLiteral("AXSize"));
    // The position is read only once the size has proved usable; an empty or missing size leads to
    // the bounds further down.
    const std::optional<QPointF> position =
        size && size->width() > 0 && size->height() > 0
            ? axValue<QPointF>(platform.accessibility(), window.axElement, QStringLiteral("AXPosition"))
            : std::nullopt;
    if (size && position) {
        // The position is the window's top-left corner. Without screens there is no height to flip
        // against, and y is only lowered by the window's height: (10, 500) with 300 by 200 gives a
        // rectangle from (10, 300).
        const QRectF topLeftBased(*position, *size);
        // Every screen shares the primary screen's flip; without screens the numbers are taken as they are.
        if (!peekScreen(displays, window.owningDisplayID) || displays.displays().isEmpty())
            return ownArea(QRectF(position->x(), position->y() - size->height(), size->width(), size->height()),
                           extents);
        return ownArea(paneforge::ScreenCoordinates::flip(displays, topLeftBased), extents);
    }
    // Reached when either Accessibility value is missing or the size is empty. These bounds are
    // flipped against the main display's height, or against 0 without one.
    if (window.bounds.width() > 0 && window.bounds.height() > 0) {
        const auto main = displays.mainDisplay();
        return ownArea(paneforge::ScreenCoordinates::flip(window.bounds, main ? main->frame.height() : 0), extents);
    }
    return std::nullopt;
}

} // namespace quayline
