#pragma once

#include <QString>

#include <xcb/xcb.h>

typedef struct _GAppLaunchContext GAppLaunchContext;

namespace platform::x11 {

class X11StartupNotification;

// The context GIO launches a desktop entry in: for an entry with StartupNotify=true GIO asks it for a
// startup id, which it makes with the click's time and announces; a launch that fails is ended again.
// One context per launch; main thread.
class X11LaunchContext {
public:
    X11LaunchContext(X11StartupNotification& notifications, xcb_timestamp_t time);
    ~X11LaunchContext();
    X11LaunchContext(const X11LaunchContext&) = delete;
    X11LaunchContext& operator=(const X11LaunchContext&) = delete;

    GAppLaunchContext* context() const { return m_context; }
    // The id GIO put into the launched process's DESKTOP_STARTUP_ID; empty when it asked for none, or
    // once the launch failed.
    QString startupId() const;

private:
    GAppLaunchContext* m_context;
};

} // namespace platform::x11
