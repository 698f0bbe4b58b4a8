/*
 * Runs xterm with a shell that switches on mouse reporting and then becomes cat, so each report is
 * appended to a file. Presses are counted by parsing that whole file anew on each look. The click
 * checks note the count, click through xdotool and poll the file until it has grown.
 */
#include "support/PressRecordingTerminal.h"

#include "support/WaitUntil.h"

#include <QFile>

#include <chrono>

namespace quayline::test {

PressRecordingTerminal::PressRecordingTerminal(XvfbSession& session, const QString& reportFile,
                                               const QStringList& arguments)
    : m_session(session)
    , m_reportFile(reportFile) {
    m_client = session.startClientWindow(
        QStringLiteral("xterm"),
        arguments + QStringList{QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("stty raw -echo; printf '\\033[?1000h'; exec cat > \"$0\""),
                                reportFile});
}

int PressRecordingTerminal::presses() const {
    return int(pressedButtons().size());
}

QList<int> PressRecordingTerminal::pressedButtons() const {
    QFile file(m_reportFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    QList<int> found;
    // A report is six bytes: ESC [ M, button, column, row. One still cut off at the end of the
    // file is left for the next look.
    for (qsizetype at = data.indexOf("\033[M"); at >= 0 && at + 6 <= data.size(); at = data.indexOf("\033[M", at + 6)) {
        // The button byte is 32 plus the code, whose low two bits are the button: 34 gives 2,
        // stored as 3 (right).
        const int button = (uchar(data[at + 3]) - 32) & 3;
        if (button != 3) found << button + 1; // a release reports button 3
    }
    return found;
}

void PressRecordingTerminal::click(QPoint point, int button, QPoint away) const {
    m_session.run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                   QStringLiteral("click"), QStringLiteral("--delay"), QStringLiteral("0"), QString::number(button),
                   QStringLiteral("mousemove"), QString::number(away.x()), QString::number(away.y())});
}

bool PressRecordingTerminal::clickReaches(QPoint point, QPoint away) const {
    // Counted before the click, or a quick press would be taken for an old one.
    const int before = presses();
    click(point, 1, away);
    return waitUntil([&] { return presses() > before; }, std::chrono::seconds(5));
}

std::optional<bool> PressRecordingTerminal::clickReachesBeforeMarker(QPoint point, QPoint away, QPoint marker) const {
    const qsizetype before = pressedButtons().size();
    click(point, 1, away);
    click(marker, 3, marker);
    QList<int> since;
    const bool marked = waitUntil(
        [&] {
            since = pressedButtons().mid(before);
            return since.contains(3);
        },
        std::chrono::seconds(5));
    if (!marked) return std::nullopt;
    // Presses {1, 3} put the marker at index 1, so the left click arrived; {3} alone puts it at 0.
    return since.indexOf(3) > 0;
}

} // namespace quayline::test
