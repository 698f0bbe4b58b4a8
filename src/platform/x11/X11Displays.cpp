#include "platform/x11/X11Displays.h"

#include "platform/Geometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform::x11 {

namespace {
bool hasGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

DisplayInfo describe(const QScreen& screen) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const qreal primaryHeight = primary ? primary->geometry().height() : 0;
    DisplayInfo info;
    info.name = screen.name();
    info.frame = toBottomLeftOrigin(QRectF(screen.geometry()), primaryHeight);
    info.visibleFrame = toBottomLeftOrigin(QRectF(screen.availableGeometry()), primaryHeight);
    info.devicePixelRatio = screen.devicePixelRatio();
    info.isMain = &screen == primary;
    return info;
}
} // namespace

X11Displays::X11Displays() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) {
        qWarning("X11Displays: no QGuiApplication, so no screens");
        return;
    }
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        Q_EMIT displaysChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &Displays::displaysChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &Displays::displaysChanged);
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
}

void X11Displays::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &Displays::displaysChanged);
    // The visible frame moves when a panel's strut changes the work area.
    connect(screen, &QScreen::availableGeometryChanged, this, &Displays::displaysChanged);
}

QList<DisplayInfo> X11Displays::displays() const {
    QList<DisplayInfo> result;
    if (!hasGuiApplication()) return result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.append(describe(*screen));
    return result;
}

std::optional<DisplayInfo> X11Displays::mainDisplay() const {
    if (!hasGuiApplication()) return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return std::nullopt;
    return describe(*primary);
}

std::optional<DisplayInfo> X11Displays::displayUnderPointer() const {
    if (!hasGuiApplication()) return std::nullopt;
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) return std::nullopt;
    return describe(*screen);
}

} // namespace platform::x11
