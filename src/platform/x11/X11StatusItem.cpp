#include "platform/x11/X11StatusItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

namespace platform::x11 {

namespace {

// "dock.rectangle": a rounded rectangle with the dock's bar along its bottom edge.
constexpr const char* dockRectangleSymbol = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect x="3.25" y="6.25" width="25.5" height="19.5" rx="4.5" fill="none" stroke="%1" stroke-width="2.5"/>
<rect x="8" y="19" width="16" height="3.5" rx="1.75" fill="%1"/>
</svg>)";

} // namespace

X11StatusItem::X11StatusItem() = default;

X11StatusItem::~X11StatusItem() = default;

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
    if (m_trayIcon) return true;
    if (!isAvailable()) return false;
    m_trayIcon = std::make_unique<QSystemTrayIcon>(symbolIcon());
    m_trayIcon->setToolTip(QStringLiteral("VovudidaZov"));
    // The second of two quick clicks comes as DoubleClick instead of Trigger: it is a click of its own.
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick ||
            reason == QSystemTrayIcon::Context || reason == QSystemTrayIcon::MiddleClick)
            Q_EMIT clicked();
    });
    m_trayIcon->show();
    return true;
}

void X11StatusItem::remove() {
    m_trayIcon.reset();
}

void X11StatusItem::showMenu(QMenu* menu) {
    // At the pointer, which is on the item that was just clicked (Qt reports no reliable place for an
    // embedded tray icon).
    if (menu) menu->exec(QCursor::pos());
}

} // namespace platform::x11
