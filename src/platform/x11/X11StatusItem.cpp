#include "platform/x11/X11StatusItem.h"

#include "platform/x11/X11Connection.h"

#include <xcb/xfixes.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

#include <cstdlib>

namespace platform::x11 {

namespace {

// "dock.rectangle": a rounded rectangle with the dock's bar along its bottom edge.
constexpr const char* dockRectangleSymbol = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect x="3.25" y="6.25" width="25.5" height="19.5" rx="4.5" fill="none" stroke="%1" stroke-width="2.5"/>
<rect x="8" y="19" width="16" height="3.5" rx="1.75" fill="%1"/>
</svg>)";

} // namespace

X11StatusItem::X11StatusItem(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {
    followTray();
}

X11StatusItem::~X11StatusItem() {
    if (!m_connection) return;
    for (int token : m_tokens)
        m_connection->unsubscribe(token);
    // The connection outlives the item: its server would go on sending the selection's events to nobody.
    if (m_selection != XCB_ATOM_NONE && m_connection->isValid() && m_connection->xfixesFirstEvent()) {
        xcb_xfixes_select_selection_input(m_connection->connection(), m_connection->rootWindow(), m_selection, 0);
        m_connection->flush();
    }
}

void X11StatusItem::followTray() {
    if (!m_connection || !m_connection->isValid()) return;
    X11Connection& x = *m_connection;
    xcb_connection_t* c = x.connection();
    m_selection = x.atom(("_NET_SYSTEM_TRAY_S" + QByteArray::number(x.screenNumber())).constData());
    m_manager = x.atom("MANAGER");
    // A tray that takes the selection tells the root's structure listeners, and XFixes tells of every owner change,
    // a tray gone too.
    m_tokens.append(x.subscribe(XCB_CLIENT_MESSAGE, [this](const xcb_generic_event_t& event) {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        if (message.window != m_connection->rootWindow() || message.type != m_manager || message.format != 32 ||
            message.data.data32[1] != m_selection)
            return;
        trayOwnerChanged(message.data.data32[2]);
    }));
    x.selectInput(x.rootWindow(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    if (const uint8_t firstEvent = x.xfixesFirstEvent()) {
        m_tokens.append(
            x.subscribe(uint8_t(firstEvent + XCB_XFIXES_SELECTION_NOTIFY), [this](const xcb_generic_event_t& event) {
                const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
                if (notify.selection != m_selection) return;
                trayOwnerChanged(notify.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                                     ? notify.owner
                                     : xcb_window_t(XCB_WINDOW_NONE));
            }));
        xcb_xfixes_select_selection_input(c, x.rootWindow(), m_selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    // After the subscriptions, so that no change between the two goes unheard.
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
    m_trayOwner = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(owner);
}

void X11StatusItem::trayOwnerChanged(xcb_window_t owner) {
    if (owner == m_trayOwner) return;
    m_trayOwner = owner;
    // Once in a tray, Qt's icon follows the tray's restarts by itself; one made with no tray there never finds one.
    if (owner != XCB_WINDOW_NONE && m_wanted && !m_trayIcon) makeIcon();
}

QIcon X11StatusItem::symbolIcon() {
    const QString colour = QGuiApplication::palette().color(QPalette::WindowText).name();
    QSvgRenderer renderer(QString::fromLatin1(dockRectangleSymbol).arg(colour).toUtf8());
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool X11StatusItem::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool X11StatusItem::install() {
    if (m_wanted) return true;
    // Without a display of our own no tray that comes later is heard of: only one there now holds the item.
    const bool followsTray = m_connection && m_connection->isValid();
    if (!followsTray && !isAvailable()) return false;
    m_wanted = true;
    if (isAvailable()) makeIcon();
    return true;
}

void X11StatusItem::makeIcon() {
    m_trayIcon = std::make_unique<QSystemTrayIcon>(symbolIcon());
    m_trayIcon->setToolTip(QStringLiteral("VovudidaZov"));
    // The second of two quick clicks comes as DoubleClick instead of Trigger: it is a click of its own.
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick ||
            reason == QSystemTrayIcon::Context || reason == QSystemTrayIcon::MiddleClick)
            Q_EMIT clicked();
    });
    m_trayIcon->show();
}

void X11StatusItem::remove() {
    m_wanted = false;
    m_trayIcon.reset();
}

void X11StatusItem::showMenu(QMenu* menu) {
    // At the pointer, which is on the item that was just clicked (Qt reports no reliable place for an
    // embedded tray icon).
    if (menu) menu->exec(QCursor::pos());
}

} // namespace platform::x11
