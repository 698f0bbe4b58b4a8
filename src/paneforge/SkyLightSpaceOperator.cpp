/*
 * Makes one overlay layer on demand and puts windows into it one at a time. moveWindow goes
 * through ensureSpace on each call, so the first success creates the layer and later calls reuse
 * its id. The object is published through an atomic pointer that shared() reads.
 */
#include "paneforge/SkyLightSpaceOperator.h"

#include "paneforge/Logger.h"
#include "platform/Platform.h"

#include <atomic>

namespace paneforge {

namespace {
constexpr int operatorLevel = 400;
std::atomic<SkyLightSpaceOperator*> sharedInstance{nullptr};
} // namespace

SkyLightSpaceOperator::SkyLightSpaceOperator(platform::Platform& platform)
    : m_platform(platform) {
    sharedInstance.store(this);
}

SkyLightSpaceOperator::~SkyLightSpaceOperator() {
    SkyLightSpaceOperator* self = this;
    // Clears the pointer only while it still names this object, so destroying an older operator
    // leaves a newer one installed.
    sharedInstance.compare_exchange_strong(self, nullptr);
}

SkyLightSpaceOperator* SkyLightSpaceOperator::shared() {
    return sharedInstance.load();
}

std::optional<uint64_t> SkyLightSpaceOperator::ensureSpace() {
    if (m_spaceID) return m_spaceID;
    platform::OverlayLayer& layers = m_platform.overlayLayer();
    // Id 0 means failure, whether layers are unavailable or creation failed; m_spaceID then stays
    // empty.
    const uint64_t space = layers.isAvailable() ? layers.createLayer() : 0;
    if (space == 0) {
        Logger::error(QStringLiteral("SkyLightSpace: failed to create space"));
        return std::nullopt;
    }
    layers.setLevel(space, operatorLevel);
    m_spaceID = space;
    Logger::info(QStringLiteral("SkyLightSpace: created space %1 at level %2").arg(space).arg(operatorLevel));
    return m_spaceID;
}

void SkyLightSpaceOperator::moveWindow(uint32_t windowID) {
    const std::optional<uint64_t> space = ensureSpace();
    if (!space) return;
    m_platform.overlayLayer().addWindows(*space, {windowID});
    Logger::debug(QStringLiteral("SkyLightSpace: moved window %1 to space %2").arg(windowID).arg(*space));
}

} // namespace paneforge
