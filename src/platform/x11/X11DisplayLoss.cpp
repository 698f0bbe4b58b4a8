#include "platform/x11/X11DisplayLoss.h"

#include "platform/AppLifecycle.h"
#include "platform/MainThread.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace platform::x11 {

namespace {

struct Hooks {
    std::mutex lock;
    std::vector<X11DisplayLoss*> live; // the newest last
    std::atomic<bool> ending{false};
    std::thread::id endingThread;
    Display* display = nullptr;
    XIOErrorHandler previousIoErrorHandler = nullptr;
    std::atomic<QtMessageHandler> previousMessageHandler{nullptr};
    std::atomic<xcb_connection_t*> qtConnection{nullptr};
};

// Never destroyed: the hooks run on any thread, and from exit paths.
Hooks& hooks() {
    static auto* instance = new Hooks;
    return *instance;
}

[[noreturn]] void waitForTheEnd() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// The hooks' lock; while another thread runs the handler, waits for the end instead: the handler may use
// what the caller is about to destroy, and the process ends in any case.
std::unique_lock<std::mutex> lockOrAwaitTheEnd(Hooks& state) {
    std::unique_lock lock(state.lock);
    if (state.ending && state.endingThread != std::this_thread::get_id()) {
        lock.unlock();
        waitForTheEnd();
    }
    return lock;
}

void startDeadline() {
    try {
        std::thread([] {
            std::this_thread::sleep_for(displayLossDeadline);
            _exit(displayLostExitCode);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the handler's own end has to do.
    }
}

// Qt's xcb plugin warns on the GUI thread, then calls exit(1), once its connection has broken: the warning
// is the last moment at which everything still stands. Other threads' messages pass while the handler runs.
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    xcb_connection_t* connection = hooks().qtConnection.load();
    if (connection && xcb_connection_has_error(connection) != 0 && (!hooks().ending.load() || onMainThread()))
        X11DisplayLoss::report();
    if (const QtMessageHandler previous = hooks().previousMessageHandler.load()) previous(type, context, message);
}

// Xlib calls the I/O error handler and then the display's exit handler, which by default calls exit(1);
// Qt's own I/O error handler calls exit(1) itself.
int onIoError(Display*) {
    X11DisplayLoss::report();
    return 0;
}

void onIoErrorExit(Display*, void*) {
    // Returns only on the thread that is saving, which then ends the process itself.
    X11DisplayLoss::report();
}

void installHooks(Hooks& state) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    state.qtConnection = x11->connection();
    state.display = x11->display();
    state.previousIoErrorHandler = XSetIOErrorHandler(onIoError);
    if (state.display) XSetIOErrorExitHandler(state.display, onIoErrorExit, nullptr);
    state.previousMessageHandler = qInstallMessageHandler(onQtMessage);
}

void removeHooks(Hooks& state) {
    if (!state.qtConnection.load()) return;
    const QtMessageHandler current = qInstallMessageHandler(state.previousMessageHandler.load());
    if (current != onQtMessage) qInstallMessageHandler(current); // another one came after ours: keep it
    XSetIOErrorHandler(state.previousIoErrorHandler);
    if (state.display) XSetIOErrorExitHandler(state.display, nullptr, nullptr); // Xlib's own again
    state.display = nullptr;
    state.qtConnection = nullptr;
}

} // namespace

X11DisplayLoss::X11DisplayLoss() {
    Hooks& state = hooks();
    std::lock_guard lock(state.lock);
    state.live.push_back(this);
    if (state.live.size() == 1) installHooks(state);
}

X11DisplayLoss::~X11DisplayLoss() {
    Hooks& state = hooks();
    const auto lock = lockOrAwaitTheEnd(state);
    state.live.erase(std::remove(state.live.begin(), state.live.end(), this), state.live.end());
    if (state.live.empty()) removeHooks(state);
}

void X11DisplayLoss::setHandler(std::function<void()> saveState) {
    const auto lock = lockOrAwaitTheEnd(hooks());
    m_saveState = std::move(saveState);
}

void X11DisplayLoss::report() {
    Hooks& state = hooks();
    std::function<void()> saveState;
    {
        const auto lock = lockOrAwaitTheEnd(state);
        // Nothing to end for, or the handler on this very thread met the loss again.
        if (state.live.empty() || state.ending) return;
        state.ending = true;
        state.endingThread = std::this_thread::get_id();
        saveState = state.live.back()->m_saveState;
    }
    startDeadline();
    if (saveState) saveState();
    _exit(displayLostExitCode);
}

} // namespace platform::x11
