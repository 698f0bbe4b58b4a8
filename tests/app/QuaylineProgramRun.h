#pragma once

#include "support/ScreenGrab.h"
#include "support/XvfbSession.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace quayline::test {

// What the x11 suites of the built `quayline` program read and write from outside it, as a user's tools would.

// The program's preferences file under `configHome`.
QString preferencesFile(const QString& configHome);
// Writes the preferences file under `configHome` with Python's plistlib, an independent writer of binary property
// lists; `pythonDictionary` is a Python dict literal.
bool writePreferences(const QString& configHome, const QString& pythonDictionary);
// The preferences file holding the default profile with these pinned items (DockItem JSON objects), plus `more`
// entries of a Python dict; onboarding is written finished, as a returning user's is.
bool writeDefaultProfile(const QString& configHome, const QJsonArray& pinnedItems, const QString& more = {});
// A returning user's preferences, holding only the finished onboarding, when the test wrote none: a run that starts
// with none goes through onboarding before any dock shows.
bool writeFinishedOnboardingUnlessWritten(const QString& configHome);
// A square picture of one colour in `folder`, for an icon that is found on the screen by its colour; empty on failure.
QString solidIconFile(const QString& folder, const QString& name, const QColor& colour);
// One entry of the preferences file as Python prints it ("True", "False", "None").
QString storedPreference(const QString& configHome, const QString& key);

// Every window of the program with its class, mapped or not.
QList<quint32> windowsOfQuayline(const XvfbSession& session, bool onlyVisible);
// A menu is an override-redirect window (the window manager leaves it alone) that is not one of the dock's.
bool isPopupMenu(const XvfbSession& session, quint32 window);

struct WindowGeometry {
    quint32 window = 0;
    QRect frame;
};
std::optional<WindowGeometry> geometryOf(const XvfbSession& session, quint32 window);
// The window's inside on the screen, from xwininfo (xdotool's geometry counts the decorations' offset twice).
std::optional<QRect> clientAreaOf(const XvfbSession& session, quint32 window);
// The window's title; empty when it has none or is gone.
QString windowNameOf(const XvfbSession& session, quint32 window);
// The dock's window: the program's visible window of the dock type (with `onlyVisible` false, mapped or not); with
// `monitor`, the one on that monitor.
std::optional<WindowGeometry> dockWindow(const XvfbSession& session, bool onlyVisible = true,
                                         const std::optional<QRect>& monitor = std::nullopt);

// Where an icon of this colour shows on the dock: the centre of its pixels, once it has stayed in place for two looks
// in a row (the dock lays itself out again as icons load and apps come and go). `dock` follows the dock's window.
// `grab` reads the screen (the root window by default; the framebuffer where a compositor draws).
std::optional<QPoint> iconOnDock(const XvfbSession& session, const QColor& colour, std::optional<WindowGeometry>& dock,
                                 QImage (*grab)(const XvfbSession&) = grabRootWindow);
// Moves the pointer there and clicks `button` with xdotool.
bool clickAt(const XvfbSession& session, QPoint point, int button = 1);
// Holds the modifier key `modifier` (xdotool's name) down and waits until the program has grabbed `keysym` with the
// modifier state `mask`, which it does once it sees the modifier go down; false when it did not in time. The key
// is then sent once and reaches the program.
bool holdModifierUntilGrabbed(const XvfbSession& session, const QString& modifier, quint32 keysym, quint16 mask);

struct TrayIcon {
    quint32 window;
    QPoint centre;
};
// The status item's window inside trayer's panel: a small visible window of ours along the top edge.
std::optional<TrayIcon> trayIcon(const XvfbSession& session);
// The status item once it has stayed in place for two looks in a row (trayer places its icons after they map); empty
// when none settled in time.
std::optional<TrayIcon> settledTrayIcon(const XvfbSession& session);

} // namespace quayline::test
