#pragma once

#include "platform/Pasteboard.h"

namespace platform::sim {

// A clipboard in memory; counts its writes.
class SimPasteboard : public Pasteboard {
    Q_OBJECT
public:
    SimPasteboard() = default;

    void writeText(const QString& text) override;
    void writeURLs(const QList<QUrl>& urls) override;
    std::optional<QString> text() const override { return m_text; }
    QList<QUrl> urls() const override { return m_urls; }

    int writeCount() const { return m_writeCount; }

private:
    std::optional<QString> m_text;
    QList<QUrl> m_urls;
    int m_writeCount = 0;
};

} // namespace platform::sim
