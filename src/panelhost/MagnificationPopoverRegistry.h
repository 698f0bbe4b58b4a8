#pragma once

#include <QRectF>
#include <QString>
#include <QUuid>

#include <functional>

namespace quayline {

// The magnification of a dock, as the panel host sees it: every panel shown over that dock registers while it
// is shown, and either pauses magnification or keeps it live but frozen while the pointer is in the panel. The
// dock's coordinator, a QObject, implements it (the host sits below the dock and cannot name it). Main thread.
class MagnificationPopoverRegistry {
public:
    virtual QUuid registerPopover(bool keepsLive) = 0;
    virtual void unregisterPopover(const QUuid& id) = 0;
    // Called after every frame that moved the icons and after an ease to rest; one action at a time, none when
    // empty. A panel shown over a magnified icon follows it with this.
    virtual void setOnTransformsAdvanced(std::function<void()> callback) = 0;
    // The rectangle an icon's unmagnified frame (screen coordinates) becomes as the icon is shown now.
    virtual QRectF magnifiedAnchorFrame(const QString& slotID, const QRectF& rect) const = 0;
    // Some shown panel keeps the magnification live: the icons may grow past the dock background meanwhile.
    virtual bool hasFrozenLivePopovers() const = 0;

protected:
    MagnificationPopoverRegistry() = default;
    virtual ~MagnificationPopoverRegistry() = default;
};

} // namespace quayline
