#pragma once

#include "support/XvfbSession.h"

#include <QPoint>
#include <QString>
#include <QStringList>

namespace quayline::test {

// An xterm whose shell keeps the terminal's mouse reports in a file: it tells how many presses reached it. Ended
// with the session.
class PressRecordingTerminal {
public:
    // Starts it on the session with `arguments` for xterm (geometry, colours), keeping its reports in `reportFile`;
    // its window is 0 when it did not show (see the session's errorMessage()).
    PressRecordingTerminal(XvfbSession& session, const QString& reportFile, const QStringList& arguments);

    const XvfbSession::StartedClient& client() const { return m_client; }
    // The presses the terminal reported so far (releases left out).
    int presses() const;
    // A quick click at `point`, the pointer gone to `away` at once: whether the terminal got the press within
    // five seconds.
    bool clickReaches(QPoint point, QPoint away) const;

private:
    XvfbSession& m_session;
    QString m_reportFile;
    XvfbSession::StartedClient m_client;
};

} // namespace quayline::test
