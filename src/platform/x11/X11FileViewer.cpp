/*
 * Looks up desktop entries through GIO, opens URLs with them, has the desktop's file manager show
 * items over D-Bus, and trashes or ejects through GIO. The lookups all end in describe(), which
 * turns a GIO handler into an InstalledApplication. Openings go to the workspace first; a default
 * opening falls back to GIO when there is no entry to launch or the launch fails. Answers that are
 * known at once are still posted through the event loop, so a caller's completion does not run
 * inside its own call.
 */
#include "platform/x11/X11FileViewer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace platform::x11 {

namespace {

// Serves as both the bus name and the interface name in callFileManager().
const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

// Drops one reference, so a GObjectPointer must be given an object whose reference we own, never a
// borrowed one.
struct GObjectDeleter {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T> using GObjectPointer = std::unique_ptr<T, GObjectDeleter>;

// Null gives a null string, which callers test with isEmpty(). The text is copied, so the GLib
// object it came from may go afterwards.
QString fromUtf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// The folders whose desktop entries have ids: $XDG_DATA_HOME/applications, then those of $XDG_DATA_DIRS.
QStringList applicationFolders() {
    // Cleaning matters because identifierOfEntry() compares by prefix: a data folder given as
    // "/usr/share/" would otherwise yield "/usr/share//applications" and match no entry.
    QStringList folders{QDir::cleanPath(fromUtf8(g_get_user_data_dir()) + QStringLiteral("/applications"))};
    for (const gchar* const* dir = g_get_system_data_dirs(); dir && *dir; ++dir)
        folders << QDir::cleanPath(fromUtf8(*dir) + QStringLiteral("/applications"));
    return folders;
}

// The desktop-file id of an entry in an application folder ("a/b.desktop" is "a-b"), else empty.
QString identifierOfEntry(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!file.endsWith(QLatin1String(".desktop"))) return {};
    for (const QString& folder : applicationFolders()) {
        // The closing slash keeps a sibling such as "/usr/share/applications-old" from matching
        // "/usr/share/applications".
        const QString prefix = folder + QLatin1Char('/');
        if (!file.startsWith(prefix)) continue;
        QString relative = file.mid(prefix.size());
        // For "/usr/share/applications/kde/foo.desktop" the relative part "kde/foo.desktop" loses
        // its suffix, then its slash, and gives "kde-foo".
        relative.chop(int(qstrlen(".desktop")));
        relative.replace(QLatin1Char('/'), QLatin1Char('-'));
        return relative;
    }
    return {};
}

// Borrows info; the caller keeps its reference. Null is accepted, so lookups can pass on a failed
// GIO result unchecked.
std::optional<InstalledApplication> describe(GAppInfo* info) {
    if (!info || !G_IS_DESKTOP_APP_INFO(info)) return std::nullopt;
    InstalledApplication application;
    application.path = fromUtf8(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info)));
    QString id = fromUtf8(g_app_info_get_id(info));
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(int(qstrlen(".desktop")));
    // The identifier is kept without ".desktop"; applicationWithIdentifier() puts the suffix back.
    // An entry without an id from GIO gets one worked out from where its file lies, which may
    // still be empty.
    application.bundleIdentifier = id.isEmpty() ? identifierOfEntry(application.path) : id;
    application.displayName = fromUtf8(g_app_info_get_display_name(info));
    // Without a file there is nothing for openWithApplication() to launch, so such an entry counts
    // as none.
    if (application.path.isEmpty()) return std::nullopt;
    return application;
}

} // namespace

X11FileViewer::X11FileViewer(QDBusConnection bus, Workspace* workspace)
    : m_bus(std::move(bus))
    , m_workspace(workspace) {}

std::optional<InstalledApplication> X11FileViewer::folderHandler() const {
    // Folders have the MIME type "inode/directory". FALSE also admits handlers that take only
    // paths and no URIs.
    const GObjectPointer<GAppInfo> info(g_app_info_get_default_for_type("inode/directory", FALSE));
    return describe(info.get());
}

std::optional<InstalledApplication> X11FileViewer::defaultHandler(const QString& mimeType) const {
    const GObjectPointer<GAppInfo> info(g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE));
    return describe(info.get());
}

QList<InstalledApplication> X11FileViewer::handlers(const QString& mimeType) const {
    QList<InstalledApplication> applications;
    // Both the list and its elements are ours, and g_list_free_full() releases them together once
    // describe() has copied the strings out.
    GList* infos = g_app_info_get_all_for_type(mimeType.toUtf8().constData());
    for (GList* item = infos; item; item = item->next)
        if (auto application = describe(G_APP_INFO(item->data))) applications.append(*application);
    g_list_free_full(infos, g_object_unref);
    return applications;
}

