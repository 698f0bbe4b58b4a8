/*
 * Binds the popover's lyrics callbacks to one lyrics service. Each callback holds a guarded
 * pointer and checks it when it runs, so copies of the hooks can be kept after the service is
 * gone.
 */
#include "widgets/media/NowPlayingLyricsHooks.h"

#include "widgets/media/LyricsService.h"
#include "widgets/media/MediaLyricsView.h"

#include <QPointer>

namespace quayline {

NowPlayingLyricsHooks NowPlayingLyricsHooks::over(LyricsService& service) {
    // A pinned copy of the panel may outlive its content; the service then answers nothing.
    const QPointer<LyricsService> held = &service;
    NowPlayingLyricsHooks hooks;
    // This function stays set once the service is gone, so isAvailable still says yes and callers
    // must accept a null view. The view is made without a parent.
    hooks.makeView = [held](double maxHeight) -> QWidget* {
        return held ? new MediaLyricsView(*held, maxHeight) : nullptr;
    };
    hooks.fetch = [held](const QString& artist, const QString& title, const std::optional<QString>& album,
                         std::optional<double> duration) {
        if (held) held->fetchLyrics(artist, title, album, duration);
    };
    hooks.clear = [held] {
        if (held) held->clear();
    };
    hooks.updateCurrentLine = [held](double position) {
        if (held) held->updateCurrentLine(position);
    };
    hooks.observeLyrics = [held](QObject* context, std::function<void()> changed) {
        if (held) QObject::connect(held, &LyricsService::currentLyricsChanged, context, std::move(changed));
    };
    return hooks;
}

} // namespace quayline
