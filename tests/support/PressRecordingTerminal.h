#pragma once

#include "support/XvfbSession.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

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
    // A quick left click at `point`, the pointer gone to `away` at once, then a right click at `marker`, a point of
    // the terminal's that nothing covers: whether the left press reached the terminal, told as soon as the right
    // one has (presses come in order); nullopt when the right press did not come within five seconds.
    std::optional<bool> clickReachesBeforeMarker(QPoint point, QPoint away, QPoint marker) const;

private:
    // The buttons of the presses reported so far, in order (1 left, 2 middle, 3 right).
    QList<int> pressedButtons() const;
    // Clicks `button` at `point`, then moves the pointer to `away`, in one run of xdotool.
    void click(QPoint point, int button, QPoint away) const;

    XvfbSession& m_session;
    QString m_reportFile;
    XvfbSession::StartedClient m_client;
};

} // namespace quayline::test
