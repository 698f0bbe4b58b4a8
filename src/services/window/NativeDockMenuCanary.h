#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace platform {
class WindowServer;
}

namespace quayline {

// The checks that nothing of a read Dock menu reached the screen.
class NativeDockMenuCanary {
public:
    NativeDockMenuCanary() = delete;

    struct Verdict {
        enum class Kind { hidden, menuOnScreen, menuWindowMissing };
        Kind kind = Kind::hidden;
        std::uint32_t menuWindowID = 0; // none for menuWindowMissing

        static Verdict hidden(std::uint32_t window) { return {Kind::hidden, window}; }
        static Verdict menuOnScreen(std::uint32_t window) { return {Kind::menuOnScreen, window}; }
        static Verdict menuWindowMissing() { return {Kind::menuWindowMissing, 0}; }
        bool operator==(const Verdict&) const = default;
    };

    // The first on-screen window of the menu's process, or the given window when it is on screen.
    static std::optional<std::uint32_t> windowOnScreen(const platform::WindowServer& server, pid_t menuPID,
                                                       std::optional<std::uint32_t> window);
    static Verdict verdict(const platform::WindowServer& server, std::uint32_t window, pid_t menuPID);
};

} // namespace quayline
