#pragma once

#include "widgets/framework/marketplace/WidgetToolchainStatus.h"

#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// One tool the build guide's chips name, with whether the probe found it.
struct WidgetPrerequisite {
    enum class State { checking, installed, missing };

    QString id;
    QString name;
    State state = State::checking;

    bool operator==(const WidgetPrerequisite&) const = default;

    // The compiler, CMake (with its version when known) and Python 3, in that order; all checking while the
    // probe has not answered.
    static std::vector<WidgetPrerequisite> list(const std::optional<WidgetToolchainStatus>& toolchain);
};

} // namespace quayline
