#include "widgets/media/NowPlayingPanelContent.h"

#include <QVBoxLayout>

namespace quayline {

NowPlayingPanelContent::NowPlayingPanelContent(platform::Platform& platform, MediaServiceProtocol& mediaService,
                                               std::function<void()> onDismiss, NowPlayingPanelMode panelMode,
                                               NowPlayingPopover::Inputs extra, QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    extra.panelMode = panelMode;
    extra.onDismiss = std::move(onDismiss);
    m_popover = new NowPlayingPopover(platform, mediaService, std::move(extra), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_popover);
}

} // namespace quayline
