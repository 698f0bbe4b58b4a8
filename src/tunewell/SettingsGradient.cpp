/*
 * Paints drifting, blurred colour blobs and can cut them to the shape of another widget's content.
 * While the view is visible in a window that is not minimised, one repeating timer gives the blobs
 * new random targets and a second advances the m_now clock and repaints. Each frame reads the
 * blobs' springs at m_now, draws them into a small image and scales that up. Showing, hiding,
 * activation, new colours and a new speed all go through startTimer and stopTimer, which keep at
 * most one pair of timers alive. The clip widget at the end lays such a gradient over its content.
 */
#include "tunewell/SettingsGradient.h"

#include "platform/Scheduler.h"
#include "tunewell/SettingsKit.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

namespace tunewell {

namespace {

// generateDouble stays below 1, so low can come up but high is the open end of the range.
double uniform(double low, double high) {
    return low + QRandomGenerator::global()->generateDouble() * (high - low);
}

// Positions are fractions of the view, turned into pixels only in renderFrame, so a resize needs
// no new blobs.
QPointF randomStartPoint() {
    return {uniform(0, 1), uniform(0, 1)};
}

std::chrono::nanoseconds seconds(double value) {
    return std::chrono::nanoseconds(std::llround(value * 1e9));
}

platform::Scheduler* scheduler() {
    return SettingsKit::services().scheduler;
}

} // namespace

// The motion slots are 0 and 1 for the start point, 2 and 3 for the end point, and 4 for the
// opacity; createBlobs and retarget fill them in the same order.
QPointF SettingsFluidGradient::Blob::start(double now) const {
    return {motion[0].value(now), motion[1].value(now)};
}

QPointF SettingsFluidGradient::Blob::end(double now) const {
    return {motion[2].value(now), motion[3].value(now)};
}

double SettingsFluidGradient::Blob::opacity(double now) const {
    return motion[4].value(now);
}

SettingsFluidGradient::SettingsFluidGradient(QList<QColor> blobs, QList<QColor> highlights, double speed, double blur,
                                             QWidget* parent)
    : QWidget(parent)
    , m_speed(speed)
    , m_blur(blur) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setColors(blobs, highlights);
}

// The timer callbacks hold this, so they must be cancelled before the object goes.
SettingsFluidGradient::~SettingsFluidGradient() {
    stopTimer();
}

QPointF SettingsFluidGradient::randomEndOffset() const {
    const double size = uniform(0.15, 0.75);
    // A view not laid out yet has no proportions: aspect 1.
    const double quotient = double(width()) / double(height());
    // Only wide views stretch the offset: 300 by 100 gives 3, so size 0.5 and factor 1 yield (0.5,
    // 1.5), while 100 by 300 gives 1. A zero height makes the quotient infinite or not a number,
    // which also ends as 1.
    const double aspect = std::isfinite(quotient) ? std::max(1.0, quotient) : 1.0;
    const double factor = uniform(0.25, 1.75);
    return {size, size * aspect * factor};
}

// Matches blobs to colours by index: going from 3 colours to 5 recolours the first 3 and appends
// 2, and going back drops the last 2.
void SettingsFluidGradient::createBlobs(QList<Blob>& blobs, const QList<QColor>& colors) {
    while (blobs.size() > colors.size())
        blobs.removeLast();
    for (qsizetype index = 0; index < colors.size(); ++index) {
        if (index < blobs.size()) {
            blobs[index].color = colors.at(index); // its place and motion stay
            continue;
        }
        Blob blob;
        blob.color = colors.at(index);
        const QPointF start = randomStartPoint();
        const QPointF end = start + randomEndOffset();
        for (auto [slot, value] : {std::pair{0, start.x()}, {1, start.y()}, {2, end.x()}, {3, end.y()}, {4, 1.0}})
            blob.motion[std::size_t(slot)].jumpTo(value);
        blobs.append(blob);
    }
}

void SettingsFluidGradient::setColors(const QList<QColor>& blobs, const QList<QColor>& highlights) {
    if (blobs == m_baseColors && highlights == m_highlightColors) return;
    m_baseColors = blobs;
    m_highlightColors = highlights;
    createBlobs(m_base, blobs);
    createBlobs(m_highlights, highlights);
    stopTimer();
    startTimer();
    update();
}

