#include "platform/x11/X11DesktopPicture.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantMap>

#include <gio/gio.h>

#include <memory>

namespace platform::x11 {

namespace {

constexpr const char* gnomeSchema = "org.gnome.desktop.background";
const QString xfconfService = QStringLiteral("org.xfce.Xfconf");
const QString xfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString xfconfInterface = QStringLiteral("org.xfce.Xfconf");
const QString xfceChannel = QStringLiteral("xfce4-desktop");
constexpr int dbusTimeoutMs = 2000;

struct GObjectDeleter {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};

// The settings of the schema, or null when it is not installed (g_settings_new would abort).
std::unique_ptr<GSettings, GObjectDeleter> gnomeSettings() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, gnomeSchema, TRUE);
    if (!schema) return nullptr;
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    return std::unique_ptr<GSettings, GObjectDeleter>(settings);
}

bool hasKey(GSettings* settings, const char* key) {
    GSettingsSchema* schema = nullptr;
    g_object_get(settings, "settings-schema", &schema, nullptr);
    const bool has = schema && g_settings_schema_has_key(schema, key);
    if (schema) g_settings_schema_unref(schema);
    return has;
}

std::optional<QString> pathOfUri(const QByteArray& uri) {
    gchar* path = g_filename_from_uri(uri.constData(), nullptr, nullptr);
    if (!path) return std::nullopt;
    const QString made = QFile::decodeName(path);
    g_free(path);
    return made;
}

std::optional<QString> gnomePicture(bool dark) {
    const auto settings = gnomeSettings();
    if (!settings) return std::nullopt;
    const char* key = dark && hasKey(settings.get(), "picture-uri-dark") ? "picture-uri-dark" : "picture-uri";
    gchar* uri = g_settings_get_string(settings.get(), key);
    const QByteArray text(uri ? uri : "");
    g_free(uri);
    return pathOfUri(text);
}

bool setGnomePicture(const QString& path) {
    const auto settings = gnomeSettings();
    if (!settings) return false;
    gchar* uri = g_filename_to_uri(QFile::encodeName(path).constData(), nullptr, nullptr);
    if (!uri) return false;
    bool set = g_settings_set_string(settings.get(), "picture-uri", uri);
    if (set && hasKey(settings.get(), "picture-uri-dark"))
        set = g_settings_set_string(settings.get(), "picture-uri-dark", uri);
    g_free(uri);
    g_settings_sync();
    return set;
}

// Every last-image property of the channel, in name order, with its value.
std::optional<QVariantMap> xfceImages() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(xfconfService, xfconfPath, xfconfInterface,
                                                       QStringLiteral("GetAllProperties"));
    call << xfceChannel << QStringLiteral("/backdrop");
    const QDBusMessage reply = bus.call(call, QDBus::Block, dbusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>()) return std::nullopt;
    QVariantMap all;
    const QDBusArgument argument = first.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::MapType) return std::nullopt;
    argument >> all;
    static const QRegularExpression lastImage(
        QStringLiteral("^/backdrop/screen[^/]*/monitor[^/]*/workspace[^/]*/last-image$"));
    QVariantMap images;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (lastImage.match(it.key()).hasMatch()) images.insert(it.key(), it.value());
    return images;
}

std::optional<QString> xfcePicture() {
    const std::optional<QVariantMap> images = xfceImages();
    if (!images) return std::nullopt;
    for (const QVariant& value : *images) {
        const QString path =
            value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant().toString() : value.toString();
        if (path.startsWith(QLatin1Char('/'))) return path;
    }
    return std::nullopt;
}

bool setXfcePicture(const QString& path) {
    const std::optional<QVariantMap> images = xfceImages();
    if (!images || images->isEmpty()) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bool all = true;
    for (auto it = images->cbegin(); it != images->cend(); ++it) {
        QDBusMessage call = QDBusMessage::createMethodCall(xfconfService, xfconfPath, xfconfInterface,
                                                           QStringLiteral("SetProperty"));
        call << xfceChannel << it.key() << QVariant::fromValue(QDBusVariant(path));
        all = bus.call(call, QDBus::Block, dbusTimeoutMs).type() == QDBusMessage::ReplyMessage && all;
    }
    return all;
}

} // namespace

X11DesktopPicture::Desktop X11DesktopPicture::currentDesktop() {
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("XFCE"))) return Desktop::xfce;
    if (desktops.contains(QLatin1String("GNOME"))) return Desktop::gnome;
    return Desktop::none;
}

std::optional<QString> X11DesktopPicture::currentPicture(bool dark) const {
    switch (currentDesktop()) {
    case Desktop::gnome:
        return gnomePicture(dark);
    case Desktop::xfce:
        return xfcePicture();
    case Desktop::none:
        break;
    }
    return std::nullopt;
}

bool X11DesktopPicture::setPicture(const QString& path) {
    if (!path.startsWith(QLatin1Char('/'))) return false;
    switch (currentDesktop()) {
    case Desktop::gnome:
        return setGnomePicture(path);
    case Desktop::xfce:
        return setXfcePicture(path);
    case Desktop::none:
        break;
    }
    return false;
}

} // namespace platform::x11
