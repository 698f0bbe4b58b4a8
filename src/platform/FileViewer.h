#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QSysInfo>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {

// An installed application as its desktop entry describes it.
struct InstalledApplication {
    QString bundleIdentifier; // the desktop-file id without ".desktop"; empty outside the application folders
    QString path;             // the desktop entry's file
    QString displayName;      // its name

    bool operator==(const InstalledApplication&) const = default;
};

// The desktop's file viewer and the applications that open files and folders. Completions run on the
// main thread, after the call has returned.
class FileViewer : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(bool succeeded)>;

    ~FileViewer() override = default;

    // The bundle identifier that stored dock items give the desktop's file viewer, whichever
    // application serves it here.
    static QString fileViewerBundleIdentifier() { return QStringLiteral("com.apple.finder"); }
    // The name the desktop's file viewer goes by in our menus and dock items.
    static QString fileViewerDisplayName() {
        //: Name of the desktop's file viewer, as a dock item and a menu entry
        return QCoreApplication::translate("Quayline", "Files");
    }

    // A file URL of this machine: without a host, "localhost" or this machine's name. QUrl::isLocalFile takes any
    // host, and another host's path read here would name some other file of ours.
    static bool isLocalFileURL(const QUrl& url) {
        if (!url.isLocalFile()) return false;
        const QString host = url.host();
        return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
               host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
    }

    // The application the desktop opens folders with; nothing when none is set.
    virtual std::optional<InstalledApplication> folderHandler() const = 0;
    // The application the desktop opens files of the MIME type with; nothing when none is set.
    virtual std::optional<InstalledApplication> defaultHandler(const QString& mimeType) const = 0;
    // Every application that opens files of the MIME type, in the desktop's order.
    virtual QList<InstalledApplication> handlers(const QString& mimeType) const = 0;
    // The application that opens addresses of the scheme; nothing when none does.
    virtual std::optional<InstalledApplication> schemeHandler(const QString& scheme) const = 0;
    // The installed application with that identifier; nothing when there is none.
    virtual std::optional<InstalledApplication> applicationWithIdentifier(const QString& bundleIdentifier) const = 0;
    // The application described by the file at `path`; nothing when it is no readable application entry.
    virtual std::optional<InstalledApplication> applicationAt(const QString& path) const = 0;

    // Opens the URLs with the application and brings it to the front.
    virtual void openWithApplication(const QList<QUrl>& urls, const InstalledApplication& application,
                                     Completion completion) = 0;
    // Opens the URL with the application the desktop assigns to it.
    virtual void openWithDefaultApplication(const QUrl& url, Completion completion) = 0;
    // Shows the items selected in the desktop's file viewer.
    virtual void selectInFileViewer(const QList<QUrl>& urls, Completion completion) = 0;
    // Opens the folders in the desktop's file viewer ("trash:///" is the Trash of every volume).
    virtual void showFoldersInFileViewer(const QList<QUrl>& folders, Completion completion) = 0;
    // Moves a local file or folder (a link as itself) to the Trash of its volume; true when it went. Where the
    // volume has no Trash it stays where it is: nothing is ever deleted instead. Blocks for the one rename.
    virtual bool moveToTrash(const QUrl& url) = 0;
    // Ejects the volume that holds the local file or folder (every partition of its drive), or unmounts it where
    // it cannot be ejected. `completion` learns whether it went; nothing is asked of the user.
    virtual void ejectVolume(const QUrl& url, Completion completion) = 0;
    // Hands the URLs to the desktop's service for sending files to nearby devices; false where there is none.
    virtual bool shareWithNearbyDevices(const QList<QUrl>& urls) = 0;
    // Whether the desktop has such a service, so that a drop meant for it can be refused beforehand.
    virtual bool canShareWithNearbyDevices() const = 0;

protected:
    FileViewer() = default;
};

} // namespace platform
