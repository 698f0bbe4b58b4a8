/*
 * Drives and inspects the program from outside it. Preferences are written and read by short
 * python3 scripts, while windows are found and measured by running xdotool, xwininfo and xprop in
 * the session passed in. The window search supplies ids, the type and geometry lookups narrow them
 * to the dock or the tray icon, and the settling functions repeat such looks until two agree.
 * Nothing is cached between calls, so an id or a rectangle is a snapshot that may be out of date
 * by the next call.
 */
#include "QuaylineProgramRun.h"

#include "support/ProgramDock.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace quayline::test {

QString preferencesFile(const QString& configHome) {
    return configHome + QStringLiteral("/VovudidaZov/com.vovudidazov.quayline.plist");
}

// The dictionary is pasted into the script as Python source, so it needs Python spelling (True,
// not true). The path travels as an argument and needs no quoting. An existing file is replaced
// whole, not merged.
bool writePreferences(const QString& configHome, const QString& pythonDictionary) {
    const QString folder = configHome + QStringLiteral("/VovudidaZov");
    // Python's open creates the file but not its folder; mkpath also succeeds when the folder is
    // already there.
    if (!QDir().mkpath(folder)) return false;
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                             QStringLiteral("import plistlib, sys\n"
                                                            "with open(sys.argv[1], 'wb') as f:\n"
                                                            "    plistlib.dump(%1, f, fmt=plistlib.FMT_BINARY)\n")
                                                 .arg(pythonDictionary),
                                             preferencesFile(configHome)});
    // A python3 that cannot start or takes over ten seconds fails the wait; a malformed dictionary
    // shows up as a non-zero exit code.
    return python.waitForFinished(10000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// With `more` empty the text ends in ", }", which Python accepts as a trailing comma. In a dict
// literal the last duplicate wins, so `more` can override the entries before it.
bool writeDefaultProfile(const QString& configHome, const QJsonArray& pinnedItems, const QString& more) {
    return writePreferences(configHome, QStringLiteral("{'hasCompletedOnboarding': True, %1, %2}")
                                            .arg(defaultProfileEntry(pinnedItems), more));
}

bool writeFinishedOnboardingUnlessWritten(const QString& configHome) {
    // Only the file's existence counts: preferences a test wrote without the onboarding entry stay
    // as they are.
    if (QFile::exists(preferencesFile(configHome))) return true;
    return writePreferences(configHome, QStringLiteral("{'hasCompletedOnboarding': True}"));
}

QString solidIconFile(const QString& folder, const QString& name, const QColor& colour) {
    QImage picture(128, 128, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    // PNG is lossless, so the colour searched for on the screen is exactly the one filled in.
    // Saving fails when the folder does not exist.
    return picture.save(path) ? path : QString();
}

// A missing file and a missing key both give "None". An unreadable file makes the script fail with
// nothing on standard output, which gives an empty string.
QString storedPreference(const QString& configHome, const QString& key) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import plistlib, sys\n"
                                 "try:\n"
                                 "    print(plistlib.load(open(sys.argv[1], 'rb')).get(sys.argv[2]))\n"
                                 "except FileNotFoundError:\n"
                                 "    print(None)\n"),
                  preferencesFile(configHome), key});
    if (!python.waitForFinished(10000)) return {};
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

QList<quint32> windowsOfQuayline(const XvfbSession& session, bool onlyVisible) {
    QStringList arguments{QStringLiteral("search")};
    if (onlyVisible) arguments << QStringLiteral("--onlyvisible");
    // The anchors keep out windows whose class name merely contains the word.
    arguments << QStringLiteral("--classname") << QStringLiteral("^quayline$");
    QList<quint32> windows;
    if (const auto out = session.run(QStringLiteral("xdotool"), arguments))
        for (const QByteArray& line : out->split('\n'))
            if (!line.trimmed().isEmpty()) windows << line.trimmed().toUInt();
    return windows;
}

// The two lookups fail in opposite directions: without an xwininfo answer the window is no menu,
// but without an xprop answer an override-redirect window still counts as one.
bool isPopupMenu(const XvfbSession& session, quint32 window) {
    const auto info = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!info || !info->contains("Override Redirect State: yes")) return false;
    // The dock's own windows are left alone by the manager too.
    const auto type = session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                            QStringLiteral("_NET_WM_WINDOW_TYPE")});
    return !type || !type->contains("_NET_WM_WINDOW_TYPE_DOCK");
}

std::optional<WindowGeometry> geometryOf(const XvfbSession& session, quint32 window) {
    const auto out = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                             QStringLiteral("--shell"), QString::number(window)});
    if (!out) return std::nullopt;
    QRect frame;
    for (const QByteArray& line : out->split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2) continue;
        // Lines look like "X=10". Moving keeps the size and resizing keeps the top left corner, so
        // the order of the lines does not matter.
        if (pair[0] == "X") frame.moveLeft(pair[1].toInt());
        if (pair[0] == "Y") frame.moveTop(pair[1].toInt());
        if (pair[0] == "WIDTH") frame.setWidth(pair[1].toInt());
        if (pair[0] == "HEIGHT") frame.setHeight(pair[1].toInt());
    }
    return WindowGeometry{window, frame};
}

