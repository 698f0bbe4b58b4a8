#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace quayline::test {

class PrivatePreferencesFolder;
class XvfbSession;

// Writes the program's preferences into the folder as another program would (plistlib, binary): the finished
// onboarding and the entries of `entries`, a Python dictionary's items; false when that failed.
bool writeProgramPreferences(const PrivatePreferencesFolder& folder, const QString& entries = {});

// The id of the process's visible window of the dock type, once it shows; empty when none came in time.
QString waitForDockWindow(const XvfbSession& session, qint64 processId);

// The drawn part of a window (no compositing manager: its bounding shape), in screen coordinates.
std::optional<QRect> drawnPart(const XvfbSession& session, const QString& window);

} // namespace quayline::test
