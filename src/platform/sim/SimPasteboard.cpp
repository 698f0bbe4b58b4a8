#include "platform/sim/SimPasteboard.h"

namespace platform::sim {

void SimPasteboard::writeText(const QString& text) {
    m_text = text;
    m_urls.clear();
    ++m_writeCount;
}

void SimPasteboard::writeURLs(const QList<QUrl>& urls) {
    m_text.reset();
    m_urls = urls;
    ++m_writeCount;
}

} // namespace platform::sim
