/*
 * Tests with a short-lived connection whether $DISPLAY names an X server that answers, and leaves
 * a reason in errorMessage, which may be null.
 */
#include "platform/x11/X11DisplayCheck.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace platform::x11 {

bool checkDisplay(QString* errorMessage) {
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("no X display: DISPLAY is not set (QUAYLINE_PLATFORM=sim runs the "
                                           "simulated desktop instead)");
        return false;
    }
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name.constData(), &screen);
    const bool failed = xcb_connection_has_error(connection) != 0;
    // Needed after a failure too, as xcb_connect() never returns null; the error is read before
    // this frees the connection.
    xcb_disconnect(connection);
    if (failed && errorMessage)
        *errorMessage = QStringLiteral("cannot open the X display \"%1\"").arg(QString::fromLocal8Bit(name));
    return !failed;
}

} // namespace platform::x11
