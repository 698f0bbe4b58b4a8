#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quayline::test {

// Takes the file-permission overrides out of this thread's effective capabilities, so that a test run as root
// meets a mode-000 folder as any user does. Capabilities are per thread: the scans take it on their pool thread.
class ScopedFilePermissionsObeyed {
public:
    ScopedFilePermissionsObeyed() {
        syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &m_header, reduced);
    }
    ~ScopedFilePermissionsObeyed() { syscall(SYS_capset, &m_header, m_saved); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

} // namespace quayline::test
