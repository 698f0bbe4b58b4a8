#include "dock/magnification/MinimizeGenieOverlayWindow.h"

#include "platform/OverlayLayer.h"
#include "platform/Platform.h"

#include <QPaintEvent>
#include <QPainter>

#include <chrono>

namespace quayline {

namespace {

// About one display frame; the layers' keyframes are 1/120 s apart, so nothing is skipped that shows. A play
// lasts half a second, so a work item per frame is cheap enough and keeps virtual time in charge on sim.
constexpr std::chrono::milliseconds frameInterval{16};

QList<QRect> rectsOf(const QRegion& region) {
    return QList<QRect>(region.begin(), region.end());
}

} // namespace

MinimizeGenieOverlayWindow::MinimizeGenieOverlayWindow(platform::Platform& platform, quint32 displayID,
                                                       const QRectF& topLeftFrame,
                                                       std::function<std::optional<quintptr>()> dockWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_platform(platform)
    , m_displayID(displayID)
    , m_dockWindow(std::move(dockWindow)) {
    m_compositing = platform.overlayLayer().hasCompositingManager();
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, m_compositing);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setWindowTitle(QStringLiteral("Quayline Pro genie cover"));
    updateFrame(topLeftFrame);
    platform.overlayLayer().setInputRegion(platform::WindowId(winId()), QList<QRect>{});
}

MinimizeGenieOverlayWindow::~MinimizeGenieOverlayWindow() {
    stopFrames();
}

void MinimizeGenieOverlayWindow::stopFrames() {
    if (m_frame) m_platform.scheduler().cancel(*m_frame);
    m_frame.reset();
}

double MinimizeGenieOverlayWindow::now() const {
    return std::chrono::duration<double>(m_platform.clock().monotonicNow()).count();
}

void MinimizeGenieOverlayWindow::updateFrame(const QRectF& topLeftFrame) {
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

void MinimizeGenieOverlayWindow::orderFront() {
    // Cut before the first map: without a compositing manager an uncut cover would blank the display.
    beginFrame();
    applyCut();
    if (!isVisible()) show();
    restack();
    repaint();
}

void MinimizeGenieOverlayWindow::reset() {
    stopFrames();
    hide();
    m_plate = QImage();
    m_layers.clear();
    m_lastDrawn = QRect();
    applyCut();
}

void MinimizeGenieOverlayWindow::restack() {
    if (!isVisible() || !m_dockWindow) return;
    if (const std::optional<quintptr> dock = m_dockWindow())
        m_platform.overlayLayer().stackBelow(platform::WindowId(winId()), platform::WindowId(*dock));
}

void MinimizeGenieOverlayWindow::startFrames() {
    if (!m_frame) tick();
}

QRect MinimizeGenieOverlayWindow::strips(double time) const {
    QRectF bounds;
    for (const auto& layer : m_layers)
        bounds |= layer->boundsAt(time);
    return bounds.toAlignedRect();
}

void MinimizeGenieOverlayWindow::beginFrame() {
    m_frameTime = now();
}

void MinimizeGenieOverlayWindow::tick() {
    beginFrame();
    const double time = m_frameTime;
    const QRect drawn = strips(time);
    applyCut();
    // Only what the strips covered last frame and cover now.
    update(m_lastDrawn.united(drawn));
    m_lastDrawn = drawn;
    bool moving = false;
    for (const auto& layer : m_layers)
        if (layer->isPlaying() && !layer->isFinished(time)) moving = true;
    m_frame.reset();
    if (moving) m_frame = m_platform.scheduler().scheduleAfter(frameInterval, [this] { tick(); });
}

void MinimizeGenieOverlayWindow::applyCut() {
    if (m_compositing) return;
    // The strips stand still between keyframes (1/120 s apart): a frame on the same ones changes nothing.
    std::optional<std::vector<std::pair<const GenieLayer*, int>>> poses;
    if (m_plate.isNull()) {
        poses.emplace();
        poses->reserve(m_layers.size());
        for (const auto& layer : m_layers)
            poses->emplace_back(layer.get(), layer->isPlaying() ? layer->keyframeAt(m_frameTime) : -1);
    }
    if (poses == m_cutPoses) return;
    m_cutPoses = poses;
    std::optional<QRegion> cut;
    if (poses) {
        QRegion region;
        for (const auto& layer : m_layers)
            region += layer->coverAt(m_frameTime);
        cut = region;
    }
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
        painter.drawImage(QRectF(rect()), m_plate);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), m_compositing ? QColor(Qt::transparent) : QColor(Qt::black));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    for (const auto& layer : m_layers)
        layer->paint(painter, m_frameTime);
}

} // namespace quayline
