#pragma once

#include "platform/FileViewer.h"
#include "platform/Workspace.h"

#include <QDBusConnection>

namespace platform::x11 {

// Applications through GIO's desktop entries and content-type handlers; the file viewer is whichever
// file manager serves org.freedesktop.FileManager1 on the session bus. An application opened with files
// is started by the workspace, as every launch is, so that it is announced and followed.
class X11FileViewer : public FileViewer {
    Q_OBJECT
public:
    // `bus` may be disconnected: the file viewer's operations then fail. Without `workspace` (which must
    // outlive the viewer) nothing opens with an application.
    explicit X11FileViewer(QDBusConnection bus, Workspace* workspace = nullptr);

    std::optional<InstalledApplication> folderHandler() const override;
    std::optional<InstalledApplication> defaultHandler(const QString& mimeType) const override;
    QList<InstalledApplication> handlers(const QString& mimeType) const override;
    std::optional<InstalledApplication> schemeHandler(const QString& scheme) const override;
    std::optional<InstalledApplication> applicationWithIdentifier(const QString& bundleIdentifier) const override;
    std::optional<InstalledApplication> applicationAt(const QString& path) const override;

    void openWithApplication(const QList<QUrl>& urls, const InstalledApplication& application,
                             Completion completion) override;
    void openWithDefaultApplication(const QUrl& url, Completion completion) override;
    void selectInFileViewer(const QList<QUrl>& urls, Completion completion) override;
    void showFoldersInFileViewer(const QList<QUrl>& folders, Completion completion) override;
    bool moveToTrash(const QUrl& url) override;
    void ejectVolume(const QUrl& url, Completion completion) override;
    bool shareWithNearbyDevices(const QList<QUrl>& urls) override;
    bool canShareWithNearbyDevices() const override { return false; }

private:
    void complete(Completion completion, bool succeeded);
    // GIO's own launch of the URL's default handler.
    void launchDefault(const QUrl& url, Completion completion);
    void callFileManager(const QString& method, const QList<QUrl>& urls, Completion completion);

    QDBusConnection m_bus;
    Workspace* m_workspace;
};

} // namespace platform::x11
