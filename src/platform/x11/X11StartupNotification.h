#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <xcb/xcb.h>

#include <memory>
#include <utility>

namespace platform::x11 {

class X11Connection;

// Startup notification on the X desktop: a launch is announced to the root window with a "new:" message
// under an id that carries the time of the click that asked for it, so that the window manager and
// panels can show it and place the window it opens; "remove:" ends it. Main thread.
class X11StartupNotification {
public:
    struct Launch {
        QString name;
        QString bin;
        QString icon;
        QString wmClass;
        QString applicationId;
    };

    explicit X11StartupNotification(std::shared_ptr<X11Connection> connection);
    ~X11StartupNotification();
    X11StartupNotification(const X11StartupNotification&) = delete;
    X11StartupNotification& operator=(const X11StartupNotification&) = delete;

    // Sends "new:" and returns the id, which ends in "_TIME" and the time.
    QString begin(const Launch& launch, xcb_timestamp_t time);
    void end(const QString& id);

    // A message as the protocol writes it: the type, a colon and KEY="value" pairs, quotes and
    // backslashes escaped.
    static QByteArray message(const QByteArray& type, const QList<std::pair<QByteArray, QString>>& keys);

private:
    void send(const QByteArray& message);

    std::shared_ptr<X11Connection> m_x;
    xcb_window_t m_sender = XCB_WINDOW_NONE; // names the messages, so that their parts are put together
    unsigned m_sequence = 0;
};

} // namespace platform::x11
