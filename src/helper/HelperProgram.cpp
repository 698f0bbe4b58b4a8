#include "helper/HelperProgram.h"

#include <cerrno>
#include <chrono>
#include <ctime>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fendrel {

namespace {

constexpr size_t readSize = 256;

std::chrono::nanoseconds monotonicNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// A descriptor that becomes readable when the process exits; -1 when the kernel cannot give one.
int openProcessDescriptor(pid_t pid) {
    return int(syscall(SYS_pidfd_open, pid, 0));
}

} // namespace

HelperProgram::HelperProgram(platform::HoldDesktop& desktop, int32_t ownPID, FrontHold::Now now)
    : m_desktop(desktop)
    , m_hold(desktop, ownPID, std::move(now)) {
    m_hold.onParentSilent = [this] { releaseHold(); };
}

void HelperProgram::readCommands(std::string_view bytes) {
    for (const std::string& line : m_buffer.append(bytes))
        if (const std::optional<HoldCommand> command = parseCommand(line)) perform(*command);
}

void HelperProgram::perform(HoldCommand command) {
    switch (command) {
    case HoldCommand::engage:
        engageHold();
        break;
    case HoldCommand::keepAlive:
        m_hold.keepAlive();
        break;
    case HoldCommand::yield:
        m_hold.yield();
        break;
    case HoldCommand::release:
        releaseHold();
        break;
    }
}

int32_t HelperProgram::frontProcessID() {
    return m_desktop.frontProcessID().value_or(0);
}

void HelperProgram::engageHold() {
    if (m_hold.engaged()) return;
    const int32_t front = frontProcessID();
    m_desktop.setUIMode(platform::HoldDesktop::UIMode::contentHidden);
    m_hold.begin(front);
    m_hold.setTopWindowAtBegin(m_desktop.topWindow(m_hold.ownPID()));
}

void HelperProgram::releaseHold() {
    if (!m_hold.engaged()) return;
    const int32_t front = frontProcessID();
    const bool helperIsFront = front != 0 && front == m_hold.ownPID();
    const std::optional<FrontHold::Target> top = m_desktop.topWindow(m_hold.ownPID());
    const std::optional<FrontHold::Target> target = m_hold.finish(helperIsFront, top);
    if (target && target->pid >= 1 && m_desktop.makeFront(target->pid, target->window)) {
        m_desktop.setUIMode(platform::HoldDesktop::UIMode::normal);
        return;
    }
    // The hand-back failed: step back so that the desktop picks the next front application itself.
    if (target) m_desktop.hideSelf();
    m_desktop.setUIMode(platform::HoldDesktop::UIMode::normal);
}

int helperMain(platform::HoldDesktop& desktop) {
    const pid_t parent = getppid();
    const int parentDescriptor = openProcessDescriptor(parent);
    HelperProgram program(desktop, int32_t(getpid()), monotonicNow);
    // The parent may have gone before its descriptor was opened: the helper has been handed to another.
    if (getppid() != parent) {
        if (parentDescriptor >= 0) close(parentDescriptor);
        return 0;
    }

    char buffer[readSize];
    for (;;) {
        pollfd descriptors[2] = {{STDIN_FILENO, POLLIN, 0}, {parentDescriptor, POLLIN, 0}};
        const nfds_t count = parentDescriptor >= 0 ? 2 : 1;
        timespec timeout{};
        const timespec* timeoutPointer = nullptr;
        if (const auto next = program.hold().nextTick()) {
            const std::chrono::nanoseconds wait = std::max(*next - monotonicNow(), std::chrono::nanoseconds(0));
            timeout.tv_sec = time_t(wait.count() / 1000000000);
            timeout.tv_nsec = long(wait.count() % 1000000000);
            timeoutPointer = &timeout;
        }
        const int ready = ppoll(descriptors, count, timeoutPointer, nullptr);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            if (count == 2 && descriptors[1].revents != 0) break;
            if (descriptors[0].revents != 0) {
                const ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
                if (length < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                if (length <= 0) break;
                program.readCommands(std::string_view(buffer, size_t(length)));
            }
        }
        program.hold().fireTimerIfDue();
    }
    program.releaseHold();
    if (parentDescriptor >= 0) close(parentDescriptor);
    return 0;
}

} // namespace fendrel
