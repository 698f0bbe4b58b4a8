#include "widgets/media/MediaFocus.h"

#include "platform/Platform.h"

namespace quayline {

bool MediaFocus::canFocusMediaPlayback(const QString& bundleIdentifier) const {
    return m_platform.mediaPlayers().offersPlayPause(bundleIdentifier);
}

void MediaFocus::focusMediaPlayback(const QString& bundleIdentifier) {
    platform::MediaPlayers& players = m_platform.mediaPlayers();
    if (!players.offersPlayPause(bundleIdentifier)) return;
    players.togglePlayPauseOf(bundleIdentifier);
    // The players live as long as the platform, which outlives every scheduled run.
    m_platform.scheduler().scheduleAfter(toggleGap,
                                         [&players, bundleIdentifier] { players.togglePlayPauseOf(bundleIdentifier); });
}

} // namespace quayline