std::optional<InstalledApplication> X11FileViewer::schemeHandler(const QString& scheme) const {
    const GObjectPointer<GAppInfo> info(g_app_info_get_default_for_uri_scheme(scheme.toUtf8().constData()));
    return describe(info.get());
}

std::optional<InstalledApplication> X11FileViewer::applicationWithIdentifier(const QString& bundleIdentifier) const {
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    // Identifier "a-b" is looked up as "a-b.desktop". An unknown id gives a null info, which
    // describe() turns into no application.
    const QByteArray id = (bundleIdentifier + QStringLiteral(".desktop")).toUtf8();
    const GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new(id.constData()));
    return describe(G_APP_INFO(info.get()));
}

std::optional<InstalledApplication> X11FileViewer::applicationAt(const QString& path) const {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    const GObjectPointer<GDesktopAppInfo> info(
        g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()));
    std::optional<InstalledApplication> application = describe(G_APP_INFO(info.get()));
    // GIO names an entry anywhere after its file; only entries of the application folders have an id.
    if (application) application->bundleIdentifier = identifierOfEntry(path);
    return application;
}

// Queued so that the completion runs after the caller has returned. The call is bound to this
// object, and Qt drops it if the object is destroyed first.
void X11FileViewer::complete(Completion completion, bool succeeded) {
    if (!completion) return;
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), succeeded] { completion(succeeded); }, Qt::QueuedConnection);
}

void X11FileViewer::openWithApplication(const QList<QUrl>& urls, const InstalledApplication& application,
                                        Completion completion) {
    if (!m_workspace || application.path.isEmpty()) return complete(std::move(completion), false);
    LaunchRequest request;
    request.bundlePath = application.path;
    for (const QUrl& url : urls) {
        // A local path whose bytes are no UTF-8 goes as its escaped address, which keeps them exactly.
        const QString path = isLocalFileURL(url) ? url.toLocalFile() : QString();
        // Encodes the decoded path again and compares it with the URL's raw bytes. A name holding
        // the lone byte E9 (%E9 in the URL) does not come back as E9, so the escaped address is
        // sent. URLs that are not local have an empty path here and go escaped too.
        const bool exact = !path.isEmpty() &&
                           QFile::encodeName(path) == QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        request.urls << (exact ? path : QString::fromUtf8(url.toEncoded()));
    }
    // The workspace answers on the main thread after the call has returned, as a completion must.
    m_workspace->launchApplication(request, [completion = std::move(completion)](const LaunchResult& result) {
        if (completion) completion(result.succeeded());
    });
}

namespace {

// The desktop entry GIO opens the URL with by default; empty when none is set or the handler has no entry.
QString defaultHandlerEntry(const QUrl& url) {
    const QByteArray uri = url.toEncoded();
    const GObjectPointer<GFile> file(g_file_new_for_uri(uri.constData()));
    GError* error = nullptr;
    // Asks by the file itself first, then by the URL's scheme where that finds nothing. Errors are
    // only freed, since having no handler is an ordinary outcome here.
    GObjectPointer<GAppInfo> handler(g_file_query_default_handler(file.get(), nullptr, &error));
    if (error) g_error_free(error);
    if (!handler && !url.scheme().isEmpty())
        handler.reset(g_app_info_get_default_for_uri_scheme(url.scheme().toUtf8().constData()));
    if (!handler || !G_IS_DESKTOP_APP_INFO(handler.get())) return {};
    return fromUtf8(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(handler.get())));
}

} // namespace

void X11FileViewer::openWithDefaultApplication(const QUrl& url, Completion completion) {
    // Through the workspace where the handler is a desktop entry, so that its launch is announced and followed;
    // GIO itself for the rest (a handler of the volume monitor's, say), and where the workspace could not start it.
    const QString entry = m_workspace ? defaultHandlerEntry(url) : QString();
    // An empty entry also stands for having no workspace.
    if (entry.isEmpty()) return launchDefault(url, std::move(completion));
    // The workspace answers later, when this object may be gone, so the callback checks a guarded
    // pointer instead of capturing this.
    QPointer<X11FileViewer> self(this);
    openWithApplication({url}, InstalledApplication{.path = entry},
                        [self, url, completion = std::move(completion)](bool opened) mutable {
                            // The completion is used once on either path: called here with the
                            // result, or moved on to launchDefault() after a failure, which is why
                            // the lambda is mutable. With the viewer gone, a failure is reported
                            // as it stands.
                            if (opened || !self) {
                                if (completion) completion(opened);
                                return;
                            }
                            self->launchDefault(url, std::move(completion));
                        });
}

