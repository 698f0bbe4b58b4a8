#pragma once

#include "widgets/media/NowPlayingPopover.h"

#include <QWidget>

namespace quayline {

// What a host shows as the now-playing widget's panel while media is reported: one popover, which never takes
// the keyboard.
class NowPlayingPanelContent : public QWidget {
    Q_OBJECT
public:
    NowPlayingPanelContent(platform::Platform& platform, MediaServiceProtocol& mediaService,
                           std::function<void()> onDismiss, NowPlayingPanelMode panelMode,
                           NowPlayingPopover::Inputs extra = {}, QWidget* parent = nullptr);

    NowPlayingPopover& popover() const { return *m_popover; }

private:
    NowPlayingPopover* m_popover = nullptr;
};

} // namespace quayline
