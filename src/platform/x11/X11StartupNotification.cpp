#include "platform/x11/X11StartupNotification.h"

#include "platform/x11/X11Connection.h"

#include <QFileInfo>

#include <cstring>
#include <unistd.h>

namespace platform::x11 {

X11StartupNotification::X11StartupNotification(std::shared_ptr<X11Connection> connection)
    : m_x(std::move(connection)) {}

X11StartupNotification::~X11StartupNotification() {
    if (m_sender != XCB_WINDOW_NONE && m_x && m_x->isValid()) {
        xcb_destroy_window(m_x->connection(), m_sender);
        m_x->flush();
    }
}

QByteArray X11StartupNotification::message(const QByteArray& type, const QList<std::pair<QByteArray, QString>>& keys) {
    QByteArray text = type + ':';
    for (const auto& [key, value] : keys) {
        QByteArray escaped;
        for (const char c : value.toUtf8()) {
            if (c == '"' || c == '\\') escaped += '\\';
            escaped += c;
        }
        text += ' ' + key + "=\"" + escaped + '"';
    }
    return text;
}

QString X11StartupNotification::begin(const Launch& launch, xcb_timestamp_t time) {
    const QString bin = QFileInfo(launch.bin).fileName();
    const QString id = QStringLiteral("quayline-%1-%2-%3_TIME%4")
                           .arg(::getpid())
                           .arg(++m_sequence)
                           .arg(bin.isEmpty() ? QStringLiteral("app") : bin)
                           .arg(time);
    QList<std::pair<QByteArray, QString>> keys{{"ID", id},
                                               {"NAME", launch.name},
                                               {"SCREEN", QString::number(m_x->screenNumber())},
                                               {"TIMESTAMP", QString::number(time)}};
    if (!bin.isEmpty()) keys.append({"BIN", bin});
    if (!launch.icon.isEmpty()) keys.append({"ICON", launch.icon});
    if (!launch.wmClass.isEmpty()) keys.append({"WMCLASS", launch.wmClass});
    if (!launch.applicationId.isEmpty()) keys.append({"APPLICATION_ID", launch.applicationId});
    send(message("new", keys));
    return id;
}

void X11StartupNotification::end(const QString& id) {
    if (!id.isEmpty()) send(message("remove", {{"ID", id}}));
}

void X11StartupNotification::send(const QByteArray& text) {
    if (!m_x || !m_x->isValid()) return;
    xcb_connection_t* c = m_x->connection();
    if (m_sender == XCB_WINDOW_NONE) {
        m_sender = xcb_generate_id(c);
        const uint32_t values[] = {1}; // override-redirect: never managed, never mapped
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_sender, m_x->rootWindow(), -100, -100, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    }
    // Twenty bytes a part, the whole ended by a nul.
    const QByteArray whole = text + '\0';
    const xcb_atom_t first = m_x->atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = m_x->atom("_NET_STARTUP_INFO");
    for (qsizetype offset = 0; offset < whole.size(); offset += 20) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = m_sender;
        event.type = offset == 0 ? first : more;
        std::memcpy(event.data.data8, whole.constData() + offset,
                    size_t(std::min<qsizetype>(20, whole.size() - offset)));
        xcb_send_event(c, 0, m_x->rootWindow(), XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    m_x->flush();
}

} // namespace platform::x11
