#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quayline {

// What the now-playing popover asks of a lyrics feature. Without a view there is no lyrics button and nothing
// is ever requested.
struct NowPlayingLyricsHooks {
    // The lyrics area, at most `maxHeight` high; made each time lyrics are shown.
    std::function<QWidget*(double maxHeight)> makeView;
    std::function<void(const QString& artist, const QString& title, const std::optional<QString>& album)> fetch;
    std::function<void()> clear;
    // The position in seconds, once lyrics arrive and while they show.
    std::function<void(double position)> updateCurrentLine;

    bool isAvailable() const { return bool(makeView); }
};

} // namespace quayline
