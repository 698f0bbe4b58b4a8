#pragma once

#include "platform/Displays.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <chrono>
#include <functional>

class QWidget;

namespace platform {
class Input;
}

namespace quayline {

// When a monitor goes or changes its frame (not for a panel's strut, nor a monitor that comes), brings each of the program's own windows that no longer lies on any display (the display
// it was on went, or the desktop shrank under it) onto the nearest remaining one, fitted into the part of it where
// windows may go. It looks after framed windows and dialogs (alerts and the like): frameless ones (the docks, panels,
// pinned panels) place themselves, and so do the windows marked with comesBackByItself. A dialog over a window that
// comes back is centred over it again. A window the user may be dragging (a button held with the pointer on it) is left
// alone until the button is up.
class StrandedWindowRecovery : public QObject {
    Q_OBJECT
public:
    // `input`, where given, tells a window being dragged.
    explicit StrandedWindowRecovery(platform::Displays& displays, const platform::Input* input = nullptr,
                                    QObject* parent = nullptr);

    // Calls `check` a turn after each burst of display changes (once every receiver, Qt's screens first, has seen
    // them) in which a monitor went or changed its frame, for as long as `context` lives.
    static void whenMonitorsGoOrMove(platform::Displays& displays, QObject& context, std::function<void()> check);
    // The displays' whole frames, top-left origin, in the order of displays().
    static QList<QRect> displayFrames(const platform::Displays& displays);
    // Whether a monitor of `before` is not among `after`: one went, or changed its frame.
    static bool aMonitorWentOrMoved(const QList<QRect>& before, const QList<QRect>& after);
    // Whether the user may be moving a window of that frame now: a button is held with the pointer on it (the
    // manager grabs the pointer for a drag, so the press is not ours to see).
    static bool mayBeDragged(const QRect& frame, const platform::Input* input);
    // How long a window being dragged is left before it is looked at again.
    static constexpr std::chrono::milliseconds dragRecheck{250};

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
    const platform::Input* m_input;
    bool m_recheckPending = false;
};

} // namespace quayline
