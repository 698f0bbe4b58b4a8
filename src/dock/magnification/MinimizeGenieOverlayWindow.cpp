/*
 * Shows one display's cover as an unmanaged window that takes no input: the plate at the bottom,
 * then the layers' strips over it. While frames run, a tick fixes the frame time, recuts the
 * window shape if the cover is cut, and asks for a repaint of the parts the strips touched.
 * Cutting and painting both read that one stored time, so the shape and the picture show the same
 * pose. Layers and plates can come before or during the frames, and reset() clears both for the
 * next scene.
 */
#include "dock/magnification/MinimizeGenieOverlayWindow.h"

#include "platform/OverlayLayer.h"
#include "platform/Platform.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

QList<QRect> rectsOf(const QRegion& region) {
    return QList<QRect>(region.begin(), region.end());
}

} // namespace

MinimizeGenieOverlayWindow::MinimizeGenieOverlayWindow(platform::Platform& platform, quint32 displayID,
                                                       platform::FrameClock& frameClock, const QRectF& topLeftFrame,
                                                       std::function<std::optional<quintptr>()> dockWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_platform(platform)
    , m_displayID(displayID)
    , m_dockWindow(std::move(dockWindow))
    , m_frames(frameClock, [this] { return tick(); }) {
    m_compositing = platform.overlayLayer().hasCompositingManager();
    // Fixed here for the life of the window: setCompositing() changes only m_compositing, and
    // painting keeps to this value.
    m_translucent = m_compositing;
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    // Qt erases nothing before a paint, so paintEvent() has to fill the whole exposed region
    // itself.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setWindowTitle(QStringLiteral("Quayline Pro genie cover"));
    updateFrame(topLeftFrame);
    // winId() creates the native window if there is none yet, so the region is in place before the
    // first show.
    platform.overlayLayer().setInputRegion(platform::WindowId(winId()), QList<QRect>{});
    // A manager that stops during a scene leaves a translucent cover black where it is clear: cut it at once.
    connect(&platform.overlayLayer(), &platform::OverlayLayer::compositingManagerChanged, this,
            &MinimizeGenieOverlayWindow::setCompositing);
}

MinimizeGenieOverlayWindow::~MinimizeGenieOverlayWindow() = default;

double MinimizeGenieOverlayWindow::now() const {
    return m_platform.clock().monotonicSeconds();
}

void MinimizeGenieOverlayWindow::updateFrame(const QRectF& topLeftFrame) {
    // Rounds outwards so that no edge pixel stays uncovered: 10.4 to 109.6 becomes 10 to 110.
    const QRect frame = topLeftFrame.toAlignedRect();
    if (geometry() != frame) setGeometry(frame);
}

void MinimizeGenieOverlayWindow::addLayer(std::shared_ptr<GenieLayer> layer) {
    m_layers.push_back(std::move(layer));
    applyCut();
    update();
}

void MinimizeGenieOverlayWindow::setPlate(const QImage& plate) {
    m_plate = plate;
    applyCut();
    update();
}

void MinimizeGenieOverlayWindow::setPlateArea(const std::optional<QRegion>& area) {
    if (area == m_plateArea && area.has_value() == m_plateArea.has_value()) return;
    // Between two known areas only the difference needs paint: 0 to 100 changing to 50 to 150
    // repaints 0 to 50 and 100 to 150. No area means the plate shows everywhere, so going to or
    // from that repaints the whole window.
    const QRegion changed = area && m_plateArea ? QRegion(*area).xored(*m_plateArea) : QRegion(rect());
    m_plateArea = area;
    if (!m_plate.isNull()) update(changed);
}

void MinimizeGenieOverlayWindow::orderFront() {
    // Cut before the first map: without a compositing manager an uncut cover would blank the display.
    beginFrame();
    applyCut();
    // Beneath the dock before the map: a new window would map above it.
    placeBelowDock();
    if (!isVisible()) show();
    // Paints before returning, where update() would wait for the event loop.
    repaint();
}

void MinimizeGenieOverlayWindow::reset() {
    m_frames.stop();
    hide();
    m_plate = QImage();
    m_plateArea.reset();
    m_layers.clear();
    m_lastDrawn = QRect();
    applyCut();
}

void MinimizeGenieOverlayWindow::setCompositing(bool running) {
    if (m_compositing == running) return;
    // isCut() is asked on both sides of the assignment, as only a change in its answer calls for a
    // new shape.
    const bool wasCut = isCut();
    m_compositing = running;
    if (wasCut == isCut()) return;
    // Made again from the current poses.
    m_cutPoses.reset();
    // The old shape has to be lifted here, since applyCut() returns at once for an uncut cover.
    if (!isCut() && m_cut) {
        m_cut.reset();
        m_platform.overlayLayer().setBoundingRegion(platform::WindowId(winId()), std::nullopt);
    }
    applyCut();
    update();
}

void MinimizeGenieOverlayWindow::restack() {
    if (isVisible()) placeBelowDock();
}

void MinimizeGenieOverlayWindow::placeBelowDock() {
    if (!m_dockWindow) return;
    if (const std::optional<quintptr> dock = m_dockWindow())
        m_platform.overlayLayer().stackBelow(platform::WindowId(winId()), platform::WindowId(*dock));
}

void MinimizeGenieOverlayWindow::startFrames() {
    // The first frame at once; the rest on the clock's own.
    if (!m_frames.isRunning() && tick()) m_frames.start();
}

QRect MinimizeGenieOverlayWindow::strips(double time) const {
    QRectF bounds;
    // The union is one bounding box, so it also takes in the space between strips that lie apart.
    for (const auto& layer : m_layers)
        bounds |= layer->boundsAt(time);
    return bounds.toAlignedRect();
}

void MinimizeGenieOverlayWindow::beginFrame() {
    m_frameTime = now();
}

bool MinimizeGenieOverlayWindow::tick() {
    beginFrame();
    const double time = m_frameTime;
    const QRect drawn = strips(time);
    applyCut();
    // Only what the strips covered last frame and cover now.
    update(m_lastDrawn.united(drawn));
    m_lastDrawn = drawn;
    // False once no layer has frames left; the repaint for the last pose has been requested by
    // then.
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [time](const auto& layer) { return layer->isPlaying() && !layer->isFinished(time); });
}

