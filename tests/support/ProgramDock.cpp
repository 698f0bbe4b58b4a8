/*
 * Prepares and observes a dock program from outside, through python3 and the X command line tools.
 * Preferences are written as a property list; after that a process id leads to a window id, and
 * the window id to rectangles parsed from tool output. Nothing is kept between calls. The waiting
 * functions repeat such a look with waitUntil() until it succeeds or the helper timeout passes,
 * and a tool that fails counts as not there yet.
 */
#include "support/ProgramDock.h"

#include "support/PrivatePreferencesFolder.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace quayline::test {

bool writeProgramPreferences(const PrivatePreferencesFolder& folder, const QString& entries) {
    const QString directory = folder.fileLocations().roots().configHome + QStringLiteral("/VovudidaZov");
    if (!QDir().mkpath(directory)) return false;
    QProcess python;
    // The entries are pasted into the script as Python source, and empty ones still leave a valid
    // dictionary after the comma. The file's path travels as an argument, so it needs no quoting.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import plistlib, sys\nwith open(sys.argv[1], 'wb') as f:\n"
                                 "    plistlib.dump({'hasCompletedOnboarding': True, %1}, f, "
                                 "fmt=plistlib.FMT_BINARY)\n")
                      .arg(entries),
                  directory + QStringLiteral("/com.vovudidazov.quayline.plist")});
    // False as well when python3 cannot be started or takes over ten seconds.
    return python.waitForFinished(10000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

QString defaultProfileEntry(const QJsonArray& pinnedItems) {
    return QStringLiteral("'dockProfiles': [%1]")
        .arg(profileLiteral(QStringLiteral("default"), QStringLiteral("Default"), pinnedItems));
}

// A raw literal leaves JSON's own backslash escapes untouched, so they reach the property list as
// JSON wrote them.
QString profileLiteral(const QString& id, const QString& name, const QJsonArray& pinnedItems) {
    const QJsonObject profile{{"id", id},
                              {"name", name},
                              {"configuration", QJsonObject{{"pinnedItems", pinnedItems}}},
                              {"icon", "house"},
                              {"linkedAppBundleIds", QJsonArray()},
                              {"isEnabled", true},
                              {"backgroundImageOpacity", 1.0},
                              {"backgroundImageScale", 1.0},
                              {"highlightedAppGradients", QJsonObject()},
                              {"appCardTints", QJsonObject()}};
    // Python reads the JSON text as a raw string literal; the profile holds no quote of that kind.
    return QStringLiteral("r'''%1'''").arg(QString::fromUtf8(QJsonDocument(profile).toJson(QJsonDocument::Compact)));
}

QString waitForDockWindow(const XvfbSession& session, qint64 processId) {
    QString found;
    waitUntil(
        [&] {
            // Searched anew on each look, because the program may show other windows before its
            // dock.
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

// Adds the shape's offset inside the window to the window's place on the screen: a window at
// 100,700 with extents 800x60+20+10 gives a rectangle at 120,710 of 800 by 60.
std::optional<QRect> drawnPart(const XvfbSession& session, const QString& window) {
    const auto geometry = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto shape =
        session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window, QStringLiteral("-shape")});
    if (!geometry || !shape) return std::nullopt;
    const auto origin =
        QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)\\s+Absolute upper-left Y:\\s+(-?\\d+)"))
            .match(QString::fromUtf8(*geometry));
    // The sign after the plus allows for a shape that starts left of or above the window, as in
    // "+-5".
    const auto extents =
        QRegularExpression(QStringLiteral("(?:Bounding|Window) shape extents:\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"))
            .match(QString::fromUtf8(*shape));
    if (!origin.hasMatch() || !extents.hasMatch()) return std::nullopt;
    return QRect(origin.captured(1).toInt() + extents.captured(3).toInt(),
                 origin.captured(2).toInt() + extents.captured(4).toInt(), extents.captured(1).toInt(),
                 extents.captured(2).toInt());
}

std::optional<QRect> settledBar(const XvfbSession& session, const QString& window) {
    std::optional<QRect> bar;
    std::optional<QRect> last;
    int steady = 0;
    const bool settled = waitUntil(
        [&] {
            bar = drawnPart(session, window);
            // Three equal looks count 0, 1, 2 and so settle. A failed read, a change, or a shape
            // not wider than tall starts the count again.
            steady = bar && bar == last && bar->width() > bar->height() ? steady + 1 : 0;
            last = bar;
            return steady >= 2;
        },
        helperStartTimeout);
    return settled ? bar : std::nullopt;
}

// The caller's two variables carry the previous look, so pass them empty: values left from an
// earlier call could match on the first look. After a timeout they hold the last look, not a
// settled one.
bool waitForSettledBarAndScreen(const XvfbSession& session, const QString& window, std::optional<QRect>& bar,
                                QImage& screen) {
    return waitUntil(
        [&] {
            const std::optional<QRect> previous = bar;
            const QImage before = screen;
            bar = drawnPart(session, window);
            screen = grabRootWindow(session);
            // Two failed grabs are equal null images, so the null check keeps them from passing as
            // a settled screen.
            return bar && bar->width() > bar->height() && bar == previous && !screen.isNull() && screen == before;
        },
        helperStartTimeout);
}

QSet<QString> visibleWindows(const XvfbSession& session, qint64 processId) {
    const auto out = session.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--pid"), QString::number(processId)});
    // A failed search gives the same empty set as a process without visible windows.
    if (!out) return {};
    const QStringList lines = QString::fromUtf8(*out).split(u'\n', Qt::SkipEmptyParts);
    return QSet<QString>(lines.begin(), lines.end());
}

// Take `before` with visibleWindows() ahead of the action that opens the window, or the new one is
// counted as old.
QString waitForNewWindow(const XvfbSession& session, qint64 processId, const QSet<QString>& before) {
    QString found;
    waitUntil(
        [&] {
            for (const QString& id : visibleWindows(session, processId))
                if (!before.contains(id)) found = id;
            return !found.isEmpty();
        },
        helperStartTimeout);
    return found;
}

QRect windowFrame(const XvfbSession& session, const QString& window) {
    const auto geometry = session.run(QStringLiteral("xdotool"),
                                      {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!geometry) return {};
    QRect frame;
    for (const QString& line : QString::fromUtf8(*geometry).split(u'\n')) {
        // Moving keeps the size and setting the size keeps the corner, so the order of the lines
        // does not matter: X=10 and WIDTH=300 give columns 10 to 309. Other lines are passed over.
        if (line.startsWith(QLatin1String("X="))) frame.moveLeft(line.mid(2).toInt());
        if (line.startsWith(QLatin1String("Y="))) frame.moveTop(line.mid(2).toInt());
        if (line.startsWith(QLatin1String("WIDTH="))) frame.setWidth(line.mid(6).toInt());
        if (line.startsWith(QLatin1String("HEIGHT="))) frame.setHeight(line.mid(7).toInt());
    }
    return frame;
}

QPoint firstItemCentre(const QRect& bar) {
    // For a bar at 100,700 of 600 by 60 this gives x = 100 + 60 = 160 and y = 729.
    return QPoint(bar.left() + bar.height(), bar.center().y());
}

} // namespace quayline::test
