#include "platform/x11/X11Updater.h"

#include <QUrl>

namespace platform::x11 {

X11Updater::X11Updater(QString feedUrl, QString publicKey)
    : m_feedUrl(std::move(feedUrl))
    , m_publicKey(std::move(publicKey)) {}

bool X11Updater::start(QString* errorMessage) {
    if (m_started) return true;
    QString error;
    if (m_feedUrl.isEmpty())
        error = QStringLiteral("No update feed address is configured");
    else if (const QUrl url(m_feedUrl, QUrl::StrictMode);
             !url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        error = QStringLiteral("The update feed address is not an https address: %1").arg(m_feedUrl);
    // Updates are code we would run: never without a key to check their signatures.
    else if (m_publicKey.isEmpty())
        error = QStringLiteral("No public key is configured to check the signatures of updates");
    if (!error.isEmpty()) {
        if (errorMessage) *errorMessage = error;
        return false;
    }
    m_started = true;
    return true;
}

void X11Updater::setAutomaticallyChecksForUpdates(bool enabled) {
    if (!m_started || m_automaticChecks == enabled) return;
    m_automaticChecks = enabled;
    Q_EMIT automaticallyChecksForUpdatesChanged(enabled);
}

} // namespace platform::x11