void MinimizeGenieOverlayWindow::applyCut() {
    if (!isCut()) return;
    // The strips stand still between keyframes (1/120 s apart): a frame on the same ones changes nothing.
    std::optional<std::vector<GenieLayer::Pose>> poses;
    // With a plate, poses stays nullopt and the window gets its full shape. Without one it holds a
    // list, even an empty one: no layers then give an empty region, not a full window.
    if (m_plate.isNull()) {
        poses.emplace();
        poses->reserve(m_layers.size());
        for (const auto& layer : m_layers)
            poses->push_back(layer->poseAt(m_frameTime));
    }
    if (poses == m_cutPoses) return;
    m_cutPoses = poses;
    std::optional<QRegion> cut;
    if (poses) {
        QRegion region;
        for (const auto& layer : m_layers)
            region += layer->shapeAt(m_frameTime).cover;
        cut = region;
    }
    // Different poses can still cover the same region, which needs no new call to the overlay
    // layer.
    if (cut == m_cut && m_cut.has_value() == cut.has_value()) return;
    m_cut = cut;
    const platform::WindowId window(winId());
    if (cut)
        m_platform.overlayLayer().setBoundingRegion(window, rectsOf(*cut));
    else
        m_platform.overlayLayer().setBoundingRegion(window, std::nullopt);
}

void MinimizeGenieOverlayWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!m_plate.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Source mode replaces pixels along with their alpha, so this first clears the exposed
        // part and then lets the plate in only within its area. The live display shows through
        // elsewhere.
        if (m_translucent && m_plateArea) {
            painter.fillRect(event->rect(), Qt::transparent);
            painter.setClipRegion(event->region() & *m_plateArea);
        }
        painter.drawImage(QRectF(rect()), m_plate);
        // The strips may reach beyond the plate area, so its clip must go before they are painted.
        painter.setClipRegion(event->region());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), m_translucent ? QColor(Qt::transparent) : QColor(Qt::black));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    for (const auto& layer : m_layers)
        layer->paint(painter, m_frameTime);
}

} // namespace quayline
