#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace quayline {

// A view in a panel that needs typing (a search field) asks its window for the keyboard with this event; panel
// windows never take the keyboard on their own.
struct PanelKeyboardRequest {
    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    static void send(QWidget* from) {
        if (!from || !from->window()) return;
        QEvent request(type());
        QCoreApplication::sendEvent(from->window(), &request);
    }
};

} // namespace quayline
