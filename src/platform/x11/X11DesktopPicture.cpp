/*
 * Reads and sets the wallpaper through the settings service of the running desktop. Both public
 * calls ask currentDesktop() first and then go either to GSettings or, over the session bus, to
 * Xfconf; no picture is remembered between calls. Reading on Xfce joins two snapshots, the
 * last-image properties and the current monitor and workspace, which xfceCurrentImage() ranks
 * against each other. A service that cannot be reached and a desktop that is not recognised end
 * alike, in nullopt or false.
 */
#include "platform/x11/X11DesktopPicture.h"

#include "platform/GioDesktopSettings.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QVariantMap>

#include <gio/gio.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::x11 {

namespace {

constexpr const char* gnomeSchema = "org.gnome.desktop.background";
const QString xfconfService = QStringLiteral("org.xfce.Xfconf");
const QString xfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString xfconfInterface = QStringLiteral("org.xfce.Xfconf");
const QString xfceChannel = QStringLiteral("xfce4-desktop");
// The limit for one blocking call, not for a whole operation: setXfcePicture() makes one read and
// then one write per property, so with four properties a stalled service can hold the caller for
// 10 seconds.
constexpr int dbusTimeoutMs = 2000;

struct GObjectDeleter {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};

// Null when the schema is not installed.
std::unique_ptr<GSettings, GObjectDeleter> gnomeSettings() {
    return std::unique_ptr<GSettings, GObjectDeleter>(GioDesktopSettings::openInstalled(gnomeSchema));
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
    // The dark key is looked up before use because g_settings_get_string() ends the process on a
    // key that the schema lacks.
    const char* key =
        dark && GioDesktopSettings::hasKey(settings.get(), "picture-uri-dark") ? "picture-uri-dark" : "picture-uri";
    gchar* uri = g_settings_get_string(settings.get(), key);
    const QByteArray text(uri ? uri : "");
    g_free(uri);
    return pathOfUri(text);
}

// Writes the light key first and the dark one only when that succeeded, so one picture serves both
// styles. False can therefore also mean that the light key has changed and the dark one has not.
bool setGnomePicture(const QString& path) {
    const auto settings = gnomeSettings();
    if (!settings) return false;
    gchar* uri = g_filename_to_uri(QFile::encodeName(path).constData(), nullptr, nullptr);
    if (!uri) return false;
    bool set = g_settings_set_string(settings.get(), "picture-uri", uri);
    if (set && GioDesktopSettings::hasKey(settings.get(), "picture-uri-dark"))
        set = g_settings_set_string(settings.get(), "picture-uri-dark", uri);
    g_free(uri);
    // GSettings completes writes asynchronously; this waits until the default backend has them, so
    // nothing is still pending when the caller is told the result.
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
    // A map arrives still undecoded, as a QDBusArgument. Its type is tested before it is streamed,
    // so that an answer of another shape counts as a failed read and not as a channel without
    // pictures.
    if (!first.canConvert<QDBusArgument>()) return std::nullopt;
    QVariantMap all;
    const QDBusArgument argument = first.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::MapType) return std::nullopt;
    argument >> all;
    // Takes /backdrop/screen0/monitorHDMI-1/workspace0/last-image but not its neighbours such as
    // image-style; setXfcePicture() writes a path to every key that passes here.
    static const QRegularExpression lastImage(
        QStringLiteral("^/backdrop/screen[^/]*/monitor[^/]*/workspace[^/]*/last-image$"));
    QVariantMap images;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (lastImage.match(it.key()).hasMatch()) images.insert(it.key(), it.value());
    return images;
}

