#include "widgets/media/NowPlayingPanelContent.h"

#include "widgets/media/LyricsService.h"

#include <QVBoxLayout>

namespace quayline {

NowPlayingPanelContent::NowPlayingPanelContent(platform::Platform& platform, MediaServiceProtocol& mediaService,
                                               std::function<void()> onDismiss, NowPlayingPanelMode panelMode,
                                               NowPlayingPopover::Inputs extra, QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    extra.panelMode = panelMode;
    extra.onDismiss = std::move(onDismiss);
    // One lyrics service for the life of the popover; without a lyrics service address there is no lyrics button.
    if (!extra.lyrics.isAvailable()) {
        auto* lyrics = new LyricsService(this);
        if (lyrics->isConfigured())
            extra.lyrics = NowPlayingLyricsHooks::over(*lyrics);
        else
            delete lyrics;
    }
    m_popover = new NowPlayingPopover(platform, mediaService, std::move(extra), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_popover);
}

} // namespace quayline
