#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace quayline {

class LyricsService;

// What the now-playing popover asks of a lyrics feature. Without a view there is no lyrics button and nothing
// is ever requested.
struct NowPlayingLyricsHooks {
    // The lyrics area, at most `maxHeight` high; made each time lyrics are shown.
    std::function<QWidget*(double maxHeight)> makeView;
    // `duration` in seconds, none when the player does not tell it.
    std::function<void(const QString& artist, const QString& title, const std::optional<QString>& album,
                       std::optional<double> duration)>
        fetch;
    std::function<void()> clear;
    // The position in seconds, once lyrics arrive and while they show.
    std::function<void(double position)> updateCurrentLine;
    // Calls `changed` while `context` lives whenever other lyrics become current (not for those shown at first).
    std::function<void(QObject* context, std::function<void()> changed)> observeLyrics;

    bool isAvailable() const { return bool(makeView); }

    // The hooks of one lyrics service, which must outlive the popover that uses them.
    static NowPlayingLyricsHooks over(LyricsService& service);
};

} // namespace quayline