// The output name of the primary monitor (else of the first lit one) and the current workspace, read on a short
// connection of its own: this runs on a worker, away from the program's own connections.
std::pair<QString, int> xfceCurrentView() {
    // An empty name and -1 mean unknown to xfceCurrentImage(), so every failure below can simply
    // leave them as they are.
    std::pair<QString, int> view{QString(), -1};
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // Placed before the error test, since xcb_connect() returns an object even when it fails and
    // that object must be released too.
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection)) return view;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) return view;
    const xcb_window_t root = screens.data->root;
    static const char desktopName[] = "_NET_CURRENT_DESKTOP";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof desktopName - 1, desktopName), nullptr),
        &std::free);
    if (atom && atom->atom != XCB_ATOM_NONE) {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (property && property->format == 32 && xcb_get_property_value_length(property.get()) >= 4) {
            const uint32_t desktop = *static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
            // The bound keeps the cast to int from turning negative; a value such as 0xFFFFFFFF
            // leaves the workspace unknown.
            if (desktop < 1024) view.second = int(desktop);
        }
    }
    // An output without a CRTC shows nothing and yields an empty name, which sends a primary that
    // is switched off on to the search through all outputs.
    const auto outputName = [connection](xcb_randr_output_t output) {
        const std::unique_ptr<xcb_randr_get_output_info_reply_t, decltype(&std::free)> info(
            xcb_randr_get_output_info_reply(connection, xcb_randr_get_output_info(connection, output, XCB_CURRENT_TIME),
                                            nullptr),
            &std::free);
        if (!info || info->crtc == XCB_NONE) return QString();
        return QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                 xcb_randr_get_output_info_name_length(info.get()));
    };
    const std::unique_ptr<xcb_randr_get_output_primary_reply_t, decltype(&std::free)> primary(
        xcb_randr_get_output_primary_reply(connection, xcb_randr_get_output_primary(connection, root), nullptr),
        &std::free);
    if (primary && primary->output != XCB_NONE) view.first = outputName(primary->output);
    if (view.first.isEmpty()) {
        const std::unique_ptr<xcb_randr_get_screen_resources_current_reply_t, decltype(&std::free)> resources(
            xcb_randr_get_screen_resources_current_reply(
                connection, xcb_randr_get_screen_resources_current(connection, root), nullptr),
            &std::free);
        if (resources) {
            const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
            const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
            for (int i = 0; i < count && view.first.isEmpty(); ++i) view.first = outputName(outputs[i]);
        }
    }
    return view;
}

std::optional<QString> xfcePicture() {
    // Read before the X server is asked, so no connection is opened when the settings service does
    // not answer.
    const std::optional<QVariantMap> images = xfceImages();
    if (!images) return std::nullopt;
    const auto [monitor, workspace] = xfceCurrentView();
    return X11DesktopPicture::xfceCurrentImage(*images, monitor, workspace);
}

// Overwrites the last-image properties that exist and creates none: on a channel that has no such
// property yet, nothing is written and the answer is false.
bool setXfcePicture(const QString& path) {
    const std::optional<QVariantMap> images = xfceImages();
    if (!images || images->isEmpty()) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bool all = true;
    for (auto it = images->cbegin(); it != images->cend(); ++it) {
        QDBusMessage call = QDBusMessage::createMethodCall(xfconfService, xfconfPath, xfconfInterface,
                                                           QStringLiteral("SetProperty"));
        // SetProperty expects a variant as its last argument; a bare QString would be sent as a
        // plain string and not match the method's signature.
        call << xfceChannel << it.key() << QVariant::fromValue(QDBusVariant(path));
        // The call stands left of && so that it runs even after a failure: if the second of three
        // writes fails, the third is still made and the result is false.
        all = bus.call(call, QDBus::Block, dbusTimeoutMs).type() == QDBusMessage::ReplyMessage && all;
    }
    return all;
}

} // namespace

std::optional<QString> X11DesktopPicture::xfceCurrentImage(const QVariantMap& images, const QString& monitor,
                                                           int workspace) {
    static const QRegularExpression property(
        QStringLiteral("^/backdrop/screen[^/]*/monitor([^/]*)/workspace([0-9]+)/last-image$"));
    // Lower is better: the exact place, the workspace elsewhere, the monitor elsewhere, anything.
    std::optional<QString> best;
    // One more than the worst rank, so the first usable entry is always taken.
    int bestRank = 4;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        // The value may come bare or still wrapped in a QDBusVariant; both forms are read.
        const QString path = it.value().canConvert<QDBusVariant>() ? it.value().value<QDBusVariant>().variant().toString()
                                                                   : it.value().toString();
        // Skipped before ranking, so an empty value at the exact place cannot beat a real path
        // elsewhere.
        if (!path.startsWith(QLatin1Char('/'))) continue;
        const QRegularExpressionMatch match = property.match(it.key());
        if (!match.hasMatch()) continue;
        const bool onMonitor = !monitor.isEmpty() && match.captured(1) == monitor;
        const bool onWorkspace = workspace >= 0 && match.captured(2) == QString::number(workspace);
        // For monitor HDMI-1 and workspace 1: HDMI-1 with workspace1 ranks 0, DP-1 with workspace1
        // ranks 1, HDMI-1 with workspace0 ranks 2, DP-1 with workspace0 ranks 3.
        const int rank = onMonitor && onWorkspace ? 0 : onWorkspace ? 1 : onMonitor ? 2 : 3;
        // Strictly less, so among equals the first stays; the map iterates in key order, which
        // makes the choice repeatable.
        if (rank < bestRank) {
            bestRank = rank;
            best = path;
        }
    }
    return best;
}

X11DesktopPicture::Desktop X11DesktopPicture::currentDesktop() {
    // Whole entries are compared, without regard to case: "ubuntu:GNOME" is GNOME, while
    // "GNOME-Flashback" alone matches nothing.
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
    // Both branches rely on an absolute path: g_filename_to_uri() refuses any other, and
    // xfceCurrentImage() would skip it when reading back.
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
