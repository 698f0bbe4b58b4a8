#pragma once

#include "settings/store/DockPosition.h"
#include "widgets/media/NowPlayingMediaSourceFanOut.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

class QMenu;

namespace quayline {

class DockNodeCanvas;
class FanOutArcStack;
class FanOutIconButton;

// The now-playing widget's panel while nothing plays: its three media-source slots fanned out on an arc from
// the dock's edge, each source as its app's dock icon with a menu to change or remove it, each empty place a
// dashed tile that adds one.
class NowPlayingMediaSourceFanOutView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        NowPlayingMediaSourceFanOut::Inputs sources;
        DockPosition dockPosition = DockPosition::bottom;
        double iconSize = 40;
        double longPressDelay = 0.3;
        // The pin menu section added below a source's own items; unset: that of the panel host showing the fan.
        std::function<void(QMenu&)> addPinSection;
    };

    NowPlayingMediaSourceFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~NowPlayingMediaSourceFanOutView() override;

    const NowPlayingMediaSourceFanOut& fanOut() const { return m_fanOut; }
    FanOutArcStack* stack() const { return m_stack; }
    FanOutIconButton* button(const QString& slotIdentifier) const;
    // The context menu of a source slot, as a right click opens it (the caller owns it).
    QMenu* contextMenu(const MediaSourceApplication& source);

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::Platform& m_platform;
    Inputs m_inputs;
    NowPlayingMediaSourceFanOut m_fanOut;
    DockNodeCanvas* m_canvas = nullptr;
    FanOutArcStack* m_stack = nullptr;
};

} // namespace quayline
