#pragma once

#include <QList>
#include <QProcess>
#include <QString>

#include <optional>

namespace quayline::test {

// The desktop's file index as the file miner offers it, in a process of the test's own: a Nepomuk store holding
// the given files, exported under "org.freedesktop.Tracker3.Miner.Files" on the session bus the test has when it
// is made (a PrivateSessionBus). The store ends with it.
class TrackerMinerStore {
public:
    struct File {
        QString path;
        std::optional<qint64> accessedSecsSinceEpoch;
        QByteArray rawPath{}; // in place of `path`: bytes that need be no UTF-8
    };

    explicit TrackerMinerStore(const QList<File>& files);
    ~TrackerMinerStore();
    TrackerMinerStore(const TrackerMinerStore&) = delete;
    TrackerMinerStore& operator=(const TrackerMinerStore&) = delete;

    // The name is owned and the files are in.
    bool isReady() const { return m_ready; }
    const QString& errorMessage() const { return m_error; }

private:
    QProcess m_process;
    bool m_ready = false;
    QString m_error;
};

} // namespace quayline::test