// The change waits for the event loop, and the comparison is made there, so several calls in a row
// apply in order. With this as the context, a pending call is dropped if the gradient is destroyed
// first.
void SettingsFluidGradient::setSpeed(double speed) {
    QMetaObject::invokeMethod(
        this,
        [this, speed] {
            if (speed == m_speed) return;
            m_speed = speed;
            stopTimer();
            startTimer();
        },
        Qt::QueuedConnection);
}

// The blur setting is an exponent on the view's shorter side: 400 with 0.5 gives a radius of 20,
// and 0 gives 1.
double SettingsFluidGradient::blurRadius() const {
    return std::pow(m_blurValue, m_blur);
}

void SettingsFluidGradient::startTimer() {
    stopTimer();
    platform::Scheduler* clock = scheduler();
    // The speed test also guards the division below. When a condition fails the timers stay
    // stopped, and a later show, activation or window state change tries again.
    if (!clock || m_speed <= 0 || !isVisible() || window()->isMinimized()) return;
    // Kept so that stopTimer cancels the ids on the scheduler that issued them.
    m_scheduler = clock;
    m_tick = clock->scheduleRepeating(seconds(1 / m_speed), [this] { retarget(); });
    m_frames = clock->scheduleRepeating(seconds(1 / framesPerSecond), [this] {
        // The clock moves by a fixed step per callback, not by measured time, so it stands still
        // while the timers are stopped and the springs go on from the same moment.
        m_now += 1 / framesPerSecond;
        update();
    });
}

void SettingsFluidGradient::stopTimer() {
    // On the scheduler that runs them, even if the kit was installed anew since.
    if (m_scheduler && m_tick) m_scheduler->cancel(m_tick);
    if (m_scheduler && m_frames) m_scheduler->cancel(m_frames);
    m_scheduler = nullptr;
    m_tick = 0;
    m_frames = 0;
}

void SettingsFluidGradient::retarget() {
    if (!isVisible() || window()->isMinimized() || m_speed <= 0) return;
    ++m_retargets;
    // A spring of mass 10/speed, stiffness 100 and damping 50, so that each move lasts about one interval.
    const double mass = 10 / m_speed;
    const double omega = std::sqrt(100 / mass);
    const double response = 2 * std::numbers::pi / omega;
    const double damping = std::min(1.0, 50 / (2 * std::sqrt(100 * mass)));
    for (QList<Blob>* set : {&m_base, &m_highlights})
        for (Blob& blob : *set) {
            const QPointF start = randomStartPoint();
            const QPointF end = start + randomEndOffset();
            const double opacity = uniform(0.5, 1.0);
            const double targets[] = {start.x(), start.y(), end.x(), end.y(), opacity};
            for (std::size_t slot = 0; slot < blob.motion.size(); ++slot)
                blob.motion[slot].animateTo(targets[slot], response, damping, m_now);
        }
}

// Queued, so the size is read once the current event is done; after a run of resizes the last one
// decides the blur.
void SettingsFluidGradient::reportBlurLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_blurValue = std::min(width(), height());
            update();
        },
        Qt::QueuedConnection);
}

