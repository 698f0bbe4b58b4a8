#pragma once

#include "platform/FrontProcess.h"

#include <QHash>

#include <memory>

namespace platform::x11 {

class X11Connection;

// The front process owns _NET_ACTIVE_WINDOW (its client's pid, as the window server tells owners); making a process
// front asks the window manager to activate its topmost window, as a pager does.
class X11FrontProcess : public FrontProcess {
public:
    explicit X11FrontProcess(std::shared_ptr<X11Connection> connection);
    ~X11FrontProcess() override;
    X11FrontProcess(const X11FrontProcess&) = delete;
    X11FrontProcess& operator=(const X11FrontProcess&) = delete;

    std::optional<int32_t> frontProcessID() override;
    bool makeFront(int32_t pid) override;
    bool activateWindow(uint32_t window) override;

    // From the focus-in events the server sends this connection for the window, in the server's order; an answer
    // waits for the events sent before it was asked for.
    void watchFocus(uint32_t window) override;
    void whenFocusKnown(uint32_t window, std::function<void(bool hadFocus)> answer) override;
    void endFocusWatch(uint32_t window) override;

private:
    std::shared_ptr<X11Connection> m_connection;
    // Each window followed: whether it had the focus since. Shared with the answers still to come.
    std::shared_ptr<QHash<uint32_t, bool>> m_hadFocus = std::make_shared<QHash<uint32_t, bool>>();
    int m_focusSubscription = 0;
};

} // namespace platform::x11
