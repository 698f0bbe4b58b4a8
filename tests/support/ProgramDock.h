#pragma once

#include <QImage>
#include <QJsonArray>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

#include <optional>

namespace quayline::test {

class PrivatePreferencesFolder;
class XvfbSession;

// Writes the program's preferences into the folder as another program would (plistlib, binary): the finished
// onboarding and the entries of `entries`, a Python dictionary's items; false when that failed.
bool writeProgramPreferences(const PrivatePreferencesFolder& folder, const QString& entries = {});

// The entry of `entries` (see writeProgramPreferences) that holds the one default profile, pinning these items
// (DockItem JSON objects).
QString defaultProfileEntry(const QJsonArray& pinnedItems);
// One enabled profile pinning these items, as an element of the 'dockProfiles' list of `entries`: its JSON text as a
// Python raw string literal.
QString profileLiteral(const QString& id, const QString& name, const QJsonArray& pinnedItems = {});

// The id of the process's visible window of the dock type, once it shows; empty when none came in time.
QString waitForDockWindow(const XvfbSession& session, qint64 processId);

// The drawn part of a window (no compositing manager: its bounding shape), in screen coordinates.
std::optional<QRect> drawnPart(const XvfbSession& session, const QString& window);

// The drawn part of a horizontal bar once three looks in a row agree (slid in, laid out, its magnification at rest);
// none when it did not settle in time.
std::optional<QRect> settledBar(const XvfbSession& session, const QString& window);

// Fills `bar` (as settledBar) and `screen` (the root window) once two looks in a row agree on both: the bar slid
// in, laid out and drawn. False when they did not settle in time.
bool waitForSettledBarAndScreen(const XvfbSession& session, const QString& window, std::optional<QRect>& bar,
                                QImage& screen);

// The ids of the process's visible windows.
QSet<QString> visibleWindows(const XvfbSession& session, qint64 processId);
// The first visible window of the process that is not among `before`, once one shows; empty when none came in time.
QString waitForNewWindow(const XvfbSession& session, qint64 processId, const QSet<QString>& before);
// A window's frame on the screen; empty when it cannot be read.
QRect windowFrame(const XvfbSession& session, const QString& window);

// The centre of the first item of a horizontal bar. The bar opens with its narrow profile tile, so the first item
// sits about one bar thickness in from the bar's left end, not half a thickness.
QPoint firstItemCentre(const QRect& bar);

} // namespace quayline::test
