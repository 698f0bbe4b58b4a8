#pragma once

#include "platform/Displays.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace quayline {

// When the displays change, brings each of the program's own windows that no longer lies on any display (the display
// it was on went, or the desktop shrank under it) onto the nearest remaining one, fitted into the part of it where
// windows may go. It looks after framed windows and dialogs (alerts and the like): frameless ones (the docks, panels,
// pinned panels) place themselves, and so do the windows marked with comesBackByItself. A dialog over a window that
// comes back is centred over it again.
class StrandedWindowRecovery : public QObject {
    Q_OBJECT
public:
    explicit StrandedWindowRecovery(platform::Displays& displays, QObject* parent = nullptr);

    // A window left to itself: one that places itself again when the displays change, a dialog that moves along with
    // its parent's window.
    static void comesBackByItself(QWidget& window);

    // Whether a frame (top-left origin) lies on one of the display frames: its centre is on one.
    static bool liesOnADisplay(const QRect& frame, const QList<QRect>& displays);
    // The nearest of `areas` to a frame: the one that holds its centre, else the one its centre is closest to.
    static qsizetype nearestArea(const QRect& frame, const QList<QRect>& areas);
    // The frame moved into `area` by the least (from the right and bottom edges first, then the left and top), and
    // made no larger than the area, never below `minimum`.
    static QRect fittedInto(const QRect& frame, const QRect& area, QSize minimum);

    // Every stranded window now.
    void recover();

private:
    platform::Displays& m_displays;
    bool m_posted = false;
};

} // namespace quayline
