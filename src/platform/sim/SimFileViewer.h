#pragma once

#include "platform/FileViewer.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace platform::sim {

// Installed applications, the folder handler and the file viewer as a test sets them; every request
// is recorded and answered as scripted.
class SimFileViewer : public FileViewer {
    Q_OBJECT
public:
    enum class Request {
        openWithApplication,
        openWithDefaultApplication,
        selectInFileViewer,
        showFoldersInFileViewer,
        moveToTrash,
        ejectVolume,
        shareWithNearbyDevices
    };

    struct Call {
        Request request;
        QList<QUrl> urls;
        QString applicationIdentifier; // for openWithApplication

        bool operator==(const Call&) const = default;
    };

    SimFileViewer() = default;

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
    bool canShareWithNearbyDevices() const override { return m_nearbySharingAvailable; }

    // Scripting.
    void installApplication(InstalledApplication application);
    // The folder handler by identifier; empty: none.
    void setFolderHandler(const QString& bundleIdentifier) { m_folderHandler = bundleIdentifier; }
    // The handlers of a MIME type by identifier, the default first; those not installed are left out.
    void setTypeHandlers(const QString& mimeType, QStringList bundleIdentifiers) {
        m_typeHandlers.insert(mimeType, std::move(bundleIdentifiers));
    }
    // The default handler of a MIME type when it differs from the first of its handlers; empty: none.
    void setDefaultTypeHandler(const QString& mimeType, const QString& bundleIdentifier) {
        m_defaultTypeHandlers.insert(mimeType, bundleIdentifier);
    }
    // The handler of an address scheme by identifier; empty: none.
    void setSchemeHandler(const QString& scheme, const QString& bundleIdentifier) {
        m_schemeHandlers.insert(scheme, bundleIdentifier);
    }
    // Opening anything with this application fails.
    void setApplicationFails(const QString& bundleIdentifier, bool fails);
    // Whether the desktop's file viewer answers (true by default).
    void setFileViewerAvailable(bool available) { m_fileViewerAvailable = available; }
    // Whether opening with the default application works (true by default).
    void setDefaultApplicationAvailable(bool available) { m_defaultApplicationAvailable = available; }
    // Whether local files can go to the Trash (true by default); other URLs never can.
    void setTrashAvailable(bool available) { m_trashAvailable = available; }
    // Whether ejecting volumes works (true by default).
    void setEjectAvailable(bool available) { m_ejectAvailable = available; }
    // Whether sharing with nearby devices works (true by default).
    void setNearbySharingAvailable(bool available) { m_nearbySharingAvailable = available; }
    // The URLs moved to the Trash, in order.
    QList<QUrl> trashedURLs() const;

    const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    void answer(Call call, Completion completion, bool succeeded);

    std::vector<InstalledApplication> m_applications;
    QString m_folderHandler;
    QHash<QString, QStringList> m_typeHandlers;
    QHash<QString, QString> m_defaultTypeHandlers;
    QHash<QString, QString> m_schemeHandlers;
    QSet<QString> m_failingApplications;
    bool m_fileViewerAvailable = true;
    bool m_defaultApplicationAvailable = true;
    bool m_trashAvailable = true;
    bool m_ejectAvailable = true;
    bool m_nearbySharingAvailable = true;
    std::vector<Call> m_calls;
    QList<QUrl> m_trashed;
};

} // namespace platform::sim
