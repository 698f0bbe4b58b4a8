#pragma once

#include "platform/RunningApp.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

// What window cycling needs of the window package, the central window service and the window hider, which
// sit above this folder; the window service implements it and hands it to the WindowCycler. Windows are
// named by their window numbers. Main thread only.
class WindowCyclingProtocol {
public:
    // Called on the main thread; an error description when focusing failed.
    using FocusCompletion = std::function<void(const std::optional<QString>& errorDescription)>;

    virtual ~WindowCyclingProtocol() = default;

    // The numbers of the app's tracked windows, most recently used first; empty when it has none.
    virtual QList<quint32> windowsOfApp(const platform::RunningApp& app) = 0;
    // The window service's focus: a stashed window is restored first, the pointer follows when asked.
    virtual void focusWindow(quint32 windowNumber, FocusCompletion completion) = 0;

    // Whether the window package knows the window, discovering it on demand.
    virtual void findWindow(quint32 windowNumber, std::function<void(bool found)> completion) = 0;
    // True for a window on no space: one the window hider has stashed.
    virtual bool isWindowOffAllSpaces(quint32 windowNumber) = 0;
    virtual void restoreStashedWindow(quint32 windowNumber) = 0;
    // The window package's own focus, without the window service's extras.
    virtual void focusFoundWindow(quint32 windowNumber, FocusCompletion completion) = 0;
    virtual void centerMouseInWindow(quint32 windowNumber) = 0;

protected:
    WindowCyclingProtocol() = default;
};

} // namespace quayline
