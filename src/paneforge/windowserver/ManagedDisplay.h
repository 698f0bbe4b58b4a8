#pragma once

#include "paneforge/windowserver/ManagedSpace.h"
#include "platform/Spaces.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace paneforge {

// One display with its managed spaces in the window server's order.
struct ManagedDisplay {
    QString displayIdentifier;
    uint64_t currentSpaceID = 0;
    QList<ManagedSpace> spaces;

    bool operator==(const ManagedDisplay&) const = default;

    // Nothing for a display without an identifier or a current space; spaces without an id are
    // left out.
    static std::optional<ManagedDisplay> parse(const platform::DisplaySpaces& display);
};

size_t qHash(const ManagedDisplay& display, size_t seed = 0);

} // namespace paneforge
