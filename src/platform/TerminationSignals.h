#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM and SIGINT into `raised` on the thread that made it, for as long as it lives: the
// handler only writes a byte into a socket pair, whose other end the event loop watches. While several
// live, the newest gets the signals; when the last one goes, the handlers from before come back.
// Make and destroy them on the main thread.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the socket pair could not be made: the signals keep their previous handlers.
    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // One or more of the signals arrived since the last time.
    void raised();

private:
    void drain();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
