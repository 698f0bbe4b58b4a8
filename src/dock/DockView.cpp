/*
 * Computes the size of an empty dock bar from the settings and passes resting frame and icon size
 * on to the container's callbacks. setSettings() only stores its values; a changed icon size is
 * reported at the next setRestingFrame().
 */
#include "dock/DockView.h"

#include <algorithm>

namespace quayline {

DockView::DockView(const DockSettings& settings, QString screenIdentifier, double availableRowLength,
                   Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_screenIdentifier(std::move(screenIdentifier))
    , m_availableRowLength(availableRowLength)
    , m_callbacks(std::move(callbacks)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSizeF DockView::barSize(const DockSettings& settings, DockPosition position, double availableRowLength) {
    const double icon = std::max(0.0, settings.iconSize);
    const double across = icon + 2 * std::max(0.0, settings.iconRowOuterPadding);
    double along = across;
    if (settings.dockStyle == DockStyle::taskbar) along = availableRowLength;
    // The row length caps both styles: icon 48 with padding 6 gives 60 across, so a horizontal bar
    // is 60 by 60 in a row of 1000, but 40 by 60 in a row of 40.
    along = std::clamp(along, 0.0, std::max(0.0, availableRowLength));
    return isHorizontal(position) ? QSizeF(along, across) : QSizeF(across, along);
}

QSizeF DockView::barSize() const {
    return barSize(m_settings, m_settings.effectiveDockPosition(m_screenIdentifier), m_availableRowLength);
}

void DockView::setSettings(const DockSettings& settings, double availableRowLength) {
    m_settings = settings;
    m_availableRowLength = availableRowLength;
}

void DockView::setRestingFrame(const QRectF& frame) {
    if (frame != m_reportedIconsFrame) {
        // Remembered before the callback runs, so a nested call with the same frame does not
        // report again.
        m_reportedIconsFrame = frame;
        if (m_callbacks.onIconsFrameChange) m_callbacks.onIconsFrameChange(frame);
    }
    if (m_settings.iconSize != m_reportedIconSize) {
        m_reportedIconSize = m_settings.iconSize;
        if (m_callbacks.onEffectiveIconSizeChange) m_callbacks.onEffectiveIconSizeChange(m_settings.iconSize);
    }
}

} // namespace quayline
