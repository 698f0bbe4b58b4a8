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

    // Scripting: a front process without windows (nothing: follow the windows again).
    void setFrontProcessID(std::optional<int32_t> pid);
    // Every pid asked of makeFront, in order.
    QList<int32_t> requests() const;

private:
    SimWindowServer& m_windows;
    mutable QMutex m_lock;
    std::optional<int32_t> m_scripted;
    QList<int32_t> m_requests;
};

} // namespace platform::sim
