#pragma once

#include "model/DockConfiguration.h"

#include <memory>

namespace quayline {

// The bar's configuration as every cell of one build holds it: one copy shared by all of them, so that a bar of many
// items does not keep a copy of the whole pinned list in each of its cells. Reads as the configuration itself.
class SharedDockConfiguration {
public:
    SharedDockConfiguration();
    SharedDockConfiguration(DockConfiguration configuration); // NOLINT: a configuration stands for itself

    const DockConfiguration& get() const { return *m_configuration; }
    operator const DockConfiguration&() const { return *m_configuration; } // NOLINT
    // The same copy compares at once; another by its content.
    bool operator==(const SharedDockConfiguration& other) const {
        return m_configuration == other.m_configuration || *m_configuration == *other.m_configuration;
    }
    bool sharesWith(const SharedDockConfiguration& other) const { return m_configuration == other.m_configuration; }

private:
    std::shared_ptr<const DockConfiguration> m_configuration;
};

} // namespace quayline
