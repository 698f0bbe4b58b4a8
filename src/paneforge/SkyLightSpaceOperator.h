#pragma once

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// A private layer at absolute level 400, made on first use and kept for the life of the process, into
// which single windows of ours are moved to float above everything. One shared instance, installed by its
// owner. Main thread.
class SkyLightSpaceOperator {
public:
    // Becomes the shared instance.
    explicit SkyLightSpaceOperator(platform::Platform& platform);
    ~SkyLightSpaceOperator();
    SkyLightSpaceOperator(const SkyLightSpaceOperator&) = delete;
    SkyLightSpaceOperator& operator=(const SkyLightSpaceOperator&) = delete;

    static SkyLightSpaceOperator* shared();

    // Nothing when the layer cannot be made (logged; the next call tries again).
    std::optional<uint64_t> ensureSpace();
    void moveWindow(uint32_t windowID);

private:
    platform::Platform& m_platform;
    std::optional<uint64_t> m_spaceID;
};

} // namespace paneforge
