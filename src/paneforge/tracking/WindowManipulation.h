#pragma once

#include "paneforge/tracking/CapturedWindow.h"
#include "paneforge/tracking/WindowFillArea.h"
#include "paneforge/tracking/WindowManipulationError.h"
#include "platform/Displays.h"
#include "platform/Result.h"
#include "platform/SerialQueue.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// The operations on a captured window. Each runs its Accessibility calls on the serial queue
// "com.paneforge.axManipulation", never on the caller's thread, and its workspace calls on the
// workspace's (main) thread; it calls `done` once, from the queue. Operations run one at a time in the
// order they were asked for: one starts only once the steps of the one before have all run. Construct
// and destroy on the main thread; an operation unfinished when the object goes never calls `done`.
class WindowManipulation {
public:
    using Done = std::function<void(std::optional<WindowOperationError>)>;
    using Work = std::function<std::optional<WindowOperationError>()>;
    template <class T> using DoneWith = std::function<void(platform::Result<T, WindowOperationError>)>;
    // Asked before each step that brings a window back; false stops the operation with `withdrawn`. Any thread.
    using StillWanted = std::function<bool()>;
    // The tracker's touch after a focus: (window id, pid).
    using Touch = std::function<void(std::uint32_t, std::int32_t)>;

    explicit WindowManipulation(platform::Platform& platform);

    void setTouch(Touch touch) { m_touch = std::move(touch); }

    // Whether an operation runs or waits now. Any thread.
    bool isBusy();

    // `work` on the queue, then `done` with its answer, in turn with the other operations.
    void runOffMain(Work work, Done done);

    void close(const CapturedWindow& window, Done done);
    void restore(const CapturedWindow& window, Done done, StillWanted stillWanted = {});
    void toggleMinimized(const CapturedWindow& window, DoneWith<bool> done);
    void focus(const CapturedWindow& window, Done done, StillWanted stillWanted = {});
    void unhideApplication(const CapturedWindow& window, Done done);
    void toggleApplicationHidden(const CapturedWindow& window, DoneWith<bool> done);
    void enterFullScreen(const CapturedWindow& window, Done done);
    void exitFullScreen(const CapturedWindow& window, Done done);
    void toggleFullScreen(const CapturedWindow& window, Done done);
    // The new top-left origin, window-server coordinates.
    void setPosition(const CapturedWindow& window, QPointF origin, Done done);
    void setSize(const CapturedWindow& window, QSizeF size, Done done);
    // Position, then size; window-server coordinates.
    void setAccessibilityFrame(const CapturedWindow& window, QRectF frame, Done done);
    // A frame in screen coordinates (bottom-left origin), placed through the screen that holds most of
    // it, else the window's own screen, else the main one.
    void setFrame(const CapturedWindow& window, QRectF frame, Done done);
    // An area of the given screen's visible frame, else of the window's screen.
    void fill(const CapturedWindow& window, WindowFillArea area, std::optional<platform::DisplayInfo> screen,
              Done done);

    // The screen meeting most of the rect (bottom-left origin); none when it meets none.
    static std::optional<platform::DisplayInfo> screenContaining(const QList<platform::DisplayInfo>& screens,
                                                                 const QRectF& rect);

    // Minimizing presses the minimize button when there is one, else writes "AXMinimized"; restoring
    // always writes the attribute. Only the application's silence is an error.
    std::optional<WindowOperationError> minimizeElement(const platform::AccessibilityElement& element, bool minimized);
    std::optional<WindowOperationError> setHiddenAttribute(const platform::AccessibilityElement& application,
                                                           bool hidden);

private:
    // Started on the queue; calls its argument once, from any thread, when its last step has run.
    using Operation = std::function<void(std::function<void()> finished)>;

    // Starts the operation once every one asked for before it has finished.
    void enqueue(Operation operation);
    void startNext();
    // `work` (none: nothing) on the queue, then, when it succeeded, the focus sequence; each only while still wanted.
    // `undo` takes the work back when the sequence stops for that.
    void runThenFocus(Work work, const CapturedWindow& window, Done done, StillWanted stillWanted = {}, Work undo = {});
    // Unhide when hidden (main thread); un-minimize, raise and make main (queue); activate (main thread).
    void focusSequence(const CapturedWindow& window, Done done, StillWanted stillWanted);
    std::optional<WindowOperationError> raiseElement(const CapturedWindow& window);
    // `done`, after the tracker's touch when the operation succeeded.
    Done touchingWhenDone(const CapturedWindow& window, Done done);
    // Runs `work` on the workspace's thread unless this object is gone by then.
    void onMain(std::function<void()> work);
    std::optional<WindowOperationError> setFullScreen(const CapturedWindow& window, bool fullScreen);
    std::optional<WindowOperationError> toggleFullScreenState(const CapturedWindow& window);
    std::optional<platform::DisplayInfo> screenForWindow(const CapturedWindow& window) const;
    std::optional<WindowOperationError> applyFrame(const CapturedWindow& window, const platform::DisplayInfo& screen,
                                                   const QRectF& frame);

    platform::Platform& m_platform;
    Touch m_touch;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::mutex m_operationsLock;
    std::deque<Operation> m_waiting; // asked for while another ran
    bool m_running = false;
    platform::SerialQueue m_queue; // last: its work, finished when it goes, may still use the members above
};

} // namespace paneforge
