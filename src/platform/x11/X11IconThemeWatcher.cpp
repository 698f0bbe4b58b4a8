/*
 * Keeps the icon theme's name in step with the XSETTINGS manager: the selection's owner is looked
 * up, its settings property parsed, and a signal sent when the name differs. A manager's
 * announcement or its destruction repeats the lookup, while a property change repeats only the
 * read. The property and destroy handlers compare against m_manager, which findManager() sets.
 */
#include "platform/x11/X11IconThemeWatcher.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/XSettings.h"

#include <cstdlib>

namespace platform::x11 {

X11IconThemeWatcher::X11IconThemeWatcher(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {
    if (!m_connection || !m_connection->isValid()) return;
    X11Connection& x = *m_connection;
    // There is one settings selection per screen: screen 0 gives _XSETTINGS_S0.
    m_selection = x.atom(("_XSETTINGS_S" + QByteArray::number(x.screenNumber())).constData());
    m_settingsAtom = x.atom("_XSETTINGS_SETTINGS");
    const xcb_atom_t manager = x.atom("MANAGER");
    // A manager that starts later announces itself to the root window.
    x.selectInput(x.rootWindow(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    m_messageToken = x.subscribe(XCB_CLIENT_MESSAGE, [this, manager](const xcb_generic_event_t& event) {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // Managers of other selections announce themselves with the same message type; the second
        // data word names the selection taken.
        if (message.type == manager && message.format == 32 && message.data.data32[1] == m_selection) findManager();
    });
    m_propertyToken = x.subscribe(XCB_PROPERTY_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window == m_manager && notify.atom == m_settingsAtom) read();
    });
    m_destroyToken = x.subscribe(XCB_DESTROY_NOTIFY, [this](const xcb_generic_event_t& event) {
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == m_manager) findManager();
    });
    // Comes after the root window's events are selected, so a manager starting in between is still
    // heard.
    findManager();
}

X11IconThemeWatcher::~X11IconThemeWatcher() {
    if (!m_connection) return;
    // The handlers capture this, so they must go before the object does. A token is 0 when the
    // constructor returned early.
    for (int token : {m_messageToken, m_propertyToken, m_destroyToken})
        if (token) m_connection->unsubscribe(token);
}

void X11IconThemeWatcher::findManager() {
    xcb_connection_t* c = m_connection->connection();
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr), &std::free);
    m_manager = owner ? owner->owner : XCB_WINDOW_NONE;
    if (m_manager != XCB_WINDOW_NONE)
        m_connection->selectInput(m_manager, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // Read even without a manager, so that the old name is cleared.
    read();
}

void X11IconThemeWatcher::read() {
    std::optional<QString> name;
    if (m_manager != XCB_WINDOW_NONE)
        if (const std::optional<QByteArray> data = m_connection->property(m_manager, m_settingsAtom, m_settingsAtom))
            if (const auto settings = parseXSettings(*data)) {
                const QVariant value = settings->value(QStringLiteral("Net/IconThemeName"));
                if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) name = value.toString();
            }
    // The property holds all the settings together: a change to another one ends here without a
    // signal.
    if (name == m_name) return;
    m_name = std::move(name);
    Q_EMIT iconThemeNameChanged();
}

} // namespace platform::x11
