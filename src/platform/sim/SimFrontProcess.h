#pragma once

#include "platform/FrontProcess.h"

#include <QList>
#include <QMutex>

namespace platform::sim {

class SimWindowServer;

// The front process is the owner of the frontmost ordered-in window, unless a test set it.
class SimFrontProcess : public FrontProcess {
public:
    explicit SimFrontProcess(SimWindowServer& windows);

    std::optional<int32_t> frontProcessID() override;
    // Raises the process's frontmost window.
    bool makeFront(int32_t pid) override;
    // Records the id and raises the simulated window with it, when there is one.
    bool activateWindow(uint32_t window) override;

    // Scripting: a front process without windows (nothing: follow the windows again).
    void setFrontProcessID(std::optional<int32_t> pid);
    // Every pid asked of makeFront, in order.
    QList<int32_t> requests() const;
    // Every window id asked of activateWindow, in order.
    QList<uint32_t> windowActivations() const;

private:
    SimWindowServer& m_windows;
    mutable QMutex m_lock;
    std::optional<int32_t> m_scripted;
    QList<int32_t> m_requests;
    QList<uint32_t> m_windowActivations;
};

} // namespace platform::sim
