/*
 * Turns a tracked window into the id, title and kind that a card's row needs.
 */
#include "panels/control/RunningWindowEntry.h"

#include "paneforge/tracking/CapturedWindow.h"
#include "panels/control/RunningSpaceSnapshot.h"

#include <QCoreApplication>

namespace quayline {

RunningWindowEntry RunningWindowEntry::fromWindow(const paneforge::CapturedWindow& window,
                                                  const std::optional<RunningSpaceSnapshot>& snapshot) {
    RunningWindowEntry entry;
    entry.id = window.id;
    // Trimming comes before the emptiness test, so a title made only of spaces also gets the
    // fallback.
    entry.title = window.title.value_or(QString()).trimmed();
    //: Fallback title for a window with no title
    if (entry.title.isEmpty()) entry.title = QCoreApplication::translate("RunningWindowEntry", "Untitled Window");
    // Both paths test minimized before full screen, so a window with both flags counts as
    // minimized either way. Only the snapshot path can yield another desktop.
    if (snapshot)
        entry.kind = RunningWindowKind::forWindow(window, *snapshot);
    else if (window.isMinimized)
        entry.kind = RunningWindowKind::minimized();
    else if (window.isFullscreen)
        entry.kind = RunningWindowKind::fullscreen();
    else
        entry.kind = RunningWindowKind::normal();
    return entry;
}

} // namespace quayline