QImage SettingsFluidGradient::renderFrame(QSize size) const {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    if (size.isEmpty()) return frame;
    // The blur: drawn small and scaled up smoothly, which softens the blobs by about the radius.
    const double radius = blurRadius();
    // A radius of 20 gives 0.1, so a 600 by 400 frame is drawn at 60 by 40. A radius up to 2 draws
    // at full size, and one above 64 stays at 1/32.
    const double scale = radius > 2 ? std::clamp(2 / radius, 1.0 / 32, 1.0) : 1.0;
    const QSize small(std::max(1, int(std::lround(size.width() * scale))),
                      std::max(1, int(std::lround(size.height() * scale))));
    QImage blobs(small, QImage::Format_ARGB32_Premultiplied);
    blobs.fill(Qt::transparent);
    {
        QPainter painter(&blobs);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const auto draw = [&](const Blob& blob) {
            const QPointF centre(blob.start(m_now).x() * small.width(), blob.start(m_now).y() * small.height());
            const QPointF far(blob.end(m_now).x() * small.width(), blob.end(m_now).y() * small.height());
            // The start point is the centre and the distance to the end point gives the radii: on
            // 60 pixels, 0.2 and 0.7 make centre 12 and radius 30. The floor of 0.5 keeps the
            // painter's scale from reaching zero when the points meet.
            const double rx = std::max(0.5, std::abs(far.x() - centre.x()));
            const double ry = std::max(0.5, std::abs(far.y() - centre.y()));
            QColor solid = blob.color;
            QColor clear = solid;
            clear.setAlphaF(0);
            // The gradient is defined on a unit circle and stretched into the ellipse by the
            // painter's scale. The clear stop keeps the blob's own colour, so only the alpha fades
            // at the rim.
            QRadialGradient fill(QPointF(0, 0), 1);
            fill.setColorAt(0, solid);
            fill.setColorAt(0.9, solid);
            fill.setColorAt(1, clear);
            painter.save();
            // A spring with damping below 1 can overshoot its target, so the value may leave the 0
            // to 1 range.
            painter.setOpacity(std::clamp(blob.opacity(m_now), 0.0, 1.0));
            painter.translate(centre);
            painter.scale(rx, ry);
            painter.setBrush(fill);
            painter.drawEllipse(QPointF(0, 0), 1, 1);
            painter.restore();
        };
        for (const Blob& blob : m_base)
            draw(blob);
        // Overlay blends with what is already there, so the highlights must follow the base blobs.
        painter.setCompositionMode(QPainter::CompositionMode_Overlay);
        for (const Blob& blob : m_highlights)
            draw(blob);
    }
    QPainter painter(&frame);
    // The smooth scaling makes the blur; without it the small image's pixels would show as blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), blobs);
    return frame;
}

// A null source turns the clipping off, and the opacity given here is then ignored.
void SettingsFluidGradient::clipTo(QWidget* source, double opacity) {
    m_clipSource = source;
    m_clipOpacity = opacity;
    update();
}

void SettingsFluidGradient::paintEvent(QPaintEvent*) {
    QImage frame = renderFrame(size());
    if (m_clipSource) {
        // Only where the content draws.
        QImage shape(size(), QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        m_clipSource->render(&shape, QPoint(), QRegion(), QWidget::DrawChildren);
        QPainter cut(&frame);
        // Keeps the frame in proportion to the shape's alpha: full under solid content, half at
        // alpha 0.5, nothing where the content is empty. Both images start at the origin, so this
        // widget must lie exactly over the source.
        cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cut.drawImage(0, 0, shape);
    }
    QPainter painter(this);
    painter.setOpacity(m_clipSource ? m_clipOpacity : 1.0);
    painter.drawImage(0, 0, frame);
}

void SettingsFluidGradient::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startTimer();
    reportBlurLater();
}

void SettingsFluidGradient::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopTimer();
}

void SettingsFluidGradient::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reportBlurLater();
}

void SettingsFluidGradient::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        // Deactivated, the blobs freeze where their springs end; activated again, they move on.
        if (isActiveWindow())
            startTimer();
        else
            stopTimer();
    } else if (event->type() == QEvent::WindowStateChange) {
        // startTimer first stops the old timers and then checks for a minimised window, so one
        // call serves both minimising and restoring.
        startTimer();
    }
}

// The two colour lists are shuffled separately, so blobs and highlights usually differ in order.
// The gradient stays out of the layout, which would otherwise put it below the content instead of
// over it.
SettingsGradientClip::SettingsGradientClip(QWidget* content, const QList<QColor>& colors, double speed, double blur,
                                           double opacity, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    auto shuffled = [&colors] {
        QList<QColor> order = colors;
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        return order;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_content) layout->addWidget(m_content);
    m_gradient = new SettingsFluidGradient(shuffled(), shuffled(), speed, blur, this);
    m_gradient->clipTo(m_content, opacity);
    m_gradient->raise();
}

void SettingsGradientClip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The clip's shape is drawn from the content's own origin, so the gradient takes the content's
    // exact geometry; without content it fills the widget.
    m_gradient->setGeometry(m_content ? m_content->geometry() : rect());
}

SettingsGradientClip* settingsGradientClip(QWidget* view, const QList<QColor>& colors, double speed, double blur,
                                           double opacity) {
    return new SettingsGradientClip(view, colors, speed, blur, opacity);
}

} // namespace tunewell
