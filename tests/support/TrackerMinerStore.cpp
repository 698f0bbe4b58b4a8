/*
 * Feeds a Python script the files to index and waits for its answer, all within the constructor.
 * Each file goes over standard input as one line of JSON, an empty line ends the list, and the
 * reply "ready" sets m_ready; otherwise m_error says which step failed.
 */
#include "support/TrackerMinerStore.h"

#include "support/EndProcess.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quayline::test {

TrackerMinerStore::TrackerMinerStore(const QList<File>& files) {
    // The system's interpreter: the index's bindings are a package of it.
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({QStringLiteral(QUAYLINE_TRACKER_MINER_STORE_SCRIPT)});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10'000)) {
        m_error = QStringLiteral("python3 did not start: ") + m_process.errorString();
        return;
    }
    for (const File& file : files) {
        QJsonObject entry{{QStringLiteral("path"), file.path}};
        // Replaces the whole object, so `path` is dropped. Hex carries bytes JSON text cannot: 66
        // FF is sent as "66ff".
        if (!file.rawPath.isEmpty()) entry = {{QStringLiteral("pathHex"), QString::fromLatin1(file.rawPath.toHex())}};
        if (file.accessedSecsSinceEpoch) entry.insert(QStringLiteral("accessed"), double(*file.accessedSecsSinceEpoch));
        m_process.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    }
    m_process.write("\n");
    // Output may come in pieces, so this waits for a full line; the 20 seconds apply to each wait,
    // not to the total.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(20'000)) {
    }
    m_ready = m_process.readLine().trimmed() == "ready";
    if (!m_ready) m_error = QStringLiteral("the file index store did not take the miner's name");
}

TrackerMinerStore::~TrackerMinerStore() {
    endProcess(m_process);
}

} // namespace quayline::test
