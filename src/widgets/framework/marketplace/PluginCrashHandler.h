#pragma once

#include <QString>

namespace quayline {

// Names the bundle whose code was running when the process dies of a fatal signal (a crash, an abort), on any
// thread and at any time, also in a timer or a thread of its own that no guarded call covers: the handler looks for
// a return address inside a loaded bundle's code on the dying thread's stack, writes the crash marker naming that
// bundle, and hands the signal on to the handler before it. Nothing is written when no bundle code is on the stack.
class PluginCrashHandler {
public:
    // Installs the handler once for the process; later calls only change nothing.
    static void install(const QString& markerPath);
    // Records where the bundle's executable, loaded now, lies in memory. Main thread.
    static void addLoadedCode(const QString& bundlePath, const QString& executablePath);
    // Whether a fatal signal is being handled: the process is on its way down (a sanitizer's report before it may
    // take seconds and memory), and nothing may start it anew or rename its cause meanwhile. Any thread; lock-free.
    static bool isEndingTheProcess();
};

} // namespace quayline
