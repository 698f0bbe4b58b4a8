#include "platform/sim/SimPasteboard.h"

#include <QMetaObject>

namespace platform::sim {

void SimPasteboard::writeText(const QString& text) {
    m_text = text;
    m_urls.clear();
    ++m_writeCount;
    Q_EMIT changed();
}

void SimPasteboard::writeURLs(const QList<QUrl>& urls) {
    m_text.reset();
    m_urls = urls;
    ++m_writeCount;
    Q_EMIT changed();
}

void SimPasteboard::readText(QObject* context, std::function<void(std::optional<QString>)> done) const {
    // Answered from the event loop, as the desktop's clipboard is.
    QMetaObject::invokeMethod(context, [done = std::move(done), text = m_text] { done(text); }, Qt::QueuedConnection);
}

} // namespace platform::sim
