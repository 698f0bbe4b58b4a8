#include "platform/x11/X11Appearance.h"

#include "platform/x11/DBusValues.h"
#include "platform/x11/X11IconThemeWatcher.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>

namespace platform::x11 {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
constexpr int portalTimeoutMs = 3000;

// color-scheme: 0 no preference, 1 prefer dark, 2 prefer light. Read() wraps the value once more.
std::optional<ColorScheme> schemeFromPortalValue(const QVariant& wrapped) {
    const QVariant value = dbus::unwrapped(wrapped);
    bool isNumber = false;
    const uint number = value.toUInt(&isNumber);
    if (!isNumber) return std::nullopt;
    if (number == 1) return ColorScheme::dark;
    if (number == 2) return ColorScheme::light;
    return std::nullopt;
}

QPalette paletteFor(ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    const QColor window = dark ? QColor(0x32, 0x32, 0x32) : QColor(0xef, 0xef, 0xef);
    const QColor base = dark ? QColor(0x24, 0x24, 0x24) : QColor(0xff, 0xff, 0xff);
    const QColor text = dark ? QColor(0xee, 0xee, 0xee) : QColor(0x1e, 0x1e, 0x1e);
    const QColor button = dark ? QColor(0x3c, 0x3c, 0x3c) : QColor(0xf4, 0xf4, 0xf4);
    const QColor disabledText = dark ? QColor(0x80, 0x80, 0x80) : QColor(0xa0, 0xa0, 0xa0);
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, dark ? QColor(0x2e, 0x2e, 0x2e) : QColor(0xf7, 0xf7, 0xf7));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Highlight, dark ? QColor(0x2f, 0x6f, 0xc8) : QColor(0x30, 0x8c, 0xf0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, dark ? QColor(0x6a, 0xa8, 0xff) : QColor(0x1a, 0x5f, 0xc0));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

} // namespace

X11Appearance::X11Appearance(QDBusConnection bus, std::shared_ptr<X11Connection> connection)
    : m_bus(std::move(bus))
    , m_iconTheme(connection ? std::make_unique<X11IconThemeWatcher>(std::move(connection)) : nullptr)
    , m_desktopPalette(QGuiApplication::palette())
    , m_desktopPaletteWasSet(QCoreApplication::testAttribute(Qt::AA_SetPalette)) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    if (m_iconTheme)
        connect(m_iconTheme.get(), &X11IconThemeWatcher::iconThemeNameChanged, this, &Appearance::iconThemeNameChanged);
    if (!m_bus.isConnected()) return;
    // The slot's signature is matched by type name: the type must be known by then.
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    readPortal(QStringLiteral("ReadOne"));
}

X11Appearance::~X11Appearance() {
    if (m_bus.isConnected())
        m_bus.disconnect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                         SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

std::optional<QString> X11Appearance::iconThemeName() const {
    return m_iconTheme ? m_iconTheme->iconThemeName() : std::nullopt;
}

ColorScheme X11Appearance::schemeOfPalette(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme X11Appearance::systemColorScheme() const {
    return m_portalScheme.value_or(schemeOfPalette(m_desktopPalette));
}

void X11Appearance::readPortal(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceNamespace << colorSchemeKey;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, portalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (reply.isError()) {
            // Portals older than ReadOne offer only Read.
            if (method == QLatin1String("ReadOne") && reply.error().type() == QDBusError::UnknownMethod)
                readPortal(QStringLiteral("Read"));
            return;
        }
        // A change signalled meanwhile is newer than this answer.
        if (!m_portalSignalSeen) setPortalScheme(schemeFromPortalValue(QVariant::fromValue(reply.value())));
    });
}

void X11Appearance::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
    if (nameSpace != appearanceNamespace || key != colorSchemeKey) return;
    m_portalSignalSeen = true;
    setPortalScheme(schemeFromPortalValue(value.variant()));
}

template <typename Change> void X11Appearance::changing(Change&& change) {
    const ColorScheme before = colorScheme();
    change();
    applyPalette();
    if (colorScheme() != before) Q_EMIT colorSchemeChanged(colorScheme());
}

void X11Appearance::setPortalScheme(std::optional<ColorScheme> scheme) {
    changing([&] { m_portalScheme = scheme; });
}

void X11Appearance::setApplicationColorScheme(std::optional<ColorScheme> scheme) {
    changing([&] {
        m_applicationScheme = scheme;
        m_managesPalette = true;
    });
}

void X11Appearance::applyPalette() {
    if (!m_managesPalette || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const ColorScheme wanted = colorScheme();
    if (schemeOfPalette(m_desktopPalette) == wanted) {
        if (!m_ownPaletteApplied) return;
        // Back to the desktop's: an empty palette follows the theme again, unless someone had set one.
        setApplicationPalette(m_desktopPaletteWasSet ? m_desktopPalette : QPalette());
        m_ownPaletteApplied = false;
    } else {
        setApplicationPalette(paletteFor(wanted));
        m_ownPaletteApplied = true;
    }
}

void X11Appearance::setApplicationPalette(const QPalette& palette) {
    m_settingPalette = true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setPalette(palette);
    else
        QGuiApplication::setPalette(palette);
    m_settingPalette = false;
}

bool X11Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange &&
        !m_settingPalette) {
        // The theme or someone else changed the palette: that is now the desktop's (ours is gone).
        const ColorScheme before = colorScheme();
        m_desktopPalette = QGuiApplication::palette();
        m_desktopPaletteWasSet = QCoreApplication::testAttribute(Qt::AA_SetPalette);
        m_ownPaletteApplied = false;
        if (colorScheme() != before) Q_EMIT colorSchemeChanged(colorScheme());
        // Not from inside this palette's own delivery.
        if (m_managesPalette) QMetaObject::invokeMethod(this, &X11Appearance::applyPalette, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::x11
