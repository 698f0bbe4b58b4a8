/*
 * Turns the updater's status into a target share of the bar and moves the displayed share towards
 * it. A status signal enters followStatus(), which either jumps to the target or records the
 * starting share, time and duration and starts the ticker; step() then works out the share for
 * each frame from those three. paint() uses the displayed share alone, never the target.
 */
#include "dock/DockProgressFill.h"

#include "core/ScaledAnimations.h"
#include "core/UpdaterState.h"
#include "dock/magnification/DockFrameTicker.h"
#include "kit/DockAccentColor.h"
#include "model/ProfileKeys.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace quayline {

DockProgressFill::DockProgressFill(Qt::Orientation orientation, platform::Platform* platform)
    : DockNode(QStringLiteral("dockProgressFill"))
    , m_orientation(orientation) {
    setPlatform(platform);
    // The lambdas hang on m_connections as their context object. It is the last member and so
    // destroyed first, which cuts them off before the members they use are gone.
    if (UpdaterState* state = UpdaterState::shared())
        QObject::connect(state, &UpdaterState::updateStatusChanged, &m_connections, [this] { followStatus(); });
    // Both shares start at the current status, so a bar created in mid-download shows its fill at
    // once instead of growing from 0.
    m_targetFraction = m_displayedFraction =
        UpdaterState::shared() ? progressFraction(UpdaterState::shared()->updateStatus()) : 0.0;
    // Drawn into a cached layer: a new corner radius or accent draws it again.
    m_lookChanges =
        SettingsStore::changes({&SettingsKeys::dockBackgroundRadius(), &SettingsKeys::customAccentColor()}, false);
    QObject::connect(m_lookChanges.get(), &SettingsChanges::changed, &m_connections, [this] { update(); });
}

DockProgressFill::~DockProgressFill() = default;

double DockProgressFill::progressFraction(const UpdateStatus& status) {
    double fraction = 0;
    // Download progress 0.6 gives 0.3 and extraction progress 0.6 gives 0.8; a status without a
    // case here empties the bar.
    switch (status.kind()) {
    case UpdateStatus::Case::downloading:
        fraction = status.progress() * 0.5;
        break;
    case UpdateStatus::Case::extracting:
        fraction = 0.5 + status.progress() * 0.5;
        break;
    case UpdateStatus::Case::readyToInstall:
    case UpdateStatus::Case::installing:
        fraction = 1.0;
        break;
    default:
        break;
    }
    // Also catches a NaN progress: it compares false everywhere and ends at 0.
    if (!(fraction > 0)) return 0;
    return std::min(fraction, 1.0);
}

// The mask keeps its full size and only moves. At width 200 and fraction 0.25 it starts at x =
// -150 and ends at 50, so the left 50 units are filled.
QRectF DockProgressFill::maskRect(const QSizeF& size, Qt::Orientation orientation, double fraction) {
    const double remaining = 1.0 - std::clamp(fraction, 0.0, 1.0);
    // Node coordinates grow downward: moving the mask down uncovers the bar from the bottom up.
    if (orientation == Qt::Vertical) return QRectF(QPointF(0, remaining * size.height()), size);
    return QRectF(QPointF(-remaining * size.width(), 0), size);
}

void DockProgressFill::setPlatform(platform::Platform* platform) {
    if (platform == m_platform && (m_ticker || !platform)) return;
    m_ticker.reset();
    m_platform = platform;
    if (m_platform) m_ticker = std::make_unique<DockFrameTicker>(*m_platform, [this] { return step(); });
    // The start time of a move was taken from the old platform's clock and means nothing on
    // another, so the fill jumps to its target.
    if (m_displayedFraction != m_targetFraction) {
        m_displayedFraction = m_targetFraction;
        update();
    }
}

void DockProgressFill::setFrameClock(platform::FrameClock& clock) {
    if (m_ticker) m_ticker->setClock(clock);
}

void DockProgressFill::setPalette(const QPalette& palette) {
    m_palette = palette;
    update();
}

void DockProgressFill::applicationPaletteChanged() {
    if (!m_palette) update();
}

double DockProgressFill::now() const {
    return m_platform ? m_platform->clock().monotonicSeconds() : 0;
}

bool DockProgressFill::isAnimating() const {
    return m_ticker && m_ticker->isRunning();
}

void DockProgressFill::followStatus() {
    const double target = progressFraction(UpdaterState::shared()->updateStatus());
    // A status that leaves the target as it was must not restart the move.
    if (target == m_targetFraction) return;
    m_targetFraction = target;
    const auto duration = ScaledAnimations::scaledByGlobalSpeed(animationDuration, ScaledAnimations::currentSpeed());
    if (!m_ticker || !duration) {
        // Animations off, or no frames to move on.
        if (m_ticker) m_ticker->stop();
        m_displayedFraction = target;
        update();
        return;
    }
    // Starts from what is drawn now, so a new target in mid-move causes no jump.
    m_fromFraction = m_displayedFraction;
    m_start = now();
    m_duration = *duration;
    m_ticker->start();
}

bool DockProgressFill::step() {
    // Computed from elapsed time, not from a frame count: half the duration into a move from 0.2
    // to 0.6 shows 0.4, however many frames were drawn.
    const double progress = m_duration > 0 ? std::clamp((now() - m_start) / m_duration, 0.0, 1.0) : 1.0;
    const double shown = m_fromFraction + (m_targetFraction - m_fromFraction) * progress;
    if (shown != m_displayedFraction) {
        m_displayedFraction = shown;
        update();
    }
    return progress < 1;
}

void DockProgressFill::paint(QPainter& painter) const {
    if (m_displayedFraction <= 0) return;
    const QRectF rect = bounds();
    const double radius = std::max(0.0, SettingsStore::read(SettingsKeys::dockBackgroundRadius()));
    QPainterPath background;
    background.addRoundedRect(rect, radius, radius);
    QPainterPath mask;
    mask.addRoundedRect(maskRect(rect.size(), m_orientation, m_displayedFraction), radius, radius);
    QColor colour = dockAccentColor(m_palette.value_or(QGuiApplication::palette()));
    colour.setAlphaF(fillOpacity);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The intersection keeps the fill inside the dock's rounded corners, while the mask's own
    // radius rounds the moving edge.
    painter.fillPath(background.intersected(mask), colour);
    painter.restore();
}

} // namespace quayline
