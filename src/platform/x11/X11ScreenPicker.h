#pragma once

#include "platform/ScreenPicker.h"

#include <QPointer>

namespace platform {
class Displays;
class WindowCapture;
} // namespace platform

namespace platform::x11 {

class ScreenPickerOverlay;

// The displays captured as they are and shown in one override-redirect window over all of them, which holds the
// pointer and the keyboard until a pick, Escape or a click of another button. A grab that another program keeps
// from us for a second is refused. Main thread.
class X11ScreenPicker : public ScreenPicker {
    Q_OBJECT
public:
    X11ScreenPicker(WindowCapture& capture, const WindowServer& windows, const Displays& displays);
    ~X11ScreenPicker() override;

    bool pick(Mode mode, std::function<void(const ScreenPick&)> done) override;
    bool isPicking() const override { return bool(m_done); }
    void cancel() override;

    // Called by the overlay.
    void finish(ScreenPick pick);

private:
    WindowCapture& m_capture;
    const WindowServer& m_windows;
    const Displays& m_displays;
    QPointer<ScreenPickerOverlay> m_overlay;
    // The window of the pick that ended, until it is deleted.
    QPointer<ScreenPickerOverlay> m_ended;
    std::function<void(const ScreenPick&)> m_done;
};

} // namespace platform::x11
