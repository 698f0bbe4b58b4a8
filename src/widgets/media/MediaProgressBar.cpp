/*
 * Draws a rounded progress track with the elapsed and end times under it, and turns presses and
 * drags on the track into seeks. The media service supplies the duration, rate and running
 * position, and its change signal starts or stops a repeating timer that asks for repaints.
 * paint() records the bar size that handleEvent() needs to turn x into seconds, so a release
 * before the first paint seeks nowhere. During a drag m_tempPosition stands in for the service's
 * position.
 */
#include "widgets/media/MediaProgressBar.h"

#include "core/SharedFormatting.h"
#include "widgets/media/MediaButtonStyle.h"
#include "widgets/media/MediaServiceProtocol.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

QFont timeFont() {
    // Caption 2, with digits of one width so the row does not jitter.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(10);
    return font;
}

constexpr double rowSpacing = 2;

} // namespace

MediaProgressBar::MediaProgressBar(MediaServiceProtocol& service, platform::Scheduler& scheduler, Inputs inputs)
    : m_service(service)
    , m_scheduler(scheduler)
    , m_inputs(inputs) {
    connect(&m_service, &MediaServiceProtocol::currentMediaChanged, this, [this] {
        followPlayback();
        Q_EMIT repaintRequested();
    });
    connect(&m_emphasis, &SpringValueAnimation::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
    // The item may already be playing, and no change signal would then come to start the timer.
    followPlayback();
}

MediaProgressBar::MediaProgressBar(MediaServiceProtocol& service, platform::Scheduler& scheduler)
    : MediaProgressBar(service, scheduler, Inputs()) {}

MediaProgressBar::~MediaProgressBar() {
    // The timer's callback captures this, so it must not outlive the bar.
    if (m_refresh) m_scheduler.cancel(*m_refresh);
}

void MediaProgressBar::followPlayback() {
    const bool playing = m_service.currentMedia().playbackRate > 0;
    // The token doubles as the running flag, so repeated change signals neither start a second
    // timer nor cancel a missing one.
    if (playing == m_refresh.has_value()) return;
    if (playing) {
        m_refresh =
            m_scheduler.scheduleRepeating(std::chrono::milliseconds(250), [this] { Q_EMIT repaintRequested(); });
    } else {
        m_scheduler.cancel(*m_refresh);
        m_refresh.reset();
    }
}

double MediaProgressBar::position() const {
    return m_isDragging ? m_tempPosition : m_service.estimatedElapsedTime();
}

double MediaProgressBar::progress() const {
    const double duration = m_service.currentMedia().duration;
    // An unknown duration of 0 shows an empty bar instead of dividing by zero; a position past the
    // end shows a full one.
    return duration > 0 ? std::clamp(position() / duration, 0.0, 1.0) : 0;
}

QString MediaProgressBar::elapsedText() const {
    return formatDurationSeconds(position(), false);
}

QString MediaProgressBar::endText() const {
    const double duration = m_service.currentMedia().duration;
    if (m_inputs.showRemainingTime) return QStringLiteral("-") + formatDurationSeconds(duration - position(), false);
    return formatDurationSeconds(duration, false);
}

double MediaProgressBar::positionAt(double x) const {
    // With a 200 wide bar and 240 s of media, x = 50 gives 60 s and x = -10 gives 0. Callers check
    // first that the width is positive.
    return m_service.currentMedia().duration * std::clamp(x / m_barSize.width(), 0.0, 1.0);
}

void MediaProgressBar::setHovering(bool hovering) {
    if (m_isHovering == hovering) return;
    m_isHovering = hovering;
    // A pointer that leaves during a drag keeps the bar expanded; the release then shrinks it.
    m_emphasis.animateTo(m_isHovering || m_isDragging ? 1 : 0, SpringValueAnimation::scaledResponse(0.2), 1);
}

void MediaProgressBar::paint(QPainter& painter, const QSizeF& size) {
    m_barSize = QSizeF(size.width(), barAreaHeight);
    const double emphasis = std::clamp(m_emphasis.value(), 0.0, 1.0);
    // With the default heights of 6 and 10, an emphasis of 0.5 gives 8, and the track starts 1
    // below the top so that it stays centred.
    const double height = m_inputs.barHeight + (m_inputs.barHeightExpanded - m_inputs.barHeight) * emphasis;
    const QRectF track(0, (barAreaHeight - height) / 2, size.width(), height);
    const QColor primary = MediaButtonStyle::primaryColour();
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, height / 2, height / 2);
    QColor grey(Qt::gray);
    grey.setAlphaF(0.45);
    painter.fillPath(trackPath, grey);
    if (const double filled = progress() * track.width(); filled > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(track.left(), track.top(), filled, height), height / 2, height / 2);
        // A fill narrower than its height gets tighter corners than the track, so it is cut to the
        // track's outline.
        painter.fillPath(fill.intersected(trackPath), primary);
    }

    const QFont font = timeFont();
    const QFontMetricsF metrics(font);
    const QRectF row(0, barAreaHeight + rowSpacing, size.width(), metrics.height());
    QColor secondary = primary;
    secondary.setAlphaF(0.55 * (0.7 + 0.3 * emphasis));
    painter.setFont(font);
    painter.setPen(secondary);
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, elapsedText());
    painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, endText());
}

bool MediaProgressBar::handleEvent(const BuiltInWidgetFaceEvent& event) {
    using Type = BuiltInWidgetFaceEvent::Type;
    // Only y counts, from 0 to 10 inclusive, so a press on the time row is refused.
    const bool overBar = event.position.y() >= 0 && event.position.y() <= barAreaHeight;
    switch (event.type) {
    case Type::enter:
        setHovering(true);
        return true;
    case Type::leave:
        setHovering(false);
        return true;
    case Type::press:
        if (!overBar) return false;
        m_tracking = true;
        m_dragStartX = event.position.x();
        return true;
    case Type::move:
        setHovering(true);
        if (!m_tracking) return false;
        // After a press at x = 50, a move to 52 is still a click and 53 starts the drag. Moving
        // back does not end it.
        if (!m_isDragging && std::abs(event.position.x() - m_dragStartX) > dragThreshold) {
            m_isDragging = true;
            m_emphasis.animateTo(1, SpringValueAnimation::scaledResponse(0.2), 1);
        }
        if (m_isDragging && m_barSize.width() > 0) {
            m_tempPosition = positionAt(event.position.x());
            Q_EMIT repaintRequested();
        }
        return true;
    case Type::release: {
        if (!m_tracking) return false;
        m_tracking = false;
        // A plain click seeks too, and a release outside the bar is clamped to its ends. Seeking
        // before m_isDragging is cleared means position() returns to the service only once it
        // knows the target.
        if (m_barSize.width() > 0) m_service.seek(positionAt(event.position.x()));
        m_isDragging = false;
        m_emphasis.animateTo(m_isHovering ? 1 : 0, SpringValueAnimation::scaledResponse(0.15), 1);
        Q_EMIT repaintRequested();
        return true;
    }
    default:
        return false;
    }
}

} // namespace quayline
