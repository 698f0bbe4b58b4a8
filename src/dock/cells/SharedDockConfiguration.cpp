/*
 * Gives each constructor a configuration to point to, since the accessors dereference without a
 * null check.
 */
#include "dock/cells/SharedDockConfiguration.h"

namespace quayline {

SharedDockConfiguration::SharedDockConfiguration() {
    // Created once; default-constructed objects share it and so compare equal by pointer.
    static const std::shared_ptr<const DockConfiguration> empty = std::make_shared<const DockConfiguration>();
    m_configuration = empty;
}

SharedDockConfiguration::SharedDockConfiguration(DockConfiguration configuration)
    : m_configuration(std::make_shared<const DockConfiguration>(std::move(configuration))) {}

} // namespace quayline
