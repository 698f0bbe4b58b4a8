#pragma once

#include "platform/WindowServer.h"

#include <QObject>

#include <optional>

namespace platform {

// The keyboard for one of our windows that the window manager never focuses (a panel with a text field): taken
// when the panel asks and given back to whoever held it before. Taking it never makes our application the
// frontmost one. Main thread.
class KeyFocus : public QObject {
    Q_OBJECT
public:
    ~KeyFocus() override = default;

    // Gives the window the keyboard, remembering the previous holder; false when the desktop refuses.
    virtual bool take(WindowId window) = 0;
    // Back to the holder from before `take`, when the window still holds the keyboard; otherwise nothing.
    virtual void giveBack(WindowId window) = 0;
    // The window of ours that holds the keyboard through `take`; none once it was given back.
    virtual std::optional<WindowId> holder() const = 0;

protected:
    KeyFocus() = default;
};

} // namespace platform
