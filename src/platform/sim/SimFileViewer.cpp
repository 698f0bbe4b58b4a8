/*
 * Answers handler lookups from the applications a test installed and logs every request, refused
 * ones included. Requests with a completion go through answer, which logs at once and reports
 * later through the event loop; moving to the Trash and sharing return their result directly.
 * Handlers are stored as identifiers and resolved on each lookup, so they may be scripted before
 * the application is installed.
 */
#include "platform/sim/SimFileViewer.h"

#include <algorithm>

namespace platform::sim {

std::optional<InstalledApplication> SimFileViewer::folderHandler() const {
    return m_folderHandler.isEmpty() ? std::nullopt : applicationWithIdentifier(m_folderHandler);
}

std::optional<InstalledApplication> SimFileViewer::defaultHandler(const QString& mimeType) const {
    // An explicit default settles the matter: if it is empty or not installed, the result is
    // nothing, with no fall back to the list.
    if (const auto found = m_defaultTypeHandlers.constFind(mimeType); found != m_defaultTypeHandlers.cend())
        return applicationWithIdentifier(*found);
    const QStringList all = m_typeHandlers.value(mimeType);
    // Only the first identifier is tried. With handlers a and b and only b installed, this gives
    // nothing while handlers() still returns b.
    return all.isEmpty() ? std::nullopt : applicationWithIdentifier(all.front());
}

QList<InstalledApplication> SimFileViewer::handlers(const QString& mimeType) const {
    QList<InstalledApplication> applications;
    for (const QString& identifier : m_typeHandlers.value(mimeType))
        if (auto application = applicationWithIdentifier(identifier)) applications.append(*application);
    return applications;
}

std::optional<InstalledApplication> SimFileViewer::schemeHandler(const QString& scheme) const {
    return applicationWithIdentifier(m_schemeHandlers.value(scheme));
}

std::optional<InstalledApplication> SimFileViewer::applicationWithIdentifier(const QString& bundleIdentifier) const {
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    // Installing does not replace, so of two applications with the same identifier the first
    // installed is found here; the second can still be reached by its path.
    const auto found = std::find_if(m_applications.begin(), m_applications.end(), [&](const auto& application) {
        return application.bundleIdentifier == bundleIdentifier;
    });
    if (found == m_applications.end()) return std::nullopt;
    return *found;
}

std::optional<InstalledApplication> SimFileViewer::applicationAt(const QString& path) const {
    const auto found = std::find_if(m_applications.begin(), m_applications.end(),
                                    [&](const auto& application) { return application.path == path; });
    if (found == m_applications.end()) return std::nullopt;
    return *found;
}

void SimFileViewer::installApplication(InstalledApplication application) {
    m_applications.push_back(std::move(application));
}

void SimFileViewer::setApplicationFails(const QString& bundleIdentifier, bool fails) {
    if (fails)
        m_failingApplications.insert(bundleIdentifier);
    else
        m_failingApplications.remove(bundleIdentifier);
}

void SimFileViewer::answer(Call call, Completion completion, bool succeeded) {
    m_calls.push_back(std::move(call));
    if (!completion) return;
    // Queued so that the completion does not run inside the request itself; a test has to let
    // events run to see it. The outcome was fixed when the request was made, so changing a switch
    // in between has no effect. Qt drops the queued call if this object is destroyed first.
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), succeeded] { completion(succeeded); }, Qt::QueuedConnection);
}

void SimFileViewer::openWithApplication(const QList<QUrl>& urls, const InstalledApplication& application,
                                        Completion completion) {
    // Installed is judged by path but scripted failure by identifier: a known identifier with an
    // unknown path fails, and one failing identifier covers every copy that carries it.
    const bool installed = applicationAt(application.path).has_value();
    answer({Request::openWithApplication, urls, application.bundleIdentifier}, std::move(completion),
           installed && !m_failingApplications.contains(application.bundleIdentifier));
}

void SimFileViewer::openWithDefaultApplication(const QUrl& url, Completion completion) {
    answer({Request::openWithDefaultApplication, {url}, {}}, std::move(completion), m_defaultApplicationAvailable);
}

void SimFileViewer::selectInFileViewer(const QList<QUrl>& urls, Completion completion) {
    answer({Request::selectInFileViewer, urls, {}}, std::move(completion), m_fileViewerAvailable);
}

void SimFileViewer::showFoldersInFileViewer(const QList<QUrl>& folders, Completion completion) {
    answer({Request::showFoldersInFileViewer, folders, {}}, std::move(completion), m_fileViewerAvailable);
}

bool SimFileViewer::moveToTrash(const QUrl& url) {
    // A URL that is not a local file is refused whatever the switch says. The call is logged
    // either way, while m_trashed gets only what was moved.
    const bool moved = m_trashAvailable && isLocalFileURL(url);
    m_calls.push_back({Request::moveToTrash, {url}, {}});
    if (moved) m_trashed.append(url);
    return moved;
}

void SimFileViewer::ejectVolume(const QUrl& url, Completion completion) {
    // As with the Trash, both the switch and a local file URL are needed for success.
    answer({Request::ejectVolume, {url}, {}}, std::move(completion), m_ejectAvailable && isLocalFileURL(url));
}

bool SimFileViewer::shareWithNearbyDevices(const QList<QUrl>& urls) {
    // Logged before the answer, so a refused share also shows in calls().
    m_calls.push_back({Request::shareWithNearbyDevices, urls, {}});
    return m_nearbySharingAvailable;
}

QList<QUrl> SimFileViewer::trashedURLs() const {
    return m_trashed;
}

} // namespace platform::sim
