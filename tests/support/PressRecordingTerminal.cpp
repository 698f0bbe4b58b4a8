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
    QFile file(m_reportFile);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray data = file.readAll();
    int found = 0;
    for (qsizetype at = data.indexOf("\033[M"); at >= 0 && at + 6 <= data.size(); at = data.indexOf("\033[M", at + 6))
        found += ((uchar(data[at + 3]) - 32) & 3) != 3; // a release reports button 3
    return found;
}

bool PressRecordingTerminal::clickReaches(QPoint point, QPoint away) const {
    const int before = presses();
    m_session.run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                   QStringLiteral("click"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("1"),
                   QStringLiteral("mousemove"), QString::number(away.x()), QString::number(away.y())});
    return waitUntil([&] { return presses() > before; }, std::chrono::seconds(5));
}

} // namespace quayline::test
