#pragma once

#include "platform/FrontProcess.h"

#include <memory>

namespace platform::x11 {

class X11Connection;

// The front process owns _NET_ACTIVE_WINDOW (its client's pid, as the window server tells owners); making a process
// front asks the window manager to activate its topmost window, as a pager does.
class X11FrontProcess : public FrontProcess {
public:
    explicit X11FrontProcess(std::shared_ptr<X11Connection> connection);

    std::optional<int32_t> frontProcessID() override;
    bool makeFront(int32_t pid) override;
    bool activateWindow(uint32_t window) override;

private:
    std::shared_ptr<X11Connection> m_connection;
};

} // namespace platform::x11
