#pragma once

#include "paneforge/OverlayAnchor.h"
#include "paneforge/OverlayVisibility.h"
#include "paneforge/TopmostWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

class ScreenLockObserver;

// One piece of content pinned above everything on one screen, in a borderless window that follows the
// screen-lock state: shown always, only while locked, or only while unlocked. While the screen is locked
// the window takes no input, whatever the rule: content on the lock screen is for looking at only. One
// shared instance, installed by its owner. Main thread.
class OverlayManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isShowing READ isShowing NOTIFY isShowingChanged)
public:
    // Builds the content each time the window is shown; the window owns what it returns.
    using ContentFactory = std::function<QWidget*()>;

    // Follows the lock observer's events and becomes the shared instance.
    OverlayManager(platform::Platform& platform, ScreenLockObserver& lockObserver, QObject* parent = nullptr);
    ~OverlayManager() override;

    static OverlayManager* shared();

    // Replaces any previous overlay. screenName: a display's name; empty for the main display.
    void enable(ContentFactory content, OverlayAnchor anchor, OverlayVisibility visibility,
                const QString& screenName = {});
    void disable();

    bool isEnabled() const { return m_isEnabled; }
    bool isShowing() const { return m_isShowing; }
    TopmostWindow* overlayWindow() const { return m_overlayWindow; }
    OverlayAnchor pinnedAnchor() const { return m_pinnedAnchor; }
    OverlayVisibility visibility() const { return m_visibility; }
    // Bottom-left-origin; where the window was when it was last hidden.
    std::optional<QRectF> lastWindowFrame() const { return m_lastWindowFrame; }

Q_SIGNALS:
    void isEnabledChanged(bool enabled);
    void isShowingChanged(bool showing);

private:
    void updateVisibility();
    void show();
    void hide();
    // Takes the window away, remembering where it was; the state is left to the caller.
    void discardWindow();
    void reset();
    void setEnabledState(bool enabled);
    void setShowingState(bool showing);
    double primaryHeight() const;

    platform::Platform& m_platform;
    ScreenLockObserver& m_lockObserver;
    bool m_isEnabled = false;
    bool m_isShowing = false;
    QPointer<TopmostWindow> m_overlayWindow;
    ContentFactory m_pinnedContent;
    QString m_pinnedScreen;
    OverlayAnchor m_pinnedAnchor;
    OverlayVisibility m_visibility = OverlayVisibility::always;
    std::optional<QRectF> m_lastWindowFrame;
    QMetaObject::Connection m_cancellable;
};

} // namespace paneforge