void X11FileViewer::launchDefault(const QUrl& url, Completion completion) {
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(url.toEncoded().constData(), nullptr, &error);
    if (error) g_error_free(error);
    // GIO has already answered by now, so the result goes through complete() to reach the caller
    // later, like the other openings.
    complete(std::move(completion), launched);
}

void X11FileViewer::selectInFileViewer(const QList<QUrl>& urls, Completion completion) {
    callFileManager(QStringLiteral("ShowItems"), urls, std::move(completion));
}

void X11FileViewer::showFoldersInFileViewer(const QList<QUrl>& folders, Completion completion) {
    callFileManager(QStringLiteral("ShowFolders"), folders, std::move(completion));
}

void X11FileViewer::callFileManager(const QString& method, const QList<QUrl>& urls, Completion completion) {
    if (!m_bus.isConnected()) return complete(std::move(completion), false);
    QStringList uris;
    for (const QUrl& url : urls)
        uris << QString::fromUtf8(url.toEncoded());
    QDBusMessage call = QDBusMessage::createMethodCall(
        fileManagerService, QStringLiteral("/org/freedesktop/FileManager1"), fileManagerService, method);
    call << uris << QString(); // no start-up notification id
    // The call does not block. The watcher is a child of this object and goes with it, and then
    // the completion is not called.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, completion = std::move(completion)] {
        // Deleted later because the watcher is still emitting its signal; isError() below can
        // therefore still read it.
        watcher->deleteLater();
        if (completion) completion(!watcher->isError());
    });
}

bool X11FileViewer::moveToTrash(const QUrl& url) {
    // Only a local URL with a path is accepted; anything else is refused before GIO is asked.
    if (!isLocalFileURL(url) || url.path(QUrl::FullyDecoded).isEmpty()) return false;
    const GObjectPointer<GFile> file(g_file_new_for_path(QFile::encodeName(url.path(QUrl::FullyDecoded)).constData()));
    GError* error = nullptr;
    // GIO renames into the volume's Trash and fails where the volume has none; it never deletes.
    const bool moved = g_file_trash(file.get(), nullptr, &error);
    if (error) g_error_free(error);
    return moved;
}

namespace {

// Carries the completion through GIO's callbacks; the callbacks run on the main thread's GLib loop.
struct EjectRequest {
    FileViewer::Completion completion;
    // Call once, and last: it deletes the request, which must therefore come from new.
    void finish(bool succeeded) {
        if (completion) completion(succeeded);
        delete this;
    }
};

// The finish function must match the call that started the operation, hence one callback for
// unmounting and another for ejecting. The source is the mount, borrowed from GIO.
void unmountFinished(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    const bool done = g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &error);
    if (error) g_error_free(error);
    static_cast<EjectRequest*>(data)->finish(done);
}

void ejectFinished(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    const bool done = g_mount_eject_with_operation_finish(G_MOUNT(source), result, &error);
    if (error) g_error_free(error);
    static_cast<EjectRequest*>(data)->finish(done);
}

} // namespace

void X11FileViewer::ejectVolume(const QUrl& url, Completion completion) {
    // From here the request belongs to whichever single path ends it: failLater() or one of the
    // two GIO callbacks.
    auto* request = new EjectRequest{std::move(completion)};
    const auto failLater = [this, request] {
        QMetaObject::invokeMethod(
            this, [request] { request->finish(false); }, Qt::QueuedConnection);
    };
    if (!isLocalFileURL(url) || url.path(QUrl::FullyDecoded).isEmpty()) return failLater();
    const GObjectPointer<GFile> file(g_file_new_for_path(QFile::encodeName(url.path(QUrl::FullyDecoded)).constData()));
    GError* error = nullptr;
    // Gives a reference we own, or null where the path lies in no mount GIO knows, which is
    // reported as a failure.
    GMount* found = g_file_find_enclosing_mount(file.get(), nullptr, &error);
    if (error) g_error_free(error);
    if (!found) return failLater();
    const GObjectPointer<GMount> mount(found);
    // Ejecting is preferred, and unmounting is the fallback for mounts that cannot eject. Neither
    // is forced, and no mount operation is passed for asking the user. GIO holds the mount while
    // it works, so our reference may go when this method returns.
    if (g_mount_can_eject(mount.get()))
        g_mount_eject_with_operation(mount.get(), G_MOUNT_UNMOUNT_NONE, nullptr, nullptr, ejectFinished, request);
    else if (g_mount_can_unmount(mount.get()))
        g_mount_unmount_with_operation(mount.get(), G_MOUNT_UNMOUNT_NONE, nullptr, nullptr, unmountFinished, request);
    else
        failLater();
}

// Declines whatever the list holds, without looking at it.
bool X11FileViewer::shareWithNearbyDevices(const QList<QUrl>&) {
    return false;
}

} // namespace platform::x11
