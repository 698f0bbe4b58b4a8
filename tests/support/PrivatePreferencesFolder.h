#pragma once

#include "platform/FileLocations.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace quayline::test {

// A temporary home for the product's files: XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR
// (mode 0700) point into it while it lives, and fileLocations() gives the same paths.
class PrivatePreferencesFolder {
public:
    PrivatePreferencesFolder();
    ~PrivatePreferencesFolder() = default;
    PrivatePreferencesFolder(const PrivatePreferencesFolder&) = delete;
    PrivatePreferencesFolder& operator=(const PrivatePreferencesFolder&) = delete;

    bool isValid() const { return m_locations.has_value(); }
    QString path() const { return m_root.path(); }
    const platform::FileLocations& fileLocations() const { return *m_locations; }
    // The debug log a program started over this folder writes, and the log as it stands (empty before it writes one).
    QString debugLogPath() const;
    QByteArray debugLog() const;

private:
    QTemporaryDir m_root;
    std::optional<platform::FileLocations> m_locations;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> m_variables;
};

} // namespace quayline::test
