#pragma once

#include "platform/WindowServer.h"

#include <QImage>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

namespace platform {

// What a pick on the displays gave.
struct ScreenPick {
    enum class Outcome {
        picked,    // the user chose a rectangle or a window
        cancelled, // Escape, a click without a rectangle, a click on no window, or cancel()
        refused,   // the pointer or the keyboard could not be grabbed (another program holds it)
    };

    Outcome outcome = Outcome::cancelled;
    // Window-server coordinates (device pixels, global, origin at the top left of the primary screen): the dragged
    // rectangle, or the picked window's frame.
    QRect rect;
    // Window mode: the window under the click.
    std::optional<WindowId> window;
    // The pixels: the displays as they were frozen when the pick began, cut to `rect`; for a window, its own pixels
    // when it gives them, else that cut.
    QImage image;

    static ScreenPick cancelled() { return {}; }
    static ScreenPick refused() { return {Outcome::refused, {}, std::nullopt, {}}; }
};

// The user's pick of a part of the screen: the displays are frozen as they are and shown above everything while the
// pointer and the keyboard are held, until a pick, Escape or cancel(). Not awaited: `pick` returns at once and
// `done` runs later, once, on the main thread, after the displays are given back. Main thread.
class ScreenPicker : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        region, // press, drag and release over a rectangle
        window, // a click on a window
    };

    ~ScreenPicker() override = default;

    // False, and `done` never runs, while another pick is under way.
    virtual bool pick(Mode mode, std::function<void(const ScreenPick&)> done) = 0;
    virtual bool isPicking() const = 0;
    // Ends the running pick as cancelled; nothing when none runs.
    virtual void cancel() = 0;

protected:
    ScreenPicker() = default;
};

} // namespace platform
