#include "support/ProgramDock.h"

#include "support/PrivatePreferencesFolder.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace quayline::test {

bool writeProgramPreferences(const PrivatePreferencesFolder& folder, const QString& entries) {
    const QString directory = folder.fileLocations().roots().configHome + QStringLiteral("/VovudidaZov");
    if (!QDir().mkpath(directory)) return false;
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import plistlib, sys\nwith open(sys.argv[1], 'wb') as f:\n"
                                 "    plistlib.dump({'hasCompletedOnboarding': True, %1}, f, "
                                 "fmt=plistlib.FMT_BINARY)\n")
                      .arg(entries),
                  directory + QStringLiteral("/com.vovudidazov.quayline.plist")});
    return python.waitForFinished(10000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

QString waitForDockWindow(const XvfbSession& session, qint64 processId) {
    QString found;
    waitUntil(
        [&] {
            const auto windows =
                session.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                        QStringLiteral("--pid"), QString::number(processId)});
            if (!windows) return false;
            for (const QString& line : QString::fromUtf8(*windows).split(u'\n', Qt::SkipEmptyParts)) {
                const auto type = session.run(QStringLiteral("xprop"),
                                              {QStringLiteral("-id"), line, QStringLiteral("_NET_WM_WINDOW_TYPE")});
                if (type && type->contains("_NET_WM_WINDOW_TYPE_DOCK")) {
                    found = line;
                    return true;
                }
            }
            return false;
        },
        helperStartTimeout);
    return found;
}

std::optional<QRect> drawnPart(const XvfbSession& session, const QString& window) {
    const auto geometry = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto shape =
        session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window, QStringLiteral("-shape")});
    if (!geometry || !shape) return std::nullopt;
    const auto origin =
        QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)\\s+Absolute upper-left Y:\\s+(-?\\d+)"))
            .match(QString::fromUtf8(*geometry));
    const auto extents =
        QRegularExpression(QStringLiteral("(?:Bounding|Window) shape extents:\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"))
            .match(QString::fromUtf8(*shape));
    if (!origin.hasMatch() || !extents.hasMatch()) return std::nullopt;
    return QRect(origin.captured(1).toInt() + extents.captured(3).toInt(),
                 origin.captured(2).toInt() + extents.captured(4).toInt(), extents.captured(1).toInt(),
                 extents.captured(2).toInt());
}

QPoint firstItemCentre(const QRect& bar) {
    return QPoint(bar.left() + bar.height(), bar.center().y());
}

} // namespace quayline::test
