#pragma once

#include <QString>

#include <chrono>

namespace platform {
class Platform;
}

namespace quayline {

// Brings an application's media to the fore by toggling its player twice: a paused player plays for a moment and
// the system counts it as the one now playing. Only for applications whose player can play or pause.
class MediaFocus {
public:
    static constexpr std::chrono::milliseconds toggleGap{100};

    explicit MediaFocus(platform::Platform& platform)
        : m_platform(platform) {}

    bool canFocusMediaPlayback(const QString& bundleIdentifier) const;
    // Does nothing, silently, when the application offers no play/pause.
    void focusMediaPlayback(const QString& bundleIdentifier);

private:
    platform::Platform& m_platform;
};

} // namespace quayline
