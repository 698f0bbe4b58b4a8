#pragma once

namespace quayline {

// The now-playing service as the docks and widgets see it.
class MediaServiceProtocol {
public:
    virtual ~MediaServiceProtocol() = default;

    // Starts following the system's current media item.
    virtual void activate() = 0;
    virtual bool isActive() const = 0;

protected:
    MediaServiceProtocol() = default;
};

} // namespace quayline
