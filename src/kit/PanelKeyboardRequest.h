#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace quayline {

// A view in a panel that needs typing (a search field) asks its window for the keyboard with this event; panel
// windows never take the keyboard on their own. The event goes out ignored; a panel window that answers it accepts
// it only when it now holds the keyboard, so nothing outside a panel takes the desktop's keyboard.
struct PanelKeyboardRequest {
    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    // True when the view's window took the keyboard.
    static bool send(QWidget* from) {
        if (!from || !from->window()) return false;
        QEvent request(type());
        request.ignore();
        QCoreApplication::sendEvent(from->window(), &request);
        return request.isAccepted();
    }
};

} // namespace quayline