std::optional<QRect> clientAreaOf(const XvfbSession& session, quint32 window) {
    const auto out = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!out) return std::nullopt;
    QRect area;
    for (const QByteArray& line : out->split('\n')) {
        const QList<QByteArray> pair = line.trimmed().split(':');
        // Lines with more than one colon, such as the heading with the window's id, are dropped
        // here.
        if (pair.size() != 2) continue;
        const int value = pair[1].trimmed().toInt();
        if (pair[0] == "Absolute upper-left X") area.moveLeft(value);
        if (pair[0] == "Absolute upper-left Y") area.moveTop(value);
        if (pair[0] == "Width") area.setWidth(value);
        if (pair[0] == "Height") area.setHeight(value);
    }
    // An area without a positive width and height means the expected lines were not found.
    return area.isValid() ? std::optional<QRect>(area) : std::nullopt;
}

QString windowNameOf(const XvfbSession& session, quint32 window) {
    const auto out = session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
    return out ? QString::fromUtf8(out->trimmed()) : QString();
}

std::optional<WindowGeometry> dockWindow(const XvfbSession& session, bool onlyVisible,
                                         const std::optional<QRect>& monitor) {
    for (const quint32 window : windowsOfQuayline(session, onlyVisible)) {
        const auto type = session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                                QStringLiteral("_NET_WM_WINDOW_TYPE")});
        if (!type || !type->contains("_NET_WM_WINDOW_TYPE_DOCK")) continue;
        const std::optional<WindowGeometry> geometry = geometryOf(session, window);
        // Without a monitor the first dock window ends the search, even when its geometry could
        // not be read. With one, the frame's centre decides, so a dock overlapping two monitors
        // belongs to one of them.
        if (!monitor || (geometry && monitor->contains(geometry->frame.center()))) return geometry;
    }
    return std::nullopt;
}

std::optional<QPoint> iconOnDock(const XvfbSession& session, const QColor& colour, std::optional<WindowGeometry>& dock,
                                 QImage (*grab)(const XvfbSession&)) {
    std::optional<QPoint> found;
    std::optional<QPoint> previous;
    const bool rests = waitUntil(
        [&] {
            dock = dockWindow(session);
            if (!dock) return false;
            const QRect bounds = colourBounds(grab(session), dock->frame, colour, 40);
            // The last look is saved before `found` is overwritten. Centres of (300, 700), (310,
            // 700) and (310, 700) settle on the third look; two looks without an icon do not count
            // as agreement.
            previous = found;
            // Patches under 16 pixels either way are not taken for the icon.
            found = bounds.width() >= 16 && bounds.height() >= 16 ? std::optional(bounds.center()) : std::nullopt;
            return found && found == previous;
        },
        helperStartTimeout);
    // After a timeout `found` may still hold the centre of an icon on the move, so it is returned
    // only when the wait succeeded.
    return rests ? found : std::nullopt;
}

// The click lands wherever the pointer is, so it is sent only after the move succeeded.
bool clickAt(const XvfbSession& session, QPoint point, int button) {
    return session
               .run(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())})
               .has_value() &&
           session.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)}).has_value();
}

// The modifier is still held on return, even when the wait fails; releasing it is left to the
// caller.
bool holdModifierUntilGrabbed(const XvfbSession& session, const QString& modifier, quint32 keysym, quint16 mask) {
    const X11ServerProbe probe(session.display());
    return session.run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), modifier}).has_value() &&
           waitUntil([&] { return probe.isKeyGrabbed(keysym, mask); });
}

std::optional<TrayIcon> trayIcon(const XvfbSession& session) {
    for (const quint32 window : windowsOfQuayline(session, true)) {
        const std::optional<WindowGeometry> geometry = geometryOf(session, window);
        if (!geometry) continue;
        const QRect& frame = geometry->frame;
        // Size and position alone decide: a 24 by 24 window at y 4 matches, while one 400 wide or
        // starting at y 64 does not. The first match wins.
        if (frame.width() >= 8 && frame.width() <= 64 && frame.height() >= 8 && frame.height() <= 64 && frame.y() < 64)
            return TrayIcon{window, frame.center()};
    }
    return std::nullopt;
}

std::optional<TrayIcon> settledTrayIcon(const XvfbSession& session) {
    std::optional<TrayIcon> last;
    std::optional<TrayIcon> settled;
    waitUntil(
        [&] {
            const std::optional<TrayIcon> now = trayIcon(session);
            // The id is compared too, so a new window in the same spot starts the count again. A
            // look without an icon clears `last`, so the two agreeing looks must be adjacent.
            if (now && last && now->window == last->window && now->centre == last->centre) settled = now;
            last = now;
            return settled.has_value();
        },
        helperStartTimeout);
    return settled;
}

} // namespace quayline::test
