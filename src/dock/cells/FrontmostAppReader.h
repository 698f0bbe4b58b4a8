#pragma once

#include "dock/cells/DockStateReader.h"

#include <QSet>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace platform {
class Platform;
}

namespace quayline {

struct FrontmostAppReaderInputs {
    std::optional<QString> appKey;
    QSet<pid_t> pids;

    bool operator==(const FrontmostAppReaderInputs&) const = default;
};

// Follows the frontmost app and writes into a cell whether it is the cell's app: by its processes when the
// cell names some, else by the app key.
class FrontmostAppReader final : public DockStateReader<bool, FrontmostAppReaderInputs> {
public:
    using Inputs = FrontmostAppReaderInputs;

    FrontmostAppReader(const platform::Platform& platform, paneforge::Paneforge* facade, Inputs inputs,
                       Binding binding);

    static bool isFocused(const platform::Platform& platform, paneforge::Paneforge* facade, const Inputs& inputs);

private:
    void follow(paneforge::Paneforge& facade, QObject* context) override;
    bool compute() const override { return isFocused(m_platform, m_facade, m_inputs); }

    const platform::Platform& m_platform;
};

} // namespace quayline
