#pragma once

#include "platform/Pasteboard.h"

namespace platform::sim {

// A clipboard in memory; counts its writes. Tests stand for another program's copy with copyFromOtherProgram.
class SimPasteboard : public Pasteboard {
    Q_OBJECT
public:
    SimPasteboard() = default;

    void writeText(const QString& text) override;
    void writeURLs(const QList<QUrl>& urls) override;
    void writeData(const QString& type, const QByteArray& data) override;
    std::optional<QString> text() const override { return m_text; }
    QList<QUrl> urls() const override { return m_urls; }

    void startWatching(const QSet<QString>& concealingTypes) override;
    void stopWatching() override;
    bool isWatching() const override { return m_watching; }
    void readContents(const QSet<QString>& concealingTypes,
                      std::function<void(const PasteboardContents&)> done) override;

    // Another program's copy: it replaces what is on it and is announced while watching.
    void copyFromOtherProgram(const PasteboardContents& contents);
    // What is on it now, our own writes included (their types as written).
    const PasteboardContents& contents() const { return m_contents; }

    int writeCount() const { return m_writeCount; }
    int watchCount() const { return m_watchCount; }

private:
    PasteboardContents seenAs(const QSet<QString>& concealingTypes) const;
    void wrote(PasteboardContents contents);

    std::optional<QString> m_text;
    QList<QUrl> m_urls;
    PasteboardContents m_contents;
    QSet<QString> m_concealingTypes;
    bool m_watching = false;
    int m_writeCount = 0;
    int m_watchCount = 0;
};

} // namespace platform::sim
