#include "widgets/media/NowPlayingPanelContent.h"

#include "widgets/media/LyricsService.h"

#include <QVBoxLayout>

#include <memory>

namespace quayline {

NowPlayingPanelContent::NowPlayingPanelContent(platform::Platform& platform, MediaServiceProtocol& mediaService,
                                               std::function<void()> onDismiss, NowPlayingPanelMode panelMode,
                                               NowPlayingPopover::Inputs extra, QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    extra.panelMode = panelMode;
    extra.onDismiss = std::move(onDismiss);
    // One lyrics service for the life of the popover, over the program's client, which remembers the tracks
    // without lyrics and the service's back-off past this panel. Without a lyrics service address its fetch fails
    // at once and sends nothing, so the lyrics area says there are none.
    std::unique_ptr<LyricsService> lyrics;
    if (!extra.lyrics.isAvailable()) {
        lyrics = std::make_unique<LyricsService>();
        extra.lyrics = NowPlayingLyricsHooks::over(*lyrics);
    }
    m_popover = new NowPlayingPopover(platform, mediaService, std::move(extra), this);
    // The popover's last child, so it goes after the lyrics view that draws from it.
    if (lyrics) lyrics.release()->setParent(m_popover);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_popover);
}

} // namespace quayline
